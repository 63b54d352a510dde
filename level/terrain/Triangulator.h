#pragma once
// Ear clipping of one simple outline (either winding, no holes) into triangles. Reuse one
// triangulator: its buffers keep their capacity between calls.
#include "platform/core/Math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Delvo {

class Triangulator {
public:
    // Fills `triangles` with three indices into `points` each; a complete result is wound
    // against the outline's counter-clockwise order (the face mesh's front). An outline the
    // search cannot finish keeps the triangles found so far, and the call answers false.
    bool Triangulate(std::span<const platform::Vec2> points, std::vector<uint32_t>& triangles);
    // Signed area of the last outline, positive when counter-clockwise.
    float Area() const { return m_Area; }

    static float SignedArea(std::span<const platform::Vec2> points);

private:
    bool Snip(std::span<const platform::Vec2> points, size_t u, size_t v, size_t w, size_t count) const;

    std::vector<uint32_t> m_Ring;
    float m_Area = 0;
};

} // namespace Delvo
