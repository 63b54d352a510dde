// The HUD widgets: flying gem icons (cap, spawn schedules, chest gems, the shared coin event),
// the battle-zone counter's pop and cleared sign, and the tap meter.
#include "level/course/Coin.h"
#include "level/hud/BattleZoneUI.h"
#include "level/hud/GemUI.h"
#include "level/hud/GemUIAnimator.h"
#include "level/hud/TapTapUI.h"
#include "level/hud/TutorialHand.h"
#include "platform/core/Transform.h"
#include "tests/level/hud/FakeZone.h"
#include "tests/support/Headless.h"

#include <vector>

using namespace Level::Hud;

namespace {

// One animator with fixed source and destination points, against which the tests below compare
// icon positions.
class GemIconsTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::Object* host = Create("GemUIAnimator");
        gems = host->AddComponent<GemUIAnimator>();
        gems->destinationPoint = {900, 1800};
        gems->blastSourcePoint = {540, 400};
        Step();
    }
    // Finds the icons by searching below the animator's object, so it relies on icons being
    // created as its children.
    std::vector<GemUI*> Icons() const {
        std::vector<GemUI*> icons;
        gems->GetObject().GetComponentsInChildren(icons, true);
        return icons;
    }
    GemUIAnimator* gems = nullptr;
};

TEST_F(GemIconsTest, BlastIsCappedAtSixty) {
    gems->Blast(100);
    // The cap shows in the count as soon as Blast returns; the wait afterwards proves that no
    // further icon is spawned.
    EXPECT_EQ(gems->gemCounts, 60);
    StepSeconds(4);
    EXPECT_EQ(gems->IconsSpawned(), 60);
}

// A burst and the running total of icons expected frame by frame.
struct Schedule {
    int count;
    bool smallRadius;
    // Icons spawned after the call and after each following frame.
    std::vector<int> perFrame;
};

TEST_F(GemIconsTest, SpawnSchedules) {
    const Schedule cases[] = {
        // 1 / 20 = 0.05 s and min(1 / 5, 0.05) = 0.05 s: three frames of 1/60 s per icon.
        {20, false, {1, 1, 1, 2, 2, 2, 3}},
        {5, false, {1, 1, 1, 2, 2, 2, 3}},
        // Small radius, 20 icons: icon 0, then five at the end of each frame.
        {20, true, {1, 6, 11, 16, 20, 20}},
        // Small radius, 5 icons: 0.01 s apart, so one a frame.
        {5, true, {1, 2, 3, 4, 5, 5}},
    };
    for (const Schedule& c : cases) {
        // IconsSpawned keeps counting across bursts, so each case works with the difference from
        // its own start.
        const int before = gems->IconsSpawned();
        gems->SetupBlastProperties(nullptr, nullptr, c.smallRadius, false);
        gems->Blast(c.count);
        // The first entry is taken before any frame: icon 0 is spawned inside Blast. With 0.05 s
        // between icons the second follows three frames later, which gives 1, 1, 1, 2.
        std::vector<int> seen{gems->IconsSpawned() - before};
        for (size_t i = 1; i < c.perFrame.size(); ++i) {
            Step();
            seen.push_back(gems->IconsSpawned() - before);
        }
        EXPECT_EQ(seen, c.perFrame) << c.count << " icons, small radius " << c.smallRadius;
        // Lets the burst finish, so that no late icon is counted in the next case.
        StepSeconds(3);
    }
}

TEST_F(GemIconsTest, ChestGemsHideOneByOneAfterTheBurstSkippingDestroyedOnes) {
    std::vector<platform::Handle<platform::Object>> chest;
    for (int i = 0; i < 3; ++i) {
        chest.emplace_back(Create("ChestGem"));
        gems->RegisterGemAtChest(*chest.back().Get());
    }
    // Destroyed while still registered, so the hiding has to step over an entry whose object is
    // gone.
    Engine().Destroy(chest[1].Get());
    // Even a burst with no icons has to set off the hiding of the chest gems.
    gems->Blast(0);
    Step(); // the end of the frame after an empty burst
    EXPECT_TRUE(chest[0].Get()->ActiveSelf());
    // Only the first gem may be gone by now. The third has to follow within the next 0.35 s, and
    // the list is empty once it has.
    StepSeconds(0.16);
    EXPECT_FALSE(chest[0].Get()->ActiveSelf());
    EXPECT_TRUE(chest[2].Get()->ActiveSelf());
    StepSeconds(0.35);
    EXPECT_FALSE(chest[2].Get()->ActiveSelf());
    EXPECT_TRUE(gems->gemsAtChest.empty());
}

TEST_F(GemIconsTest, PickUpFliesToTheCounterAndEnds) {
    gems->PickUp(100, 200);
    std::vector<GemUI*> icons = Icons();
    ASSERT_EQ(icons.size(), 1u);
    // The icon destroys itself at the end of its flight, so it is watched through a handle.
    platform::Handle<GemUI> icon(icons[0]);
    Step();
    EXPECT_EQ(icon.Get()->Position(), (platform::Vec2{100, 200}));
    // The field is used as the flight time in seconds. 0.02 s before its end the icon is within 10
    // units of the destination, and 0.1 s later it is gone.
    StepSeconds(icon.Get()->_toDestinationSpeed - 0.02);
    ASSERT_TRUE(icon.Get());
    EXPECT_NEAR(icon.Get()->Position().x, 900, 10.0f);
    EXPECT_NEAR(icon.Get()->Position().y, 1800, 10.0f);
    StepSeconds(0.1);
    EXPECT_FALSE(icon.Get()) << "the icon destroys itself";
}

TEST_F(GemIconsTest, BlastIconReachesTheCounterBeforeItEnds) {
    gems->Blast(1);
    std::vector<GemUI*> icons = Icons();
    ASSERT_EQ(icons.size(), 1u);
    platform::Handle<GemUI> icon(icons[0]);
    platform::Vec2 last{};
    // The position cannot be read once the icon is gone, so the last one seen is kept. The limit
    // of 120 frames ends the loop if the icon never finishes.
    for (int frame = 0; frame < 120 && icon.Get(); ++frame) {
        last = icon.Get()->Position();
        Step();
    }
    EXPECT_FALSE(icon.Get());
    EXPECT_NEAR(last.x, 900, 20.0f);
    EXPECT_NEAR(last.y, 1800, 20.0f);
}

TEST_F(GemIconsTest, DestroyingTheAnimatorLeavesOtherCoinListenersSubscribed) {
    int counted = 0;
    const auto token = Coin::OnCoinPickedUp().Add([&counted](Coin&) { ++counted; });
    // Two listeners: the animator's own and the one just added.
    ASSERT_EQ(Coin::OnCoinPickedUp().Count(), 2u);
    Engine().Destroy(&gems->GetObject());
    Step();
    EXPECT_EQ(Coin::OnCoinPickedUp().Count(), 1u);
    platform::Object* coinObject = Create("Coin");
    coinObject->SetActive(false); // a coin off the track: no collider set-up needed
    Coin* coin = coinObject->AddComponent<Coin>();
    // Raised after the animator is gone: the remaining listener must be called once.
    Coin::OnCoinPickedUp().Raise(*coin);
    EXPECT_EQ(counted, 1);
    // The event is static and the listener refers to a local variable, so it has to be removed
    // before the test returns.
    Coin::OnCoinPickedUp().Remove(token);
}

TEST_F(GemIconsTest, CleanUpRestoresTheDestinationAndIconKind) {
    gems->SetupBlastProperties(nullptr, nullptr, true, true);
    // Registered but never blasted, so the list can only be emptied by CleanUpLevel.
    gems->RegisterGemAtChest(*Create("ChestGem"));
    gems->CleanUpLevel();
    EXPECT_FALSE(gems->useGuyIcon);
    EXPECT_TRUE(gems->gemsAtChest.empty());
}

// A counter bound to a zone with three enemies, past its opening pop and at rest when a test
// starts.
class BattleZoneCounterTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::Object* label = Create("ZoneLabel");
        label->GetTransform().SetLocalScale({1, 1, 1});
        counter = label->AddComponent<BattleZoneUI>();
        counter->_animationMaxScale = 2;
        counter->_animSeconds = 0.5f;
        // Set before the zone is initialised, so that the counter starts from 3.
        zone.remaining = 3;
        counter->SetBattleZone(&zone);
        // Awake took the scales before the test set the pop size.
        counter->_startAnimation = {2, 2, 1};
        zone.OnInit().Raise();
        // Twice the 0.5 s of the animation, so the scale is back at 1.
        StepSeconds(1);
    }
    float Scale() const { return counter->GetTransform().LocalScale().x; }
    hud_test::FakeZone zone;
    BattleZoneUI* counter = nullptr;
};

TEST_F(BattleZoneCounterTest, ShowsTheCountAndPopsOnEveryChange) {
    EXPECT_EQ(counter->RemainingText(), "3");
    EXPECT_TRUE(counter->CounterShown());
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    // No event is raised: the counter notices the change by itself on the next frame.
    zone.remaining = 2;
    Step();
    EXPECT_EQ(counter->RemainingText(), "2");
    EXPECT_NEAR(Scale(), 2.0f, 1e-4f) << "a change starts the pop at the large scale";
    StepSeconds(0.6);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
}

TEST_F(BattleZoneCounterTest, ZeroShowsTheClearedSignInTheSameFrameWithAPop) {
    // One frame has to bring the change of sign and the large scale together.
    zone.remaining = 0;
    Step();
    EXPECT_FALSE(counter->CounterShown());
    EXPECT_TRUE(counter->ClearedShown());
    EXPECT_NEAR(Scale(), 2.0f, 1e-4f);
    // The zone still reports 0 here, so it is the event and not the count that brings the counter
    // back.
    zone.OnInit().Raise(); // the next build re-arms it
    EXPECT_TRUE(counter->CounterShown());
    EXPECT_FALSE(counter->ClearedShown());
}

// Binding the same zone again must not add a second listener, and destroying the counter must take
// its only one away.
TEST_F(BattleZoneCounterTest, SubscribesToItsZoneOnce) {
    counter->SetBattleZone(&zone);
    EXPECT_EQ(zone.OnInit().Count(), 1u);
    Engine().Destroy(&counter->GetObject());
    Step();
    EXPECT_EQ(zone.OnInit().Count(), 0u);
}

// A meter that gains 0.4 per tap, drains 0.6 per second and belongs to a zone whose battle has
// begun.
class TapMeterTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        meter = Create("TapTap")->AddComponent<TapTapUI>();
        meter->_tapPercentage = 0.4f;
        meter->_damageDescreaseSpeed = 0.6f;
        meter->_hideAfterTaps = 2;
        meter->SetFinalBattleZone(&zone);
        // Both events are raised, the zone's set-up before its battle, after which the tests find
        // the window shown.
        zone.OnInit().Raise();
        zone.OnBattleInit().Raise();
        token = TapTapUI::OnDamageIncreased().Add([this](float level) { reported.push_back(level); });
    }
    void TearDown() override {
        // The event is static and its listener captures this fixture, so it is removed before the
        // fixture goes away.
        TapTapUI::OnDamageIncreased().Remove(token);
        HeadlessTest::TearDown();
    }
    hud_test::FakeZone zone;
    TapTapUI* meter = nullptr;
    std::vector<float> reported;
    int token = 0;
};

TEST_F(TapMeterTest, TapsFillTheBarWhichDrainsAndClamps) {
    ASSERT_TRUE(meter->WindowShown());
    // Three taps with no frame between them, so nothing drains: 3 times 0.4 = 1.2. The next frame
    // cuts the bar to 1.
    for (int i = 0; i < 3; ++i)
        meter->OnTouchDown();
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_NEAR(reported.back(), 1.2f, 1e-5f) << "reported before clamping";
    Step();
    EXPECT_EQ(meter->Fill(), 1.0f);
    EXPECT_EQ(meter->BarColor(), meter->_high);
    // A full bar draining at 0.6 per second is empty after about 1.7 s, so three seconds also show
    // that it stops at 0.
    StepSeconds(3);
    EXPECT_EQ(meter->Fill(), 0.0f);
    EXPECT_EQ(meter->BarColor(), meter->_low);
}

TEST_F(TapMeterTest, ColourBoundsAndTheHintHand) {
    const platform::Color low = meter->_low, medium = meter->_medium, high = meter->_high;
    // The colour changes between 0.33 and 0.34 and again between 0.66 and 0.67.
    EXPECT_EQ(TapTapUI::ColorFor(0.33f, low, medium, high), low);
    EXPECT_EQ(TapTapUI::ColorFor(0.34f, low, medium, high), medium);
    EXPECT_EQ(TapTapUI::ColorFor(0.66f, low, medium, high), medium);
    EXPECT_EQ(TapTapUI::ColorFor(0.67f, low, medium, high), high);

    meter->OnTouchDown();
    meter->OnTouchDown();
    Step();
    EXPECT_TRUE(meter->HandShown()) << "stays while the taps equal the limit";
    // The limit is 2, so the third tap is the first to exceed it and hide the hand.
    meter->OnTouchDown();
    Step();
    EXPECT_FALSE(meter->HandShown());
}

TEST_F(TapMeterTest, ConquestHidesTheWindowAndTapsStopCounting) {
    // Only the zone's flag changes; the meter has to read it on the next frame.
    zone.conquered = true;
    Step();
    EXPECT_FALSE(meter->WindowShown());
    meter->OnTouchDown();
    EXPECT_TRUE(reported.empty());
}

class TutorialHandTest : public testing_support::HeadlessTest {};

TEST_F(TutorialHandTest, SlidesBetweenItsPointsAgainAndAgain) {
    auto* hand = Create("TutorialHand")->AddComponent<TutorialHand>();
    hand->_speedSeconds = 1;
    Step(); // Start: the markers (none here) and the start time
    hand->pos1 = {-100, 0, 0};
    hand->pos2 = {100, 0, 0};
    // Restarts the slide, so that the times below are counted from this point and with the new end
    // points.
    hand->RestartTutorialStep();
    // Half way through a one-second slide: -100 + 200 * 0.75 = 50.
    StepSeconds(0.5);
    EXPECT_NEAR(hand->HandPosition().x, 50, 4.0f) << "an ease-out slide is three quarters there at half time";
    StepSeconds(0.45);
    EXPECT_GT(hand->HandPosition().x, 95);
    // About 1.05 s after the restart, so roughly 0.05 s into the second slide, with the hand still
    // near its first point.
    StepSeconds(0.1);
    EXPECT_LT(hand->HandPosition().x, -80) << "jumps back and slides again";
}

} // namespace
