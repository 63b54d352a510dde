// Self-play dismisses the castle-unlocked popup soon after it shows, so it never stays open over
// the next level; a player's popup waits for the player.
#include "meta/castle/CastlePopups.h"
#include "platform/core/Object.h"
#include "shell/player/QvPlayerDataHost.h"
#include "tests/support/Headless.h"

namespace {

// Opens the castle-unlocked popup in a headless engine and counts how often it asks to be closed
// as time is stepped. A fake player-data host supplies the one input that matters, the selfPlaying
// flag, and must be installed before the screen opens. The same test body runs for a player and
// for self-play, so the two outcomes differ by that flag alone.
struct Host final : IQvPlayerDataHost {
    bool IsSurvival() const override { return false; }
    QvOverride AttackOverride() const override { return {}; }
    QvOverride DefenseOverride() const override { return {}; }
    QvOverride AddedGuysOverride() const override { return {}; }
    bool SelfPlaying() const override { return selfPlaying; }
    float SurvivalDifficultyIncrease() const override { return 0.05f; }
    bool SurvivalEnabled() const override { return true; }
    std::shared_ptr<const GameGlobalsRemote> Remote() const override { return remote; }
    bool selfPlaying = false;
    std::shared_ptr<GameGlobalsRemote> remote = std::make_shared<GameGlobalsRemote>();
};

class CastleUnlockSelfPlayTest : public testing_support::HeadlessTest {
protected:
    void TearDown() override {
        // The host is installed by address and lives in this fixture, so the global pointer is
        // cleared before the fixture goes away.
        QvPlayerDataHost::Install(nullptr);
        HeadlessTest::TearDown();
    }
    Host host;
};

TEST_F(CastleUnlockSelfPlayTest, OnlySelfPlayClosesThePopupAndOncePerOpening) {
    for (bool selfPlaying : {false, true}) {
        SCOPED_TRACE(selfPlaying ? "self-play" : "player");
        host.selfPlaying = selfPlaying;
        QvPlayerDataHost::Install(&host);
        auto* screen = Create("CastleUnlockScreen")->AddComponent<Castle::CastleUnlockScreen>();
        int closeRequests = 0;
        // The screen only asks to be closed, so this handler does the closing that its owner would
        // do. Without the Close call the screen would stay open after its request and the
        // reopening below would not be a real one.
        screen->CloseRequest.Add([&](Corvane::UIFramework::ScreenType) {
            ++closeRequests;
            screen->Close({});
        });
        Step();
        screen->Open(nullptr, {});
        // Time is stepped to 0.5 and then to 2.5 times the delay. The request is due at 1.0, which
        // leaves 1.5 delays in which a timer that repeats would show up as a second request.
        StepSeconds(Castle::CastleUnlockScreen::kSelfPlayCloseSeconds * 0.5);
        EXPECT_EQ(closeRequests, 0) << "not before its moment";
        StepSeconds(Castle::CastleUnlockScreen::kSelfPlayCloseSeconds * 2);
        EXPECT_EQ(closeRequests, selfPlaying ? 1 : 0);

        // Shown again (the next time the castle unlocks for a fresh save), it goes again.
        if (selfPlaying) {
            // Opening has to start the delay afresh: a timer used up by the first showing would
            // leave the count at 1.
            screen->Open(nullptr, {});
            StepSeconds(Castle::CastleUnlockScreen::kSelfPlayCloseSeconds * 2);
            EXPECT_EQ(closeRequests, 2);
        }
        // The handler refers to closeRequests, which ends with this pass of the loop, so the
        // screen must go first.
        Engine().Destroy(&screen->GetObject());
        Step();
    }
}

} // namespace
