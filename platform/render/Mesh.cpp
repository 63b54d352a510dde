/*
 * Keeps the vertex attributes and indices of a mesh as separate arrays and raises the version
 * whenever one is replaced. The setters accept data of any length in any order, so a mesh may be
 * inconsistent while it is being built. Problem finds such mismatches, and CheckDrawable remembers
 * its answer for the current version. Only new positions or Clear alter the bounds.
 */
#include "platform/render/Mesh.h"

#include "platform/log/Log.h"

#include <atomic>

namespace platform::render {
namespace {
std::atomic<uint32_t> g_NextMeshId{1};
} // namespace

Mesh::Mesh(std::string name) : m_Name(std::move(name)), m_Id(g_NextMeshId.fetch_add(1)) {}

void Mesh::SetPositions(std::span<const Vec3> positions) {
    m_Positions.assign(positions.begin(), positions.end());
    RecalculateBounds();
    Changed();
}

// The count is not compared with the positions here; Problem does that later.
void Mesh::SetNormals(std::span<const Vec3> normals) {
    m_Normals.assign(normals.begin(), normals.end());
    Changed();
}

void Mesh::SetColors(std::span<const Color> colors) {
    m_Colors.assign(colors.begin(), colors.end());
    Changed();
}

void Mesh::SetUvs(std::span<const Vec2> uvs) {
    m_Uvs.assign(uvs.begin(), uvs.end());
    Changed();
}

void Mesh::SetIndices(std::span<const uint32_t> indices) {
    m_Indices.assign(indices.begin(), indices.end());
    Changed();
}

// Name, id and the low detail mesh stay.
void Mesh::Clear() {
    m_Positions.clear();
    m_Normals.clear();
    m_Colors.clear();
    m_Uvs.clear();
    m_Indices.clear();
    m_Bounds = {};
    Changed();
}

void Mesh::RecalculateBounds() {
    // Without this return, the first element would be read from an empty array.
    if (m_Positions.empty()) {
        m_Bounds = {};
        return;
    }
    Vec3 lo = m_Positions[0], hi = m_Positions[0];
    for (Vec3 p : m_Positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    m_Bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    // The loop below indexes without bounds checks, so it depends on Problem having ruled out bad
    // indices. It also means old normals of the wrong count must be cleared before new ones can be
    // computed.
    if (Problem()) return; // CheckDrawable reports it when the mesh is drawn
    std::vector<Vec3> normals(m_Positions.size());
    size_t count = m_Indices.empty() ? m_Positions.size() : m_Indices.size();
    // Without indices, corner i is vertex i, so no vertex is shared and each triangle gets a flat
    // normal. Shared indices are what make the result smooth.
    auto at = [&](size_t i) { return m_Indices.empty() ? static_cast<uint32_t>(i) : m_Indices[i]; };
    for (size_t t = 0; t + 2 < count; t += 3) {
        uint32_t a = at(t), b = at(t + 1), c = at(t + 2);
        // The cross product's length is twice the area: larger triangles weigh more.
        Vec3 n = Vec3::Cross(m_Positions[b] - m_Positions[a], m_Positions[c] - m_Positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals)
        n = n.Normalized();
    m_Normals = std::move(normals);
    Changed();
}

std::optional<std::string> Mesh::Problem() const {
    size_t n = m_Positions.size();
    auto mismatch = [&](const char* what, size_t count) -> std::optional<std::string> {
        // A count of 0 means the attribute is absent, which is allowed.
        if (count != 0 && count != n) return Format("{} {} for {} positions", count, what, n);
        return std::nullopt;
    };
    if (auto p = mismatch("normals", m_Normals.size())) return p;
    if (auto p = mismatch("colours", m_Colors.size())) return p;
    if (auto p = mismatch("uvs", m_Uvs.size())) return p;
    // With no indices the positions themselves are the corners: 7 positions are refused, 6 make
    // two triangles.
    size_t corners = m_Indices.empty() ? n : m_Indices.size();
    if (corners % 3 != 0) return Format("{} triangle corners is not a multiple of 3", corners);
    for (size_t i = 0; i < m_Indices.size(); ++i)
        if (m_Indices[i] >= n)
            return Format("index {} at {} is past the last of {} vertices", m_Indices[i], i, n);
    return std::nullopt;
}

bool Mesh::CheckDrawable() const {
    // Versions start at 1 and the checked version at 0, so the first call does the full check.
    // Later calls skip the index scan and the log entry until the mesh changes.
    if (m_CheckedVersion == m_Version) return m_Drawable;
    m_CheckedVersion = m_Version;
    auto problem = Problem();
    m_Drawable = !problem;
    if (problem) log::Errorf("Mesh '{}' cannot be drawn: {}", m_Name, *problem);
    return m_Drawable;
}

} // namespace platform::render
