// Which node a pointer hits: draw order, canvas order, groups, masks, switches and transforms.
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"

using namespace platform::ui;
using platform::Object;
using ui_test::Vec2;

// Asks the event system which object lies under a screen point, and sends presses and taps through
// it to see which buttons react. HitAt runs the layout first, so changes made just before a probe
// count without a frame being stepped. Points have their origin at the bottom left, with y up.
// Backdrop puts a full-screen image at the back, so a pointer that passes through or misses
// everything else reports "Back", while "nothing" means that no canvas took it.
class UiHitTest : public ui_test::UiTest {
protected:
    std::string HitAt(Vec2 p) {
        ui->LayoutNow();
        Object* hit = ui->Events().Raycast(p);
        return hit ? hit->Name() : "nothing";
    }
    Object* Backdrop(Object* canvas) {
        Object* back = Create("Back", canvas);
        back->AddComponent<RectTransform>()->Stretch();
        back->AddComponent<Image>();
        return back;
    }
};

TEST_F(UiHitTest, TopMostTargetWinsBySortOrderThenDrawOrder) {
    Object* top = MakeCanvas("Top", 5); // made first, drawn last
    Box("Popup", top, {200, 200}, {0, 400});
    Object* bottom = MakeCanvas("Bottom", 0);
    Backdrop(bottom);
    // A spans x 340..740 and B x 540..940, so x 640 lies in both and x 480 in A alone. Child
    // covers x 340..440 inside A.
    Image* a = Box("A", bottom, {400, 400});
    Box("B", bottom, {400, 400}, {200, 0});
    Box("Child", &a->GetObject(), {100, 100}, {-150, 0});
    Box("UnderPopup", bottom, {200, 200}, {0, 400});
    Box("Label", bottom, {300, 50}, {0, -300})->SetRaycastTarget(false);

    struct Probe {
        Vec2 at;
        const char* expected;
    };
    const Probe probes[] = {
        {{640, 960}, "B"},                            // B is a later sibling than A
        {{390, 960}, "Child"},                        // children draw over their parent
        {{480, 960}, "A"},      {{540, 660}, "Back"}, // not a raycast target: the pointer goes through
        {{540, 1360}, "Popup"},                       // the higher canvas covers the lower one
        {{50, 50}, "Back"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(HitAt(p.at), p.expected) << p.at.x << "," << p.at.y;

    // 9 now beats the Top canvas's 5, so the same point finds the image that Popup had covered.
    bottom->GetComponent<Canvas>()->SetSortOrder(9);
    EXPECT_EQ(HitAt({540, 1360}), "UnderPopup");
    // Sibling order decides within a canvas: A now draws after B and wins where they overlap.
    a->GetObject().SetAsLastSibling();
    EXPECT_EQ(HitAt({640, 960}), "A");
}

TEST_F(UiHitTest, GroupThatDoesNotBlockLetsPointersThrough) {
    Object* canvas = MakeCanvas();
    Backdrop(canvas);
    Image* panel = Box("Panel", canvas, {600, 600});
    auto* group = panel->GetObject().AddComponent<CanvasGroup>();
    Box("Inner", &panel->GetObject(), {100, 100}, {200, 0});
    Image* island = Box("Island", &panel->GetObject(), {100, 100}, {-200, 0});
    // Has no effect until it is told to ignore its parents; before that, Island passes the pointer
    // on like the rest of the panel.
    auto* islandGroup = island->GetObject().AddComponent<CanvasGroup>();

    EXPECT_EQ(HitAt({540, 960}), "Panel");
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(HitAt({540, 960}), "Back");
    EXPECT_EQ(HitAt({740, 960}), "Back") << "the whole subtree passes the pointer on";
    EXPECT_EQ(HitAt({340, 960}), "Back");
    islandGroup->SetIgnoreParentGroups(true);
    EXPECT_EQ(HitAt({340, 960}), "Island") << "a group that ignores its parents blocks again";
}

TEST_F(UiHitTest, RaycasterSwitchTakesAWholeCanvasOutOfInput) {
    Object* top = MakeCanvas("Top", 1);
    Box("Popup", top, {400, 400});
    Object* bottom = MakeCanvas("Bottom", 0);
    Backdrop(bottom);

    EXPECT_EQ(HitAt({540, 960}), "Popup");
    top->GetComponent<Canvas>()->SetRaycasterEnabled(false);
    EXPECT_EQ(HitAt({540, 960}), "Back");
    bottom->GetComponent<Canvas>()->SetRaycasterEnabled(false);
    EXPECT_EQ(HitAt({540, 960}), "nothing");
    // The canvases are still active and only their raycasters are off, so a real press must also
    // count as missing the UI.
    Press({540, 960});
    EXPECT_FALSE(ui->IsPointerOverUi());
}

TEST_F(UiHitTest, DisabledButtonsBlockThePointerButDoNotClick) {
    Object* canvas = MakeCanvas();
    int behindClicks = 0, frontClicks = 0;
    Image* behind = Box("Behind", canvas, {800, 800});
    behind->GetObject().AddComponent<Button>()->OnClick().AddListener([&] { ++behindClicks; });
    Image* front = Box("Front", canvas, {300, 300});
    auto* frontButton = front->GetObject().AddComponent<Button>();
    frontButton->OnClick().AddListener([&] { ++frontClicks; });

    Tap({540, 960});
    EXPECT_EQ(frontClicks, 1);

    frontButton->SetInteractable(false);
    Press({540, 960});
    // A disabled button still takes the pointer without becoming pressed, so the press counts as
    // over the UI and never reaches Behind.
    EXPECT_TRUE(ui->IsPointerOverUi());
    EXPECT_FALSE(frontButton->IsPressed());
    Release();
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(behindClicks, 0) << "the disabled button still covers the one behind it";

    // A non-interactable group above turns an interactable button off too.
    frontButton->SetInteractable(true);
    // Put on the canvas, an ancestor of the button, so the button's own flag stays true while
    // IsInteractable reports false.
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    EXPECT_FALSE(frontButton->IsInteractable());
    Tap({540, 960});
    EXPECT_EQ(frontClicks, 1);
    // Lifting the group's block must bring clicks back without touching the button again.
    group->SetInteractable(true);
    Tap({540, 960});
    EXPECT_EQ(frontClicks, 2);

    // With the event system off nothing takes the pointer.
    ui->Events().SetEnabled(false);
    Tap({540, 960});
    EXPECT_EQ(frontClicks, 2);
    EXPECT_FALSE(ui->IsPointerOverUi());
}

TEST_F(UiHitTest, MasksClipHitsToTheirRect) {
    Object* canvas = MakeCanvas();
    Backdrop(canvas);
    Image* viewport = Box("Viewport", canvas, {200, 200});
    viewport->GetObject().AddComponent<RectMask2D>();
    Box("Content", &viewport->GetObject(), {200, 200}, {150, 0}); // x 590..790, the viewport ends at 640

    EXPECT_EQ(HitAt({610, 960}), "Content");
    // Within Content's x 590..790 but past the mask's edge at 640, so the hidden part takes no
    // hit.
    EXPECT_EQ(HitAt({700, 960}), "Back");
}

TEST_F(UiHitTest, HitsFollowRotationAndSkipInactiveOrDisabledGraphics) {
    Object* canvas = MakeCanvas();
    Backdrop(canvas);
    Image* bar = Box("Bar", canvas, {400, 40});
    // The quarter turn makes the 400 x 40 bar cover x 520..560, y 760..1160. (540, 1120) hits only
    // the turned bar, and (700, 960) would hit only an unturned one.
    bar->GetObject().GetTransform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(HitAt({540, 1120}), "Bar");
    EXPECT_EQ(HitAt({700, 960}), "Back");

    Image* hidden = Box("Hidden", canvas, {100, 100}, {-300, 0});
    // An inactive object is out of hit testing altogether, unlike the disabled component below,
    // which removes just its own graphic.
    hidden->GetObject().SetActive(false);
    EXPECT_EQ(HitAt({240, 960}), "Back");

    Image* shell = Box("Shell", canvas, {300, 300}, {0, -500});
    Box("Core", &shell->GetObject(), {100, 100});
    shell->SetEnabled(false);
    // x 660 is inside Shell, x 390..690, but outside Core, x 490..590, so only Shell could have
    // taken it.
    EXPECT_EQ(HitAt({540 + 120, 460}), "Back") << "a disabled image takes no hits";
    EXPECT_EQ(HitAt({540, 460}), "Core") << "but its children still do";
}
