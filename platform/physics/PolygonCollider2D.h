#pragma once
// Polygon outlines of any shape: each outline is split into convex pieces of at most eight
// corners (one fixture each), so concave outlines work. Several outlines may be given; holes
// are not supported (cut them out beforehand, giving the pieces as outlines).
#include "platform/physics/Collider2D.h"

#include <span>
#include <string>
#include <vector>

namespace platform::physics {

class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D() : Collider2D(true) {}

    // Replaces the outlines with one. Refused (logged, outlines kept) when it is degenerate:
    // fewer than three distinct corners, no area, crossing edges, non-finite points.
    bool SetPoints(std::span<const Vec2> points);
    bool SetPaths(std::span<const std::vector<Vec2>> paths);
    size_t PathCount() const { return m_Paths.size(); }
    std::span<const Vec2> Path(size_t index) const { return m_Paths.at(index); }
    size_t PieceCount() const { return m_Pieces.size(); }

protected:
    std::string_view TypeName() const override { return "PolygonCollider2D"; }
    bool BuildShapes(const ShapeFrame& frame, std::vector<ShapeDesc>& out) const override;

private:
    bool Replace(std::span<const std::span<const Vec2>> paths);

    std::vector<std::vector<Vec2>> m_Paths;
    std::vector<std::vector<Vec2>> m_Pieces; // convex, in the collider's space before the offset
    // The previous outlines and pieces, kept for a refused rebuild and then reused as storage.
    std::vector<std::vector<Vec2>> m_SparePaths;
    std::vector<std::vector<Vec2>> m_SparePieces;
    std::string m_Error;
};

} // namespace platform::physics
