// The renderer's decisions, headless: batching into instanced draws, culling, draw order,
// render textures, particles and the 2D layer, counted by the null backend.
#include "platform/render/NullBackend.h"
#include "platform/render/ParticleBurst.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <algorithm>

using namespace render_test;

namespace {

class RendererTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        camera = MakeCamera({0, 0, -20});
        capsule = GetRenderer().Primitive(PrimitiveType::Capsule);
        blue = std::make_shared<Material>("Blue");
    }
    const RenderStats& Frame() {
        Step();
        return GetRenderer().Stats();
    }
    // The cast is to a reference, so a renderer on another kind of backend throws here instead of
    // giving a null pointer.
    NullBackend& Null() { return dynamic_cast<NullBackend&>(GetRenderer().Backend()); }
    // A crowd in a grid in front of the camera.
    std::vector<MeshRenderer*> Crowd(int count, const std::shared_ptr<Material>& material,
                                     Object* parent = nullptr) {
        // Rows of 40, spaced 0.2 apart, from x -4 and y -5 upwards. Renderer 85 is in column 5 of
        // row 2, at (-3, -4.6). Even 2000 of them fill just 50 rows and stay in view of the
        // camera, so culling does not disturb the counts.
        std::vector<MeshRenderer*> out;
        for (int i = 0; i < count; ++i)
            out.push_back(AddRenderer(
                capsule, material,
                {static_cast<float>(i % 40) * 0.2f - 4, static_cast<float>(i / 40) * 0.2f - 5, 0}, parent));
        return out;
    }

    Camera* camera = nullptr;
    std::shared_ptr<Mesh> capsule;
    std::shared_ptr<Material> blue;
};

TEST_F(RendererTest, TwoThousandCapsulesOfOneMaterialAreOneInstancedDraw) {
    Crowd(2000, blue);
    const RenderStats& s = Frame();
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(s.instances, 2000);
    EXPECT_EQ(s.triangles, 2000 * static_cast<int>(capsule->TriangleCount()));
    // The same numbers as seen by the backend, so the renderer's own statistics are checked
    // against what it really submitted.
    EXPECT_EQ(Null().Counts().meshDraws, 1);
    EXPECT_EQ(Null().Counts().instances, 2000);
    EXPECT_EQ(GetRenderer().BatchCount(), 1u);
}

TEST_F(RendererTest, BatchesSplitByMeshAndMaterialNotByTint) {
    auto red = std::make_shared<Material>("Red");
    auto units = Crowd(100, blue);
    Crowd(50, red);
    AddRenderer(GetRenderer().LoadMesh("Meshes/Primitives/Cube"), blue, {});
    for (size_t i = 0; i < units.size(); i += 2)
        units[i]->SetTint({1, 0.5f, 0.5f, 1});
    // Blue capsules, red capsules and the blue cube make three batches. Half of the blue capsules
    // carry a tint, which travels with the instance and so splits nothing.
    EXPECT_EQ(Frame().drawCalls, 3);
    EXPECT_EQ(GetRenderer().Stats().instances, 151);

    // A renderer's own material takes it out of its batch; a new mesh moves it to another.
    units[0]->UniqueMaterial().SetColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(Frame().drawCalls, 4);
    // The shared material must keep its white, or the other capsules using it would have turned
    // red as well.
    EXPECT_EQ(blue->GetColor("_Color"), (Color{1, 1, 1, 1}));
    units[1]->SetMesh(GetRenderer().Primitive(PrimitiveType::Cube));
    // Still four: the capsule joins the batch of the blue cube added above, and its old batch has
    // other renderers left.
    EXPECT_EQ(Frame().drawCalls, 4);
    EXPECT_EQ(GetRenderer().Stats().instances, 151);
}

TEST_F(RendererTest, OnlyVisibleEnabledRenderersOnTheCameraLayersAreDrawn) {
    auto units = Crowd(10, blue);
    MeshRenderer* far = AddRenderer(capsule, blue, {500, 0, 0});
    EXPECT_EQ(Frame().instances, 10);
    EXPECT_EQ(GetRenderer().Stats().culled, 1);

    units[0]->SetVisible(false);
    units[1]->SetEnabled(false);
    units[2]->GetObject().SetActive(false);
    units[3]->GetObject().SetLayer(5);
    camera->SetCullingMask(~(1u << 5));
    Engine().DestroyImmediate(&units[4]->GetObject());
    // Five of the ten are gone, each in a different way: hidden, disabled, inactive, on a masked
    // layer and destroyed.
    EXPECT_EQ(Frame().instances, 5);

    units[1]->SetEnabled(true);
    units[2]->GetObject().SetActive(true);
    far->GetTransform().SetPosition({0, 0, 0});
    // Two come back and the far one moves into view, so 5 + 2 + 1. The hidden one and the one on
    // layer 5 stay out, and neither counts as culled.
    EXPECT_EQ(Frame().instances, 8);
    EXPECT_EQ(GetRenderer().Stats().culled, 0);
}

// Shown renderers are kept in front of hidden ones inside their batch; any mix of showing,
// hiding, enabling, destroying and adding must leave exactly the shown, enabled ones drawn.
TEST_F(RendererTest, ShowHideEnableDestroyAndAddInAnyOrderDrawExactlyTheShownOnes) {
    // What the test expects of each renderer, kept beside it and never read back from it, so a
    // mistake in the renderer's own flags cannot hide itself.
    struct Entry {
        MeshRenderer* renderer;
        bool visible = true, enabled = true;
    };
    std::vector<Entry> model;
    for (MeshRenderer* r : Crowd(40, blue))
        model.push_back({r});
    // A fixed seed, so a failing step can be run again with the same sequence.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        // The multiplication wraps around on purpose, which is well defined for unsigned numbers.
        // The low bits of such a generator repeat after a short period, so the lowest eight are
        // shifted away.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 400; ++step) {
        // Of the ten values 0 to 4 toggle visibility, 5 to 7 toggle enabling, 8 destroys and 9
        // adds.
        const uint32_t op = next(10);
        // An empty model also leads here; further down it would ask for a random number below 0
        // and divide by zero.
        if (model.empty() || op == 9) {
            // Sometimes hidden while still disabled, before it ever reaches a batch.
            MeshRenderer* r = Crowd(1, blue).front();
            Entry e{r};
            if (next(2) == 0) {
                r->SetEnabled(false);
                r->SetVisible(false);
                r->SetEnabled(true);
                e.visible = false;
            }
            model.push_back(e);
            continue;
        }
        const size_t i = next(static_cast<uint32_t>(model.size()));
        Entry& e = model[i];
        if (op < 5) {
            e.visible = !e.visible;
            e.renderer->SetVisible(e.visible);
        } else if (op < 8) {
            e.enabled = !e.enabled;
            e.renderer->SetEnabled(e.enabled);
        } else {
            // The renderer goes first and its entry after it. The reference e is no longer valid
            // once the entry is erased, so nothing below may use it.
            Engine().DestroyImmediate(&e.renderer->GetObject());
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // Drawing on some steps only lets several changes pile up on the same batch between two
        // frames.
        if (step % 7 == 0) {
            const auto drawn = std::count_if(model.begin(), model.end(),
                                             [](const Entry& m) { return m.visible && m.enabled; });
            ASSERT_EQ(Frame().instances, drawn) << "step " << step;
        }
    }
    // Bringing everything back shows that no renderer was lost from its batch while it was hidden
    // or disabled.
    for (Entry& e : model) {
        e.renderer->SetEnabled(true);
        e.renderer->SetVisible(true);
    }
    EXPECT_EQ(Frame().instances, static_cast<int>(model.size()));
}

TEST_F(RendererTest, EmptyBatchesGoAwayWithTheirRenderers) {
    Object* group = Create("Group");
    Crowd(20, blue, group);
    Crowd(5, std::make_shared<Material>("Other"), group);
    // Batches are there as soon as renderers are added, before any frame is drawn.
    EXPECT_EQ(GetRenderer().BatchCount(), 2u);
    Engine().Destroy(group);
    Step(); // destroyed at the end of the frame
    EXPECT_EQ(Frame().drawCalls, 0);
    EXPECT_EQ(GetRenderer().BatchCount(), 0u);
}

TEST_F(RendererTest, EveryCameraDrawsItsOwnPassInDepthOrder) {
    Crowd(10, blue);
    Camera* overlay = MakeCamera({0, 0, -30});
    overlay->SetDepth(-1);
    overlay->SetClearFlags(ClearFlags::Depth);
    const RenderStats& s = Frame();
    EXPECT_EQ(s.cameras, 2);
    EXPECT_EQ(s.drawCalls, 2);
    // The counts add up over the cameras: the same ten capsules are drawn once in each pass.
    EXPECT_EQ(s.instances, 20);
    EXPECT_EQ(Null().Counts().passes, 2);
    camera->SetEnabled(false);
    overlay->SetEnabled(false);
    EXPECT_EQ(Frame().cameras, 0);
    EXPECT_EQ(GetRenderer().Stats().drawCalls, 0);
}

TEST_F(RendererTest, RenderTexturesSizeTheirCamerasAndBadOnesAreReportedOnce) {
    TextureId target = GetRenderer().CreateRenderTexture(256, 128);
    ASSERT_NE(target, 0u);
    Camera* preview = MakeCamera({0, 0, -5});
    preview->SetTargetTexture(target);
    // The size and aspect come from the texture and not from the window: 256 / 128 = 2.
    EXPECT_EQ(preview->PixelWidth(), 256);
    EXPECT_EQ(preview->PixelHeight(), 128);
    EXPECT_FLOAT_EQ(preview->Aspect(), 2);
    EXPECT_EQ(Frame().cameras, 2);

    // An id that no texture has. The camera is left out while the main one goes on drawing, hence
    // one camera instead of two.
    preview->SetTargetTexture(target + 100);
    EXPECT_EQ(Frame().cameras, 1);
    Step(3);
    // Four frames have met the bad target by now, yet it is reported once.
    EXPECT_EQ(logs.Count(log::Level::Error), 1);
    EXPECT_TRUE(logs.Contains("is not a render texture; the camera is skipped"));

    GetRenderer().DestroyRenderTexture(target);
    EXPECT_FALSE(Null().HasTexture(target));
    // The texture is already gone, so this second call is what adds the second error.
    GetRenderer().DestroyRenderTexture(target);
    EXPECT_EQ(logs.Count(log::Level::Error), 2);
}

TEST_F(RendererTest, MeshesLoadByPathAndUnknownPathsAreErrors) {
    EXPECT_EQ(GetRenderer().LoadMesh("Meshes/Primitives/Capsule"), capsule);
    EXPECT_EQ(GetRenderer().LoadMesh("Meshes/Nope"), nullptr);
    EXPECT_TRUE(logs.Contains("no mesh 'Meshes/Nope'", log::Level::Error));
    auto sand = std::make_shared<Mesh>("Sand");
    GetRenderer().RegisterMesh("Level/Sand", sand);
    EXPECT_EQ(GetRenderer().LoadMesh("Level/Sand"), sand);

    // A renderer of a broken mesh draws nothing and says why once.
    const Vec3 p[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const uint32_t idx[] = {0, 1, 9};
    sand->SetPositions(p);
    sand->SetIndices(idx);
    AddRenderer(sand, blue, {});
    Step(2);
    EXPECT_EQ(GetRenderer().Stats().drawCalls, 0);
    // One error for the unknown path and one for the index 9 in a mesh of three vertices. Two
    // frames were stepped, so the broken mesh did not report again.
    EXPECT_EQ(logs.Count(log::Level::Error), 2);
}

// The order reaches the backend: a backend that records it, in a renderer of its own.
class DrawOrderTest : public RenderTest {
protected:
    // Neither list is cleared between frames, so a test that compares them whole should step a
    // single frame.
    struct Recording final : NullBackend {
        void DrawMesh(const std::shared_ptr<Mesh>& m, const Material& mat, uint32_t f, uint32_t c) override {
            order.push_back(mat.Name());
            NullBackend::DrawMesh(m, mat, f, c);
        }
        void Draw2D(std::span<const Vertex2D> v, std::span<const Run2D> r, std::span<const Rect> c) override {
            // A quad is four vertices in a row, and the first one gives its left edge. The
            // rectangles therefore need different x values to be told apart.
            for (size_t i = 0; i < v.size(); i += 4)
                lefts.push_back(v[i].position.x);
            NullBackend::Draw2D(v, r, c);
        }
        std::vector<std::string> order;
        std::vector<float> lefts;
    };
    void SetUp() override {
        RenderTest::SetUp();
        auto backend = std::make_unique<Recording>();
        recording = backend.get();
        Engine().AddService(std::make_unique<Renderer>(Engine(), std::move(backend)));
    }
    Recording* recording = nullptr;
};

TEST_F(DrawOrderTest, OpaqueBatchesDrawBeforeBlendedOnesByQueue) {
    MakeCamera({0, 0, -20});
    auto capsule = GetRenderer().Primitive(PrimitiveType::Capsule);
    auto glass = std::make_shared<Material>("Glass");
    glass->SetBlend(BlendMode::Transparent);
    glass->SetRenderQueue(3000);
    auto smoke = std::make_shared<Material>("Smoke");
    smoke->SetBlend(BlendMode::Additive);
    smoke->SetRenderQueue(2500);
    auto late = std::make_shared<Material>("LateWall");
    late->SetRenderQueue(2900);
    auto wall = std::make_shared<Material>("Wall");
    // Same mesh and same place for all, added in an order unlike the expected one, so that neither
    // the order of adding nor the distance can give the right answer by chance.
    for (const auto& m : {glass, smoke, late, wall})
        AddRenderer(capsule, m, {});
    Step();
    // LateWall has queue 2900 and Smoke 2500, yet the wall comes first: opaque goes before
    // blended, and the queue decides within each group.
    EXPECT_EQ(recording->order, (std::vector<std::string>{"Wall", "LateWall", "Smoke", "Glass"}));
}

TEST_F(DrawOrderTest, TwoDLayersDrawBeforeThisFramesListsInTheOrderGiven) {
    DrawList2D first, second, late;
    first.AddRect({1, 0, 1, 1}, {1, 1, 1, 1});
    second.AddRect({2, 0, 1, 1}, {1, 1, 1, 1});
    late.AddRect({3, 0, 1, 1}, {1, 1, 1, 1});
    // Submitted before the layers are added, and still it must be drawn last.
    GetRenderer().Submit2D(late);
    GetRenderer().AddLayer2D(first);
    GetRenderer().AddLayer2D(second);
    Step();
    EXPECT_EQ(recording->lefts, (std::vector<float>{1, 2, 3}));
}

TEST_F(RendererTest, ParticleBurstsLiveTheirLifetimeAndDrawTogether) {
    ParticleSettings settings;
    settings.count = 30;
    settings.lifetime = 0.5f;
    // No spread, so the particles of a burst all die at the same age and the checks on the time
    // are exact.
    settings.lifetimeSpread = 0;
    auto* a = Create("A")->AddComponent<ParticleBurst>(settings);
    // Without a starting speed gravity alone moves the second burst, which makes its path easy to
    // work out.
    settings.speed = 0;
    settings.gravity = {0, 0, 10};
    Object* dropper = Create("B");
    dropper->GetTransform().SetPosition({1, 2, 3});
    auto* b = dropper->AddComponent<ParticleBurst>(settings);
    a->Play();
    b->Emit(5);
    EXPECT_EQ(a->AliveCount(), 30u);
    const RenderStats& s = Frame();
    // Play gives the 30 of the settings and Emit the 5 asked for; both bursts go into a single
    // draw.
    EXPECT_EQ(s.particles, 35);
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(Null().Counts().particleDraws, 1);

    StepSeconds(0.3);
    for (const Particle& p : a->Particles()) {
        EXPECT_LT(a->SizeOf(p), settings.size);
        EXPECT_LT(a->ColorOf(p).a, settings.color.a);
    }
    // Still particles fall along +z: z = g t^2 / 2, to the accuracy of the frame step.
    float t = b->Particles()[0].age;
    for (const Particle& p : b->Particles())
        ExpectNear(p.position, {1, 2, 3 + 5 * t * t}, 0.05f);

    // About 0.55 seconds in all, just past the lifetime of 0.5.
    StepSeconds(0.25);
    EXPECT_FALSE(a->IsAlive());
    EXPECT_EQ(Frame().particles, 0);
    EXPECT_EQ(GetRenderer().Stats().drawCalls, 0);

    // Scaled time: a paused game holds its particles.
    a->Play();
    Engine().GetTime().SetTimeScale(0);
    // Four times the lifetime goes by in real time, so a burst that ignored the time scale would
    // be dead by now.
    StepSeconds(2);
    EXPECT_EQ(a->AliveCount(), 30u);
}

TEST_F(RendererTest, TwoDLayersDrawEveryFrameAndSubmittedListsOnlyTheirs) {
    DrawList2D canvas, hud, popup;
    canvas.AddRect({0, 0, 1080, 200}, {0, 0, 0, 1});
    hud.AddRect({0, 0, 100, 40}, {1, 1, 1, 1});
    hud.AddRect({0, 50, 100, 40}, {1, 0, 0, 1}, 3);
    popup.AddRect({10, 10, 50, 50}, {0, 0, 0, 0.5f}, 0, 8, popup.AddClip({0, 0, 30, 30}));
    int layer = GetRenderer().AddLayer2D(canvas);
    GetRenderer().Submit2D(hud);
    GetRenderer().Submit2D(popup);
    const RenderStats& s = Frame();
    // One from the canvas, two from the hud and one from the popup. The canvas and hud share a run
    // although they are separate lists, because a change of clip breaks a run and a change of list
    // does not.
    EXPECT_EQ(s.quads2D, 4);
    EXPECT_EQ(s.draws2D, 2); // the clipped popup starts a run of its own
    EXPECT_EQ(Null().Counts().draws2D, 2);
    // The submitted lists lasted for one frame; the layer is still there with its one rectangle.
    EXPECT_EQ(Frame().quads2D, 1);
    GetRenderer().RemoveLayer2D(layer);
    EXPECT_EQ(Frame().quads2D, 0);
}

TEST_F(RendererTest, OverlaysRunAfterTheTwoDLayerUntilRemoved) {
    int calls = 0;
    int id = GetRenderer().AddOverlay([&] { ++calls; });
    Step(2);
    // Removed before the test ends, since the callback holds a reference to the local counter. The
    // step after it must not raise the count.
    GetRenderer().RemoveOverlay(id);
    Step();
    EXPECT_EQ(calls, 2);
}

TEST_F(RendererTest, TexturesOfTheTwoDLayerAreCheckedAndHeadlessCaptureFails) {
    ITextureFactory& textures = GetRenderer().Textures();
    std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    TextureId id = textures.CreateTexture(4, 4, pixels);
    EXPECT_NE(id, 0u);
    // Four bytes a pixel: 4 x 5 needs 80 and the buffer holds the 64 of a 4 x 4 image. A refused
    // texture gives id 0.
    EXPECT_EQ(textures.CreateTexture(4, 5, pixels), 0u);
    EXPECT_TRUE(logs.Contains("CreateTexture: 4x5 RGBA needs 80 bytes, got 64", log::Level::Error));
    textures.UpdateTexture(id + 50, 4, 4, pixels);
    EXPECT_TRUE(logs.Contains("UpdateTexture: no texture", log::Level::Error));
    textures.DestroyTexture(id);
    EXPECT_FALSE(Null().HasTexture(id));

    EXPECT_FALSE(GetRenderer().HasGpu());
    EXPECT_FALSE(GetRenderer().SaveScreenshot(DataDir() / "shot.png"));
    EXPECT_TRUE(logs.Contains("no frame to capture", log::Level::Error));
    // A failed capture must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "shot.png"));
}

} // namespace
