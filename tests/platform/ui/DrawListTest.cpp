// What the canvas hands the renderer: quads in draw order with their colours, uvs, textures
// and clips, and no allocation at all once an unchanged UI has been drawn.
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/IconPainter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/TestPanel.h"
#include "platform/ui/Text.h"

using namespace platform::ui;
using platform::Color;
using platform::Object;
using platform::render::Quad2D;
using platform::render::Rect;
using ui_test::Vec2;

namespace {

// The quad's axis-aligned rect in draw-list pixels (origin top-left).
Rect Bounds(const Quad2D& q) {
    // corners[0] is the top-left and corners[2] the one diagonally opposite, so their difference
    // is the size. This holds only for quads that are not rotated.
    return {q.corners[0].x, q.corners[0].y, q.corners[2].x - q.corners[0].x, q.corners[2].y - q.corners[0].y};
}

void ExpectRect(const Rect& a, const Rect& e, const char* what) {
    EXPECT_NEAR(a.x, e.x, 0.01f) << what;
    EXPECT_NEAR(a.y, e.y, 0.01f) << what;
    EXPECT_NEAR(a.w, e.w, 0.01f) << what;
    EXPECT_NEAR(a.h, e.h, 0.01f) << what;
}

void ExpectColor(Color a, Color e, const char* what) {
    EXPECT_NEAR(a.r, e.r, 1e-4f) << what;
    EXPECT_NEAR(a.g, e.g, 1e-4f) << what;
    EXPECT_NEAR(a.b, e.b, 1e-4f) << what;
    EXPECT_NEAR(a.a, e.a, 1e-4f) << what;
}

} // namespace

class CanvasDrawTest : public ui_test::UiTest {
protected:
    // Runs one frame and returns a view of the quads, not a copy. Call it again after each change
    // instead of keeping an old span across a step.
    std::span<const Quad2D> Frame() {
        Step();
        return ui->DrawList().Quads();
    }
    Image* Colored(const char* name, Object* parent, Vec2 size, Color c, Vec2 position = {}) {
        Image* i = Box(name, parent, size, position);
        i->SetColor(c);
        return i;
    }
    void TearDown() override {
        // `factory` belongs to this class and is destroyed before the base fixture, so the UI has
        // to let go of it while both still exist.
        ui->SetTextureFactory(nullptr);
        UiTest::TearDown();
    }
    ui_test::FakeTextureFactory factory;
};

TEST_F(CanvasDrawTest, QuadsComeInCanvasOrderThenTreeOrderWithTopLeftPixels) {
    // The higher canvas is made first on purpose: if creation order decided, its quad would come
    // first and the colour checks below would fail.
    Object* high = MakeCanvas("High", 1);
    Colored("Over", high, {100, 100}, {0, 0, 1, 1});
    Object* low = MakeCanvas("Low", 0);
    Image* parent = Colored("Parent", low, {200, 100}, {1, 0, 0, 1});
    // The offset runs from centre to centre with y up. The child's centre is at x 540 - 75 = 465
    // and its left edge at 440; its top is at 960 + 25 + 25 = 1010 from the bottom, which is 1920
    // - 1010 = 910 from the top.
    Colored("Child", &parent->GetObject(), {50, 50}, {0, 1, 0, 1}, {-75, 25});

    auto quads = Frame();
    ASSERT_EQ(quads.size(), 3u);
    ExpectColor(quads[0].color, {1, 0, 0, 1}, "parent first");
    ExpectColor(quads[1].color, {0, 1, 0, 1}, "then its child");
    ExpectColor(quads[2].color, {0, 0, 1, 1}, "the higher canvas last");
    ExpectRect(Bounds(quads[0]), {440, 910, 200, 100}, "parent");
    // 25 units up on screen is 25 pixels less in the draw list.
    ExpectRect(Bounds(quads[1]), {440, 910, 50, 50}, "child in the parent's top-left corner");
    // An image without a sprite carries texture 0, and a quad under no mask carries clip -1.
    EXPECT_EQ(quads[0].texture, 0u);
    EXPECT_EQ(quads[0].clip, -1);

    SetScreen(540, 960);
    // The scale is 0.5, so the 200 x 100 parent becomes 100 x 50 around the new centre (270, 480):
    // left 270 - 50 = 220, top 480 - 25 = 455.
    ExpectRect(Bounds(Frame()[0]), {220, 455, 100, 50}, "half-size screen, half-size quad");
}

TEST_F(CanvasDrawTest, GroupAlphaMultipliesDownTheTree) {
    Object* canvas = MakeCanvas();
    Image* outer = Colored("Outer", canvas, {400, 400}, {1, 1, 1, 0.8f});
    auto* outerGroup = outer->GetObject().AddComponent<CanvasGroup>();
    outerGroup->SetAlpha(0.5f);
    Image* inner = Colored("Inner", &outer->GetObject(), {200, 200}, {1, 1, 1, 1});
    auto* innerGroup = inner->GetObject().AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.5f);

    auto quads = Frame();
    ASSERT_EQ(quads.size(), 2u);
    // A group also fades the graphic on its own object: 0.8 * 0.5 = 0.4. The inner image gets both
    // groups, 1 * 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(quads[1].color.a, 0.25f);
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(Frame()[1].color.a, 0.5f);
    outerGroup->SetAlpha(0);
    // The inner group has to listen to its parent again, or it would go on drawing at its own 0.5
    // under the invisible outer one.
    innerGroup->SetIgnoreParentGroups(false);
    EXPECT_TRUE(Frame().empty()) << "an invisible subtree adds nothing";
}

TEST_F(CanvasDrawTest, ButtonsTintTheirGraphicByState) {
    Object* canvas = MakeCanvas();
    // Green is 0.5 so that multiplying by the tint can be told from replacing the colour: pressed
    // must give 0.5 * 0.5 = 0.25, not 0.5.
    Image* face = Colored("Face", canvas, {300, 300}, {1, 0.5f, 1, 1});
    auto* button = face->GetObject().AddComponent<Button>();
    ColorBlock colors;
    colors.pressed = {0.5f, 0.5f, 0.5f, 1};
    colors.disabled = {1, 1, 1, 0.25f};
    button->SetColors(colors);

    ExpectColor(Frame()[0].color, {1, 0.5f, 1, 1}, "normal");
    Press({540, 960});
    // Read straight from the draw list, without Frame, so the tint must be in place by the time
    // Press returns.
    ExpectColor(ui->DrawList().Quads()[0].color, {0.5f, 0.25f, 0.5f, 1}, "pressed");
    Release();
    ExpectColor(ui->DrawList().Quads()[0].color, {1, 0.5f, 1, 1}, "released");
    button->SetInteractable(false);
    ExpectColor(Frame()[0].color, {1, 0.5f, 1, 0.25f}, "disabled");

    // A button made before its graphic still finds it.
    Object* late = Centered("Late", canvas, {100, 100}, {0, 400});
    late->AddComponent<Button>()->SetInteractable(false);
    late->AddComponent<Image>();
    // Index 1 because Late is the second sibling; Face, still disabled, is quad 0. The new image
    // is white, so its quad shows the tint itself.
    ExpectColor(Frame()[1].color, {0.78f, 0.78f, 0.78f, 0.5f}, "default disabled tint");
}

TEST_F(CanvasDrawTest, FilledImagesShowAFractionOfThemselves) {
    struct Case {
        const char* name;
        Image::FillMethod method;
        Image::FillOrigin origin;
        float amount;
        Rect expected;   // draw-list pixels; the image spans 440..640 x 910..1010
        Rect expectedUv; // of the sprite's uv rect {0.5, 0.5, 0.25, 0.25}
    };
    using M = Image::FillMethod;
    using O = Image::FillOrigin;
    // The fill cuts the quad and its uvs by the same fraction, so the sprite is cropped, not
    // squeezed. From the right at 0.25, the width is 200 * 0.25 = 50 and the left edge 640 - 50 =
    // 590; the uv width is 0.25 * 0.25 = 0.0625, starting at 0.75 - 0.0625 = 0.6875. In the
    // vertical cases v grows downward, so filling from the bottom keeps the larger v values.
    const Case cases[] = {
        {"from the left", M::Horizontal, O::Start, 0.25f, {440, 910, 50, 100}, {0.5f, 0.5f, 0.0625f, 0.25f}},
        {"from the right",
         M::Horizontal,
         O::End,
         0.25f,
         {590, 910, 50, 100},
         {0.6875f, 0.5f, 0.0625f, 0.25f}},
        {"from the bottom", M::Vertical, O::Start, 0.5f, {440, 960, 200, 50}, {0.5f, 0.625f, 0.25f, 0.125f}},
        {"from the top", M::Vertical, O::End, 0.5f, {440, 910, 200, 50}, {0.5f, 0.5f, 0.25f, 0.125f}},
        {"full", M::Horizontal, O::Start, 1, {440, 910, 200, 100}, {0.5f, 0.5f, 0.25f, 0.25f}},
    };
    Image* bar = Box("Bar", MakeCanvas(), {200, 100});
    Sprite sprite;
    sprite.texture = 77; // a renderer texture, not from an atlas
    sprite.uv = {0.5f, 0.5f, 0.25f, 0.25f};
    bar->SetSprite(sprite);
    bar->SetType(Image::Type::Filled);
    for (const Case& c : cases) {
        // One image serves every case, so method, origin and amount are all set each time and
        // nothing carries over from the case before.
        bar->SetFillMethod(c.method);
        bar->SetFillOrigin(c.origin);
        bar->SetFillAmount(c.amount);
        auto quads = Frame();
        ASSERT_EQ(quads.size(), 1u) << c.name;
        EXPECT_EQ(quads[0].texture, 77u);
        ExpectRect(Bounds(quads[0]), c.expected, c.name);
        Rect uv{quads[0].uvs[0].x, quads[0].uvs[0].y, quads[0].uvs[2].x - quads[0].uvs[0].x,
                quads[0].uvs[2].y - quads[0].uvs[0].y};
        ExpectRect(uv, c.expectedUv, c.name);
    }
    // An empty fill must drop the quad altogether, not leave one of zero width.
    bar->SetFillAmount(0);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(CanvasDrawTest, CornerRadiusScalesWithTheCanvasAndFitsTheQuad) {
    Object* canvas = MakeCanvas();
    Image* soft = Box("Soft", canvas, {200, 100});
    soft->SetCornerRadius(20);
    Image* pill = Box("Pill", canvas, {200, 100}, {0, 300});
    // Far more than the quad can hold. At half scale the quad is 100 x 50 and the radius 250,
    // which is limited to 50 / 2 = 25; the first image's 20 fits and simply halves to 10.
    pill->SetCornerRadius(500);
    SetScreen(540, 960);
    auto quads = Frame();
    EXPECT_FLOAT_EQ(quads[0].cornerRadius, 10);
    EXPECT_FLOAT_EQ(quads[1].cornerRadius, 25) << "half the short side";
}

TEST_F(CanvasDrawTest, MasksClipTheirSubtreeAndCullWhatFallsOutside) {
    Object* canvas = MakeCanvas();
    Image* viewport = Colored("Viewport", canvas, {200, 200}, {1, 1, 1, 1}); // 440..640 x 860..1060
    auto* mask = viewport->GetObject().AddComponent<Mask>();
    // Spans x 570..670, across the mask's right edge at 640. A partly covered quad is kept and
    // left to its clip; only Outside, at x 890..990, is dropped.
    Colored("Inside", &viewport->GetObject(), {100, 100}, {1, 0, 0, 1}, {80, 0});
    Colored("Outside", &viewport->GetObject(), {100, 100}, {0, 1, 0, 1}, {400, 0});
    // Spans x 540..740, so its own mask is cut at 640, which leaves the 100 wide second clip.
    Image* nested = Colored("Nested", &viewport->GetObject(), {200, 100}, {0, 0, 1, 1}, {100, 0});
    nested->GetObject().AddComponent<RectMask2D>();
    Colored("Deep", &nested->GetObject(), {50, 50}, {1, 1, 0, 1});
    Colored("After", canvas, {10, 10}, {0, 1, 1, 1}, {0, 500});

    auto quads = Frame();
    ASSERT_EQ(quads.size(), 5u) << "the outside child is culled";
    auto clips = ui->DrawList().Clips();
    ASSERT_EQ(clips.size(), 2u);
    ExpectRect(clips[0], {440, 860, 200, 200}, "the mask's rect");
    ExpectRect(clips[1], {540, 910, 100, 100}, "the nested mask, cut to the outer one");
    EXPECT_EQ(quads[0].clip, -1) << "the mask's own graphic is not clipped";
    EXPECT_EQ(quads[1].clip, 0);
    // Nested's own graphic uses the outer clip; the clip it sets up starts with its child Deep.
    EXPECT_EQ(quads[2].clip, 0);
    EXPECT_EQ(quads[3].clip, 1);
    EXPECT_EQ(quads[4].clip, -1) << "clipping ends with the subtree";

    mask->SetShowMaskGraphic(false);
    EXPECT_EQ(Frame().size(), 4u);
}

TEST_F(CanvasDrawTest, AtlasSpritesDrawOnceTheAtlasIsOnTheGpu) {
    AddDefaultIcons(ui->Sprites());
    Image* icon = Box("Icon", MakeCanvas(), {64, 64});
    // Set before any texture factory exists. The same sprite has to start drawing once one is
    // attached, without being assigned again.
    icon->SetSprite(*ui->Sprites().Find("star"));
    EXPECT_TRUE(Frame().empty()) << "no renderer, nothing to sample";

    ui->SetTextureFactory(&factory);
    auto quads = Frame();
    ASSERT_EQ(quads.size(), 1u);
    ASSERT_EQ(factory.textures.count(quads[0].texture), 1u);
    const auto& page = factory.textures.at(quads[0].texture);
    Rect uv = icon->GetSprite().uv;
    EXPECT_EQ(quads[0].uvs[0], (Vec2{uv.x, uv.y}));
    // The star's centre is opaque white, its corner clear.
    auto alphaAt = [&](float u, float v) {
        int x = static_cast<int>(u * page.width), y = static_cast<int>(v * page.height);
        return page.pixels[(static_cast<size_t>(y) * page.width + x) * 4 + 3];
    };
    EXPECT_EQ(alphaAt(uv.x + uv.w / 2, uv.y + uv.h / 2), 255);
    // Sampled 1% in from the corner, to stay within this sprite's own area of the page.
    EXPECT_EQ(alphaAt(uv.x + 0.01f * uv.w, uv.y + 0.01f * uv.h), 0);
}

TEST_F(CanvasDrawTest, AnUnchangedUiAllocatesNothingPerFrame) {
    ui->SetTextureFactory(&factory);
    BuildUiTestPanel(Engine());
    Object* canvas = MakeCanvas("List", 2);
    Object* viewport = Centered("Viewport", canvas, {400, 600}, {0, 500});
    viewport->AddComponent<Image>();
    viewport->AddComponent<RectMask2D>();
    auto* scroll = viewport->AddComponent<ScrollRect>();
    Object* content = Create("Content", viewport);
    content->AddComponent<RectTransform>()->Stretch();
    // Rows under a layout group inside a scroll rect and a mask bring layout, scrolling and
    // clipping into the measured frames; the tagged captions add rich text.
    content->AddComponent<VerticalLayoutGroup>()->SetSpacing(8);
    scroll->SetContent(content->GetComponent<RectTransform>());
    for (int i = 0; i < 12; ++i) {
        Object* row = Centered("Row", content, {10, 10});
        row->AddComponent<Image>();
        row->AddComponent<Button>();
        Centered("Caption", row, {300, 40})
            ->AddComponent<Text>()
            ->SetText("<b>Row</b> <color=#ff0>label</color>");
    }
    // Warm-up frames, so that the work of building and first drawing the UI is not counted below.
    Step(3);
    // Without this check, a UI that draws nothing would also pass with zero allocations.
    ASSERT_FALSE(ui->DrawList().Quads().empty());

    long before = testing_support::AllocationCount();
    Step(10);
    long idle = testing_support::AllocationCount() - before;
    input->SetPointer(true, CenterOf(viewport)); // a finger held still on the list
    // The frame that takes the press runs before the counter is read again, so only the steady
    // hold is measured.
    Step();
    before = testing_support::AllocationCount();
    Step(10);
    long held = testing_support::AllocationCount() - before;
    // Both counts are taken before either is checked, which keeps the assertions out of the
    // measured stretches.
    EXPECT_EQ(idle, 0);
    EXPECT_EQ(held, 0);
}
