// The freeze offer: who gets it, its real-time delays, what withdraws it, and the freeze itself.
#include "level/hud/FreezeRV.h"
#include "tests/level/hud/FakeZone.h"
#include "tests/level/hud/HudFixture.h"

using namespace Level::Hud;

namespace {

// An enemy that counts the freeze calls.
class FreezableGuy final : public Crowd::IGuyController {
public:
    // Stores the object's address without owning it, so the object created for the enemy has to
    // live as long as this controller is used.
    explicit FreezableGuy(platform::Object& object) : m_Object(&object) {}
    platform::Object& GuyObject() override { return *m_Object; }
    platform::Vec3 Position() const override { return {}; }
    void SetPosition(const platform::Vec3&) override {}
    Crowd::GuyFaction Faction() const override { return Crowd::GuyFaction::Bad; }
    bool IsDead() const override { return dead; }
    bool IsFrozen() const override { return frozen; }
    bool IsLargeKnight() const override { return false; }
    bool IsBoss() const override { return false; }
    Crowd::GoodGuyType GuyType() const override { return Crowd::GoodGuyType::GoodGuy; }
    Crowd::GuyState State() const override { return Crowd::GuyState::Running; }
    bool InHole() const override { return false; }
    platform::Vec3 BirthPosition() const override { return {}; }
    bool AllowedOutside() const override { return false; }
    void SetAllowedOutside(bool) override {}
    bool IsVisible() override { return true; }
    bool Sleeping() const override { return false; }
    void SetLevels() override {}
    void ResetGuy() override {}
    void BecomeLargeKnight() override {}
    void BecomeHero() override {}
    // Both flags of the call are ignored; a death only sets the field that IsDead reports.
    void Die(bool, bool) override { dead = true; }
    void MakeBloodSplat(const platform::Vec3&) override {}
    void Freeze() override { frozen = true; }
    // Counted apart from the frozen flag: UnFreeze clears the flag but not the count, so a test
    // can tell one freeze from a repeated one.
    void DidFreeze() override { ++freezesTaken; }
    void UnFreeze() override { frozen = false; }
    void SetRotation(float) override {}
    void RunToTarget(platform::Transform&, int, const platform::Vec3&) override {}
    void ClimbOnLargeKnight(platform::Transform&) override {}
    void Pause() override {}
    void Resume() override {}

    bool dead = false;
    bool frozen = false;
    int freezesTaken = 0;

private:
    platform::Object* m_Object;
};

// The HUD scene plus two armies of chosen size. The offer's verdict depends on the level index,
// the cohort, the game mode and the army sizes, so tests set these before the final battle starts.
class FreezeOfferTest : public hud_test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        offer = canvas->freezeOffer.Get();
        // Index 4 passes the level check; the rule table below shows indexes 0 and 1 refused even
        // with everything else in order.
        QvPlayerData::set_levelIndex(4);
        Step(); // the offer subscribes on its first frame
        ASSERT_NE(offer, nullptr);
    }
    // Enemies are owned by enemyGuys, while level.bad gets raw pointers only. Holding them through
    // unique_ptr keeps those pointers valid when the vector grows.
    void Armies(int enemies, int own) {
        for (int i = 0; i < own; ++i)
            AddGuy();
        for (int i = 0; i < enemies; ++i) {
            enemyGuys.push_back(std::make_unique<FreezableGuy>(*Create("Enemy")));
            level.bad.push_back(enemyGuys.back().get());
        }
    }
    // Starts the final battle and steps 1.05 s in all, just past the one-second delay. The result
    // is false only if the offer was down at both samples, 0.95 s and 1.05 s.
    bool OfferedAfterOneSecond() {
        run->FinalBattleStarts();
        StepSeconds(0.95);
        if (offer->OfferShown()) return true;
        StepSeconds(0.1);
        return offer->OfferShown();
    }

    FreezeRV* offer = nullptr;
    std::vector<std::unique_ptr<FreezableGuy>> enemyGuys;
};

// One row of the rule table. Each refused row breaks a single condition, so a failure points at
// the check concerned.
struct OfferCase {
    const char* name;
    int levelIndex;
    const char* cohort;
    int enemies, own;
    bool survival, iap, video;
    bool offered;
};

// Joins the freeze fixture to the table, so each row gets a freshly built scene.
class FreezeRulesTest : public FreezeOfferTest, public testing::WithParamInterface<OfferCase> {};

TEST_P(FreezeRulesTest, OfferedOnlyWhenEveryCheckPasses) {
    const OfferCase& c = GetParam();
    QvPlayerData::set_levelIndex(c.levelIndex);
    auto& hooks = HudServices::Hooks();
    // The hooks capture copies of the row's values, so they hold no reference to the test body
    // when they are called. The fixture's tear-down resets them.
    hooks.cohort = [cohort = std::string(c.cohort)] { return std::optional<std::string>(cohort); };
    hooks.iapEnabled = [iap = c.iap] { return iap; };
    videoAvailable = c.video;
    QvGameManager::isSurvival = c.survival;
    Armies(c.enemies, c.own);
    EXPECT_EQ(OfferedAfterOneSecond(), c.offered);
}

// Cohort Counter187 is judged by army size: 30 enemies against 31 own units is refused, 31 against
// 31 passes. Counter189 gets the offer even with 1 enemy against 31, so its refused rows fail on
// the one field they change and not on the armies.
INSTANTIATE_TEST_SUITE_P(
    Checks, FreezeRulesTest,
    testing::Values(OfferCase{"LevelIndex0", 0, "Counter189", 31, 31, false, true, true, false},
                    OfferCase{"LevelIndex1", 1, "Counter189", 31, 31, false, true, true, false},
                    OfferCase{"FewerEnemies", 4, "Counter187", 30, 31, false, true, true, false},
                    OfferCase{"AsManyEnemies", 4, "Counter187", 31, 31, false, true, true, true},
                    OfferCase{"CohortAlwaysOffered", 4, "Counter189", 1, 31, false, true, true, true},
                    OfferCase{"Survival", 4, "Counter189", 31, 31, true, true, true, false},
                    OfferCase{"NoPurchases", 4, "Counter189", 31, 31, false, false, true, false},
                    OfferCase{"NoVideoReady", 4, "Counter189", 31, 31, false, true, false, false}),
    [](const testing::TestParamInfo<OfferCase>& param) { return param.param.name; });

// No frame is stepped here, so each reason has to be logged while the start of the final battle is
// being handled, not when the delay ends.
TEST_F(FreezeOfferTest, RefusalsAreLogged) {
    Armies(5, 5);
    QvGameManager::isSurvival = true;
    run->FinalBattleStarts();
    EXPECT_TRUE(logs.Contains("No freezebutton in survival mode"));
    // Survival is switched off again before the second start, which leaves the disabled purchases
    // as the reason to refuse.
    QvGameManager::isSurvival = false;
    HudServices::Hooks().iapEnabled = [] { return false; };
    run->FinalBattleStarts();
    EXPECT_TRUE(
        logs.Contains("No freezebutton in China app, because the text could not be rendered correctly"));
}

TEST_F(FreezeOfferTest, ShowsAfterOneRealSecondWhileTimeStands) {
    Armies(5, 5);
    // With a time scale of 0 the game clock stands still, so a delay counted in scaled time would
    // never end. The offer has to count real time.
    Engine().GetTime().SetTimeScale(0);
    EXPECT_TRUE(OfferedAfterOneSecond());
    // One show means one restart of the animation; a second would mean the offer was shown twice.
    EXPECT_EQ(offer->AnimRestarts(), 1);
    Engine().GetTime().SetTimeScale(1);
}

TEST_F(FreezeOfferTest, GameOverLevelLoadOrConquestWithinTheSecondCancelsTheShow) {
    Armies(5, 5);
    // Each round starts the battle anew, raises one event at 0.5 s and looks at 1.5 s, well past
    // the moment at which the offer would have appeared.
    for (int which = 0; which < 3; ++which) {
        run->FinalBattleStarts();
        StepSeconds(0.5);
        hud_test::FakeZone zone;
        if (which == 0) run->onGameOver.Raise();
        if (which == 1) run->onLevelLoaded.Raise();
        if (which == 2) Crowd::IBattleZone::OnBattleZoneConquered().Raise(zone);
        StepSeconds(1);
        EXPECT_FALSE(offer->OfferShown()) << "withdrawal " << which;
    }
}

// Here the offer is already on screen, while the test above withdraws it during the wait. No frame
// is stepped after the event, so the offer must hide while handling it.
TEST_F(FreezeOfferTest, AWonLevelWithdrawsTheShownOfferFromOverTheResultScreen) {
    Armies(5, 5);
    ASSERT_TRUE(OfferedAfterOneSecond());
    run->onLevelCompleted.Raise();
    EXPECT_FALSE(offer->OfferShown());
}

TEST_F(FreezeOfferTest, PressPausesRequestsAndFreezesTheEnemiesOnSuccess) {
    Armies(5, 5);
    // The dead enemy stays in level.bad, so the freeze itself has to skip it.
    enemyGuys[0]->dead = true;
    ASSERT_TRUE(OfferedAfterOneSecond());
    // Holding the answer back leaves a gap between request and result in which the pause can be
    // checked.
    answerAtOnce = false;
    offer->OnButtonClicked();
    EXPECT_FALSE(offer->OfferShown());
    hud_test::FakeZone zone;
    Crowd::IBattleZone::OnBattleZoneConquered().Raise(zone); // a conquest does not withdraw a press
    // The request has to come between 0.7 s and 0.8 s after the press: none at the first sample,
    // exactly one at the second.
    StepSeconds(0.7);
    EXPECT_TRUE(requests.empty());
    StepSeconds(0.1);
    ASSERT_EQ(requests, std::vector<std::string>{"FreezeRV"});
    EXPECT_TRUE(run->paused);
    // Plays the part of the finished video. Resuming and freezing are checked without another
    // frame, so both must happen inside the callback.
    pending(true);
    EXPECT_FALSE(run->paused);
    EXPECT_FALSE(enemyGuys[0]->frozen) << "the dead stay as they are";
    // Starts at 1 because enemy 0 was marked dead above.
    for (size_t i = 1; i < enemyGuys.size(); ++i) {
        EXPECT_TRUE(enemyGuys[i]->frozen);
        EXPECT_EQ(enemyGuys[i]->freezesTaken, 1);
    }
}

TEST_F(FreezeOfferTest, FailedVideoResumesPlayAndFreezesNothing) {
    Armies(5, 5);
    ASSERT_TRUE(OfferedAfterOneSecond());
    // Answers still come at once, so the request and its failure both fall within the 0.8 s
    // stepped below.
    videoSucceeds = false;
    offer->OnButtonClicked();
    StepSeconds(0.8);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(run->paused);
    for (const auto& guy : enemyGuys)
        EXPECT_FALSE(guy->frozen);
}

TEST_F(FreezeOfferTest, PressBeforeALossOrNewLevelRequestsNothing) {
    Armies(5, 5);
    ASSERT_TRUE(OfferedAfterOneSecond());
    offer->OnButtonClicked();
    // At 0.3 s the press is still waiting to send its request. The level load arrives then, and
    // the check at 0.9 s lies beyond the 0.8 s by which an undisturbed press has sent it.
    StepSeconds(0.3);
    run->onLevelLoaded.Raise();
    StepSeconds(0.6);
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(run->paused);
}

} // namespace
