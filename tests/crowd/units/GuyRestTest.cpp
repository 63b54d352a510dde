// Own units carry a SleepTimer that tells the level end when they have come to rest; the level
// is won once every unit registered at the finish line still in play rests for long enough.
#include "tests/crowd/units/CrowdFixture.h"

#include "crowd/units/SleepTimer.h"
#include "level/run/LevelEndManager.h"
#include "platform/physics/SimpleColliders.h"

namespace {

using Crowd::GuyController;
using crowd_test::CrowdTest;

class Rest : public CrowdTest {
protected:
    void SetUp() override {
        CrowdTest::SetUp();
        levelEnd = Create("LevelEnd")->AddComponent<LevelEndManager>();
    }
    // An own unit past the finish line.
    GuyController* Crossed(platform::Vec3 at, bool still) {
        GuyController* guy = Spawn("GoodGuy", at);
        if (!guy) return nullptr;
        if (still) Hold(*guy);
        levelEnd->OnFinishLine(*guy->Collider());
        return guy;
    }
    LevelEndManager* levelEnd = nullptr;
};

TEST_F(Rest, OwnUnitsRestOnlyAfterStayingStillForTheirSleepDelay) {
    GuyController* guy = Spawn("GoodGuy", {0, 0, 0});
    ASSERT_NE(guy, nullptr);
    const auto* timer = guy->GetObject().GetComponent<Crowd::SleepTimer>();
    ASSERT_NE(timer, nullptr) << "the own unit template carries the level end's rest detector";
    EXPECT_EQ(timer->mode, Crowd::SleepTimer::UpdateMode::Fixed);
    Hold(*guy);
    StepSeconds(timer->sleepAfterSeconds * 0.5);
    EXPECT_FALSE(guy->Sleeping());
    StepSeconds(timer->sleepAfterSeconds);
    EXPECT_TRUE(guy->Sleeping());
    EXPECT_EQ(guy->Sleeping(), timer->Sleeping());

    // Back in play from the pool, somewhere else: awake until it has rested again.
    pools->Return(*guy);
    GuyController* again = Spawn("GoodGuy", {4, 6, 0});
    ASSERT_EQ(again, guy);
    EXPECT_FALSE(again->Sleeping());
    Step();
    EXPECT_FALSE(again->Sleeping());
}

TEST_F(Rest, TheLevelEndsOnceEveryRegisteredUnitRestsAndAMovingOneHoldsItBack) {
    GuyController* still = Crossed({0, 0, 0}, true);
    GuyController* runner = Crossed({2, 0, 0}, false);
    ASSERT_TRUE(still && runner);
    ASSERT_EQ(levelEnd->RegisteredUnits(), 2u);
    StepSeconds(3);
    EXPECT_FALSE(runner->Sleeping());
    EXPECT_FALSE(levelEnd->levelCompleted()) << "a running unit must hold the rest count back";

    // Once the runner has stopped for good, the two rest together for the level end's delay.
    Hold(*runner);
    StepSeconds(0.5 + levelEnd->_maxSleepSeconds * 0.5);
    EXPECT_FALSE(levelEnd->levelCompleted());
    StepSeconds(levelEnd->_maxSleepSeconds + 0.2);
    EXPECT_TRUE(levelEnd->levelCompleted());
}

TEST_F(Rest, AUnitThatDiesNoLongerHoldsTheLevelEndBack) {
    GuyController* still = Crossed({0, 0, 0}, true);
    GuyController* runner = Crossed({2, 0, 0}, false);
    ASSERT_TRUE(still && runner);
    StepSeconds(1);
    runner->Die(false, true);
    StepSeconds(levelEnd->_maxSleepSeconds + 0.6);
    EXPECT_TRUE(levelEnd->levelCompleted());
}

} // namespace
