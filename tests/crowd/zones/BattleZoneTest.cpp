/*
 * Drives a BattleZone through its whole life against fake surroundings: Init arms it with an army
 * or a boss, a targeting pass starts the battle once an own unit stands in the box, and a later or
 * the same pass declares it conquered when no enemy is left. The zone reaches the rest of the game
 * through the hooks in ZoneWorld and through the pool instance, both shared state that the fixture
 * fills before each test and clears afterwards. Tests call TargetingPass directly for an exact
 * number of passes, or Step to let the zone's own timer run them.
 */
#include "crowd/zones/BattleZone.h"
#include "crowd/units/GuyController.h"
#include "crowd/zones/BattleFormations.h"
#include "crowd/zones/BattleZoneBridge.h"
#include "crowd/zones/BattleZoneTriggerEffect.h"
#include "crowd/zones/ZoneWiring.h"
#include "crowd/zones/ZoneWorld.h"
#include "framework/util/QvRandom.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/render/ParticleBurst.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Crowd::BattleZone;
using Crowd::BattleZoneInfo;
using Crowd::GuyController;
using Crowd::GuyFaction;
using Crowd::GuyState;
using Crowd::IGuyController;
using Crowd::ZoneWorld;
using platform::Vec3;

// Pools that know only the boss templates they were given, each a fresh unit.
class FakePools final : public Crowd::IGuyPoolManager {
public:
    explicit FakePools(std::function<GuyController*()> make) : m_Make(std::move(make)) {}
    std::vector<std::string> known;
    std::vector<std::string> asked;
    // The name is recorded before the lookup, so failed requests show up in asked too and a test
    // can follow the order of fallbacks.
    IGuyController* Get(std::string_view name) override {
        asked.emplace_back(name);
        if (std::find(known.begin(), known.end(), name) == known.end()) return nullptr;
        return m_Make();
    }
    void Return(IGuyController&) override {}
    IGuyController* GetGuyForCollider(const platform::physics::Collider2D&) override { return nullptr; }

private:
    std::function<GuyController*()> m_Make;
};

// Supplies the hooks, the pools and one zone, and counts each event the zone raises. Init is left
// to the tests, since overrides, child objects and known bosses must be in place before it.
class BattleZoneTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // A fixed seed makes the formation draw, and with it the army size, the same on each run.
        QvRandom::SetSeed(1234);
        ZoneWorld& world = ZoneWorld::Current();
        world = ZoneWorld{};
        // The span is built anew at each call, so units added after SetUp are seen even if the
        // vector has moved its storage.
        world.goodGuys = [this] { return std::span<IGuyController* const>(goodGuys); };
        world.addBadGuy = [this](Vec3 p) -> IGuyController* {
            GuyController* guy = MakeGuy(GuyFaction::Bad, p);
            badGuys.push_back(guy);
            return guy;
        };
        // Unlike addBadGuy, this lists a unit that already exists; a boss taken from the pools
        // comes in this way.
        world.listBadGuy = [this](IGuyController& guy) { badGuys.push_back(&guy); };
        world.finalBattleStarts = [this] { ++finalBattleStarts; };
        world.startPyramidEnding = [this] { ++pyramidEndings; };
        world.powerBattleInit = [this](std::span<GuyController* const> enemies, int count) {
            powerEnemies.assign(enemies.begin(), enemies.end());
            powerCount = count;
        };
        Crowd::IGuyPoolManager::SetInstance(&pools);

        platform::Object* o = Create("FinalZone");
        o->GetTransform().SetPosition(kZonePos);
        zone = o->AddComponent<BattleZone>();
        zone->distanceBetweenGuys = 0.5f;
        zone->engageZoneSize = {7, 14};
        zone->targetUpdateFrequenceSeconds = 0.1f;
        zone->OnInit().Add([this] { ++inits; });
        zone->OnBattleInit().Add([this] { ++battleInits; });
        zone->OnConquered().Add([this] { ++conquests; });
        // This event is shared by all zones, hence the check for the fixture's own zone and the
        // token kept for removal.
        m_ConqueredToken = Crowd::IBattleZone::OnBattleZoneConquered().Add([this](Crowd::IBattleZone& z) {
            if (&z == zone) ++staticConquests;
        });
    }
    // The handler and the hooks capture the fixture, so they are dropped here before it goes away.
    void TearDown() override {
        Crowd::IBattleZone::OnBattleZoneConquered().Remove(m_ConqueredToken);
        Crowd::IGuyPoolManager::SetInstance(nullptr);
        ZoneWorld::Current() = ZoneWorld{};
        HeadlessTest::TearDown();
    }

    // Faction and position are set before ResetGuy, because a reset takes the faction into
    // account, for instance for the unit's size.
    GuyController* MakeGuy(GuyFaction faction, Vec3 p) {
        platform::Object* o = Create(faction == GuyFaction::Good ? "Good" : "Bad");
        auto* guy = o->AddComponent<GuyController>();
        guy->faction = faction;
        guy->SetPosition(p);
        guy->ResetGuy();
        return guy;
    }
    GuyController* OwnUnit(Vec3 p) {
        GuyController* guy = MakeGuy(GuyFaction::Good, p);
        goodGuys.push_back(guy);
        return guy;
    }
    std::vector<GuyController*> ZoneEnemies() const {
        std::vector<GuyController*> out;
        for (int i = 0; i < zone->TotalBadGuys(); ++i)
            out.push_back(zone->ZoneBadGuy(i));
        return out;
    }
    // Only the health is written and Die is not called, so the zone learns of these deaths when a
    // targeting pass looks at its enemies. RemainingBadGuys keeps its old value until then.
    void KillZoneEnemies() {
        for (GuyController* guy : ZoneEnemies())
            guy->WriteHealth(0);
    }

    static constexpr Vec3 kZonePos{0, 40, 0};
    static constexpr Vec3 kInBox{0.5f, 36, 0};
    // 20 units from the zone, which is more than the full 14 of the box's height.
    static constexpr Vec3 kOutside{0, 20, 0};

    FakePools pools{[this] { return MakeGuy(GuyFaction::Bad, {}); }};
    BattleZone* zone = nullptr;
    std::vector<IGuyController*> goodGuys;
    std::vector<IGuyController*> badGuys;
    std::vector<GuyController*> powerEnemies;
    // Starts at -1 so that a call with a count of 0 can be told from no call.
    int powerCount = -1;
    int inits = 0, battleInits = 0, conquests = 0, staticConquests = 0;
    int finalBattleStarts = 0, pyramidEndings = 0;

private:
    Qor::Event<Crowd::IBattleZone&>::Token m_ConqueredToken = 0;
};

TEST_F(BattleZoneTest, ArmyComesFromTheSeededDrawAtFormationPositions) {
    // The draw is made once here to learn its result, then the seed is put back so that Init
    // repeats it. Comparing the seed afterwards proves that Init draws exactly once; an extra draw
    // would shift later random results.
    const uint32_t seed = QvRandom::GetSeed();
    const int drawn = QvRandom::Range(0, 10, false);
    const uint32_t afterOneDraw = QvRandom::GetSeed();
    QvRandom::seed = seed;

    zone->Init(BattleZoneInfo{30, false});
    ASSERT_EQ(zone->Formation(), drawn);
    EXPECT_EQ(QvRandom::GetSeed(), afterOneDraw);
    // Even the smallest formation has 50 positions, so a request of 30 keeps the drawn one. The
    // count is 30, or 31 when the last position's mirror partner is added.
    Crowd::ArmyPlan plan = Crowd::PlanArmy(30, drawn);
    ASSERT_EQ(zone->TotalBadGuys(), plan.count);
    EXPECT_EQ(zone->RemainingBadGuys(), plan.count);
    EXPECT_EQ(static_cast<int>(badGuys.size()), plan.count);
    std::vector<platform::Vec2> expected;
    Crowd::BattleFormations::ParseFormation(0.5f, kZonePos.y, plan.formation, expected);
    for (int i = 0; i < plan.count; ++i) {
        Vec3 p = zone->ZoneBadGuy(i)->Position();
        EXPECT_FLOAT_EQ(p.x, expected[static_cast<size_t>(i)].x) << i;
        EXPECT_FLOAT_EQ(p.y, expected[static_cast<size_t>(i)].y) << i;
    }
    EXPECT_EQ(inits, 1);

    // The same seed builds the same formation again.
    QvRandom::seed = seed;
    // A second Init replaces the army: the total is again plan.count, not twice that.
    zone->Init(BattleZoneInfo{30, false});
    EXPECT_EQ(zone->Formation(), drawn);
    EXPECT_EQ(zone->TotalBadGuys(), plan.count);
}

TEST_F(BattleZoneTest, ArmyOverrideReplacesTheRequest) {
    // 120 and 121 both lead to the full square of 121, so the result does not depend on how the
    // fraction is dropped. Without the override, a request of 20 could give 21 at most.
    ZoneWorld::Current().armyOverride = [] { return std::optional<float>(120.7f); };
    zone->Init(BattleZoneInfo{20, false});
    EXPECT_EQ(zone->Formation(), 0);
    EXPECT_EQ(zone->TotalBadGuys(), 121);
}

TEST_F(BattleZoneTest, ZeroRequestSpawnsNothingAndIsConqueredAtFirstContact) {
    zone->Init(BattleZoneInfo{});
    EXPECT_EQ(zone->TotalBadGuys(), 0);
    EXPECT_EQ(zone->RemainingBadGuys(), 0);
    EXPECT_TRUE(badGuys.empty());
    OwnUnit(kInBox);
    // With no enemies to beat, a single pass both starts and wins, but it still needs the own unit
    // in the box.
    zone->TargetingPass();
    EXPECT_TRUE(zone->Conquered());
    EXPECT_EQ(conquests, 1);
}

TEST_F(BattleZoneTest, BossLevelSpawnsOneBossWithMultiplierOfAtLeastTen) {
    pools.known = {BattleZone::BossPath(ThemeType::Desert)};
    ZoneWorld::Current().theme = [] { return ThemeType::Desert; };
    struct Case {
        int requested;
        int multiplier;
    };
    // The request becomes the boss multiplier with a floor of 10: 6 is raised to 10, 25 stays.
    for (Case c : {Case{6, 10}, Case{25, 25}}) {
        badGuys.clear();
        zone->Init(BattleZoneInfo{c.requested, true});
        ASSERT_EQ(zone->TotalBadGuys(), 1);
        GuyController* boss = zone->ZoneBadGuy(0);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->bossMultiplier, c.multiplier);
        EXPECT_EQ(zone->RemainingBadGuys(), 1);
        EXPECT_EQ(zone->Formation(), -1);
        ASSERT_EQ(badGuys.size(), 1u);
        EXPECT_EQ(badGuys[0], boss);
        Vec3 p = boss->Position();
        EXPECT_FLOAT_EQ(p.x, kZonePos.x);
        EXPECT_FLOAT_EQ(p.y, kZonePos.y - 1);
    }
    EXPECT_EQ(pools.asked.back(), "Level/Sections/Zoning/Desert/BadBoss");
}

TEST_F(BattleZoneTest, MissingThemeBossFallsBackToBasicAndNoBossAtAllIsLogged) {
    // The value selects the theme as well: 3 makes Snowy the first boss asked for. As that one is
    // unknown here, the zone logs an error and takes the Basic boss.
    ZoneWorld::Current().bossOverride = [] { return std::optional<int>(3); };
    pools.known = {BattleZone::BossPath(ThemeType::Basic)};
    zone->Init(BattleZoneInfo{12, false}); // the override alone makes it a boss level
    ASSERT_EQ(zone->TotalBadGuys(), 1);
    EXPECT_EQ(pools.asked.front(), "Level/Sections/Zoning/Snowy/BadBoss");
    EXPECT_TRUE(logs.Contains("no boss for theme Snowy", platform::log::Level::Error));

    // With the fallback gone too, the zone arms with no enemies instead of failing.
    pools.known.clear();
    zone->Init(BattleZoneInfo{12, true});
    EXPECT_EQ(zone->TotalBadGuys(), 0);
    EXPECT_EQ(zone->RemainingBadGuys(), 0);
    EXPECT_TRUE(logs.Contains("no boss unit could be taken", platform::log::Level::Error));
}

TEST_F(BattleZoneTest, NoOwnUnitInTheBoxNeitherStartsNorConquers) {
    zone->Init(BattleZoneInfo{12, false});
    OwnUnit(kOutside);
    KillZoneEnemies();
    // Long enough for at least four targeting periods, so passes do run; they leave even the count
    // of dead enemies alone while the box is empty.
    Step(30);
    EXPECT_FALSE(zone->Conquered());
    EXPECT_EQ(battleInits, 0);
    EXPECT_EQ(finalBattleStarts, 0);
    EXPECT_EQ(conquests, 0);
    EXPECT_EQ(zone->RemainingBadGuys(), zone->TotalBadGuys());
}

TEST_F(BattleZoneTest, BattleStartsOncePerArming) {
    zone->Init(BattleZoneInfo{12, false});
    OwnUnit(kInBox);
    OwnUnit(kOutside);
    for (int i = 0; i < 3; ++i)
        zone->TargetingPass();
    EXPECT_EQ(battleInits, 1);
    EXPECT_EQ(finalBattleStarts, 1);
    EXPECT_EQ(powerCount, 12);
    EXPECT_EQ(powerEnemies, ZoneEnemies());

    // The own unit is still in the box, so the first pass after re-arming starts a new battle.
    zone->Init(BattleZoneInfo{12, false});
    zone->TargetingPass();
    zone->TargetingPass();
    EXPECT_EQ(battleInits, 2);
    EXPECT_EQ(finalBattleStarts, 2);
}

TEST_F(BattleZoneTest, PairsOnlyIdleUnitsAndOnlyOwnUnitsInTheBox) {
    zone->Init(BattleZoneInfo{12, false});
    std::vector<GuyController*> enemies = ZoneEnemies();
    GuyController* inBox1 = OwnUnit(kInBox);
    GuyController* inBox2 = OwnUnit({-1, 34, 0});
    GuyController* outside = OwnUnit(kOutside);
    GuyController* chasing = OwnUnit({1, 35, 0});
    // Already on its way to a target, this unit must keep it through the pass.
    chasing->SetTargetGuy(enemies[0]);
    ASSERT_EQ(chasing->State(), GuyState::RunningToTargetGuy);
    GuyController* dead = enemies[1];
    dead->WriteHealth(0);
    dead->SetState(GuyState::Dead);

    zone->TargetingPass();

    auto isLivingEnemy = [&](GuyController* g) {
        return g && g != dead && std::find(enemies.begin(), enemies.end(), g) != enemies.end();
    };
    EXPECT_TRUE(isLivingEnemy(inBox1->TargetGuy()));
    EXPECT_TRUE(isLivingEnemy(inBox2->TargetGuy()));
    EXPECT_EQ(outside->TargetGuy(), nullptr);
    EXPECT_EQ(chasing->TargetGuy(), enemies[0]);
    for (GuyController* enemy : enemies) {
        if (enemy == dead) continue;
        GuyController* t = enemy->TargetGuy();
        // A chasing unit is not idle but stands in the box, so enemies may still pick it.
        EXPECT_TRUE(t == inBox1 || t == inBox2 || t == chasing) << "an enemy chases a unit outside the box";
    }
    EXPECT_EQ(zone->RemainingBadGuys(), 11);
}

TEST_F(BattleZoneTest, ConquestIsRaisedOnceAndLowersTheBridge) {
    // Bridge and effects hang below the zone and are complete before Init, so they react to this
    // zone's events without the test connecting them.
    platform::Object* bridgeObject = Create("Bridge", &zone->GetObject());
    platform::Object* barrierObject = Create("Barrier", bridgeObject);
    auto* barrier = barrierObject->AddComponent<platform::physics::BoxCollider2D>(platform::Vec2{7, 0.5f});
    auto* bridge = bridgeObject->AddComponent<Crowd::BattleZoneBridge>();
    bridge->barriers = {barrier};
    bridge->lowerSeconds = 2;
    platform::Object* effects = Create("Effects", &zone->GetObject());
    auto* burst = effects->AddComponent<platform::render::ParticleBurst>();
    effects->AddComponent<Crowd::BattleZoneTriggerEffect>()->onZoneConquered = {burst};
    zone->Init(BattleZoneInfo{12, false});
    EXPECT_TRUE(barrier->Enabled());
    OwnUnit(kInBox);
    Step(10);
    ASSERT_EQ(battleInits, 1);
    EXPECT_FALSE(zone->Conquered());

    KillZoneEnemies();
    Step(7); // past one targeting period
    ASSERT_TRUE(zone->Conquered());
    EXPECT_EQ(zone->RemainingBadGuys(), 0);
    EXPECT_TRUE(bridge->Lowering());
    EXPECT_TRUE(burst->IsAlive());
    EXPECT_TRUE(barrier->Enabled()); // less than 0.2 s into the lowering
    // Many more passes run in this time, so the counts of one below show that conquest is not
    // raised again. The barrier opens by time within the lowering, not at the moment of conquest.
    Step(60);
    EXPECT_EQ(conquests, 1);
    EXPECT_EQ(staticConquests, 1);
    EXPECT_EQ(pyramidEndings, 1);
    EXPECT_FALSE(barrier->Enabled());

    // Re-arming raises the bridge and closes the way again.
    zone->Init(BattleZoneInfo{12, false});
    EXPECT_FALSE(bridge->Lowering());
    EXPECT_TRUE(barrier->Enabled());
}

TEST_F(BattleZoneTest, PyramidEndingOnlyWhenOriginalGameIsPreserved) {
    // The test above leaves this hook unset and still gets the ending, so an unset hook counts as
    // preserved.
    ZoneWorld::Current().preserveOriginalGame = [] { return false; };
    zone->Init(BattleZoneInfo{12, false});
    OwnUnit(kInBox);
    KillZoneEnemies();
    zone->TargetingPass();
    EXPECT_EQ(conquests, 1);
    EXPECT_EQ(pyramidEndings, 0);
}

// A zone enemy that died and was handed out of its pool again before the next pass is alive
// by its flags, but its zone life is over.
TEST_F(BattleZoneTest, EnemyReusedAfterDyingStaysKilled) {
    zone->Init(BattleZoneInfo{12, false});
    OwnUnit(kInBox);
    std::vector<GuyController*> enemies = ZoneEnemies();
    enemies[0]->Die(false, true);
    // The reset clears the dead state. A zone that asked only IsDead would count this unit as a
    // living enemy again and never be conquered.
    enemies[0]->ResetGuy();
    ASSERT_FALSE(enemies[0]->IsDead());
    for (size_t i = 1; i < enemies.size(); ++i)
        enemies[i]->WriteHealth(0);
    zone->TargetingPass();
    EXPECT_TRUE(zone->Conquered());
}

// Wired to a level run that is not there, the zone arms and runs its passes on nothing.
TEST_F(BattleZoneTest, WiredToAnAbsentLevelRunArmsEmpty) {
    ZoneWorld& world = ZoneWorld::Current();
    // Clears the fixture's lambdas first, so that what is called below comes from the wiring
    // alone.
    world = ZoneWorld{};
    Crowd::WireZoneWorldToLevelRun(world);
    EXPECT_TRUE(world.goodGuys().empty());
    EXPECT_EQ(world.addBadGuy({}), nullptr);
    EXPECT_EQ(world.theme(), ThemeType::Basic);
    zone->Init(BattleZoneInfo{12, false});
    EXPECT_EQ(zone->TotalBadGuys(), 0);
    zone->TargetingPass();
    // An empty army alone does not win: there are no own units, so nobody is in the box.
    EXPECT_FALSE(zone->Conquered());
}

} // namespace
