// Real GL through SDL's offscreen driver: pixels of the scene, the 2D layer, render textures
// and instancing, and the PNG capture.
#include "platform/storage/AtomicFile.h"
#include "tests/platform/render/GlTestSupport.h"
#include "tests/support/LogCapture.h"

#include <set>
#include <stb/stb_image.h>

using namespace render_test;

namespace {

using GlRenderTest = GlTest;

TEST_F(GlRenderTest, ScreenshotIsAPngOfTheScreenShowingTheScene) {
    FrontCamera();
    AddRenderer(Cube(), Unlit("Red", {1, 0, 0, 1}), {})->GetTransform().SetLocalScale({3, 3, 3});
    Draw();
    auto path = DataDir() / "shot.png";
    ASSERT_TRUE(GetRenderer().SaveScreenshot(path));
    auto bytes = storage::ReadFile(path);
    ASSERT_TRUE(bytes);
    int w = 0, h = 0, channels = 0;
    stbi_uc* image = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                           static_cast<int>(bytes->size()), &w, &h, &channels, 4);
    ASSERT_NE(image, nullptr) << "not a PNG";
    EXPECT_EQ(w, m_Window->DrawableWidth());
    EXPECT_EQ(h, m_Window->DrawableHeight());
    std::set<uint32_t> colours;
    for (int i = 0; i < w * h; ++i)
        colours.insert(static_cast<uint32_t>(image[i * 4]) << 16 |
                       static_cast<uint32_t>(image[i * 4 + 1]) << 8 | image[i * 4 + 2]);
    stbi_image_free(image);
    EXPECT_GE(colours.size(), 2u) << "a uniform image";
    EXPECT_TRUE(Near(At(m_W / 2, m_H / 2), {255, 0, 0}));
    EXPECT_TRUE(Near(At(1, 1), {0, 0, 255}));
}

TEST_F(GlRenderTest, LightShadesFacesAndFogFadesWithDistance) {
    Camera* cam = FrontCamera({0, 0, 0, 1});
    auto white = std::make_shared<Material>("White");
    MeshRenderer* cube = AddRenderer(Cube(), white, {});
    cube->GetTransform().SetLocalScale({3, 3, 3});
    cube->GetTransform().SetLocalEulerAngles({0, 45, 0}); // two faces towards the camera
    RenderSettings& s = GetRenderer().Settings();
    s.lightDirection = {1, 0, 0}; // from the left: the left face is lit, the right one not
    s.ambientLight = {0.1f, 0.1f, 0.1f, 1};
    Draw();
    Rgb left = At(m_W / 2 - 8, m_H / 2), right = At(m_W / 2 + 8, m_H / 2);
    EXPECT_GT(left.r, 150);
    EXPECT_LT(right.r, 60);

    struct Case {
        FogMode mode;
        float density, start, end;
    };
    for (Case c : {Case{FogMode::ExponentialSquared, 2, 0, 0}, Case{FogMode::Exponential, 5, 0, 0},
                   Case{FogMode::Linear, 0, 0, 5}}) {
        s.fog = true;
        s.fogColor = {0, 1, 0, 1};
        s.fogMode = c.mode;
        s.fogDensity = c.density;
        s.fogStart = c.start;
        s.fogEnd = c.end;
        Draw();
        EXPECT_TRUE(Near(At(m_W / 2 - 8, m_H / 2), {0, 255, 0})) << "fog mode " << static_cast<int>(c.mode);
    }
    EXPECT_NE(cam, nullptr);
}

TEST_F(GlRenderTest, InstancesKeepTheirOwnMatrixAndTintAcrossBatches) {
    FrontCamera({0, 0, 0, 1});
    auto white = Unlit("White", {1, 1, 1, 1});
    auto blue = Unlit("Blue", {0, 0, 1, 1});
    // The second batch's instances sit after the first's in the shared instance buffer.
    AddRenderer(Cube(), white, {-2, -3, 0})->SetTint({1, 0, 0, 1});
    AddRenderer(Cube(), white, {2, -3, 0})->SetTint({0, 1, 0, 1});
    AddRenderer(Cube(), blue, {0, 3, 0});
    Draw();
    EXPECT_EQ(GetRenderer().Stats().drawCalls, 2);
    Camera* cam = GetRenderer().Cameras()[0];
    auto pixel = [&](Vec3 world) {
        Vec3 s = cam->WorldToScreenPoint(world);
        return At(static_cast<int>(s.x), m_H - 1 - static_cast<int>(s.y));
    };
    EXPECT_TRUE(Near(pixel({-2, -3, 0}), {255, 0, 0}));
    EXPECT_TRUE(Near(pixel({2, -3, 0}), {0, 255, 0}));
    EXPECT_TRUE(Near(pixel({0, 3, 0}), {0, 0, 255}));
    EXPECT_TRUE(Near(pixel({0, 0, 0}), {0, 0, 0}));
}

TEST_F(GlRenderTest, ABatchLargerThanOneSoftwarePieceDrawsItsLastInstancesToo) {
    // A software driver gets a large batch in pieces: the last instances come after the first
    // piece's, and a piece drawn from the wrong place would leave theirs empty.
    FrontCamera({0, 0, 0, 1});
    auto white = Unlit("White", {1, 1, 1, 1});
    const int first = static_cast<int>(GlBackend::kSoftwarePieceTriangles / 12) + 200, last = 300;
    for (int i = 0; i < first; ++i)
        AddRenderer(Cube(), white, {-2, -3, 0})->SetTint({1, 0, 0, 1});
    for (int i = 0; i < last; ++i)
        AddRenderer(Cube(), white, {2, 3, 0})->SetTint({0, 1, 0, 1});
    Draw();
    EXPECT_EQ(GetRenderer().Stats().drawCalls, 1);
    EXPECT_EQ(GetRenderer().Stats().instances, first + last);
    Camera* cam = GetRenderer().Cameras()[0];
    auto pixel = [&](Vec3 world) {
        Vec3 s = cam->WorldToScreenPoint(world);
        return At(static_cast<int>(s.x), m_H - 1 - static_cast<int>(s.y));
    };
    EXPECT_TRUE(Near(pixel({-2, -3, 0}), {255, 0, 0}));
    EXPECT_TRUE(Near(pixel({2, 3, 0}), {0, 255, 0}));
}

TEST_F(GlRenderTest, TwoDLayerDrawsSolidRoundedClippedAndTexturedQuads) {
    FrontCamera({0, 0, 0, 1});
    ITextureFactory& textures = GetRenderer().Textures();
    // 2 x 2: red, green over blue, white; top row first.
    const std::vector<uint8_t> quadrants = {255, 0, 0,   255, 0,   255, 0,   255,
                                            0,   0, 255, 255, 255, 255, 255, 255};
    TextureId colours = textures.CreateTexture(2, 2, quadrants);
    // Coverage only: the left column covered, the right one not.
    const std::vector<uint8_t> glyph = {0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0};
    TextureId coverage = textures.CreateTexture(2, 2, glyph);
    ASSERT_NE(colours, 0u);
    ASSERT_NE(coverage, 0u);

    DrawList2D list;
    list.AddRect({0, 0, 40, 40}, {1, 1, 1, 1}, 0, 20);                                // a white disc
    list.AddRect({50, 0, 40, 40}, {1, 1, 0, 1}, 0, 0, list.AddClip({50, 0, 20, 40})); // left half only
    list.AddRect({0, 60, 40, 40}, {1, 1, 1, 1}, colours);
    Quad2D glyphQuad;
    glyphQuad.corners[0] = {50, 60};
    glyphQuad.corners[1] = {90, 60};
    glyphQuad.corners[2] = {90, 100};
    glyphQuad.corners[3] = {50, 100};
    glyphQuad.texture = coverage;
    glyphQuad.alphaTexture = true;
    glyphQuad.color = {1, 0, 1, 1};
    list.Add(glyphQuad);
    GetRenderer().Submit2D(list);
    Draw();

    EXPECT_TRUE(Near(At(20, 20), {255, 255, 255}));
    EXPECT_TRUE(Near(At(2, 2), {0, 0, 0})) << "the rounded corner is cut";
    EXPECT_TRUE(Near(At(55, 20), {255, 255, 0}));
    EXPECT_TRUE(Near(At(80, 20), {0, 0, 0})) << "outside the clip";
    EXPECT_TRUE(Near(At(5, 65), {255, 0, 0}, 40));
    EXPECT_TRUE(Near(At(35, 65), {0, 255, 0}, 40));
    EXPECT_TRUE(Near(At(5, 95), {0, 0, 255}, 40));
    EXPECT_TRUE(Near(At(35, 95), {255, 255, 255}, 40));
    EXPECT_TRUE(Near(At(53, 80), {255, 0, 255}, 40));
    EXPECT_TRUE(Near(At(87, 80), {0, 0, 0}, 40));
    // Runs: the disc, the clipped quad, then one per texture.
    EXPECT_EQ(GetRenderer().Stats().draws2D, 4);
}

TEST_F(GlRenderTest, ATextureTakesBlocksInPlaceAndReadsBackAsItWasMade) {
    ITextureFactory& textures = GetRenderer().Textures();
    ASSERT_TRUE(textures.CanReadTextures());
    std::vector<uint8_t> pixels(4 * 3 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i);
    const TextureId id = textures.CreateTexture(4, 3, pixels);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(textures.ReadTexture(id), pixels) << "top row first, as made";

    // A 2 x 2 block at (1, 1): the second and third rows, second and third columns.
    const std::vector<uint8_t> block(2 * 2 * 4, 200);
    textures.UpdateTextureRegion(id, 1, 1, 2, 2, block);
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 2; ++x)
            std::fill_n(pixels.begin() + (y * 4 + x) * 4, 4, uint8_t{200});
    EXPECT_EQ(textures.ReadTexture(id), pixels);

    textures.UpdateTextureRegion(id, 3, 2, 2, 2, block);
    EXPECT_TRUE(logs.Contains("is outside texture", platform::log::Level::Error));
    EXPECT_EQ(textures.ReadTexture(id), pixels);
    textures.DestroyTexture(id);
}

TEST_F(GlRenderTest, RenderTextureShowsThePreviewUprightInTheUi) {
#if defined(__SANITIZE_ADDRESS__)
    // After this test passes, the leak checker's stop-the-world pass at exit crashes on the
    // software GL driver's threads when ctest starts the program (never when run by hand); the
    // optimised presets run it.
    GTEST_SKIP() << "checked in the builds without sanitizers";
#endif
    constexpr int kLayer = 8;
    Camera* main = FrontCamera({0, 0, 0, 1});
    main->SetCullingMask(~(1u << kLayer));
    TextureId target = GetRenderer().CreateRenderTexture(32, 32);
    ASSERT_NE(target, 0u);
    Camera* preview = MakeCamera({100, 0, -10}, {100, 0, 0});
    preview->SetTargetTexture(target);
    preview->SetBackgroundColor({0, 1, 0, 1});
    preview->SetCullingMask(1u << kLayer);
    // A white box in the upper half of the preview's view only.
    MeshRenderer* box = AddRenderer(Cube(), Unlit("White", {1, 1, 1, 1}), {100, 2.5f, 0});
    box->GetTransform().SetLocalScale({8, 3, 1});
    box->GetObject().SetLayer(kLayer);

    DrawList2D list;
    list.AddRect({10, 20, 64, 64}, {1, 1, 1, 1}, target);
    GetRenderer().Submit2D(list);
    Draw();
    EXPECT_TRUE(Near(At(42, 30), {255, 255, 255}, 30)) << "top of the preview";
    EXPECT_TRUE(Near(At(42, 75), {0, 255, 0}, 30)) << "bottom of the preview";
    EXPECT_TRUE(Near(At(m_W / 2, 140), {0, 0, 0})) << "the main camera does not see the preview's layer";
}

} // namespace
