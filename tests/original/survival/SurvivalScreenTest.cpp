// The survival screen on the run loop's road: a run starts at survival level 1, two boosts of two
// kinds are offered (both for a video), the chosen ones reach the boost bar in kind order and the
// play button starts the level; a screen shown again for the same level keeps what was chosen.
#include "tests/original/survival/SurvivalFixture.h"

#include "crowd/powers/PowerWorld.h"
#include "crowd/zones/ZoneWorld.h"
#include "shell/player/QvPlayerData.h"

using namespace survival_test;
using T = SurvivalBoostType;

namespace {

using SurvivalScreenTest = SurvivalTest;

TEST_F(SurvivalScreenTest, ARunStartsAtLevelOneWithTwoKindsOfBoostAndTheComboForAVideo) {
    // Leftovers of an earlier run, which the start has to bring back to zero.
    QvPlayerData::set_attackSurvival(7);
    QvPlayerData::survivalScore = 12;
    StartRun();
    EXPECT_EQ(QvPlayerData::survivalLevel(), 1);
    EXPECT_EQ(QvPlayerData::attackSurvival(), 0);
    EXPECT_EQ(QvPlayerData::survivalScore, 0);
    EXPECT_TRUE(screen->active());
    EXPECT_FALSE(screen->QuitShown()) << "nothing to quit on the first level";
    EXPECT_FALSE(screen->PlayShown());
    EXPECT_FALSE(Digging());
    // The kinds the bag holds at survival level 1. The draw is random, so the test asks for
    // membership and difference rather than for fixed kinds.
    const std::set<T> levelOne{T::attack, T::defense, T::gems};
    EXPECT_TRUE(levelOne.contains(B1()->boost.type));
    EXPECT_TRUE(levelOne.contains(B2()->boost.type));
    EXPECT_NE(B1()->boost.type, B2()->boost.type);
    ASSERT_TRUE(Combo()->GetObject().ActiveSelf());
    // The combo carries the boosts of both buttons in button order; the order by kind comes in
    // when they are applied.
    EXPECT_EQ(Combo()->boost.type, B1()->boost.type);
    EXPECT_EQ(Combo()->boost2.type, B2()->boost.type);
    for (SurvivalBoostScript* entry : {screen->Entry(T::attack), screen->Entry(T::gems)})
        EXPECT_FALSE(entry->GetObject().ActiveSelf()) << "an empty bar";

    videoAvailable = false;
    // A new survival level makes the next Show prepare the choice again, now without a video; past
    // level 1 there is also a run to quit.
    QvPlayerData::set_survivalLevel(2);
    screen->Show();
    EXPECT_FALSE(Combo()->GetObject().ActiveSelf()) << "no video, no combo";
    EXPECT_TRUE(screen->QuitShown());
}

TEST_F(SurvivalScreenTest, TheComboAppliesTheLowerKindFirstAndThePlayButtonFollows) {
    StartRun();
    // Boosts set by hand: gems (kind 7) on the first button, attack (kind 0) on the second.
    B1()->Init(SurvivalBoost(T::gems, 2));
    B2()->Init(SurvivalBoost(T::attack, 1));
    // The combo holds boosts of its own, so it must be given the same two or it would apply the
    // pair drawn at the start.
    Combo()->Init(SurvivalBoost(T::gems, 2), SurvivalBoost(T::attack, 1));
    // The coins are measured from here, since the start of a run is not expected to empty them.
    const int gemsBefore = QvPlayerData::coins();
    Tap(Combo());
    // The video is answered within the tap, so the checks that follow need no step.
    ASSERT_EQ(requests, std::vector<std::string>{"SurvivalBoost"});
    // The mode's start is signalled by the first boost taken, not by StartRun; the failed video in
    // the next test leaves this list empty.
    EXPECT_EQ(starts, std::vector<Signals::GameMode>{Signals::GameMode::Survival});
    EXPECT_TRUE(B1()->selected && B2()->selected && Combo()->selected);
    EXPECT_FALSE(B1()->Interactable());
    EXPECT_EQ(QvPlayerData::attackSurvival(), 1);
    EXPECT_EQ(QvPlayerData::coins(), gemsBefore + SurvivalRun::GemsStep(1, 2)) << "the gems shown are paid";
    SurvivalBoostScript* attack = screen->Entry(T::attack);
    SurvivalBoostScript* gems = screen->Entry(T::gems);
    EXPECT_EQ(attack->LabelText(), "1");
    EXPECT_EQ(gems->LabelText(), std::to_string(SurvivalRun::GemsStep(1, 2)));
    // Amounts and labels change at once, while the bounces and the play button are timed from the
    // tap: 0.3 s passes the first bounce, 0.55 s the second and 1.05 s the play button.
    StepSeconds(0.3);
    EXPECT_EQ(attack->Bounces(), 1) << "attack, the lower kind, at 0.25 s";
    EXPECT_EQ(gems->Bounces(), 0);
    StepSeconds(0.25);
    EXPECT_EQ(gems->Bounces(), 1) << "gems at 0.5 s";
    EXPECT_FALSE(screen->PlayShown());
    StepSeconds(0.5);
    EXPECT_TRUE(screen->PlayShown()) << "1 s after the tap";

    Tap(screen->playButton.Get());
    EXPECT_EQ(run->state, GameState::game);
    EXPECT_FALSE(screen->active());
}

TEST_F(SurvivalScreenTest, AFailedComboVideoLeavesTheChoiceOpen) {
    StartRun();
    videoSucceeds = false;
    Tap(Combo());
    EXPECT_FALSE(Combo()->selected);
    EXPECT_TRUE(Combo()->Interactable());
    EXPECT_TRUE(B1()->Interactable());
    EXPECT_TRUE(starts.empty());
    // The boosts were drawn at random, so the sum covers whichever kinds were offered: a failed
    // video must give neither attack nor defense.
    EXPECT_EQ(QvPlayerData::attackSurvival() + QvPlayerData::defenseSurvival(), 0);
    // A single boost takes only its own kind and the other choices shrink away.
    Tap(B1());
    EXPECT_TRUE(B1()->selected);
    EXPECT_FALSE(B2()->selected);
    // Enough time for the buttons not chosen to shrink to a scale of 0, while the chosen one keeps
    // its full size.
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(B2()->GetObject().GetTransform().LocalScale().x, 0);
    EXPECT_FLOAT_EQ(Combo()->GetObject().GetTransform().LocalScale().x, 0);
    EXPECT_FLOAT_EQ(B1()->GetObject().GetTransform().LocalScale().x, 1);
}

TEST_F(SurvivalScreenTest, ShownAgainForTheSameLevelItKeepsTheChoiceAndPlaysAtOnce) {
    StartRun();
    Tap(B1());
    // Copies taken before the screen is shown again, so a fresh draw in Show would be caught by
    // the comparison.
    const SurvivalBoost chosen = B1()->boost;
    const SurvivalBoost other = B2()->boost;
    StepSeconds(1.1);
    ASSERT_TRUE(screen->PlayShown());
    screen->Hide();
    screen->Show(); // a retry of the same level
    // No step comes before this check: with the choice already made the play button does not wait
    // out its second again.
    EXPECT_TRUE(screen->PlayShown());
    EXPECT_TRUE(B1()->selected);
    EXPECT_EQ(B1()->boost.type, chosen.type);
    EXPECT_EQ(B2()->boost.type, other.type);
    // Gems are paid out as coins, so a gems boost passes without an amount in the run; other kinds
    // must have kept theirs.
    EXPECT_EQ(screen->run.Amount(chosen.type) > 0 || chosen.type == T::gems, true);
}

TEST_F(SurvivalScreenTest, ArmyAndKnightBoostsStopAtTheirCaps) {
    StartRun();
    // More rounds than either cap, 20 for army and 3 for knight, so both are reached and then
    // pushed against.
    for (int i = 0; i < 25; ++i) {
        // Added directly, because at survival level 1 the bag offers neither of these kinds.
        screen->AddBoost(screen->GetBoostData(SurvivalBoost(T::army, 1)), nullptr, 0);
        screen->AddBoost(screen->GetBoostData(SurvivalBoost(T::knight, 1)), nullptr, 0);
    }
    EXPECT_EQ(screen->run.armyLevel, SurvivalRun::kArmyCap);
    EXPECT_EQ(screen->run.knightLevel, SurvivalRun::kKnightCap);
    EXPECT_EQ(screen->Entry(T::army)->LabelText(), "20");
    EXPECT_EQ(screen->Entry(T::knight)->LabelText(), "3");
}

TEST_F(SurvivalScreenTest, BoostDataFollowsTheKind) {
    QvPlayerData::set_survivalLevel(4);
    screen->run.Start();
    // With attack at 57 the index-2 boost must still announce its whole step of 3.
    QvPlayerData::set_attackSurvival(57);
    struct Case {
        SurvivalBoost boost;
        int step;
        int upgrade;
        std::string heading;
    };
    // The test's text table has none of these keys: a heading is its key with the figure.
    const std::vector<Case> cases{
        {SurvivalBoost(T::attack, 2), 3, 2, "boost-attack"},
        {SurvivalBoost(T::defense, 1), 1, 1, "boost-defense"},
        {SurvivalBoost(T::gems, 4), 4 * 50 + 50, 0, "250"},
        {SurvivalBoost(T::shield, 1), 1, 0, "boost-shield"},
        {SurvivalBoost(T::power, 3), 0, 0, "fire-power"},
    };
    // Gems are the kind here whose figure depends on the survival level: index 4 on level 4 gives
    // 250, which is both the step and the heading.
    for (const Case& c : cases) {
        const SurvivalBoost b = screen->GetBoostData(c.boost);
        EXPECT_EQ(b.step, c.step) << ToString(c.boost.type);
        EXPECT_EQ(b.upgrade, c.upgrade) << ToString(c.boost.type);
        EXPECT_EQ(b.heading, c.heading) << ToString(c.boost.type);
    }
}

} // namespace

namespace {

// The zones, the power manager and the player data reach the run through the hooks the screen
// sets while it exists.
TEST_F(SurvivalScreenTest, BattlesPowersAndTheRecordReachTheRunThroughItsHooks) {
    StartRun();
    // The full shield level, so that 7 enemies give the 4 charges expected below.
    screen->run.shieldLevel = 10;
    Crowd::ZoneWorld& zones = Crowd::ZoneWorld::Current();
    // Asserted, not just expected, because the next line calls the hook.
    ASSERT_TRUE(zones.survivalBattleInit);
    zones.survivalBattleInit(7);
    EXPECT_EQ(screen->run.shields, 4) << "no units on screen: the charges stay unspent";
    EXPECT_EQ(screen->ShieldsGiven(), 0);

    // The first boost sets the power to ice and the second raises its level, and the two together
    // give the share of 0.2 read below.
    screen->AddBoost(screen->GetBoostData(SurvivalBoost(T::power, 4)), nullptr, 0);
    screen->AddBoost(screen->GetBoostData(SurvivalBoost(T::power, 4)), nullptr, 0);
    Powers::PowerWorld& powerWorld = Powers::PowerWorld::Current();
    ASSERT_TRUE(powerWorld.survivalPower && powerWorld.survivalPowerShare);
    EXPECT_EQ(powerWorld.survivalPower(), Powers::PowerType::ice);
    EXPECT_FLOAT_EQ(powerWorld.survivalPowerShare(), 0.2f);

    // The screen pointer must not be used after this. The two worlds outlive the screen, and the
    // hooks are looked at once a frame has passed.
    Engine().Destroy(&screen->GetObject());
    Step();
    EXPECT_FALSE(zones.survivalBattleInit) << "no screen, no hooks";
    EXPECT_FALSE(powerWorld.survivalPower);
}

} // namespace
