// Play pauses around the ads the run loop requests, and the typed pause of every unit's body.
#include "platform/physics/PhysicsWorld.h"
#include "tests/level/run/RunLoopFixture.h"

using level_test::RunLoopTest;

class RunLoopAdsTest : public RunLoopTest {
protected:
    // Two tests call this first and drop the result, so that the physics world is there before the
    // ad request has to switch its simulation off.
    platform::physics::PhysicsWorld& World() { return Engine().Service<platform::physics::PhysicsWorld>(); }
};

TEST_F(RunLoopAdsTest, RewardedVideoFreezesPlayAndRestoresTimeScaleOne) {
    World();
    StartPlaying();
    // Starting from 0.5 tells a reset to 1 apart from a return to the earlier scale.
    Engine().GetTime().SetTimeScale(0.5f);
    std::vector<bool> results;
    run->ShowRewardedVideo([&](bool success) { results.push_back(success); }, "Revive");
    EXPECT_TRUE(run->paused);
    EXPECT_FALSE(idle->counting());
    EXPECT_EQ(Engine().GetTime().TimeScale(), 0);
    EXPECT_FALSE(World().AutoSimulation());

    // The fixture's video lasts 2 s. These 60 frames cover about one second of it, and the 1.5 s
    // below carry it past the end.
    Step(60);
    EXPECT_TRUE(results.empty()) << "the video runs in unscaled time";
    EXPECT_TRUE(run->paused);
    StepSeconds(1.5);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(run->paused);
    EXPECT_EQ(Engine().GetTime().TimeScale(), 1) << "whatever it was before the ad";
    EXPECT_TRUE(World().AutoSimulation());
    EXPECT_FALSE(idle->counting()) << "the countdown is not restarted by the completion";
}

TEST_F(RunLoopAdsTest, WithoutTheFreezeSwitchTimeRunsOn) {
    World();
    Brindle::GetItemOrDefault<GameGlobalsRemote>()->freezeTimeDuringAds = false;
    // The empty callback also shows that a video can complete with nobody waiting for its result.
    run->ShowRewardedVideo({}, "Revive");
    EXPECT_TRUE(run->paused);
    EXPECT_EQ(Engine().GetTime().TimeScale(), 1);
    EXPECT_TRUE(World().AutoSimulation());
    StepSeconds(2.5);
    EXPECT_FALSE(run->paused);
}

TEST_F(RunLoopAdsTest, OverlappingRequestsEachGetTheirOwnResult) {
    std::vector<std::string> calls;
    run->ShowRewardedVideo([&](bool ok) { calls.push_back(std::string("first ") + (ok ? "ok" : "failed")); },
                           "A");
    // The kit is busy: the second video fails at once, while the first still shows.
    run->ShowRewardedVideo([&](bool ok) { calls.push_back(std::string("second ") + (ok ? "ok" : "failed")); },
                           "B");
    EXPECT_EQ(calls, std::vector<std::string>{"second failed"});
    // The pause has to be counted per ad: the second request ends at once, and a single flag
    // cleared by it would resume play under the first video.
    EXPECT_TRUE(run->paused) << "the first video still shows";
    StepSeconds(2.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"second failed", "first ok"}));
    EXPECT_FALSE(run->paused);
    EXPECT_EQ(run->PausingAds(), 0);
}

TEST_F(RunLoopAdsTest, InterstitialFollowUpRunsInsideTheRequest) {
    int done = 0;
    run->ShowInterstitial([&] { ++done; });
    // No frame is stepped in between, so the follow-up has run and the pause is already lifted
    // when the request returns.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(run->paused);
    EXPECT_EQ(Engine().GetTime().TimeScale(), 1);
}

TEST_F(RunLoopAdsTest, PauseAndResumePhysicsReachEveryUnit) {
    level_test::FakeGuy* own = AddGuy();
    auto* enemy = Create("Enemy")->AddComponent<level_test::FakeGuy>(Crowd::GuyFaction::Bad);
    // AddGuy fills only the good list, so the enemy is added by hand; both lists must be walked
    // for its counters to move.
    level.bad.push_back(enemy);
    run->PausePhysics();
    run->ResumePhysics();
    // Ending on a second pause gives two pauses against one resume, which shows that each call is
    // passed on.
    run->PausePhysics();
    EXPECT_EQ(own->pauses, 2);
    EXPECT_EQ(enemy->pauses, 2);
    EXPECT_EQ(own->resumes, 1);
    EXPECT_EQ(enemy->resumes, 1);
}
