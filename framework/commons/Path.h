#pragma once
// A polyline measured by arc length: Get(t) is the point at fraction t of the way along it.
#include "platform/core/Math.h"

#include <span>
#include <vector>

namespace LudrekVantorel::Commons::Miscellaneous {

class Path {
public:
    Path() = default;
    explicit Path(std::span<const platform::Vec3> points);

    // Fewer than two points: warns and keeps the path as it was.
    void Set(std::span<const platform::Vec3> points);
    // t is clamped to 0..1. An empty path answers the origin.
    platform::Vec3 Get(float t) const;
    // Past the last point: logs and throws std::out_of_range.
    platform::Vec3 operator[](size_t index) const;

    float Length() const { return m_length; }
    size_t PointCount() const { return m_points.size(); }

private:
    float m_length = 0;
    std::vector<platform::Vec3> m_points;
    std::vector<float> m_distances; // one per segment
};

} // namespace LudrekVantorel::Commons::Miscellaneous
