// The paged carousel over a real scroll view: layout, target choice after a release, the glide
// and its arrival, step buttons' rules at the ends, and the panel list kept in step by Add and
// Remove.
#include "tests/support/Headless.h"

#include "framework/ui/UIScrollSnap.h"
#include "platform/input/Input.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Corvane::UIFramework::UIScrollSnap;
using platform::Vec2;
using platform::ui::RectTransform;
using Snap = UIScrollSnap::SnapTarget;

// Drives a UIScrollSnap on a real ScrollRect with four panels and checks which panel it targets
// and where the content ends up. A release or a step button picks a target, later frames glide the
// content there, and events report selection, movement and arrival. The viewport is 1000 wide and
// panels are 400 wide, so all expected positions follow from ContentXFor. Initialize must run
// before the other calls, and repeating it resets the carousel between cases.
class ScrollSnapTest : public testing_support::HeadlessTest {
protected:
    // The order matters: services and the panel factory come first, then the view with its content
    // and panels, and the snap component last, when everything it works on exists.
    void SetUp() override {
        HeadlessTest::SetUp();
        Engine().Service<platform::ui::UiService>();
        input = &Engine().Service<platform::input::Input>();
        input->SetScreenSize(1080, 1920);
        // Gives Add a template to instantiate. The fixed name "Added" tells such panels apart from
        // Panel0 to Panel3.
        Engine().Service<platform::resources::Resources>().RegisterFactory(
            "Test/Panel", [this](platform::Object* parent) {
                platform::Object* o = Create("Added", parent);
                o->AddComponent<RectTransform>();
                return o;
            });
        platform::Object* root = Create("Canvas");
        root->AddComponent<platform::ui::Canvas>();
        platform::Object* view = Create("Scroll", root);
        // The width of 1000 is where the 500 in ContentXFor comes from: it is the viewport's
        // centre.
        view->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {}, {1000, 500});
        view->AddComponent<platform::ui::Image>();
        scroll = view->AddComponent<platform::ui::ScrollRect>();
        scroll->SetHorizontal(true);
        scroll->SetVertical(false);
        // Without limits the scroll view does not pull the content back at its ends, so its
        // position is decided by the drag and the snap alone.
        scroll->SetMovementType(platform::ui::ScrollRect::Movement::Unrestricted);
        platform::Object* contentNode = Create("Content", view);
        content = contentNode->AddComponent<RectTransform>();
        scroll->SetContent(content);
        for (int i = 0; i < 4; ++i)
            Create(("Panel" + std::to_string(i)).c_str(), contentNode)->AddComponent<RectTransform>();
        snap = view->AddComponent<UIScrollSnap>();
        // Counters rather than flags, so a test can also notice an event that is raised twice or
        // too late.
        snap->OnPanelSelected.Add([this] { ++selected; });
        snap->OnPanelChanged.Add([this] { ++changed; });
        snap->OnPanelChanging.Add([this] { ++changing; });
        Step(); // lays the viewport out
    }

    // Content x that puts panel i's centre `offset` right of the viewport's centre.
    static float ContentXFor(int panel, float offset) { return 500 - (400.0f * panel + 200) + offset; }

    // Simulates a press, four equal moves and a release, with a frame after each so the scroll
    // view sees real movement over time. Drag(-60) passes through -15, -30, -45 and -60.
    void Drag(float dx) {
        const Vec2 start{540, 960};
        input->SetPointer(true, start);
        Step();
        for (int i = 1; i <= 4; ++i) {
            input->SetPointer(true, start + Vec2{dx * static_cast<float>(i) / 4, 0});
            Step();
        }
        // Released at the last position, so lifting the pointer adds no movement of its own.
        input->SetPointer(false, start + Vec2{dx, 0});
        Step();
    }

    platform::input::Input* input = nullptr;
    platform::ui::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    UIScrollSnap* snap = nullptr;
    int selected = 0, changed = 0, changing = 0;
};

// Panel i has its centre at 400 * i + 200, so panel 2 is at 1000. The content must then start at
// 500 - 1000 = -500 to bring it to the middle of the viewport.
TEST_F(ScrollSnapTest, InitializeLaysPanelsInARowAndCentresTheStartingPanel) {
    snap->Initialize(2);
    ASSERT_EQ(snap->PanelsRT.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const RectTransform& panel = *snap->PanelsRT[static_cast<size_t>(i)].Get();
        EXPECT_EQ(panel.AnchorMin(), (Vec2{0, 0.5f}));
        EXPECT_EQ(panel.SizeDelta(), (Vec2{400, 250}));
        EXPECT_EQ(panel.AnchoredPosition(), (Vec2{400.0f * i + 200, 0}));
    }
    EXPECT_EQ(content->Pivot(), (Vec2{0, 0.5f}));
    // The content is as wide as its panels together, 4 * 400 = 1600, and pivots on its left edge,
    // so its x is the left end of the row.
    EXPECT_EQ(content->SizeDelta(), (Vec2{1600, 250}));
    EXPECT_EQ(content->AnchoredPosition(), (Vec2{ContentXFor(2, 0), 0}));
    EXPECT_EQ(snap->DisplacementFromCenter(2), (Vec2{0, 0}));
    EXPECT_EQ(snap->CurrentPanel, 2);
    EXPECT_EQ(snap->TargetPanel, 2);
}

// A release without speed goes to the nearest panel whatever the rule says.
TEST_F(ScrollSnapTest, ReleaseWithoutSpeedChoosesTheNearestPanel) {
    for (Snap rule : {Snap::Nearest, Snap::Previous, Snap::Next}) {
        SCOPED_TRACE(static_cast<int>(rule));
        snap->snapTarget = rule;
        snap->Initialize(0);
        snap->OnBeginDrag({});
        // Moved directly, without pointer input, so no speed builds up. Panel 1 is then 30 left of
        // the centre, panel 0 is 430 left and panel 2 is 370 right, which makes panel 1 the
        // nearest.
        content->SetAnchoredPosition({ContentXFor(1, -30), 0});
        snap->OnEndDrag({});
        EXPECT_EQ(snap->ReleaseSpeed(), 0);
        // The selection is checked after a frame has run, not directly after OnEndDrag.
        Step();
        EXPECT_TRUE(snap->IsSelected());
        EXPECT_EQ(snap->TargetPanel, 1);
    }
}

// A real leftward drag that leaves panel 0 a little left of the centre.
TEST_F(ScrollSnapTest, LeftwardReleaseFollowsTheRule) {
    struct Case {
        Snap rule;
        int target;
    };
    // Panel 0 stays nearest, since at most 60 of movement is far less than half a panel. Next
    // takes the panel arriving from the right, while Previous keeps the one that has just passed
    // the centre.
    for (Case c : {Case{Snap::Next, 1}, Case{Snap::Previous, 0}, Case{Snap::Nearest, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.rule));
        snap->snapTarget = c.rule;
        snap->Initialize(0);
        Drag(-60);
        EXPECT_EQ(snap->ReleaseDirection(), UIScrollSnap::Direction::Left);
        EXPECT_GT(snap->ReleaseSpeed(), 0);
        EXPECT_LT(snap->DisplacementFromCenter(0).x, 0);
        EXPECT_EQ(snap->NearestPanel, 0);
        EXPECT_EQ(snap->TargetPanel, c.target);
        // Gives the glide time to run before the next rule starts over from panel 0.
        Step(60);
    }
}

TEST_F(ScrollSnapTest, StepsAtTheEndsStayOrWrap) {
    struct Case {
        bool infinite;
        int start;
        bool next;
        int target;
    };
    // Going on from panel 3 gives 3 without wrapping and 0 with it; going back from panel 0 gives
    // 0 or 3. The last two rows are steps in the middle, where the ends play no part.
    const Case cases[] = {{false, 3, true, 3}, {true, 3, true, 0},  {false, 0, false, 0},
                          {true, 0, false, 3}, {false, 1, true, 2}, {false, 2, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.next ? " next" : " previous") +
                     (c.infinite ? " wrap" : ""));
        snap->infinitelyScroll = c.infinite;
        snap->Initialize(c.start);
        // Reset after Initialize, so the count covers the step alone.
        selected = 0;
        c.next ? snap->GoToNextPanel() : snap->GoToPreviousPanel();
        EXPECT_EQ(snap->TargetPanel, c.target);
        EXPECT_EQ(selected, 1) << "re-selecting the same panel is still a selection";
    }
}

// The panel counts as reached within a tenth of the viewport's width, before the glide settles.
TEST_F(ScrollSnapTest, ArrivesWithinATenthOfTheViewportBeforeSettling) {
    snap->Initialize(0);
    // Two panels away is 800 units, enough for the glide to take several frames and report changes
    // on the way.
    snap->GoToPanel(2);
    float distanceAtArrival = -1;
    // The distance has to be taken inside the event, because by the time the loop sees the changed
    // counter the content may have moved on.
    snap->OnPanelChanged.Add([&] { distanceAtArrival = std::fabs(snap->DisplacementFromCenter(2).x); });
    // The limit of 120 frames turns a glide that never arrives into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 120 && changed == 0; ++i)
        Step();
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(snap->CurrentPanel, 2);
    EXPECT_GT(changing, 0);
    // A tenth of the 1000 wide viewport.
    EXPECT_LT(distanceAtArrival, 100);
    EXPECT_GT(distanceAtArrival, 1) << "the glide had not settled yet";
    const int changingBefore = changing;
    // The content goes on moving towards the centre during these frames, but arrival has already
    // been reported, so no further changing event may follow.
    Step(30);
    EXPECT_EQ(changing, changingBefore) << "no changing once arrived";
    EXPECT_NEAR(snap->DisplacementFromCenter(2).x, 0, 0.5f);
}

TEST_F(ScrollSnapTest, GlideFollowsGameOrRealTime) {
    for (bool unscaled : {false, true}) {
        snap->useUnscaledTime = unscaled;
        snap->Initialize(0);
        // Scale 0 stops game time while real time goes on, so the content may move only when the
        // snap uses unscaled time.
        Engine().GetTime().SetTimeScale(0);
        snap->GoToPanel(1);
        Step(10);
        // An exact comparison is right here: without elapsed time the content must keep its
        // starting value of 300 unchanged.
        EXPECT_EQ(content->AnchoredPosition().x != ContentXFor(0, 0), unscaled);
        Engine().GetTime().SetTimeScale(1);
    }
}

TEST_F(ScrollSnapTest, AddAndRemoveCheckIndicesAndKeepPanelsInStep) {
    snap->Initialize(0);
    struct Case {
        int index;
        bool accepted;
    };
    // The order matters because accepted cases change the count. With four panels -1 and 5 are
    // refused and 4 appends; the list then has five, and 0 inserts at the front.
    for (Case c : {Case{-1, false}, Case{5, false}, Case{4, true}, Case{0, true}}) {
        // Read before Add, since the message gives the old count as its upper bound. An index
        // equal to the count is valid for adding.
        const int count = snap->NumberOfPanels();
        platform::Object* added = snap->Add("Test/Panel", c.index);
        EXPECT_EQ(added != nullptr, c.accepted) << c.index;
        if (!c.accepted) {
            EXPECT_TRUE(logs.Contains("Index must be an integer from 0 to " + std::to_string(count) + ".",
                                      platform::log::Level::Error));
            continue;
        }
        EXPECT_EQ(content->GetObject().Child(static_cast<size_t>(c.index))->Name(), "Added");
        EXPECT_EQ(snap->Panels.size(), static_cast<size_t>(count + 1));
    }
    // The list is now Added, Panel0, Panel1, Panel2, Panel3, Added: the insertion at the front
    // moved Panel0 to index 1.
    EXPECT_EQ(snap->Panels[1]->Name(), "Panel0");

    // Removing needs an existing panel, so with six panels the highest index is 5, one less than
    // the bound for adding.
    snap->Remove(6);
    EXPECT_TRUE(logs.Contains("Index must be an integer from 0 to 5.", platform::log::Level::Error));
    snap->Remove(1);
    // The count is right immediately after Remove, without a frame in between. Index 1 held
    // Panel0, so Panel1 moves into its place.
    ASSERT_EQ(snap->NumberOfPanels(), 5);
    EXPECT_EQ(snap->Panels.size(), 5u);
    EXPECT_EQ(snap->Panels[1]->Name(), "Panel1");
    while (snap->NumberOfPanels() > 0)
        snap->RemoveFromBack();
    EXPECT_TRUE(snap->Panels.empty());
    // On an empty list this logs an error and returns, so callers need no check of their own.
    snap->RemoveFromBack();
    EXPECT_TRUE(logs.Contains("There are no panels to remove.", platform::log::Level::Error));
    Step(); // nothing left to glide to
}

} // namespace
