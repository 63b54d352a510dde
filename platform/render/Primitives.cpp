/*
 * Generates the built-in meshes from formulas and maps their names to and from asset paths. A
 * maker picks the segment counts, a shape function appends vertices and triangles to a Builder,
 * and Finish copies the result into a new Mesh. Shape functions address vertices by the index Add
 * returned or by offsets from it, so the order of their Add calls matters. Normals must be in
 * place before a triangle is added, because they decide its winding.
 */
#include "platform/render/Primitives.h"

#include <cmath>
#include <string>
#include <vector>

namespace platform::render {
namespace {

constexpr std::string_view kPrefix = "Meshes/Primitives/";
constexpr float kPi = std::numbers::pi_v<float>;

// Collects one mesh; the three vertex arrays grow together, so one index names a position, its
// normal and its uv.
struct Builder {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;

    uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    // Winds each triangle to face along its corners' normals, so shapes need not care.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        // The cross product gives the side the triangle faces as listed. If it points against the
        // summed normals, swapping two corners turns it round.
        Vec3 face = Vec3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (Vec3::Dot(face, normals[a] + normals[b] + normals[c]) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // The corners must follow the outline in either direction, since the split runs along the
    // diagonal from a to c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<Mesh> Finish(PrimitiveType type) {
        auto mesh = std::make_shared<Mesh>(std::string(kPrimitiveNames[static_cast<size_t>(type)]));
        mesh->SetPositions(positions);
        mesh->SetNormals(normals);
        mesh->SetUvs(uvs);
        mesh->SetIndices(indices);
        return mesh;
    }
};

void Cube(Builder& b) {
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
        for (float s : {1.0f, -1.0f}) {
            // Negating v along with n keeps u x v equal to n on both opposite faces. For i = 0 and
            // s = 1, n is x, u is y and v is z, so the first corner is (0.5, -0.5, -0.5). Faces
            // share no vertices, which keeps the edges sharp: 24 in all.
            Vec3 n = axes[i] * s, u = axes[(i + 1) % 3], v = axes[(i + 2) % 3] * s;
            uint32_t first = b.Add((n - u - v) * 0.5f, n, {0, 0});
            b.Add((n + u - v) * 0.5f, n, {1, 0});
            b.Add((n + u + v) * 0.5f, n, {1, 1});
            b.Add((n - u + v) * 0.5f, n, {0, 1});
            b.Quad(first, first + 1, first + 2, first + 3);
        }
}

// Rings of a sphere of radius 0.5 from the top; a capsule moves the halves apart by `stretch`.
void RoundBody(Builder& b, int segments, int rings, float stretch) {
    uint32_t first = static_cast<uint32_t>(b.positions.size());
    int rows = 0;
    for (int r = 0; r <= rings; ++r) {
        // Theta runs from 0 at the top pole to pi at the bottom one.
        float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
        // The equator ring appears once per half so that the stretched middle is a straight band.
        int copies = (stretch > 0 && r * 2 == rings) ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            // The upper half and the first equator copy move up, the rest down. With stretch 0.5
            // the poles land at y = 1 and y = -1. A stretched body needs an even ring count, or no
            // ring falls on the equator and the middle band is not straight.
            float offset = (r * 2 < rings || (r * 2 == rings && copy == 0)) ? stretch : -stretch;
            // The loop includes the last step, which repeats the first position with u = 1 instead
            // of 0, so the texture does not run backwards across the seam.
            for (int s = 0; s <= segments; ++s) {
                float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
                Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
                b.Add(n * 0.5f + Vec3{0, offset, 0}, n,
                      {static_cast<float>(s) / static_cast<float>(segments),
                       1 - static_cast<float>(r) / static_cast<float>(rings)});
            }
            // Counted rather than taken from rings, because the doubled equator adds a row: 8
            // rings give 9 rows for a sphere but 10 for a capsule.
            ++rows;
        }
    }
    uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int row = 0; row + 1 < rows; ++row)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = first + static_cast<uint32_t>(row) * stride + static_cast<uint32_t>(s);
            uint32_t c = a + stride;
            // All vertices of a pole row sit at practically one point, so a quad there would
            // include a triangle with no area.
            if (row == 0)
                b.Triangle(a, c, c + 1); // the pole row is a fan
            else if (row + 2 == rows)
                b.Triangle(a, a + 1, c); // and so is the last
            else
                b.Quad(a, a + 1, c + 1, c);
        }
}

// A filled circle of radius 0.5 around `center` in the plane of `u` and `v`, facing `normal`.
void Disc(Builder& b, int segments, Vec3 center, Vec3 u, Vec3 v, Vec3 normal) {
    // The centre is vertex c and the rim follows from c + 1, so the triangles below rely on
    // nothing being added in between. The last rim vertex repeats the first: with 8 segments the
    // final triangle is c, c + 8, c + 9.
    uint32_t c = b.Add(center, normal, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        float cu = std::cos(phi), cv = std::sin(phi);
        b.Add(center + (u * cu + v * cv) * 0.5f, normal, {0.5f + cu * 0.5f, 0.5f + cv * 0.5f});
    }
    for (int s = 0; s < segments; ++s)
        b.Triangle(c, c + 1 + static_cast<uint32_t>(s), c + 2 + static_cast<uint32_t>(s));
}

void Cylinder(Builder& b, int segments) {
    uint32_t first = static_cast<uint32_t>(b.positions.size());
    for (int s = 0; s <= segments; ++s) {
        float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        Vec3 n{std::cos(phi), 0, std::sin(phi)};
        float u = static_cast<float>(s) / static_cast<float>(segments);
        b.Add(n * 0.5f + Vec3{0, 1, 0}, n, {u, 1});
        b.Add(n * 0.5f + Vec3{0, -1, 0}, n, {u, 0});
    }
    for (int s = 0; s < segments; ++s) {
        // Each step adds a top and then a bottom vertex, so even offsets are on the top edge and
        // odd ones on the bottom. The quad goes top, next top, next bottom, bottom.
        uint32_t a = first + static_cast<uint32_t>(s) * 2;
        b.Quad(a, a + 2, a + 3, a + 1);
    }
    // The caps add their own rim vertices because their normals point along y, not outwards. Both
    // can use the same u and v, as Triangle corrects the winding from the normal.
    Disc(b, segments, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    Disc(b, segments, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
}

void Cone(Builder& b, int segments) {
    // Slanted side normals: for radius 0.5 over height 1 they lean up by atan(0.5).
    for (int s = 0; s < segments; ++s) {
        float phi0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        float phi1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
        float mid = (phi0 + phi1) * 0.5f;
        // The slope goes out 0.5 while dropping 1, and (1, 0.5) is perpendicular to (0.5, -1),
        // hence the 0.5 in y.
        auto normal = [](float phi) { return Vec3{std::cos(phi), 0.5f, std::sin(phi)}.Normalized(); };
        // A single apex normal cannot suit every side, so each segment gets its own apex vertex,
        // with the normal of the segment's middle angle.
        uint32_t apex = b.Add({0, 0.5f, 0}, normal(mid), {0.5f, 1});
        uint32_t p0 = b.Add({std::cos(phi0) * 0.5f, -0.5f, std::sin(phi0) * 0.5f}, normal(phi0), {0, 0});
        uint32_t p1 = b.Add({std::cos(phi1) * 0.5f, -0.5f, std::sin(phi1) * 0.5f}, normal(phi1), {1, 0});
        b.Triangle(apex, p0, p1);
    }
    Disc(b, segments, {0, -0.5f, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
}

void FlatSquare(Builder& b) {
    // The corners below run counter-clockwise seen from +z, so their cross product points to +z;
    // Triangle sees it oppose this normal and swaps them to face -z.
    Vec3 n{0, 0, -1};
    uint32_t a = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Quad(a, a + 1, a + 2, a + 3);
}

} // namespace

std::optional<PrimitiveType> PrimitiveFromPath(std::string_view path) {
    if (!path.starts_with(kPrefix)) return std::nullopt;
    path.remove_prefix(kPrefix.size());
    // The index in the name table becomes the enum value, so both lists must keep the same order.
    // The match is exact, including case.
    for (size_t i = 0; i < kPrimitiveNames.size(); ++i)
        if (kPrimitiveNames[i] == path) return static_cast<PrimitiveType>(i);
    return std::nullopt;
}

std::string PrimitivePath(PrimitiveType type) {
    return std::string(kPrefix) + std::string(kPrimitiveNames[static_cast<size_t>(type)]);
}

std::shared_ptr<Mesh> MakeLowDetailPrimitive(PrimitiveType type) {
    Builder b;
    switch (type) {
    case PrimitiveType::Sphere:
        // 7 rows of 11 vertices make 77, against 17 rows of 25, or 425, in the full sphere.
        RoundBody(b, 10, 6, 0);
        break;
    case PrimitiveType::Capsule:
        RoundBody(b, 8, 4, 0.5f);
        break;
    case PrimitiveType::Cylinder:
        Cylinder(b, 8);
        break;
    case PrimitiveType::Cone:
        Cone(b, 8);
        break;
    case PrimitiveType::Circle:
        Disc(b, 12, {}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
        break;
    default:
        // Cube, Quad and Square end here, so callers must expect null.
        return nullptr;
    }
    return b.Finish(type);
}

std::shared_ptr<Mesh> MakePrimitive(PrimitiveType type) {
    Builder b;
    switch (type) {
    case PrimitiveType::Cube:
        Cube(b);
        break;
    case PrimitiveType::Sphere:
        RoundBody(b, 24, 16, 0);
        break;
    case PrimitiveType::Capsule:
        // Both capsule versions pass an even ring count, which RoundBody needs for its straight
        // middle.
        RoundBody(b, 12, 8, 0.5f);
        break;
    case PrimitiveType::Cylinder:
        Cylinder(b, 24);
        break;
    case PrimitiveType::Cone:
        Cone(b, 24);
        break;
    case PrimitiveType::Quad:
    case PrimitiveType::Square:
        FlatSquare(b);
        break;
    case PrimitiveType::Circle:
        Disc(b, 32, {}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
        break;
    case PrimitiveType::Count:
        break;
    }
    return b.Finish(type);
}

} // namespace platform::render
