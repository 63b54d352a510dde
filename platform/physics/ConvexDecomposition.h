#pragma once
// Splits a simple polygon outline into convex pieces small enough for Box2D (at most
// b2_maxPolygonVertices corners): ear clipping, then merging neighbours while they stay convex.
#include "platform/core/Math.h"

#include <span>
#include <string>
#include <vector>

namespace platform::physics {

struct ConvexPieces {
    std::vector<std::vector<Vec2>> pieces; // counter-clockwise
    std::string error;                     // why the outline was refused, when pieces is empty
};

// Either winding is accepted. Repeated and collinear points are dropped first; an outline
// with fewer than three corners left, no area or crossing edges is refused.
ConvexPieces DecomposeConvex(std::span<const Vec2> outline, int maxVertices);
// The same, for rebuilds at run time: writes the pieces over `pieces` from index `count` on,
// reusing the storage already there, and advances `count`. On refusal returns false with the
// reason in `error` and `count` unchanged.
bool DecomposeConvexInto(std::span<const Vec2> outline, int maxVertices,
                         std::vector<std::vector<Vec2>>& pieces, size_t& count, std::string& error);

// Twice the signed area (positive for counter-clockwise).
float SignedArea2(std::span<const Vec2> points);

} // namespace platform::physics
