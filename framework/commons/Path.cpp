/*
 * Measures each segment and their sum once, in Set, so that Get can turn a fraction into a
 * distance and walk the segments until it falls inside one. Points, lengths and sum change only
 * there and must stay in step.
 */
#include "framework/commons/Path.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <stdexcept>

namespace LudrekVantorel::Commons::Miscellaneous {

using platform::Vec3;

Path::Path(std::span<const Vec3> points) {
    Set(points);
}

void Path::Set(std::span<const Vec3> points) {
    if (points.size() < 2) {
        platform::log::Warning("Not enough points in path, cannot create path.");
        return;
    }
    m_points.assign(points.begin(), points.end());
    m_distances.resize(m_points.size() - 1);
    m_length = 0;
    for (size_t i = 0; i + 1 < m_points.size(); ++i) {
        m_distances[i] = Vec3::Distance(m_points[i], m_points[i + 1]);
        m_length += m_distances[i];
    }
}

Vec3 Path::Get(float t) const {
    if (m_points.empty()) return {};
    float d = std::clamp(t, 0.0f, 1.0f) * m_length;
    size_t segment = 0;
    // For points (0,0,0), (3,0,0), (3,1,0) the lengths are 3 and 1. t = 0.875 gives d = 3.5; the
    // first segment takes 3, and the remaining 0.5 answers (3, 0.5, 0). The second test stays on
    // the last segment even if rounding leaves d too large.
    while (d > m_distances[segment] && segment + 1 < m_distances.size()) {
        d -= m_distances[segment];
        ++segment;
    }
    // A segment of zero length (a repeated point) would divide by zero.
    const float length = m_distances[segment];
    const float fraction = length > 0 ? std::clamp(d / length, 0.0f, 1.0f) : 0.0f;
    return Vec3::Lerp(m_points[segment], m_points[segment + 1], fraction);
}

Vec3 Path::operator[](size_t index) const {
    if (index >= m_points.size()) {
        platform::log::Error("Trying to access a point outside the array.");
        throw std::out_of_range(platform::Format("path point {} of {}", index, m_points.size()));
    }
    return m_points[index];
}

} // namespace LudrekVantorel::Commons::Miscellaneous
