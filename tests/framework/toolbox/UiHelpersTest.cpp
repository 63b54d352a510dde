// RotateOverTime, the UIRotate and UIFlip vertex passes, ReverseContentSizeFitter, and the
// screen position, size and label helpers.
#include "framework/toolbox/ReverseContentSizeFitter.h"
#include "framework/toolbox/RotateOverTime.h"
#include "framework/toolbox/UIMeshModifiers.h"
#include "framework/toolbox/UiExtensions.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <array>
#include <cmath>

using namespace Qor::UI;
using platform::Vec2;
using platform::Vec3;

namespace {

// Checks UI helpers against numbers that can be worked out by hand: a spinner, two vertex passes,
// a fitter that passes a child's change up to its parents, and small position, size and text
// functions. The vertex passes are tried first as static functions on bare points, then as
// components on an image whose rect comes from layout, and last through the quad that is drawn.
// Results that depend on layout or drawing are read after a Step or a direct layout call. Many
// tests loop over a table of cases and name the current row in their failure messages.
class UiHelpersTest : public ui_test::UiTest {};

TEST_F(UiHelpersTest, RotateOverTimeTurnsByItsSpeedInTheChosenTime) {
    struct Case {
        const char* name;
        bool unscaled;
        float timeScale;
        float expectedDegrees; // after one second of real time
    };
    const Case cases[] = {
        {"game time", false, 1, 90},
        {"half speed game", false, 0.5f, 45},
        {"paused game", false, 0, 0},
        {"real time while paused", true, 0, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Object* o = Create("Spinner");
        auto* spin = o->AddComponent<RotateOverTime>();
        spin->SetSpeed(90);
        spin->SetUseUnscaledTime(c.unscaled);
        Engine().GetTime().SetTimeScale(c.timeScale);
        // Sixty frames make up one second of real time, so at 90 degrees per second the half-speed
        // row turns 45.
        Step(60);
        // Turning the x axis and taking the angle of the result gives the rotation about z in
        // degrees. The arctangent is unambiguous between -180 and 180, which covers the expected
        // 0, 45 and 90.
        Vec3 x = o->GetTransform().LocalRotation() * Vec3{1, 0, 0};
        float degrees = std::atan2(x.y, x.x) * 180.0f / 3.14159265f;
        EXPECT_NEAR(degrees, c.expectedDegrees, 0.5f);
        Engine().DestroyImmediate(o);
    }
    Engine().GetTime().SetTimeScale(1);
}

// Under a screen canvas the element's pivot is already in pixels; a camera has nothing to add.
// Under a world-space canvas its own camera sees it as drawn, and another camera sees the
// canvas where that camera projects it.
TEST_F(UiHelpersTest, ScreenPositionOfAnElement) {
    using Qor::Toolbox::RectTransformExtensions;
    platform::Object* screen = MakeCanvas("Screen");
    platform::Object* badge = Node("Badge", screen, {1, 1}, {-100, -50}, {80, 40});
    auto makeCamera = [&](const char* name, platform::Vec3 eye) {
        platform::Object* o = Create(name);
        o->GetTransform().SetPosition(eye);
        return o->AddComponent<platform::render::Camera>();
    };
    platform::render::Camera* main = makeCamera("Main Camera", {0, 0, -10});
    // The tag lets the helper find this camera when it is called with a null one.
    main->GetObject().SetTag(platform::render::Camera::kMainCameraTag);
    // Stands three units to the right of the main camera, so the same world point lands on a
    // different pixel and the answers of the two cameras can be told apart.
    platform::render::Camera* side = makeCamera("Side", {3, 0, -10});

    platform::Object* label = Create("Label");
    label->GetTransform().SetPosition({1, 2, 0});
    label->AddComponent<platform::ui::RectTransform>()->SetSizeDelta({300, 100});
    auto* world = label->AddComponent<platform::ui::Canvas>();
    world->SetRenderMode(platform::ui::Canvas::RenderMode::WorldSpace);
    // Sits in the middle of the label, so its pivot is at the label's own world position (1, 2,
    // 0), the point projected directly for comparison below.
    platform::Object* pin = Node("Pin", label, {0.5f, 0.5f}, {0, 0}, {10, 10});
    Step();

    const Vec2 badgeDrawn = RectOf(badge).LocalToScreen().Apply({0, 0});
    // The badge hangs from the top-right corner, offset by (-100, -50): 1080 - 100 = 980 and 1920
    // - 50 = 1870.
    EXPECT_EQ(RectTransformExtensions::GetScreenPosition(RectOf(badge), nullptr), (Vec2{980, 1870}));
    EXPECT_EQ(RectTransformExtensions::GetScreenPosition(RectOf(badge), side), badgeDrawn);

    const platform::Vec3 seenByMain = main->WorldToScreenPoint({1, 2, 0});
    // With no camera passed and none set on the canvas, the main camera's view is the one
    // expected.
    Vec2 pinAt = RectTransformExtensions::GetScreenPosition(RectOf(pin), nullptr);
    EXPECT_NEAR(pinAt.x, seenByMain.x, 0.5f);
    EXPECT_NEAR(pinAt.y, seenByMain.y, 0.5f);
    const platform::Vec3 seenBySide = side->WorldToScreenPoint({1, 2, 0});
    pinAt = RectTransformExtensions::GetScreenPosition(RectOf(pin), side);
    EXPECT_NEAR(pinAt.x, seenBySide.x, 0.5f);
    EXPECT_NEAR(pinAt.y, seenBySide.y, 0.5f);

    // A canvas that faces a camera of its own is laid out, and answered, as that camera sees it.
    world->SetWorldCamera(side);
    // The canvas is laid out again for its new camera before the position is read.
    Step();
    pinAt = RectTransformExtensions::GetScreenPosition(RectOf(pin), nullptr);
    EXPECT_NEAR(pinAt.x, seenBySide.x, 0.5f);
    EXPECT_NEAR(pinAt.y, seenBySide.y, 0.5f);
}

TEST_F(UiHelpersTest, SetSizeKeepsTheAnchors) {
    using Qor::Toolbox::RectTransformExtensions;
    platform::Object* canvas = MakeCanvas();
    platform::Object* panel = Centered("Panel", canvas, {400, 200});
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax;
    };
    const Case cases[] = {
        {"point anchors", {0.5f, 0.5f}, {0.5f, 0.5f}},
        {"stretched across", {0, 0.5f}, {1, 0.5f}},
        {"stretched both ways", {0.25f, 0}, {0.75f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Object* icon = Create("Icon", panel);
        auto* rect = icon->AddComponent<platform::ui::RectTransform>();
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        Step();
        // The size a rect shows is its anchor span plus its size delta, so the delta has to differ
        // by row. In the 400 by 200 panel, point anchors need (60, 30), stretched across needs 60
        // - 400 = -340 in x, and stretched both ways needs 60 - 200 = -140 and 30 - 200 = -170.
        RectTransformExtensions::SetSize(*rect, {60, 30});
        // A further layout pass shows that the size holds and is not just a value written once.
        Step();
        EXPECT_EQ(rect->AnchorMin(), c.anchorMin);
        EXPECT_EQ(rect->AnchorMax(), c.anchorMax);
        EXPECT_NEAR(rect->Size().x, 60, 1e-3f);
        EXPECT_NEAR(rect->Size().y, 30, 1e-3f);
        Engine().DestroyImmediate(icon);
    }
}

TEST_F(UiHelpersTest, OneTextOnManyLabels) {
    using Qor::Toolbox::TextLabelExtensions;
    using Qor::Toolbox::TmpExtensions;
    platform::Object* canvas = MakeCanvas();
    auto* a = Centered("A", canvas, {200, 50})->AddComponent<platform::ui::Text>();
    auto* b = Centered("B", canvas, {200, 50})->AddComponent<platform::ui::Text>();
    a->SetText("old");
    b->SetText("old");
    // The null sits between the two labels, so b is reached only if the loop skips it and carries
    // on.
    std::vector<platform::ui::Text*> labels{a, nullptr, b};
    TextLabelExtensions::SetText(labels, "1,250");
    EXPECT_EQ(a->GetText(), "1,250");
    EXPECT_EQ(b->GetText(), "1,250");
    // Holds a alone, so b must keep its earlier text.
    std::vector<platform::Handle<platform::ui::Text>> handles{a};
    TmpExtensions::SetText(handles, "7");
    EXPECT_EQ(a->GetText(), "7");
    EXPECT_EQ(b->GetText(), "1,250");
    TextLabelExtensions::SetText(std::span<platform::ui::Text* const>{}, "none"); // nothing to do
    EXPECT_EQ(b->GetText(), "1,250");
}

TEST_F(UiHelpersTest, RotateOverTimeDefaultsToOneDegreeAboutZ) {
    // The component is built directly and belongs to no object, which is enough for reading its
    // defaults.
    RotateOverTime spin;
    EXPECT_EQ(spin.Axis().z, 1);
    EXPECT_EQ(spin.Speed(), 1);
    EXPECT_FALSE(spin.UseUnscaledTime());
}

TEST(UIRotateTest, QuarterTurnsKeepTheFootprintAboutTheCentreAndMoveItAboutACornerPivot) {
    using R = UIRotate::Rotation;
    struct Case {
        const char* name;
        platform::render::Rect rect; // local units, relative to the pivot
        bool usePivot;
        R rotation;
        Vec2 in, out;
    };
    // The quarter turns are clockwise and then stretched back to the rect's footprint. About the
    // centre, (50, 25) turns to (25, -50); scaling x by 100/50 and y by 50/100 gives (50, -25).
    // With the corner pivot but the centre chosen, (100, 0) is (50, -25) from the middle, becomes
    // (-50, -25), and lands on (0, 0).
    const Case cases[] = {
        {"zero changes nothing", {-50, -25, 100, 50}, true, R::Zero, {50, 25}, {50, 25}},
        {"centre pivot, 90", {-50, -25, 100, 50}, true, R::Ninety, {50, 25}, {50, -25}},
        {"centre pivot, 180", {-50, -25, 100, 50}, true, R::OneEighty, {50, 25}, {-50, -25}},
        {"centre pivot, 270", {-50, -25, 100, 50}, true, R::TwoSeventy, {50, 25}, {-50, 25}},
        {"corner pivot turns about the corner", {0, 0, 100, 50}, true, R::Ninety, {100, 0}, {0, -50}},
        {"corner pivot, centre chosen", {0, 0, 100, 50}, false, R::Ninety, {100, 0}, {0, 0}},
        {"corner pivot, centre chosen, 180", {0, 0, 100, 50}, false, R::OneEighty, {100, 50}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<Vec2, 1> v{c.in};
        UIRotate::RotateVertices(v, c.rect, c.usePivot, c.rotation);
        EXPECT_NEAR(v[0].x, c.out.x, 1e-4f);
        EXPECT_NEAR(v[0].y, c.out.y, 1e-4f);
    }
    std::array<Vec2, 1> degenerate{Vec2{3, 4}};
    // The rect has zero width, so a ratio of its sides could divide by zero; x must come back
    // unchanged.
    UIRotate::RotateVertices(degenerate, {0, 0, 0, 10}, true, R::Ninety); // no division by zero
    EXPECT_EQ(degenerate[0].x, 3);
}

TEST(UIFlipTest, MirrorsAcrossTheRectMiddleOnTheChosenAxes) {
    const platform::render::Rect rect{-50, -25, 100, 50};
    struct Case {
        bool x, y;
        Vec2 out; // of the vertex (30, -25)
    };
    // The rect's middle is -50 + 100/2 = 0 in x and -25 + 50/2 = 0 in y, so mirroring just changes
    // the sign on the chosen axis: 30 becomes -30 and -25 becomes 25.
    const Case cases[] = {{false, false, {30, -25}},
                          {true, false, {-30, -25}},
                          {false, true, {30, 25}},
                          {true, true, {-30, 25}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << c.y);
        std::array<Vec2, 1> v{Vec2{30, -25}};
        UIFlip::FlipVertices(v, rect, c.x, c.y);
        EXPECT_NEAR(v[0].x, c.out.x, 1e-4f);
        EXPECT_NEAR(v[0].y, c.out.y, 1e-4f);
    }
}

TEST_F(UiHelpersTest, ModifiersUseTheirNodesRectAndGraphic) {
    platform::Object* canvas = MakeCanvas();
    platform::ui::Image* image = Box("Icon", canvas, {100, 50});
    auto* flip = image->GetObject().AddComponent<UIFlip>();
    auto* rotate = image->GetObject().AddComponent<UIRotate>();
    // The modifiers take the rect from their node, so layout has to run before the mesh calls
    // below.
    canvas->GetComponent<platform::ui::Canvas>()->Layout();
    EXPECT_EQ(flip->Graphic(), image);
    EXPECT_EQ(rotate->Graphic(), image);
    EXPECT_TRUE(rotate->UsePivot());

    flip->SetFlipX(true);
    std::array<Vec2, 2> quad{Vec2{-50, -25}, Vec2{50, 25}};
    // Vertices are changed in place, so the rotation that follows works on the mirrored quad. The
    // first corner goes from (-50, -25) to (50, -25), and the half turn then takes it to (-50,
    // 25).
    flip->ModifyMesh(quad);
    EXPECT_NEAR(quad[0].x, 50, 1e-4f);
    EXPECT_NEAR(quad[1].x, -50, 1e-4f);
    rotate->SetRotation(UIRotate::Rotation::OneEighty);
    rotate->ModifyMesh(quad);
    EXPECT_NEAR(quad[0].x, -50, 1e-4f);
    EXPECT_NEAR(quad[0].y, 25, 1e-4f);
}

// The image's drawn quad takes the modifiers: the corner carrying the picture's top-left uv
// lands where the turn or the mirror puts it, and a removed modifier no longer applies.
TEST_F(UiHelpersTest, ImageDrawsItsQuadThroughItsModifiers) {
    platform::Object* canvas = MakeCanvas();
    platform::ui::Image* image = Box("Arrow", canvas, {100, 50});
    // Draws a frame and returns the corner with the top-left uv. A failed EXPECT does not leave
    // the function, so the empty case is handled before indexing.
    auto topLeftUvCorner = [&] {
        Step();
        auto quads = ui->DrawList().Quads();
        EXPECT_EQ(quads.size(), 1u);
        return quads.empty() ? Vec2{} : quads[0].corners[0];
    };
    // Measured before a modifier is added; the later positions are compared with it, so the test
    // does not depend on where the canvas puts the image.
    const Vec2 plain = topLeftUvCorner();

    auto* flip = image->GetObject().AddComponent<UIFlip>();
    flip->SetFlipY(true);
    Vec2 flipped = topLeftUvCorner(); // draw-list y grows down: the bottom-left corner
    EXPECT_NEAR(flipped.x, plain.x, 1e-3f);
    EXPECT_NEAR(flipped.y, plain.y + 50, 1e-3f);

    Engine().Destroy(flip);
    // Destroy is deferred, so a frame passes before the rotation is added; otherwise the mirror
    // could still affect the quad.
    Step();
    auto* rotate = image->GetObject().AddComponent<UIRotate>();
    rotate->SetRotation(UIRotate::Rotation::Ninety);
    Vec2 turned = topLeftUvCorner(); // a quarter turn clockwise: the top-right corner
    // The footprint is kept, so the corner moves by the full width of 100, not by the height of
    // 50.
    EXPECT_NEAR(turned.x, plain.x + 100, 1e-3f);
    EXPECT_NEAR(turned.y, plain.y, 1e-3f);
}

class ReverseFitterTest : public ui_test::UiTest {
protected:
    // Builds a node of height 10 that fits its height to its preferred size. With a layout group
    // that size comes from its children; without one it has to come from something else on the
    // node, as the leaf's layout element does.
    platform::Object* Fitted(const char* name, platform::Object* parent, bool group) {
        platform::Object* o = Centered(name, parent, {100, 10});
        if (group) o->AddComponent<platform::ui::VerticalLayoutGroup>();
        o->AddComponent<platform::ui::ContentSizeFitter>()->SetVerticalFit(
            platform::ui::ContentSizeFitter::FitMode::PreferredSize);
        return o;
    }
};

TEST_F(ReverseFitterTest, ChildChangeRefitsEveryFittedParentUpToTheFirstUnfitted) {
    platform::Object* canvas = MakeCanvas();
    platform::Object* plain = Centered("Plain", canvas, {200, 777});
    // Has a layout group but no fitter, which makes it the place where the refit must end.
    plain->AddComponent<platform::ui::VerticalLayoutGroup>();
    platform::Object* outer = Fitted("Outer", plain, true);
    platform::Object* inner = Fitted("Inner", outer, true);
    platform::Object* leaf = Fitted("Leaf", inner, false);
    auto* element = leaf->AddComponent<platform::ui::LayoutElement>();
    auto* reverse = leaf->AddComponent<ReverseContentSizeFitter>();

    element->SetPreferredHeight(300);
    // Called directly with no Step before the checks, so the new heights come from this call and
    // not from an ordinary layout pass. Each group holds a single child, so the leaf's 300 passes
    // unchanged through inner and outer, which started at 10.
    reverse->SetLayoutVertical();
    EXPECT_FLOAT_EQ(RectOf(leaf).SizeDelta().y, 300);
    EXPECT_FLOAT_EQ(RectOf(inner).SizeDelta().y, 300);
    EXPECT_FLOAT_EQ(RectOf(outer).SizeDelta().y, 300);
    EXPECT_FLOAT_EQ(RectOf(plain).SizeDelta().y, 777); // the walk stops at the first unfitted parent
    // The flag is static and so shared between fitters; it must be down again once the walk is
    // over.
    EXPECT_FALSE(ReverseContentSizeFitter::ApplyingLayout());
}

} // namespace
