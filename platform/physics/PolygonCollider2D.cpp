#include "platform/physics/PolygonCollider2D.h"

#include "platform/log/Format.h"
#include "platform/physics/ConvexDecomposition.h"
#include "platform/physics/ShapeBuild.h"

#include <algorithm>
#include <array>

namespace platform::physics {

bool PolygonCollider2D::SetPoints(std::span<const Vec2> points) {
    return Replace(std::span<const std::span<const Vec2>>(&points, 1));
}

bool PolygonCollider2D::SetPaths(std::span<const std::vector<Vec2>> paths) {
    std::vector<std::span<const Vec2>> views(paths.begin(), paths.end());
    return Replace(views);
}

bool PolygonCollider2D::Replace(std::span<const std::span<const Vec2>> paths) {
    // Outlines are rebuilt many times a frame while digging: the new ones are written over the
    // spare storage and swapped in, and the old ones stay there in case the rebuild is refused.
    size_t count = 0;
    for (size_t i = 0; i < paths.size(); ++i)
        if (!DecomposeConvexInto(paths[i], b2_maxPolygonVertices, m_SparePieces, count, m_Error))
            return Refuse(Format("outline {} of {} points is degenerate: {}", i, paths[i].size(), m_Error));
    m_SparePieces.resize(count);
    m_SparePaths.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
        m_SparePaths[i].assign(paths[i].begin(), paths[i].end());
    m_Paths.swap(m_SparePaths);
    m_Pieces.swap(m_SparePieces);
    if (!GeometryChanged()) {
        m_Paths.swap(m_SparePaths);
        m_Pieces.swap(m_SparePieces);
        return false;
    }
    return true;
}

bool PolygonCollider2D::BuildShapes(const ShapeFrame& frame, std::vector<ShapeDesc>& out) const {
    std::array<Vec2, b2_maxPolygonVertices> moved;
    size_t before = out.size();
    for (const auto& piece : m_Pieces) {
        const size_t n = std::min(piece.size(), moved.size()); // pieces are never larger
        for (size_t i = 0; i < n; ++i)
            moved[i] = piece[i] + Offset();
        // Slivers thinner than the slop are dropped.
        EmitConvex(frame, std::span<const Vec2>(moved.data(), n), out);
    }
    if (!m_Pieces.empty() && out.size() == before)
        return Refuse("every convex piece of the outline is too thin for the physics to hold");
    return true;
}

} // namespace platform::physics
