// What keeps a crowded frame cheap: merged static geometry, low-detail meshes far away, the draw
// order kept across frames, and a renderer that draws nothing when told so.
#include "platform/render/NullBackend.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <string>
#include <vector>

using namespace render_test;

namespace {

class RendererDetailTest : public RenderTest {
protected:
    // Records every mesh draw with its mesh, material and instance count.
    struct Recording final : NullBackend {
        // Holds the mesh by shared pointer, so a test can still look into a recorded mesh after
        // the frame, and the material by name, so no reference to it is kept.
        struct Draw {
            std::shared_ptr<Mesh> mesh;
            std::string material;
            uint32_t count;
        };
        void BeginFrame(int w, int h) override {
            // Cleared at the start of each frame, so the list describes the latest frame alone.
            // When no frame begins, the earlier draws stay in it.
            draws.clear();
            NullBackend::BeginFrame(w, h);
        }
        void DrawMesh(const std::shared_ptr<Mesh>& m, const Material& mat, uint32_t f, uint32_t c) override {
            draws.push_back({m, mat.Name(), c});
            NullBackend::DrawMesh(m, mat, f, c);
        }
        std::vector<Draw> draws;
    };
    void SetUp() override {
        RenderTest::SetUp();
        auto backend = std::make_unique<Recording>();
        // Taken before the move, as the renderer owns the backend from then on. The pointer is
        // good for as long as that renderer lives.
        recording = backend.get();
        Engine().AddService(std::make_unique<Renderer>(Engine(), std::move(backend)));
        MakeCamera({0, 0, -20});
        sand = std::make_shared<Material>("Sand");
    }
    const RenderStats& Frame() {
        Step();
        return GetRenderer().Stats();
    }
    // A cell: one triangle of its own mesh, merged, at `position`.
    MeshRenderer* Cell(Vec3 position, const std::shared_ptr<Material>& material, Color tint = {}) {
        // Each cell gets a mesh of its own, so instancing could not join them; whatever ends up in
        // one draw was merged. The corners are local to the cell, and the position comes from its
        // transform.
        auto mesh = std::make_shared<Mesh>("Cell");
        const Vec3 corners[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->SetPositions(corners);
        mesh->SetIndices(std::vector<uint32_t>{0, 1, 2});
        MeshRenderer* r = AddRenderer(mesh, material, position);
        r->SetMerged(true);
        r->SetTint(tint);
        return r;
    }

    Recording* recording = nullptr;
    std::shared_ptr<Material> sand;
};

TEST_F(RendererDetailTest, MergedCellsDrawAsOneWorldSpaceMeshRebuiltOnlyWhenTheyChange) {
    Cell({0, 0, 0}, sand);
    MeshRenderer* moved = Cell({2, 0, 0}, sand, {1, 0, 0, 1});
    Cell({500, 0, 0}, sand); // off screen
    auto rock = std::make_shared<Material>("Rock");
    Cell({-2, 0, 0}, rock);

    const RenderStats& s = Frame();
    // One draw for each material: the two visible Sand cells share one and the Rock cell has the
    // other. The cell at x 500 counts as culled and adds no triangle.
    EXPECT_EQ(s.drawCalls, 2);
    EXPECT_EQ(s.merged, 3);
    EXPECT_EQ(s.culled, 1);
    EXPECT_EQ(s.triangles, 3);
    ASSERT_EQ(recording->draws.size(), 2u);
    const Recording::Draw* sandDraw = nullptr;
    for (const auto& d : recording->draws)
        if (d.material == "Sand") sandDraw = &d;
    ASSERT_NE(sandDraw, nullptr);
    EXPECT_EQ(sandDraw->count, 1u);
    // Kept across the frames below. The version and positions are read through this same pointer
    // later, so the test also relies on the renderer rebuilding the mesh in place.
    std::shared_ptr<Mesh> merged = sandDraw->mesh;
    ASSERT_EQ(merged->VertexCount(), 6u);
    ASSERT_EQ(merged->Indices().size(), 6u);
    // The second cell's vertices are placed in the world, its indices moved past the first's and
    // its tint baked into its colours.
    ExpectNear(merged->Positions()[4], {3, 0, 0}, 1e-5f, "second cell, second corner");
    // The second cell's index 0 plus the 3 vertices of the first cell.
    EXPECT_EQ(merged->Indices()[3], 3u);
    EXPECT_EQ(merged->Colors()[0], (Color{1, 1, 1, 1}));
    EXPECT_EQ(merged->Colors()[3], (Color{1, 0, 0, 1}));

    // The version goes up when the mesh data is set, so an equal version after another frame means
    // that no rebuild took place.
    const uint64_t version = merged->Version();
    Frame();
    EXPECT_EQ(merged->Version(), version) << "nothing changed: the merged mesh is kept";

    moved->GetTransform().SetPosition({2, 1, 0});
    Frame();
    EXPECT_NE(merged->Version(), version);
    ExpectNear(merged->Positions()[4], {3, 1, 0}, 1e-5f, "after the move");

    // Hidden, disabled and destroyed cells leave the merged mesh.
    moved->SetVisible(false);
    // One Sand cell and the Rock cell are left, with a triangle each.
    EXPECT_EQ(Frame().merged, 2);
    EXPECT_EQ(GetRenderer().Stats().triangles, 2);
}

TEST_F(RendererDetailTest, FarInstancesDrawTheLowDetailTwinBeyondTheDistance) {
    auto sphere = GetRenderer().Primitive(PrimitiveType::Sphere);
    ASSERT_NE(sphere->LowDetail(), nullptr);
    // The twin has to save a good deal to be worth a second draw: under a third of the triangles.
    EXPECT_LT(sphere->LowDetail()->TriangleCount(), sphere->TriangleCount() / 3);
    EXPECT_EQ(GetRenderer().Primitive(PrimitiveType::Cube)->LowDetail(), nullptr);
    auto blue = std::make_shared<Material>("Blue");
    for (int i = 0; i < 3; ++i)
        AddRenderer(sphere, blue, {static_cast<float>(i), 0, 0}); // 20 from the camera
    for (int i = 0; i < 2; ++i)
        AddRenderer(sphere, blue, {static_cast<float>(i), 0, 30}); // 50 from it

    const int full = static_cast<int>(sphere->TriangleCount());
    const int low = static_cast<int>(sphere->LowDetail()->TriangleCount());
    struct Case {
        float distance;
        int draws, lowDetail, triangles;
    };
    // The near three stand about 20 from the camera and the far two about 50. At 30 the group
    // splits into two draws, three full and two low. At 10 all five are low and at 60 all five are
    // full, so one draw is enough. A distance of 0 turns the low detail off instead of applying it
    // everywhere.
    for (const Case& c : {Case{0, 1, 0, 5 * full}, Case{30, 2, 2, 3 * full + 2 * low},
                          Case{10, 1, 5, 5 * low}, Case{60, 1, 0, 5 * full}}) {
        GetRenderer().Settings().lowDetailDistance = c.distance;
        const RenderStats& s = Frame();
        EXPECT_EQ(s.drawCalls, c.draws) << "distance " << c.distance;
        EXPECT_EQ(s.instances, 5) << "distance " << c.distance;
        EXPECT_EQ(s.lowDetail, c.lowDetail) << "distance " << c.distance;
        EXPECT_EQ(s.triangles, c.triangles) << "distance " << c.distance;
    }
}

TEST_F(RendererDetailTest, ADrawOrderChangedAfterBatchingIsSortedAgain) {
    auto capsule = GetRenderer().Primitive(PrimitiveType::Capsule);
    auto first = std::make_shared<Material>("First");
    auto second = std::make_shared<Material>("Second");
    AddRenderer(capsule, second, {});
    AddRenderer(capsule, first, {});
    // Added second but given the lower queue, so it has to come first; the order of adding alone
    // would put Second in front.
    first->SetRenderQueue(1000);
    Frame();
    ASSERT_EQ(recording->draws.size(), 2u);
    EXPECT_EQ(recording->draws[0].material, "First");
    // The batches exist by now and none is added or removed, so the renderer must notice the
    // changed queue by itself and sort again.
    first->SetRenderQueue(3000);
    Frame();
    ASSERT_EQ(recording->draws.size(), 2u);
    EXPECT_EQ(recording->draws[0].material, "Second");
    // A batch added and one removed in the same frame: the order holds the live ones only.
    auto third = std::make_shared<Material>("Third");
    MeshRenderer* gone = AddRenderer(capsule, third, {});
    Frame();
    // Destruction waits for the end of the frame, while the new batch arrives at once. The second
    // of the two frames below is the one sure to be drawn without the destroyed renderer, leaving
    // First, Second and Fourth.
    Engine().Destroy(&gone->GetObject());
    AddRenderer(capsule, std::make_shared<Material>("Fourth"), {});
    Frame();
    Frame();
    ASSERT_EQ(recording->draws.size(), 3u);
    for (const auto& d : recording->draws)
        EXPECT_NE(d.material, "Third");
}

TEST_F(RendererDetailTest, ARendererToldNotToDrawSubmitsAndCountsNothing) {
    AddRenderer(GetRenderer().Primitive(PrimitiveType::Cube), sand, {});
    DrawList2D list;
    list.AddRect({0, 0, 10, 10}, {1, 1, 1, 1});
    GetRenderer().SetDrawing(false);
    // Submitted while drawing is off, to see that it is not saved up for the first frame after
    // drawing is turned on again.
    GetRenderer().Submit2D(list);
    const RenderStats& s = Frame();
    EXPECT_EQ(s.drawCalls, 0);
    EXPECT_EQ(s.cameras, 0);
    // The backend is not even asked to begin a frame.
    EXPECT_EQ(recording->Counts().frames, 0);
    GetRenderer().SetDrawing(true);
    EXPECT_EQ(Frame().drawCalls, 1);
    EXPECT_EQ(GetRenderer().Stats().draws2D, 0) << "the list submitted while off was dropped";
}

} // namespace
