// Meshes: the primitive shapes, run-time meshes and their checks, materials' named parameters.
#include "platform/render/Mesh.h"
#include "platform/render/Material.h"
#include "platform/render/Primitives.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <vector>

using namespace platform;
using namespace platform::render;

namespace {

struct Shape {
    PrimitiveType type;
    Vec3 size;
    bool solid; // closed and convex: every normal points away from the centre
};

// The sizes are those of the bounding box at scale one, so a flat shape has a depth of 0.
const Shape kShapes[] = {
    {PrimitiveType::Cube, {1, 1, 1}, true},    {PrimitiveType::Sphere, {1, 1, 1}, true},
    {PrimitiveType::Capsule, {1, 2, 1}, true}, {PrimitiveType::Cylinder, {1, 2, 1}, true},
    {PrimitiveType::Cone, {1, 1, 1}, true},    {PrimitiveType::Quad, {1, 1, 0}, false},
    {PrimitiveType::Square, {1, 1, 0}, false}, {PrimitiveType::Circle, {1, 1, 0}, false},
};

TEST(PrimitiveTest, ShapesHaveTheirSizeAndFaceOutwards) {
    for (const Shape& shape : kShapes) {
        // The enum value is the index into the name table, so both must keep the same order.
        std::string name(kPrimitiveNames[static_cast<size_t>(shape.type)]);
        auto mesh = MakePrimitive(shape.type);
        ASSERT_FALSE(mesh->Problem()) << name << ": " << *mesh->Problem();
        Vec3 size = mesh->GetBounds().Size();
        EXPECT_NEAR(size.x, shape.size.x, 1e-4f) << name;
        EXPECT_NEAR(size.y, shape.size.y, 1e-4f) << name;
        EXPECT_NEAR(size.z, shape.size.z, 1e-4f) << name;
        EXPECT_EQ(mesh->Uvs().size(), mesh->VertexCount()) << name;

        auto p = mesh->Positions();
        auto n = mesh->Normals();
        auto idx = mesh->Indices();
        // In a closed convex shape the way from the centre to a vertex and the normal there never
        // point against each other. The small negative limit below forgives rounding.
        Vec3 center = mesh->GetBounds().center;
        int inward = 0, wrongWinding = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_NEAR(n[i].Length(), 1, 1e-4f) << name;
            if (shape.solid && Vec3::Dot(n[i], p[i] - center) < -1e-4f) ++inward;
        }
        for (size_t t = 0; t < idx.size(); t += 3) {
            // The cross product of two edges gives the side the winding faces, and the summed
            // corner normals give the side the shading faces; the two must agree. Triangles of
            // almost no area are passed over, since their cross product has no usable direction.
            Vec3 face = Vec3::Cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
            if (face.SqrLength() > 1e-12f && Vec3::Dot(face, n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]]) <= 0)
                ++wrongWinding;
        }
        EXPECT_EQ(inward, 0) << name;
        EXPECT_EQ(wrongWinding, 0) << name;
        if (!shape.solid) {
            for (Vec3 normal : n)
                EXPECT_EQ(normal, (Vec3{0, 0, -1})) << name << " faces the camera side";
        }
    }
}

TEST(PrimitiveTest, PathsNameThePrimitives) {
    EXPECT_EQ(PrimitiveFromPath("Meshes/Primitives/Cube"), PrimitiveType::Cube);
    EXPECT_EQ(PrimitiveFromPath("Meshes/Primitives/Circle"), PrimitiveType::Circle);
    EXPECT_EQ(PrimitiveFromPath("Meshes/Primitives/Square"), PrimitiveType::Square);
    // The match is exact: the case of the name, the full prefix and the end of the path all count.
    for (const char* bad :
         {"Meshes/Primitives/cube", "Cube", "Meshes/Primitives/", "Meshes/Primitives/Cube/"})
        EXPECT_FALSE(PrimitiveFromPath(bad)) << bad;
    // Goes over the whole name table, so a primitive added there is checked for its path both ways
    // without a new line here.
    for (size_t i = 0; i < kPrimitiveNames.size(); ++i) {
        auto type = static_cast<PrimitiveType>(i);
        EXPECT_EQ(PrimitiveFromPath(PrimitivePath(type)), type);
    }
}

TEST(MeshTest, ProblemsNameWhatIsWrong) {
    const std::vector<Vec3> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    struct Case {
        const char* name;
        std::vector<Vec3> normals;
        std::vector<Color> colors;
        std::vector<uint32_t> indices;
        const char* problem; // null: drawable
    };
    // Normals and colours may be left out, but once given there must be one for each position. A
    // mesh without indices is no problem either. In "index 3 at 2" the first number is the bad
    // index and the second its place in the list: {0, 1, 3} holds 3 in slot 2, and three vertices
    // end at index 2.
    const std::vector<Case> cases = {
        {"plain triangle", {}, {}, {0, 1, 2}, nullptr},
        {"no indices", {}, {}, {}, nullptr},
        {"short normals", {{0, 0, 1}}, {}, {0, 1, 2}, "1 normals for 3 positions"},
        {"long colours", {}, {{}, {}, {}, {}}, {0, 1, 2}, "4 colours for 3 positions"},
        {"index past the end", {}, {}, {0, 1, 3}, "index 3 at 2 is past the last of 3 vertices"},
        {"broken triangle", {}, {}, {0, 1}, "2 triangle corners is not a multiple of 3"},
    };
    for (const Case& c : cases) {
        Mesh mesh("Sand");
        mesh.SetPositions(tri);
        mesh.SetNormals(c.normals);
        mesh.SetColors(c.colors);
        mesh.SetIndices(c.indices);
        auto problem = mesh.Problem();
        if (!c.problem) {
            EXPECT_FALSE(problem) << c.name << ": " << problem.value_or("");
        } else {
            EXPECT_EQ(problem.value_or("<none>"), c.problem) << c.name;
        }
    }
}

TEST(MeshTest, CheckDrawableLogsOncePerVersion) {
    testing_support::LogCapture logs;
    Mesh mesh("Sand");
    const Vec3 tri[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const uint32_t bad[] = {0, 1, 5};
    mesh.SetPositions(tri);
    mesh.SetIndices(bad);
    EXPECT_FALSE(mesh.CheckDrawable());
    // The mesh has not changed since the first call, so the answer is still no but the log stays
    // at one error.
    EXPECT_FALSE(mesh.CheckDrawable());
    EXPECT_EQ(logs.Count(log::Level::Error), 1);
    EXPECT_TRUE(logs.Contains("Mesh 'Sand' cannot be drawn: index 5"));
    const uint32_t good[] = {0, 1, 2};
    // Setting new indices raises the version, which makes the mesh open to a fresh check; without
    // that the earlier refusal would stick to the mended mesh.
    uint64_t before = mesh.Version();
    mesh.SetIndices(good);
    EXPECT_GT(mesh.Version(), before);
    EXPECT_TRUE(mesh.CheckDrawable());
    EXPECT_EQ(logs.Count(log::Level::Error), 1);
}

TEST(MeshTest, RecalculatedNormalsFollowTheWinding) {
    Mesh mesh;
    // Wound so that the front is towards -z: the first triangle has the edges (0, 1, 0) and (1, 1,
    // 0), whose cross product is (0, 0, -1). Both triangles lie in one plane, so the corners they
    // share get that same normal.
    const Vec3 quad[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    const uint32_t idx[] = {0, 1, 2, 0, 2, 3};
    mesh.SetPositions(quad);
    mesh.SetIndices(idx);
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.Normals().size(), 4u);
    for (Vec3 n : mesh.Normals())
        EXPECT_EQ(n, (Vec3{0, 0, -1}));
    EXPECT_EQ(mesh.GetBounds().center, (Vec3{0.5f, 0.5f, 0}));
    mesh.Clear();
    EXPECT_EQ(mesh.VertexCount(), 0u);
    // Clearing must reset the bounds as well, or an empty mesh would keep the extents of its old
    // vertices.
    EXPECT_EQ(mesh.GetBounds().extents, (Vec3{}));
}

TEST(MaterialTest, NamedParametersHaveDefaultsIdsAndKinds) {
    testing_support::LogCapture logs;
    Material m("Grass");
    EXPECT_EQ(Material::PropertyToId("_Color"), Material::kColor);
    EXPECT_EQ(Material::PropertyToId("_EdgeColor"), Material::kEdgeColor);
    EXPECT_EQ(Material::PropertyToId("_MainTex"), Material::kMainTex);
    EXPECT_EQ(Material::PropertyToId("_EmissionColor"), Material::kEmissionColor);
    // A name not met before gets an id on first use, and asking again must give the same one,
    // because callers keep ids in place of names.
    int glow = Material::PropertyToId("_Glow");
    EXPECT_EQ(Material::PropertyToId("_Glow"), glow);
    EXPECT_EQ(Material::PropertyName(glow), "_Glow");

    EXPECT_EQ(m.GetColor("_Color"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(m.GetColor("_EdgeColor").a, 0);
    EXPECT_EQ(m.GetTexture("_MainTex"), 0u);
    // Having an id for the name does not give this material a value under it.
    EXPECT_FALSE(m.HasProperty("_Glow"));

    m.SetColor("_Color", {0.5f, 0.6f, 0.7f, 1});
    m.SetFloat("_Glow", 2.5f);
    m.SetTexture("_MainTex", 7);
    // Set by name and read by id, to show that both ways reach the same value.
    EXPECT_EQ(m.GetColor(Material::kColor), (Color{0.5f, 0.6f, 0.7f, 1}));
    EXPECT_FLOAT_EQ(m.GetFloat(glow), 2.5f);
    EXPECT_EQ(m.GetTexture(Material::kMainTex), 7u);
    EXPECT_EQ(logs.Count(log::Level::Error), 0);

    // A value of the wrong kind is refused and named.
    m.SetFloat("_Color", 1);
    // The kind was fixed when the float was set above. The refused call must leave the old value
    // in place, which the last two checks confirm.
    m.SetColor("_Glow", {});
    EXPECT_EQ(logs.Count(log::Level::Error), 2);
    EXPECT_TRUE(logs.Contains("Material 'Grass': cannot set float '_Color', it holds a colour"));
    EXPECT_TRUE(logs.Contains("cannot set colour '_Glow', it holds a float"));
    EXPECT_EQ(m.GetColor(Material::kColor), (Color{0.5f, 0.6f, 0.7f, 1}));
    EXPECT_FLOAT_EQ(m.GetFloat(glow), 2.5f);
}

TEST(MaterialTest, CloneCopiesEverythingButTheId) {
    Material m("Wall", ShaderKind::Unlit);
    m.SetBlend(BlendMode::Transparent);
    m.SetRenderQueue(3000);
    m.SetColor("_EmissionColor", {1, 0, 0, 1});
    auto copy = m.Clone();
    // The copy is a material of its own, so it needs an id that tells it apart from its source.
    EXPECT_NE(copy->Id(), m.Id());
    EXPECT_EQ(copy->Shader(), ShaderKind::Unlit);
    EXPECT_EQ(copy->Blend(), BlendMode::Transparent);
    EXPECT_EQ(copy->RenderQueue(), 3000);
    EXPECT_EQ(copy->GetColor("_EmissionColor"), (Color{1, 0, 0, 1}));
    // Written to the copy alone: if the two shared their parameters, the source would turn green
    // as well.
    copy->SetColor("_EmissionColor", {0, 1, 0, 1});
    EXPECT_EQ(m.GetColor("_EmissionColor"), (Color{1, 0, 0, 1}));
}

} // namespace
