// The start screen's banner and bonus-unit offer, the danger vignette's targets and pulse.
#include "level/build/LevelManager.h"
#include "level/hud/ClassicScreen.h"
#include "level/hud/DangerScreen.h"
#include "level/hud/GameScreen.h"
#include "tests/level/hud/HudFixture.h"

#include <algorithm>

using namespace Level::Hud;

namespace {

// An empty key stands for a level without a banner; world is the number expected in the out
// parameter.
struct BannerCase {
    int levelIndex;
    bool preserveOriginalGame;
    const char* key;
    int world;
};

TEST(ClassicScreenBanner, KeyByLevel) {
    // Level numbers are index + 1: 5, 10, 11, 15, 20, 21, 25.
    const BannerCase cases[] = {
        {4, true, "", 1},         {9, true, "boss-level", 1},   {10, true, "world-x", 2},
        {10, false, "", 2},       {14, true, "bonus-level", 2}, {19, false, "boss-level", 2},
        {20, true, "world-x", 3}, {24, true, "bonus-level", 3}, {0, true, "", 1},
    };
    for (const BannerCase& c : cases) {
        // Reset for each row, so a row passes only if BannerKey writes the world even when it
        // returns no key. The rows fit index / 10 + 1: index 19 is still world 2, index 20 is
        // world 3.
        int world = 0;
        EXPECT_EQ(ClassicScreen::BannerKey(c.levelIndex, c.preserveOriginalGame, world), c.key)
            << "level index " << c.levelIndex << " preserve " << c.preserveOriginalGame;
        EXPECT_EQ(world, c.world) << "level index " << c.levelIndex;
    }
}

struct DangerCase {
    int units;
    float high, low, speed;
};

// From 0 to 10 units the rows fall evenly: high by 0.05, low by 0.025 and speed by 30 per unit.
// With 5 units that gives 1 - 0.25 = 0.75, 0.25 - 0.125 = 0.125 and 600 - 150 = 450. At 11 units
// all three are zero.
TEST(DangerScreenTargets, FollowTheCrowdSize) {
    const DangerCase cases[] = {{0, 1.0f, 0.25f, 600.0f},
                                {5, 0.75f, 0.125f, 450.0f},
                                {10, 0.5f, 0.0f, 300.0f},
                                {11, 0, 0, 0},
                                {40, 0, 0, 0}};
    for (const DangerCase& c : cases) {
        const DangerScreen::Targets t = DangerScreen::ForCrowd(c.units);
        EXPECT_NEAR(t.high, c.high, 1e-4f) << c.units << " units";
        EXPECT_NEAR(t.low, c.low, 1e-4f) << c.units << " units";
        EXPECT_NEAR(t.speed, c.speed, 1e-2f) << c.units << " units";
    }
}

class ScreensTest : public hud_test::HudTest {};

TEST_F(ScreensTest, EmptyCrowdPulsesBetweenAQuarterAndFull) {
    DangerScreen& danger = *DangerScreen::view();
    danger.Show();
    danger.UpdateDanger(); // no units
    // The current values glide towards their targets, so they are compared only after two seconds.
    StepSeconds(2);
    EXPECT_NEAR(danger.low, 0.25f, 1e-3f);
    EXPECT_NEAR(danger.high, 1.0f, 1e-3f);
    EXPECT_NEAR(danger.speed, 600.0f, 0.5f);
    float lowest = 1, highest = 0;
    // Collects the extremes over 60 frames. A frame rarely falls exactly on a turning point, hence
    // the margins of 0.3 and 0.95.
    for (int i = 0; i < 60; ++i) {
        Step();
        lowest = std::min(lowest, danger.Alpha());
        highest = std::max(highest, danger.Alpha());
    }
    EXPECT_GE(lowest, 0.25f - 1e-3f);
    EXPECT_LT(lowest, 0.3f);
    EXPECT_GT(highest, 0.95f);

    danger.DangerDone();
    StepSeconds(2);
    EXPECT_NEAR(danger.Alpha(), 0.0f, 1e-3f) << "the vignette fades out";
}

TEST_F(ScreensTest, DangerFollowsTheSurvivalCrowdThroughTheBuilderHook) {
    DangerScreen& danger = *DangerScreen::view();
    for (int i = 0; i < 12; ++i)
        AddGuy();
    LevelManager::Hooks().onGoodGuysChangedInSurvival.Raise();
    // The target is set while the event is handled, so no frame is needed; only the visible values
    // take time to follow.
    EXPECT_EQ(danger.highTarget, 0.0f);
    level.good.resize(5);
    LevelManager::Hooks().onGoodGuysChangedInSurvival.Raise();
    EXPECT_NEAR(danger.highTarget, 0.75f, 1e-4f);
}

TEST_F(ScreensTest, FailedBonusVideoStillStartsTheLevel) {
    run->HideUpgradeScreen();
    Step();
    ClassicScreen& start = *ClassicScreen::view();
    ASSERT_TRUE(start.TapLabelShown());
    // Changed after the scene is built, which works because the hook reads the flag at the moment
    // of the request.
    videoSucceeds = false;
    start.ShowRV(15);
    EXPECT_EQ(requests, std::vector<std::string>{"LevelBonusUnits"});
    // The refused reward costs the player the units but not the start: the state changes within
    // ShowRV, as the answer comes at once.
    EXPECT_EQ(run->state, GameState::game);
    EXPECT_EQ(start.BonusGuysGiven(), 0);
}

TEST_F(ScreensTest, GrantedBonusUnitsAreCountedAndARepeatRestartsTheGrant) {
    run->HideUpgradeScreen();
    Step();
    ClassicScreen& start = *ClassicScreen::view();
    answerAtOnce = false;
    start.ShowRV(15);
    start.ShowRV(7);
    // The second request replaced the first one's callback, so this answers the request for 7. The
    // count must be 7, neither 15 nor the sum of 22.
    pending(true);
    EXPECT_EQ(start.BonusGuysGiven(), 7) << "the latest request's units";
    EXPECT_EQ(run->state, GameState::game);
}

TEST_F(ScreensTest, GameScreenClearsItsOverlayWhenHidden) {
    GameScreen& game = *GameScreen::view();
    game.Show();
    platform::Object* marker = Create("HealthBar", game.overlay.Get());
    // The handle becomes empty once the object is destroyed, where the plain pointer would dangle.
    platform::Handle<platform::Object> handle(marker);
    game.Hide();
    Step();
    EXPECT_FALSE(handle.Get());
    EXPECT_FALSE(game.RestartShown());
}

} // namespace
