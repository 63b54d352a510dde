#include "platform/physics/PolygonCollider2D.h"

#include "platform/log/Format.h"
#include "platform/physics/ConvexDecomposition.h"
#include "platform/physics/ShapeBuild.h"

#include <utility>

namespace platform::physics {

bool PolygonCollider2D::SetPoints(std::span<const Vec2> points) {
    std::vector<Vec2> path(points.begin(), points.end());
    return SetPaths(std::span<const std::vector<Vec2>>(&path, 1));
}

bool PolygonCollider2D::SetPaths(std::span<const std::vector<Vec2>> paths) {
    std::vector<std::vector<Vec2>> pieces;
    for (size_t i = 0; i < paths.size(); ++i) {
        ConvexPieces split = DecomposeConvex(paths[i], b2_maxPolygonVertices);
        if (split.pieces.empty())
            return Refuse(
                Format("outline {} of {} points is degenerate: {}", i, paths[i].size(), split.error));
        for (auto& piece : split.pieces)
            pieces.push_back(std::move(piece));
    }
    auto oldPaths = std::exchange(m_Paths, std::vector<std::vector<Vec2>>(paths.begin(), paths.end()));
    auto oldPieces = std::exchange(m_Pieces, std::move(pieces));
    if (!GeometryChanged()) {
        m_Paths = std::move(oldPaths);
        m_Pieces = std::move(oldPieces);
        return false;
    }
    return true;
}

bool PolygonCollider2D::BuildShapes(const ShapeFrame& frame, std::vector<ShapeDesc>& out) const {
    std::vector<Vec2> moved;
    size_t before = out.size();
    for (const auto& piece : m_Pieces) {
        moved.assign(piece.begin(), piece.end());
        for (Vec2& p : moved)
            p += Offset();
        EmitConvex(frame, moved, out); // slivers thinner than the slop are dropped
    }
    if (!m_Pieces.empty() && out.size() == before)
        return Refuse("every convex piece of the outline is too thin for the physics to hold");
    return true;
}

} // namespace platform::physics
