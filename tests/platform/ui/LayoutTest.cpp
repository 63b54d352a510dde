// Rect layout: anchors, pivot, offsets, the canvas scaler, transforms, layout groups and fitters.
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"

#include <vector>

using namespace platform::ui;
using platform::Object;
using platform::render::Rect;
using ui_test::Vec2;

namespace {

// Builds small trees of rects under a canvas, runs LayoutNow and compares the resulting screen
// rects with numbers worked out by hand, to within 0.02 pixels. Screen rects have their origin at
// the bottom left with y up, unlike the draw list. On the 1080 x 1920 screen one canvas unit is
// one pixel, so most expected values can be added up directly from units. Changes to rects,
// transforms or layout components show up in the results after the next LayoutNow, so each check
// follows one.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    constexpr float kTol = 0.02f;
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
    EXPECT_NEAR(actual.w, expected.w, kTol) << what;
    EXPECT_NEAR(actual.h, expected.h, kTol) << what;
}

} // namespace

class RectLayoutTest : public ui_test::UiTest {};

TEST_F(RectLayoutTest, AnchorsPivotAndPositionPlaceTheRectInItsParent) {
    struct Case {
        const char* name;
        // Anchors are fractions of the parent, the pivot a fraction of the rect itself. The size
        // is the anchor span plus sizeDelta, and the position moves the pivot from the matching
        // point between the anchors. For "stretched with insets" the size is 1000 - 40 = 960 by
        // 800 - 60 = 740; the pivot sits at (540 - 10, 960 - 10) = (530, 950), so the lower-left
        // corner is (530 - 480, 950 - 370) = (50, 580).
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect expected; // screen pixels, origin bottom-left
    };
    // The parent is 1000 x 800, centred on a 1080 x 1920 screen: x 40..1040, y 560..1360.
    const Case cases[] = {
        {"point at the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {440, 910, 200, 100}},
        {"top-left anchor and pivot", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 100}, {50, 1240, 200, 100}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {50, 580, 960, 740}},
        {"stretched along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-100, 120}, {90, 590, 900, 120}},
        {"pivot in a corner", {1, 0.5f}, {1, 0.5f}, {1, 0}, {0, 0}, {300, 200}, {740, 960, 300, 200}},
        {"partial span, moved",
         {0.25f, 0.25f},
         {0.75f, 0.75f},
         {0.5f, 0.5f},
         {50, 0},
         {0, 0},
         {340, 760, 500, 400}},
    };
    Object* canvas = MakeCanvas();
    Object* parent = Centered("Parent", canvas, {1000, 800});
    for (const Case& c : cases) {
        Object* child = Create(c.name, parent);
        auto* rect = child->AddComponent<RectTransform>();
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetAnchoredPosition(c.position);
        rect->SetSizeDelta(c.sizeDelta);
    }
    // One pass lays out every case, as the children do not affect each other. Child i belongs to
    // case i because the children were added in table order.
    ui->LayoutNow();
    for (size_t i = 0; i < std::size(cases); ++i)
        ExpectRect(RectOf(parent->Child(i)).ScreenBounds(), cases[i].expected, cases[i].name);
}

TEST_F(RectLayoutTest, OffsetsEditTheEdgesAndKeepTheOtherEdgeInPlace) {
    Object* canvas = MakeCanvas();
    Object* parent = Centered("Parent", canvas, {1000, 800});
    Object* child = Create("Child", parent);
    auto* rect = child->AddComponent<RectTransform>();
    rect->Stretch({10, 30, 40, 20}); // left, right, top, bottom
    // Offsets run from the anchors to the rect's corners: the minimum is (left, bottom), and the
    // maximum is (right, top) with the signs turned, because those insets point inward.
    EXPECT_EQ(rect->OffsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(rect->OffsetMax(), (Vec2{-30, -40}));
    ui->LayoutNow();
    ExpectRect(rect->ScreenBounds(), {50, 580, 960, 740}, "stretched");

    rect->SetOffsetMax({0, 0}); // the lower-left corner stays where it was
    ui->LayoutNow();
    ExpectRect(rect->ScreenBounds(), {50, 580, 990, 780}, "upper-right edge moved");
}

TEST_F(RectLayoutTest, ScalerMapsReferenceUnitsToPixelsAtEveryScreenSize) {
    struct Case {
        int width, height;
        CanvasScaler::Match match;
        float expectedScale;
    };
    // The two candidates are width / 1080 and height / 1920. Expand takes the smaller and Shrink
    // the larger, so 1080 x 1080, with 1 and 0.5625, gives 0.5625 under one and 1 under the other.
    // The tall 1440 x 3200 screen gives 1.333 and 1.667, so there the width limits. The last case
    // blends 2 and 1 at one half: 2 to the power 0.5 = 1.41421.
    const Case cases[] = {
        {1080, 1920, CanvasScaler::Match::Expand, 1},
        {540, 960, CanvasScaler::Match::Expand, 0.5f},
        {1080, 1080, CanvasScaler::Match::Expand, 0.5625f}, // a square window: the height limits
        {2160, 1920, CanvasScaler::Match::Expand, 1},       // a wide one: still the height
        {1440, 3200, CanvasScaler::Match::Expand, 1440.0f / 1080},
        {1080, 1080, CanvasScaler::Match::Shrink, 1},
        {2160, 1920, CanvasScaler::Match::WidthOrHeight, 1.41421f}, // halfway between x2 and x1 in log space
    };
    Object* canvas = MakeCanvas();
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    // Only the WidthOrHeight case depends on this value; the Expand and Shrink results do not.
    scaler->SetMatchWidthOrHeight(0.5f);
    Object* corner = Node("Corner", canvas, {1, 1}, {-20, -20}, {100, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " match " << static_cast<int>(c.match));
        SetScreen(c.width, c.height);
        scaler->SetMatch(c.match);
        ui->LayoutNow();
        float s = c.expectedScale;
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), s, 1e-4f);
        // The canvas measures itself in units, the screen divided by the scale: 540 x 960 at 0.5
        // is still 1080 x 1920 units.
        Vec2 size = RectOf(canvas).Size();
        EXPECT_NEAR(size.x, static_cast<float>(c.width) / s, 0.05f);
        EXPECT_NEAR(size.y, static_cast<float>(c.height) / s, 0.05f);
        // Pinned 20 reference units from the top-right corner whatever the screen.
        ExpectRect(
            RectOf(corner).ScreenBounds(),
            {static_cast<float>(c.width) - 120 * s, static_cast<float>(c.height) - 120 * s, 100 * s, 100 * s},
            "corner");
    }
}

TEST_F(RectLayoutTest, CanvasWithoutScalerIsOnePixelPerUnit) {
    // Built by hand because canvases from MakeCanvas come with a scaler, which would make this
    // screen 1080 x 1920 units.
    Object* canvas = Create("Plain");
    canvas->AddComponent<Canvas>();
    SetScreen(540, 960);
    ui->LayoutNow();
    EXPECT_EQ(RectOf(canvas).Size(), (Vec2{540, 960}));
}

TEST_F(RectLayoutTest, TransformScaleAndRotationApplyAboutThePivot) {
    Object* canvas = MakeCanvas();
    Object* node = Centered("Node", canvas, {200, 100});
    Object* tip = Node("Tip", node, {1, 0.5f}, {0, 0}, {20, 20}); // inside the right edge, centre 10 in

    node->GetTransform().SetLocalScale({2, 2, 1});
    ui->LayoutNow();
    // Doubled about the centre pivot, the node grows equally on all sides: left 540 - 200 = 340,
    // bottom 960 - 100 = 860.
    ExpectRect(RectOf(node).ScreenBounds(), {340, 860, 400, 200}, "scaled");

    // The scale goes back to 1 first, so the next rect shows the rotation and the move alone.
    node->GetTransform().SetLocalScale({1, 1, 1});
    node->GetTransform().SetLocalEulerAngles({0, 0, 90});
    // The local position acts on top of the layout's placement: the centre moves to x 570, and the
    // turned 100 x 200 rect starts at 570 - 50 = 520.
    node->GetTransform().SetLocalPosition({30, 0, 0});
    ui->LayoutNow();
    ExpectRect(RectOf(node).ScreenBounds(), {520, 860, 100, 200}, "rotated a quarter turn, moved right");
    // The right edge turned to the top.
    Vec2 tipCentre = CenterOf(tip);
    // The tip's centre lies 100 - 10 = 90 units right of the pivot. A positive quarter turn is
    // counterclockwise and puts it 90 above instead, at 960 + 90 = 1050.
    EXPECT_NEAR(tipCentre.x, 570, 0.02f);
    EXPECT_NEAR(tipCentre.y, 1050, 0.02f);
}

// Rects below are relative to the group's top-left corner, y down: {left, top, width, height}.
TEST_F(RectLayoutTest, LayoutGroupsPlaceChildrenInRowsAndColumns) {
    struct Child {
        // -1 leaves a value unset, so that a case names only the sizes it depends on.
        float minW = -1, minH = -1, prefW = -1, prefH = -1, flexW = -1, flexH = -1;
        Vec2 size{100, 100}; // their own size, for groups that do not control it
    };
    struct Case {
        const char* name;
        bool vertical;
        Padding padding;
        float spacing;
        TextAnchor alignment;
        bool controlW, controlH, expandW, expandH, reverse;
        std::vector<Child> children;
        // In child order, not in order from the top, which is why the reversed column lists its
        // lowest rect first.
        std::vector<Rect> expected;
    };
    // Shared by the first four cases. The preferred width of 500 is more than the 380 left inside
    // the padding, so the third child is cut to 380. The heights add up to 300, or 310 with two
    // gaps of 5, out of 580 available.
    const std::vector<Child> column = {
        {.prefW = 200, .prefH = 100}, {.prefW = 100, .prefH = 50}, {.prefW = 500, .prefH = 150}};
    const Padding ten{10, 10, 10, 10};
    // Spare room in the column is 580 - 310 = 270. Centring puts half above, so the first top is
    // 10 + 135 = 145; expanding adds 90 to each row. In the flexible row, 400 - 250 - 20 = 130 is
    // shared 1 : 2, adding 43.333 and 86.667. In the squeezed column, 600 lies halfway between the
    // minimum total of 300 and the preferred 900, so each row gets 100 + 0.5 * 200 = 200.
    const Case cases[] = {
        {"column at preferred sizes",
         true,
         ten,
         5,
         TextAnchor::UpperLeft,
         true,
         true,
         false,
         false,
         false,
         column,
         {{10, 10, 200, 100}, {10, 115, 100, 50}, {10, 170, 380, 150}}},
        {"column centred",
         true,
         ten,
         5,
         TextAnchor::MiddleCenter,
         true,
         true,
         false,
         false,
         false,
         column,
         {{100, 145, 200, 100}, {150, 250, 100, 50}, {10, 305, 380, 150}}},
        {"column expanding its rows",
         true,
         ten,
         5,
         TextAnchor::UpperLeft,
         true,
         true,
         false,
         true,
         false,
         column,
         {{10, 10, 200, 190}, {10, 205, 100, 140}, {10, 350, 380, 240}}},
        {"column reversed",
         true,
         ten,
         5,
         TextAnchor::UpperLeft,
         true,
         true,
         false,
         false,
         true,
         column,
         {{10, 220, 200, 100}, {10, 165, 100, 50}, {10, 10, 380, 150}}},
        {"row sharing by flexible width",
         false,
         {},
         10,
         TextAnchor::UpperLeft,
         true,
         true,
         false,
         false,
         false,
         {{.prefW = 100, .prefH = 80, .flexW = 1},
          {.prefW = 100, .prefH = 80, .flexW = 2},
          {.prefW = 50, .prefH = 80}},
         {{0, 0, 143.333f, 80}, {153.333f, 0, 186.667f, 80}, {350, 0, 50, 80}}},
        {"row of own sizes, lower right",
         false,
         {},
         0,
         TextAnchor::LowerRight,
         false,
         false,
         false,
         false,
         false,
         {{.size = {100, 50}}, {.size = {60, 120}}},
         {{240, 550, 100, 50}, {340, 480, 60, 120}}},
        {"column squeezed between minimum and preferred",
         true,
         {},
         0,
         TextAnchor::UpperLeft,
         true,
         true,
         true,
         false,
         false,
         {{.minH = 100, .prefH = 300}, {.minH = 100, .prefH = 300}, {.minH = 100, .prefH = 300}},
         {{0, 0, 400, 200}, {0, 200, 400, 200}, {0, 400, 400, 200}}},
    };
    Object* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* groupObject = Centered(c.name, canvas, {400, 600}); // x 340..740, y 660..1260
        // The cast gives both branches of the conditional a common type; pointers to the two group
        // classes do not convert to each other.
        LayoutGroup* group = c.vertical
                                 ? static_cast<LayoutGroup*>(groupObject->AddComponent<VerticalLayoutGroup>())
                                 : groupObject->AddComponent<HorizontalLayoutGroup>();
        group->SetPadding(c.padding);
        group->SetSpacing(c.spacing);
        group->SetChildAlignment(c.alignment);
        group->SetControlChildSize(c.controlW, c.controlH);
        group->SetChildForceExpand(c.expandW, c.expandH);
        group->SetReverseArrangement(c.reverse);
        for (const Child& childCase : c.children) {
            // This size matters only along an axis the group does not control, as in "row of own
            // sizes"; otherwise the LayoutElement values decide.
            Object* child = Centered("Child", groupObject, childCase.size);
            auto* e = child->AddComponent<LayoutElement>();
            e->SetMinWidth(childCase.minW);
            e->SetMinHeight(childCase.minH);
            e->SetPreferredWidth(childCase.prefW);
            e->SetPreferredHeight(childCase.prefH);
            e->SetFlexibleWidth(childCase.flexW);
            e->SetFlexibleHeight(childCase.flexH);
        }
        ui->LayoutNow();
        for (size_t i = 0; i < c.expected.size(); ++i) {
            Rect b = RectOf(groupObject->Child(i)).ScreenBounds();
            // Turns a bottom-left screen rect into one measured from the group's top-left corner
            // at (340, 1260). A child with its bottom at 1150 and height 100 has its top edge at
            // 1250, so its top is 10.
            ExpectRect({b.x - 340, 1260 - (b.y + b.h), b.w, b.h}, c.expected[i],
                       "child " + std::to_string(i));
        }
        // Every group is centred in the same place, so a checked one is switched off before the
        // next is built.
        groupObject->SetActive(false);
    }
}

TEST_F(RectLayoutTest, GroupsSkipInactiveAndIgnoredChildrenAndFollowSiblingOrder) {
    Object* canvas = MakeCanvas();
    Object* column = Centered("Column", canvas, {400, 600});
    // Rows stretch across the column but not along it, so their heights stay at the preferred
    // values and the tops can be added up.
    column->AddComponent<VerticalLayoutGroup>()->SetChildForceExpand(true, false);
    auto row = [&](const char* name, float height) {
        Object* o = Centered(name, column, {10, 10});
        o->AddComponent<LayoutElement>()->SetPreferredHeight(height);
        return o;
    };
    Object* a = row("A", 100);
    Object* b = row("B", 50);
    Object* floating = row("Floating", 70);
    floating->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    Object* c = row("C", 30);
    // Distance of an object's top edge below the column's top edge, which is at y 1260.
    auto top = [&](Object* o) { return 1260 - (RectOf(o).ScreenBounds().y + RectOf(o).ScreenBounds().h); };

    ui->LayoutNow();
    EXPECT_FLOAT_EQ(top(a), 0);
    EXPECT_FLOAT_EQ(top(b), 100);
    // A and B take 100 + 50 = 150. Had Floating, which comes before C, been counted, C would start
    // at 220.
    EXPECT_FLOAT_EQ(top(c), 150);
    ExpectRect(RectOf(floating).ScreenBounds(), {535, 955, 10, 10}, "ignored child keeps its own rect");

    b->SetActive(false);
    // Order follows the sibling list and not creation: C, 30 high, now leads, and A comes right
    // after it because the inactive B leaves no gap.
    c->SetAsFirstSibling();
    ui->LayoutNow();
    EXPECT_FLOAT_EQ(top(c), 0);
    EXPECT_FLOAT_EQ(top(a), 30);
}

TEST_F(RectLayoutTest, ContentSizeFitterGrowsAListWithItsRows) {
    Object* canvas = MakeCanvas();
    // Starts with no height, so all of the height measured below comes from the fitter.
    Object* list = Node("List", canvas, {0.5f, 1}, {0, -100}, {600, 0}); // hangs from the top
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->SetSpacing(10);
    group->SetPadding({0, 0, 20, 20});
    group->SetChildForceExpand(true, false);
    // Only the vertical axis is fitted, so the width stays at the 600 given above.
    list->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 4; ++i)
        Centered("Row", list, {10, 10})->AddComponent<LayoutElement>()->SetPreferredHeight(100);

    ui->LayoutNow();
    // Top and bottom padding 20 + 20, four rows of 100, and three gaps of 10, since spacing goes
    // only between rows.
    EXPECT_FLOAT_EQ(RectOf(list).Size().y, 40 + 400 + 30);
    EXPECT_FLOAT_EQ(RectOf(list).Size().x, 600);
    // The top stays put: the list grows downward from its pivot at the top.
    Rect bounds = RectOf(list).ScreenBounds();
    // The top edge hangs 100 below the screen's top: 1920 - 100 = 1820.
    EXPECT_FLOAT_EQ(bounds.y + bounds.h, 1820);

    Centered("Row", list, {10, 10})->AddComponent<LayoutElement>()->SetPreferredHeight(100);
    ui->LayoutNow();
    // A row added after the first layout is picked up by the next pass and brings its own 100 plus
    // one more gap of 10.
    EXPECT_FLOAT_EQ(RectOf(list).Size().y, 40 + 500 + 40);
}
