/*
 * Cuts a simple outline into triangles by clipping one ear at a time. Triangulate lines the point
 * indices up counter-clockwise in a ring, asks Snip whether three neighbours form an ear, and
 * removes the middle one after each hit until two remain. Both work on the same ring, so Snip
 * relies on `count` matching its live entries.
 */
#include "level/terrain/Triangulator.h"

#include <algorithm>
#include <limits>

namespace Delvo {
namespace {

// All three cross products must be non-negative, so a point on an edge counts as inside and blocks
// the ear.
bool InsideTriangle(platform::Vec2 a, platform::Vec2 b, platform::Vec2 c, platform::Vec2 p) {
    const float abp = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
    const float cap = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
    const float bcp = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    return abp >= 0 && bcp >= 0 && cap >= 0;
}

} // namespace

float Triangulator::SignedArea(std::span<const platform::Vec2> points) {
    const size_t n = points.size();
    float twice = 0;
    for (size_t p = n - 1, q = 0; q < n; p = q++)
        twice += points[p].x * points[q].y - points[q].x * points[p].y;
    return n < 3 ? 0 : twice * 0.5f;
}

bool Triangulator::Snip(std::span<const platform::Vec2> points, size_t u, size_t v, size_t w,
                        size_t count) const {
    const platform::Vec2 a = points[m_Ring[u]];
    const platform::Vec2 b = points[m_Ring[v]];
    const platform::Vec2 c = points[m_Ring[w]];
    // Twice the corner's signed area: zero or negative means a flat or reflex corner, which cannot
    // be an ear.
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < std::numeric_limits<float>::denorm_min())
        return false;
    // Points outside the ear's box cannot be in it: most are ruled out by four compares.
    const float lowX = std::min({a.x, b.x, c.x}), highX = std::max({a.x, b.x, c.x});
    const float lowY = std::min({a.y, b.y, c.y}), highY = std::max({a.y, b.y, c.y});
    for (size_t p = 0; p < count; ++p) {
        const platform::Vec2 q = points[m_Ring[p]];
        if (q.x < lowX || q.x > highX || q.y < lowY || q.y > highY) continue;
        if (p == u || p == v || p == w) continue;
        if (InsideTriangle(a, b, c, q)) return false;
    }
    return true;
}

bool Triangulator::Triangulate(std::span<const platform::Vec2> points, std::vector<uint32_t>& triangles) {
    triangles.clear();
    const size_t n = points.size();
    m_Area = SignedArea(points);
    if (n < 3) return false;

    m_Ring.resize(n);
    for (size_t i = 0; i < n; ++i)
        m_Ring[i] = static_cast<uint32_t>(m_Area > 0 ? i : n - 1 - i);

    size_t count = n;
    // Tries allowed without a clip: two full rounds of the ring, renewed after each ear, so a
    // tangled outline cannot loop forever.
    size_t budget = 2 * count;
    for (size_t v = count - 1; count > 2;) {
        if (budget-- == 0) return false; // not a simple outline: keep what was found
        size_t u = v < count ? v : 0;
        v = u + 1 < count ? u + 1 : 0;
        const size_t w = v + 1 < count ? v + 1 : 0;
        if (!Snip(points, u, v, w, count)) continue;
        triangles.push_back(m_Ring[u]);
        triangles.push_back(m_Ring[v]);
        triangles.push_back(m_Ring[w]);
        m_Ring.erase(m_Ring.begin() + static_cast<std::ptrdiff_t>(v));
        --count;
        budget = 2 * count;
    }
    // Reverses each triangle's corners too: a counter-clockwise unit square gives 3,0,1,1,2,3 and
    // leaves as 3,2,1,1,0,3.
    std::reverse(triangles.begin(), triangles.end());
    return true;
}

} // namespace Delvo
