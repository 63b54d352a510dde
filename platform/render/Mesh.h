#pragma once
// A triangle mesh built at run time or by the primitive factory: positions, optional normals,
// colours and texture coordinates, and triangle indices. Every change moves the version on so
// that the backend uploads the mesh again before its next draw.
#include "platform/core/Math.h"
#include "platform/render/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::render {

class Mesh {
public:
    explicit Mesh(std::string name = "Mesh");
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& Name() const { return m_Name; }
    // Unique for the life of the process; backends key their uploads by it.
    uint32_t Id() const { return m_Id; }
    uint64_t Version() const { return m_Version; }

    void SetPositions(std::span<const Vec3> positions);
    // The next three may be empty, or hold one entry per position.
    void SetNormals(std::span<const Vec3> normals);
    void SetColors(std::span<const Color> colors);
    void SetUvs(std::span<const Vec2> uvs);
    // Three per triangle; a mesh without indices draws its positions as a triangle list.
    void SetIndices(std::span<const uint32_t> indices);
    void Clear();

    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // The box around the positions; the setters above keep it current.
    const Bounds& GetBounds() const { return m_Bounds; }

    std::span<const Vec3> Positions() const { return m_Positions; }
    std::span<const Vec3> Normals() const { return m_Normals; }
    std::span<const Color> Colors() const { return m_Colors; }
    std::span<const Vec2> Uvs() const { return m_Uvs; }
    std::span<const uint32_t> Indices() const { return m_Indices; }
    size_t VertexCount() const { return m_Positions.size(); }
    size_t TriangleCount() const { return (m_Indices.empty() ? m_Positions.size() : m_Indices.size()) / 3; }

    // Why the mesh cannot be drawn (attribute counts that do not match the positions, an
    // index past the last vertex, a count not divisible by 3), or nothing when it can.
    std::optional<std::string> Problem() const;
    // Problem() checked once per version; the first failure of a version is logged with the name.
    bool CheckDrawable() const;

    // A coarser twin drawn for instances far from the camera (RenderSettings::lowDetailDistance).
    const std::shared_ptr<Mesh>& LowDetail() const { return m_LowDetail; }
    void SetLowDetail(std::shared_ptr<Mesh> mesh) { m_LowDetail = std::move(mesh); }

private:
    void Changed() { ++m_Version; }
    void RecalculateBounds();

    std::string m_Name;
    uint32_t m_Id;
    uint64_t m_Version = 1;
    std::vector<Vec3> m_Positions;
    std::vector<Vec3> m_Normals;
    std::vector<Color> m_Colors;
    std::vector<Vec2> m_Uvs;
    std::vector<uint32_t> m_Indices;
    Bounds m_Bounds;
    std::shared_ptr<Mesh> m_LowDetail;
    mutable uint64_t m_CheckedVersion = 0;
    mutable bool m_Drawable = false;
};

} // namespace platform::render
