/*
 * Builds the mesh and the 2D outline of a curved wall from its radius and angle. Awake finds the
 * renderer and collider and then calls UpdateMesh, which has to be called again after either value
 * changes. The mesh object is created once and refilled, so the renderer keeps its reference.
 * Vertices are stored as two end caps of eight, then five strips, and the index code depends on
 * that order.
 */
#include "level/props/ArcWallScript.h"

#include "platform/core/Object.h"

#include <cmath>
#include <numbers>
#include <vector>

using platform::Vec2;
using platform::Vec3;

namespace {
float Radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}
Vec3 At(float radius, float phi, float z) {
    return {radius * std::cos(phi), radius * std::sin(phi), z};
}
} // namespace

int ArcWallScript::SegmentCount(float arcAngleDegrees) {
    // 45° is 0.785 radians, so 8.07 truncates to 8 segments; the added 1 gives even the smallest
    // positive angle one segment.
    return static_cast<int>(Radians(arcAngleDegrees) * 9 + 1);
}

void ArcWallScript::Awake() {
    _meshRenderer = GetObject().GetComponent<platform::render::MeshRenderer>();
    _collider = GetObject().GetComponent<platform::physics::PolygonCollider2D>();
    UpdateMesh();
}

void ArcWallScript::OnDestroy() {
    // The renderer is cleared only if it still shows this wall's mesh, so a mesh set by others
    // stays.
    if (platform::render::MeshRenderer* renderer = _meshRenderer.Get();
        renderer && renderer->GetMesh() == mesh)
        renderer->SetMesh(nullptr);
    mesh.reset();
}

void ArcWallScript::UpdateMesh() {
    // The field itself is overwritten. A negative angle could bring the segment count to 0 (−1°
    // gives 0.84, truncated) and the sweep below divides by it.
    if (_arcAngle < 0) _arcAngle = kMinAngle;
    if (!mesh) {
        mesh = std::make_shared<platform::render::Mesh>("ArcWall");
        if (platform::render::MeshRenderer* renderer = _meshRenderer.Get()) renderer->SetMesh(mesh);
    }
    const float R = _radius;
    const float r = R - kThickness;
    const float A = Radians(_arcAngle);
    const int n = SegmentCount(_arcAngle);
    // The bevel is a tenth of the thickness, 0.03: at radius 2 the flat top runs from 1.73 to
    // 1.97.
    const float b = 0.1f * (R - r);

    // The eight corners of a cap: base, top edge and bevelled top, outer and inner.
    const float capRadius[8] = {R, r, r, R, R - b, r + b, R - b, r + b};
    const float capZ[8] = {kBaseZ, kBaseZ, kTopZ, kTopZ, kTopZ, kTopZ, kTopBevelZ, kTopBevelZ};
    // Each strip is a pair of (radius, z) swept along the arc.
    struct Pair {
        float r0, z0, r1, z1;
    };
    const Pair strips[5] = {
        {R, kBaseZ, R, kTopZ},                  // outer face
        {R, kTopZ, R - b, kTopBevelZ},          // outer bevel
        {R - b, kTopBevelZ, r + b, kTopBevelZ}, // top
        {r + b, kTopBevelZ, r, kTopZ},          // inner bevel
        {r, kTopZ, r, kBaseZ},                  // inner face
    };

    std::vector<Vec3> vertices;
    // Sixteen cap vertices plus two per step for each of five strips: 8 segments make 106.
    vertices.reserve(static_cast<size_t>(16 + 10 * (n + 1)));
    for (int i = 0; i < 8; ++i)
        vertices.push_back(At(capRadius[i], 0, capZ[i]));
    for (int i = 0; i < 8; ++i)
        vertices.push_back(At(capRadius[i], A, capZ[i]));
    for (const Pair& s : strips)
        for (int l = 0; l <= n; ++l) {
            const float phi = A * static_cast<float>(l) / static_cast<float>(n);
            vertices.push_back(At(s.r0, phi, s.z0));
            vertices.push_back(At(s.r1, phi, s.z1));
        }

    // The second row is the first cap's triangles shifted by 8 with the winding reversed, because
    // the far cap faces the opposite way.
    std::vector<uint32_t> indices = {0, 1,  2, 0, 2,  3,  3,  4,  6,  4,  5,  7,  4,  7,  6,  5,  2,  7,
                                     8, 10, 9, 8, 11, 10, 11, 14, 12, 12, 15, 13, 12, 14, 15, 13, 15, 10};
    indices.reserve(static_cast<size_t>(36 + 30 * n));
    for (int s = 0; s < 5; ++s) {
        // Skips the caps and the earlier strips: with 8 segments strip 2 starts at 16 + 2 × 18 =
        // 52.
        const auto base = static_cast<uint32_t>(16 + s * 2 * (n + 1));
        for (int l = 0; l < n; ++l) {
            const uint32_t i = base + static_cast<uint32_t>(2 * l);
            // Two triangles join the vertex pair at this step to the pair at the next.
            indices.insert(indices.end(), {i, i + 1, i + 2, i + 1, i + 3, i + 2});
        }
    }
    mesh->Clear();
    mesh->SetPositions(vertices);
    mesh->SetIndices(indices);
    mesh->RecalculateNormals();

    if (platform::physics::PolygonCollider2D* collider = _collider.Get()) {
        std::vector<Vec2> points(static_cast<size_t>(2 * n + 2));
        for (int l = 0; l <= n; ++l) {
            const float phi = A * static_cast<float>(l) / static_cast<float>(n);
            points[static_cast<size_t>(l)] = {R * std::cos(phi), R * std::sin(phi)};
            // The inner arc is stored backwards so the outline closes without crossing itself:
            // with 8 segments the outer arc fills 0 to 8 and the inner runs from 17 down to 9.
            points[static_cast<size_t>(2 * n + 1 - l)] = {r * std::cos(phi), r * std::sin(phi)};
        }
        // A sliver too thin for the physics outline (a 0.05° arc) keeps no stale outline.
        collider->SetEnabled(collider->SetPoints(points));
    }
}
