/*
 * Tests how coins are claimed, counted and banked, and how bands and the magnet change that. The
 * player's cohort decides the path: one cohort holds coins back until they are saved with a
 * multiplier, while the other tested here adds them to the balance at once and lets a band set the
 * reward. A test therefore picks the cohort first, then makes the manager, and then coins, bands
 * and units. Touches are direct trigger calls, and the clock is stepped for the magnet's flight.
 */
#include "framework/util/Trigger2DListener.h"
#include "level/course/Coin.h"
#include "level/course/CoinManager.h"
#include "level/course/CoinMultiplier.h"
#include "platform/physics/SimpleColliders.h"
#include "shell/player/QvCohorts.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"
#include "tests/level/support/FakeGuy.h"
#include "tests/shell/player/QvPlayerDataTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

namespace ph = platform::physics;
using platform::Object;

// Installs itself as the power manager for as long as it lives. A test declares it before making
// its coins, because a coin takes its collider radius from the selected power when it is set up.
class MagnetPowers final : public Powers::IPowerManager {
public:
    MagnetPowers() { SetInstance(this); }
    ~MagnetPowers() override { SetInstance(nullptr); }
    void OnLevelCompleted() override {}
    int SelectedPowerType() const override { return Coin::kMagnetPower; }
    bool SelectedPowerHasHero() const override { return hasHero; }
    float CurrentDamageMultiplier() const override { return 1.5f; }
    bool hasHero = false;
};

class CoinTest : public player_test::QvPlayerDataTest {
protected:
    // The cohort is set before Start, so the player data comes up with it. Tests call this before
    // anything else.
    void SetCohort(std::optional<std::string> cohort) {
        Sdk().Remote().SetCohort(std::move(cohort));
        Start();
    }
    void TearDown() override {
        // The event is static and its handlers refer to locals of the test, so none may remain for
        // the next one.
        Coin::OnCoinPickedUp().Clear();
        QvPlayerDataTest::TearDown();
    }

    CoinManager* Manager() {
        auto* manager = Create("Coins")->AddComponent<CoinManager>();
        Step();
        manager->Init();
        return manager;
    }
    // Init is called by hand, which makes the coin ready for a touch without a step in between.
    Coin* MakeCoin(platform::Vec3 at = {}) {
        Object* o = Create("Coin");
        o->GetTransform().SetLocalPosition(at);
        o->AddComponent<ph::CircleCollider2D>(0.3f)->SetTrigger(true);
        auto* piece = o->AddComponent<Coin>();
        piece->Init();
        return piece;
    }
    ph::Collider2D& Unit(platform::Vec3 at = {}) {
        Object* o = Create("Guy");
        o->GetTransform().SetLocalPosition(at);
        auto* collider = o->AddComponent<ph::CircleCollider2D>(0.25f);
        // This entry ties the collider to its unit, so code that is handed just the collider can
        // find who touched it.
        pools.byCollider[collider] = o->AddComponent<level_test::FakeGuy>();
        return *collider;
    }
    CoinMultiplier* Band(int value) {
        Object* o = Create("Band");
        o->AddComponent<Trigger2DListener>();
        auto* band = o->AddComponent<CoinMultiplier>();
        band->_multiplier = value;
        band->Awake(); // the value is set after the band woke, as the template reader does not
        return band;
    }

    level_test::FakeGuyPool pools;
};

TEST_F(CoinTest, CounterCohortCountsCoinsAndBanksThemMultiplied) {
    SetCohort(std::string(QvCohorts::Counter187));
    CoinManager* manager = Manager();
    // Tests compare with the balance at this point, since the starting amount is not theirs to
    // fix.
    const int before = QvPlayerData::coins();
    ph::Collider2D& runner = Unit();
    for (int i = 0; i < 10; ++i)
        MakeCoin()->OnTriggerEnter2D(runner);
    EXPECT_EQ(QvPlayerData::collectedCoins(), 10);
    EXPECT_EQ(manager->collected, 10);
    // Ten coins are held but the balance has not moved. Banking happens in SaveCoins, which adds
    // 10 * 3 = 30 and empties the held count.
    EXPECT_EQ(QvPlayerData::coins(), before);

    Band(3)->OnTrigger(runner);
    EXPECT_FLOAT_EQ(manager->multiplier, 3);
    manager->SaveCoins();
    EXPECT_EQ(QvPlayerData::coins(), before + 30);
    EXPECT_EQ(QvPlayerData::collectedCoins(), 0);
}

TEST_F(CoinTest, OtherCohortsAddGemsAtOnceAndABandSetsTheReward) {
    SetCohort(std::string("Counter188"));
    CoinManager* manager = Manager();
    const int before = QvPlayerData::coins();
    ph::Collider2D& runner = Unit();
    for (int i = 0; i < 10; ++i)
        MakeCoin()->OnTriggerEnter2D(runner);
    EXPECT_EQ(QvPlayerData::coins(), before + 10);
    EXPECT_EQ(QvPlayerData::collectedCoins(), 0);

    QvPlayerData::set_levelIndex(14);
    // Starts from 4 so that the band's reset to 1 can be seen. The band's worth is already inside
    // the reward it sets.
    manager->SetMultiplier(4);
    Band(2)->OnTrigger(runner);
    // A band of 2 counts as a factor of 1.5 here, rounded down: a base of 25 would give 37. The
    // reward is looked up for 15, one above the level index of 14.
    const int reward =
        static_cast<int>(std::floor(1.5f * static_cast<float>(QvGameGlobals::GetNewBalancingEndReward(15))));
    EXPECT_EQ(QvPlayerData::collectedCoins(), reward);
    EXPECT_FLOAT_EQ(manager->multiplier, 1);
}

TEST_F(CoinTest, BandValuedOutsideOneToFiveIsRefusedAndLeavesTheReward) {
    SetCohort(std::string("Counter188"));
    Manager();
    // A value other than zero shows that the refused band neither replaces nor clears the reward.
    QvPlayerData::set_collectedCoins(40);
    CoinMultiplier* band = Band(7);
    EXPECT_TRUE(logs.Contains("_multiplier 7 is outside 1..5"));
    band->OnTrigger(Unit());
    EXPECT_EQ(QvPlayerData::collectedCoins(), 40);
}

TEST_F(CoinTest, ACoinIsClaimedOnceAndTheCounterShowsTheTotal) {
    SetCohort(std::string(QvCohorts::Counter187));
    Manager();
    int picked = 0;
    Coin::OnCoinPickedUp().Add([&](Coin&) { ++picked; });
    Coin* piece = MakeCoin();
    piece->OnTriggerEnter2D(Unit());
    // A second unit reaches the same coin. The claim made by the first has to hold even when the
    // trigger method is called again.
    piece->OnTriggerEnter2D(Unit());
    EXPECT_EQ(picked, 1);
    EXPECT_FALSE(piece->Available());
    EXPECT_FALSE(piece->GetComponent<ph::CircleCollider2D>()->Enabled());
}

TEST_F(CoinTest, MagnetDrawsCoinsFromTwoUnitsAwayInOneSecond) {
    SetCohort(std::string(QvCohorts::Counter187));
    Manager();
    MagnetPowers powers;
    Coin* piece = MakeCoin({0, 2, 0});
    EXPECT_FLOAT_EQ(piece->GetComponent<ph::CircleCollider2D>()->Radius(), Coin::kMagnetRadius);
    piece->OnTriggerEnter2D(Unit());
    EXPECT_TRUE(piece->sucking);
    EXPECT_FLOAT_EQ(piece->suckDuration, 1.0f);
    // Just short of the one-second flight nothing is counted yet. The next 0.2 seconds take it to
    // 1.1, past the arrival.
    StepSeconds(0.9);
    EXPECT_EQ(QvPlayerData::collectedCoins(), 0);
    StepSeconds(0.2);
    EXPECT_EQ(QvPlayerData::collectedCoins(), 1);
    EXPECT_FALSE(piece->sucking);
}

TEST_F(CoinTest, HeroOnlyMagnetIgnoresOtherUnits) {
    SetCohort(std::string(QvCohorts::Counter187));
    Manager();
    MagnetPowers powers;
    powers.hasHero = true;
    Coin* piece = MakeCoin();
    // When the power belongs to a hero, the coin uses this radius and not kMagnetRadius.
    EXPECT_FLOAT_EQ(piece->GetComponent<ph::CircleCollider2D>()->Radius(), 1.5f);
    // An ordinary unit standing right on the coin neither claims it nor starts its flight, so the
    // coin stays free for a hero.
    piece->OnTriggerEnter2D(Unit());
    EXPECT_TRUE(piece->Available());
    EXPECT_FALSE(piece->sucking);
}

} // namespace
