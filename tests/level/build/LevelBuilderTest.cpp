// The level builder over a test catalogue and code-made section templates: which sections a
// level number builds, where they stand, how the final zone is armed, and what a clear leaves.
#include "framework/util/QvRandom.h"
#include "level/build/AreaSpawner.h"
#include "level/build/CourseContracts.h"
#include "level/build/LevelBuildTypes.h"
#include "level/build/LevelManager.h"
#include "level/build/Section.h"
#include "level/build/ThemeManager.h"
#include "level/build/WorldObject.h"
#include "level/run/QvGameManager.h"
#include "level/run/RunPlayerDataHost.h"
#include "platform/resources/ComponentRegistry.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"
#include "tests/level/support/FakePools.h"
#include "tests/support/ContentTest.h"

#include <gtest/gtest.h>

namespace {

using level_test::FakeBattleZone;
using level_test::RecordingGuyPools;
using platform::Object;

// A gate reduced to its value, found by the builder through IMultiplyGate. An empty value stands
// for a gate that is not multiplying.
class FixedGate final : public platform::Component, public IMultiplyGate {
public:
    explicit FixedGate(std::optional<float> gateValue) : value(gateValue) {}
    std::optional<float> MultiplyValue() const override { return value; }
    std::optional<float> value;
};

// The defaults describe a plain middle section. Zero finalBZEnemies means no override, which
// leaves the enemy count to the crowd and the gates.
struct SectionShape {
    int height = 20;
    SectionType type = SectionType::Mid;
    int finalBZEnemies = 0;
    std::optional<float> gate;
    platform::Vec3 position{};
};

SectionShape Mid() {
    return SectionShape{};
}
// The start has its own height and a y below zero so that tests can tell whether either one shifts
// the sections stacked after it.
SectionShape Start() {
    SectionShape shape;
    shape.height = 2;
    shape.type = SectionType::Initial;
    shape.position = {0, -5, 0};
    return shape;
}
SectionShape Gate(int finalBZEnemies, std::optional<float> gate) {
    SectionShape shape;
    shape.finalBZEnemies = finalBZEnemies;
    shape.gate = gate;
    return shape;
}

class LevelBuilderTest : public testing_support::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        RegisterLevelBuildTypes(platform::resources::ComponentRegistry::Instance());
        ThemeManager::theme = ThemeType::Basic;
        // These values are static and outlive a test, so they are set here and the mode and theme
        // are put back again in TearDown.
        QvGameManager::isSurvival = false;
        QvPlayerData::set_badGuysKilled(0);
        // The data set names its catalogue without the data folder or the .txt ending. Both files
        // must exist before the LevelManager is added below; a test that rewrites the catalogue
        // later calls Init to have it read again.
        Write("data/Level/LevelDataSet.json",
              R"({"type": "LevelDataSet", "defaultDatabaseJson": "Level/Catalogues/Test"})");
        Write("data/Level/Catalogues/Test.txt", R"({"levels": [
            {"resourcePath": "Cat/L0", "overrideInitialSection": true, "startType": 2, "RaidLevel": 4},
            {"resourcePath": "Cat/L1", "startType": 2}
        ], "randomLevels": ["Rand/A", "Rand/B", "Rand/C"]})");

        // Desert gets start sections but no final zone, which the theme fallback test relies on.
        for (ThemeType theme : {ThemeType::Basic, ThemeType::Desert})
            for (StartType start : kAllStartTypes)
                AddSection(SectionResourcePath::Start(theme, start), Start());
        for (EndtType end : {EndtType::FinalBattleZoneClimbStairs, EndtType::FinalBattleZoneNoMulti})
            AddZone(SectionResourcePath::Final(ThemeType::Basic, end), true);
        // The loops register just the numbers the generator may draw, so a draw outside a range
        // names a path that does not exist. Pivot begins at 2, unlike the others.
        for (int n = 1; n <= 7; ++n)
            AddSection(SectionResourcePath::Bonus(n), Mid());
        for (int n = 1; n <= 12; ++n)
            AddSection(SectionResourcePath::Physics(n), Mid());
        for (int n = 1; n <= 9; ++n)
            AddSection(SectionResourcePath::LargeKnights(n), Mid());
        for (int n = 2; n <= 14; ++n)
            AddSection(SectionResourcePath::Pivot(n), Mid());
        for (int n = 1; n <= LevelManager::kSurvivalSectionCount; ++n)
            AddSection(SectionResourcePath::Survival(n), Mid());
        for (const char* path : {"Cat/L0", "Cat/L1", "Rand/A", "Rand/B", "Rand/C"})
            AddSection(path, Mid());

        Object* worldObject = Create("World");
        world = worldObject->AddComponent<WorldObject>();
        world->guysParentNode = Create("Guys", worldObject);
        world->bushParentNode = Create("Debris", worldObject);
        world->sectionParentNode = Create("Sections", worldObject);
        spawner = Create("Spawner")->AddComponent<AreaSpawner>();
        // A starting crowd of 20 is the base of the enemy counts below, for example 20 × gate 3 =
        // 60.
        spawner->SetCount(20);
        Object* builder = Create("LevelManager");
        manager = builder->AddComponent<LevelManager>();
        // The y of 99 is there to be ignored: sections take x and z from this position, but their
        // heights count from zero.
        manager->beginLevelPos = {0.5f, 99, -1};
    }

    void TearDown() override {
        QvGameManager::isSurvival = false;
        ThemeManager::theme = ThemeType::Basic;
        // The hook is static too, and one left set would lower the enemy minimum in later tests.
        LevelManager::Hooks().selfPlay = nullptr;
        ContentTest::TearDown();
    }

    // The factory runs later, when the builder instantiates the path, so path and shape are
    // captured by value. Adding a path a second time replaces the earlier template, which several
    // tests use to change a section between builds.
    void AddSection(const std::string& path, SectionShape shape) {
        resources->RegisterFactory(path, [this, path, shape](Object* parent) {
            Object* root = Engine().CreateObject(path, parent);
            root->GetTransform().SetLocalPosition(shape.position);
            if (shape.gate) Engine().CreateObject("Gate", root)->AddComponent<FixedGate>(shape.gate);
            Section* section = root->AddComponent<Section>();
            section->sectionType = shape.type;
            section->SetHeight(shape.height);
            section->finalBZEnemies = shape.finalBZEnemies;
            return root;
        });
    }

    void AddZone(const std::string& path, bool withBattleZone) {
        resources->RegisterFactory(path, [this, path, withBattleZone](Object* parent) {
            Object* root = Engine().CreateObject(path, parent);
            if (withBattleZone) Engine().CreateObject("Zone", root)->AddComponent<FakeBattleZone>();
            return root;
        });
    }

    // Null means either that no final zone is armed or that it is not the fake, so tests assert on
    // it before reading the recorded calls.
    FakeBattleZone* Zone() const { return dynamic_cast<FakeBattleZone*>(manager->FinalZone()); }
    Object& SectionsNode() const { return *world->sectionParentNode.Get(); }

    // Clears the previous level as the run loop does, then builds L with its seed.
    void Build(int levelIndex) {
        // The step between clearing and building lets the old level's objects go, so they do not
        // stand beside the new ones.
        manager->ClearLevel();
        Step();
        manager->SetupLevel(levelIndex);
    }

    WorldObject* world = nullptr;
    AreaSpawner* spawner = nullptr;
    LevelManager* manager = nullptr;
};

TEST_F(LevelBuilderTest, LevelNumbersChooseTheirMainSectionAndKind) {
    struct Case {
        // L counts from zero, while N in the notes below is L + 1.
        int L;
        std::string prefix; // of the main section path
        bool bonus;
        bool boss;
    };
    // The rows fix the precedence. A catalogue entry wins over the rules; after that N ending in 5
    // is a bonus, and N divisible by 10 is a boss but still takes its section from the other
    // rules. L = 9 gives 9 mod 8 = 1 and so large knights, while L = 19 gives 19 mod 8 = 3 and so
    // the random list.
    const Case cases[] = {
        {0, "Cat/L0", false, false},                            // catalogue entry
        {1, "Cat/L1", false, false},                            // catalogue entry, no override
        {2, "Level/Sections/Pivot/PivotSection", false, false}, // even
        {3, "Rand/", false, false},                             // random list
        {4, "Level/Sections/Bonus/Bonus", true, false},         // N = 5: bonus beats pivot
        {5, "Level/Sections/Physics/ph", false, false},         // L mod 8 = 5
        {9, "Level/Sections/LargeKnights/lkn", false, true},    // N = 10: boss, never bonus
        {13, "Level/Sections/Physics/ph", false, false},
        {14, "Level/Sections/Bonus/Bonus", true, false}, // N = 15
        {17, "Level/Sections/LargeKnights/lkn", false, false},
        {19, "Rand/", false, true},                      // N = 20
        {24, "Level/Sections/Bonus/Bonus", true, false}, // N = 25
        {100, "Level/Sections/Pivot/PivotSection", false, false},
        {102, "Rand/", false, false},                     // even but from 100 on only multiples of 4
        {104, "Level/Sections/Bonus/Bonus", true, false}, // N = 105
        {108, "Level/Sections/Pivot/PivotSection", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.L);
        Build(c.L);
        // The names are the start section followed by the main one. This must be an assertion,
        // since the next line reads index 1.
        ASSERT_EQ(manager->sectionNames.size(), 2u);
        // Searching backwards from position 0 can match only at the front, so this is a
        // starts-with test. The drawn number after the prefix is left open.
        EXPECT_EQ(manager->sectionNames[1].rfind(c.prefix, 0), 0u) << manager->sectionNames[1];
        EXPECT_EQ(manager->bonusLevel, c.bonus);
        EXPECT_EQ(manager->bossLevel, c.boss);
        EXPECT_EQ(manager->Sections().size(), 2u);
    }
}

TEST_F(LevelBuilderTest, ACatalogueStartTypeAppliesOnlyWithItsOverride) {
    // Both catalogue entries give startType 2, but only entry 0 sets overrideInitialSection. Level
    // 1 therefore gets InitialSection20 in spite of its own value.
    Build(0);
    EXPECT_EQ(manager->sectionNames[0], "Level/Sections/Zoning/Basic/InitialSection5");
    Build(1);
    EXPECT_EQ(manager->sectionNames[0], "Level/Sections/Zoning/Basic/InitialSection20");
}

TEST_F(LevelBuilderTest, GeneratedDrawsStayInTheirRanges) {
    std::set<std::string> seen;
    for (int L = 0; L < 400; ++L) {
        // GeneratedSection is called directly, past the catalogue, so the test seeds the generator
        // itself. The second argument is the bonus flag: L = 4, 14, 24 and so on.
        QvRandom::SetSeed(L);
        seen.insert(manager->GeneratedSection(L, L % 10 == 4));
    }
    // Existence catches a draw beyond a range; the checks after it catch a range that stops short,
    // by asking for the highest number of each kind and for the lowest pivot.
    for (const std::string& path : seen)
        EXPECT_TRUE(resources->Exists(path)) << path;
    EXPECT_TRUE(seen.contains("Level/Sections/Bonus/Bonus7"));
    EXPECT_TRUE(seen.contains("Level/Sections/Physics/ph12"));
    EXPECT_TRUE(seen.contains("Level/Sections/LargeKnights/lkn9"));
    EXPECT_TRUE(seen.contains("Level/Sections/Pivot/PivotSection14"));
    EXPECT_TRUE(seen.contains("Level/Sections/Pivot/PivotSection2"));
}

TEST_F(LevelBuilderTest, SectionsStackFromZeroAndTheZoneSitsOnTop) {
    Build(2);
    ASSERT_EQ(manager->Sections().size(), 2u);
    Section* start = manager->Sections()[0];
    Section* main = manager->Sections()[1];
    EXPECT_EQ(start->GetTransform().Position().y, -5); // keeps its template position
    // The main section is 20 high and fills y 0 to 20, so its object stands at the middle, 10. The
    // start's height of 2 adds nothing to the stack.
    EXPECT_EQ(main->GetTransform().Position(), (platform::Vec3{0.5f, 10, -1}));
    EXPECT_TRUE(main->GetObject().IsChildOf(SectionsNode()));
    ASSERT_NE(Zone(), nullptr);
    // The zone's root stands 7 above the top of the stack: 20 + 7 = 27.
    EXPECT_EQ(Zone()->GetObject().Parent()->GetTransform().Position(), (platform::Vec3{0.5f, 27, -1}));
    EXPECT_EQ(manager->BattleZones().size(), 1u);
    // The zone has to be clipped exactly once, and before it is initialised; the fake records that
    // order in initBeforeClip.
    EXPECT_EQ(Zone()->clips, 1);
    EXPECT_FALSE(Zone()->initBeforeClip);
    EXPECT_EQ(Zone()->clipFinger, 0);
    ASSERT_EQ(Zone()->inits.size(), 1u);
    EXPECT_EQ(Zone()->inits[0].EnemyCount, manager->zoneEnemies);
    EXPECT_FALSE(Zone()->inits[0].IsBossLevel);
    EXPECT_TRUE(logs.Contains("   --- *** Section:Level/Sections/Zoning/Basic/InitialSection20 *** ---"));
}

TEST_F(LevelBuilderTest, ABossLevelArmsItsZoneAsBoss) {
    // L = 9 is level number 10, a boss level.
    Build(9);
    ASSERT_NE(Zone(), nullptr);
    EXPECT_TRUE(Zone()->inits.at(0).IsBossLevel);
}

TEST_F(LevelBuilderTest, AThemeWithoutItsFinalZoneFallsBackToBasic) {
    // The start exists for Desert and must keep its theme; just the missing final zone is taken
    // from Basic, with a warning.
    ThemeManager::theme = ThemeType::Desert;
    Build(2);
    EXPECT_EQ(manager->sectionNames[0], "Level/Sections/Zoning/Desert/InitialSection20");
    ASSERT_NE(Zone(), nullptr);
    EXPECT_EQ(Zone()->GetObject().Parent()->Name(), "Level/Sections/Zoning/Basic/FinalBattleZoneClimbStairs");
    EXPECT_TRUE(logs.Contains("for theme Desert; using theme Basic", platform::log::Level::Warning));
}

TEST_F(LevelBuilderTest, AZoneWithoutBattleZoneIsLoggedAndTheBuildGoesOn) {
    // This replaces the template from SetUp with one that has no battle zone. The object can still
    // be made, so the failure shows up only when its component is looked for.
    AddZone(SectionResourcePath::Final(ThemeType::Basic, EndtType::FinalBattleZoneClimbStairs), false);
    Build(2);
    EXPECT_EQ(manager->FinalZone(), nullptr);
    EXPECT_TRUE(manager->BattleZones().empty());
    EXPECT_EQ(manager->Sections().size(), 2u);
    EXPECT_TRUE(logs.Contains("object Basic/FinalBattleZoneClimbStairs has no BattleZone component",
                              platform::log::Level::Error));
}

TEST_F(LevelBuilderTest, EnemyCountClampTable) {
    struct Case {
        float boost;
        float enemies;
        int minimum;
        int expected;
    };
    // The count is boost × enemies, cut to a whole number and held between minimum and maximum. In
    // the last row 0.9 × 45 = 40.5 gives 40.
    const Case cases[] = {
        {1.0f, 60, 10, 60},   // crowd 20 × gate 3
        {1.4f, 100, 10, 110}, // crowd 20 × gate 5 × 1.4 = 140, clamped
        {1.0f, 3, 10, 10},    // a tiny crowd still meets 10
        {1.0f, 3, 1, 3},      // self-play minimum
        {0.9f, 45, 10, 40},   // truncated toward zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelManager::ClampEnemyCount(c.boost, c.enemies, c.minimum, 110), c.expected)
            << c.boost << " x " << c.enemies;
}

TEST_F(LevelBuilderTest, EnemyCountFollowsTheStrongestActiveMultiplyGateAndTheSectionOverride) {
    // Boost and limits are read from the game, not written as numbers, so a change in balance does
    // not break this test. The clamp itself is checked by the table test above.
    const float boost = QvPlayerData::GetBoost();
    const int minimum = QvGameGlobals::minNumberOfBadGuys;
    const int maximum = QvGameGlobals::maxNumberOfBadGuys;
    // Level 3 takes its section from the shuffled random list, so all three templates get the same
    // shape and it does not matter which one is drawn.
    AddSection("Rand/A", Gate(0, 3.0f));
    AddSection("Rand/B", Gate(0, 3.0f));
    AddSection("Rand/C", Gate(0, 3.0f));
    Build(3);
    EXPECT_EQ(manager->initialGoodGuysCount, 20);
    EXPECT_EQ(manager->zoneEnemies, LevelManager::ClampEnemyCount(boost, 60, minimum, maximum));

    // The gate still multiplies by 3, so a builder that ignored the override would arrive at 60
    // instead of 40.
    AddSection("Rand/A", Gate(40, 3.0f));
    AddSection("Rand/B", Gate(40, 3.0f));
    AddSection("Rand/C", Gate(40, 3.0f));
    Build(3);
    EXPECT_EQ(manager->zoneEnemies, LevelManager::ClampEnemyCount(boost, 40, minimum, maximum));
    EXPECT_TRUE(logs.Contains("finalVZEnemies:40"));

    // Self-play lowers the minimum for its own builds only.
    AddSection("Rand/A", Gate(2, std::nullopt));
    AddSection("Rand/B", Gate(2, std::nullopt));
    AddSection("Rand/C", Gate(2, std::nullopt));
    // An override of 2 lies below the normal minimum, so the result shows which minimum was used:
    // 1 during self-play, the global one afterwards.
    LevelManager::Hooks().selfPlay = [] { return true; };
    Build(3);
    EXPECT_EQ(manager->zoneEnemies, LevelManager::ClampEnemyCount(boost, 2, 1, maximum));
    LevelManager::Hooks().selfPlay = nullptr;
    Build(3);
    EXPECT_EQ(manager->zoneEnemies, minimum);
    // The lower minimum must not be written into the global, or it would last beyond the self-play
    // build.
    EXPECT_EQ(QvGameGlobals::minNumberOfBadGuys, minimum);

    // Without the hook the game's own self-play switch (the run loop's host) decides.
    Level::RunPlayerDataHost::Install();
    Level::RunPlayerDataHost::SetSelfPlaying(true);
    Build(3);
    // The boost is read again because player data may now be answered by the installed host.
    EXPECT_EQ(manager->zoneEnemies, LevelManager::ClampEnemyCount(QvPlayerData::GetBoost(), 2, 1, maximum));
    // A count strictly below the minimum proves that the switch took effect; the comparison above
    // alone would also hold if both clamps met at the same number.
    EXPECT_LT(manager->zoneEnemies, minimum);
    Level::RunPlayerDataHost::SetSelfPlaying(false);
    Build(3);
    EXPECT_EQ(manager->zoneEnemies, minimum);
    // The host is installed globally, so it is taken out again before other tests run.
    QvPlayerDataHost::Install(nullptr);
}

TEST_F(LevelBuilderTest, RebuildingALevelDrawsTheSameSections) {
    // The sample includes pivot, bonus, physics, large-knight and random-list levels, each with
    // its own way of drawing.
    for (int L : {2, 4, 5, 9, 11, 14, 29, 101}) {
        Build(L);
        const std::vector<std::string> first = manager->sectionNames;
        // Comparing the seed after the build also catches a rebuild that names the same sections
        // but draws more or fewer random numbers on the way.
        const uint32_t seedAfter = QvRandom::GetSeed();
        // Building another level in between moves the generator on and changes the manager's
        // state, so neither may leak into the rebuild.
        Build(L + 1);
        Build(L);
        EXPECT_EQ(manager->sectionNames, first) << L;
        EXPECT_EQ(QvRandom::GetSeed(), seedAfter) << L;
    }
}

TEST_F(LevelBuilderTest, ClearLevelLeavesNoSectionsZoneUnitsOrDebris) {
    // The pools are bound while this object lives. It records the units handed back, which is how
    // the clear is checked at the end.
    RecordingGuyPools pools;
    Build(2);
    manager->AddGoodGuy({0, 1, 0}, Crowd::GoodGuyType::GoodGuy);
    manager->AddGoodGuy({0, 2, 0}, Crowd::GoodGuyType::GoodHero);
    manager->AddBadGuy(0, 30, 0);
    // The splat is registered with the manager and the arrow is not. Both hang under the debris
    // node and both have to go.
    Object* splat = Create("Splat", world->bushParentNode.Get());
    manager->RegisterBloodSplat(*splat);
    Create("Arrow", world->bushParentNode.Get());
    // Handles turn false once their object is destroyed, where a raw pointer would dangle. The
    // zone's handle is taken now because the clear resets FinalZone to null.
    platform::Handle<Object> zone = &Zone()->GetObject();
    platform::Handle<Object> splatHandle = splat;

    manager->ClearLevel();
    Step();
    EXPECT_EQ(SectionsNode().ChildCount(), 0u);
    EXPECT_EQ(world->bushParentNode->ChildCount(), 0u);
    EXPECT_FALSE(zone);
    EXPECT_FALSE(splatHandle);
    EXPECT_EQ(manager->FinalZone(), nullptr);
    EXPECT_TRUE(manager->BattleZones().empty());
    EXPECT_TRUE(manager->Sections().empty());
    EXPECT_TRUE(manager->goodGuys.empty());
    EXPECT_TRUE(manager->badGuys.empty());
    EXPECT_EQ(manager->CurrentHero, nullptr);
    // Two good units and one bad one were added, and each must go back to the pools.
    EXPECT_EQ(pools.returned.size(), 3u);
}

TEST_F(LevelBuilderTest, ABuiltStartSectionReplacesTheOneInTheScene) {
    Object* placed = Create("PlacedStart", &SectionsNode());
    manager->initialSectionObject = placed;
    platform::Handle<Object> placedHandle = placed;
    // SetupLevel is called without a clear, which would empty the Sections node and hide whether
    // the build itself removes the placed start.
    manager->SetupLevel(2);
    Step();
    EXPECT_FALSE(placedHandle);
    ASSERT_TRUE(manager->initialSectionObject);
    EXPECT_EQ(manager->initialSectionObject->Name(), "Level/Sections/Zoning/Basic/InitialSection20");
}

TEST_F(LevelBuilderTest, UnitsAreTakenByTypeOrTemplateAndRemovedFromTheirList) {
    RecordingGuyPools pools;
    ThemeManager::theme = ThemeType::Viking;
    Crowd::IGuyController* knight = manager->AddGoodGuy({1, 2, 0}, Crowd::GoodGuyType::LargeKnight);
    Crowd::IGuyController* hero = manager->AddGoodGuy({0, 0, 0}, Crowd::GoodGuyType::GoodHero, "Heroes/Mage");
    Crowd::IGuyController* bad = manager->AddBadGuy(1, 40, 0);
    Crowd::IGuyController* archer = manager->AddBadArcherGuy(2, 40, 0);
    // A good unit is asked for by its type name unless a template is given, as for the mage.
    // Enemies are asked for by a path that includes the current theme, so the theme must be set
    // before they are added.
    EXPECT_EQ(pools.taken,
              (std::vector<std::string>{"LargeKnight", "Heroes/Mage", "Level/Sections/Zoning/Viking/BadGuy",
                                        "Level/Sections/Zoning/Viking/BadArcherGuy"}));
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->Position(), (platform::Vec3{1, 2, 0}));
    // The lists keep the order in which units were added, and archers share the list of the other
    // enemies.
    EXPECT_EQ(manager->goodGuys, (std::vector<Crowd::IGuyController*>{knight, hero}));
    EXPECT_EQ(manager->badGuys, (std::vector<Crowd::IGuyController*>{bad, archer}));
    EXPECT_EQ(manager->CurrentHero, hero);
    EXPECT_EQ(manager->GoodGuyCount(), 2);

    manager->RemoveGuy(*knight);
    manager->RemoveGuy(*archer);
    EXPECT_EQ(manager->goodGuys, (std::vector<Crowd::IGuyController*>{hero}));
    EXPECT_EQ(manager->badGuys, (std::vector<Crowd::IGuyController*>{bad}));
    EXPECT_EQ(pools.returned, (std::vector<Crowd::IGuyController*>{knight, archer}));

    // A pool that has nothing to give must not leave a null in goodGuys: the count stays at 1, the
    // hero left from before.
    pools.missing.insert("GoodGuy");
    EXPECT_EQ(manager->AddGoodGuy({}, Crowd::GoodGuyType::GoodGuy), nullptr);
    EXPECT_EQ(manager->goodGuys.size(), 1u);
    EXPECT_TRUE(logs.Contains("the unit pools gave no unit for \"GoodGuy\"", platform::log::Level::Error));
}

TEST_F(LevelBuilderTest, LargeKnightsAreMadeBeforeTheirResetAndRemadeAfterAnAppearanceUpdate) {
    using Calls = std::vector<std::string>;
    RecordingGuyPools pools;
    // The casts hold because the recording pools hand out PooledGuy objects. A null unit stays
    // null through the cast and is caught by the assertion below.
    auto* knight =
        static_cast<level_test::PooledGuy*>(manager->AddGoodGuy({}, Crowd::GoodGuyType::LargeKnight));
    auto* soldier = static_cast<level_test::PooledGuy*>(manager->AddGoodGuy({}, Crowd::GoodGuyType::GoodGuy));
    auto* enemy = static_cast<level_test::PooledGuy*>(manager->AddBadGuy(0, 0, 0));
    ASSERT_TRUE(knight && soldier && enemy);
    // When a knight is added it becomes large before ResetGuy. An appearance update reverses those
    // two calls, so the expected lists differ on purpose.
    EXPECT_EQ(knight->calls, (Calls{"SetLevels", "BecomeLargeKnight", "ResetGuy"}));
    EXPECT_EQ(enemy->calls, (Calls{"ResetGuy"})); // its zone sets an enemy's levels
    // AddBadGuy does not make large knights, so the flag is set by hand to show that the update
    // treats both sides alike.
    enemy->largeKnight = true;
    for (auto* guy : {knight, soldier, enemy})
        guy->calls.clear();
    manager->UpdateAppearance();
    EXPECT_EQ(knight->calls, (Calls{"SetLevels", "ResetGuy", "BecomeLargeKnight"}));
    EXPECT_EQ(soldier->calls, (Calls{"SetLevels", "ResetGuy"}));
    EXPECT_EQ(enemy->calls, (Calls{"SetLevels", "ResetGuy", "BecomeLargeKnight"}));
}

TEST_F(LevelBuilderTest, WithoutUnitPoolsNoUnitIsAddedAndTheErrorSaysSo) {
    // No recording pools are created in this test, so none are bound.
    EXPECT_EQ(manager->AddBadGuy(0, 0, 0), nullptr);
    EXPECT_TRUE(manager->badGuys.empty());
    EXPECT_TRUE(logs.Contains("no unit pools bound", platform::log::Level::Error));
}

TEST_F(LevelBuilderTest, SurvivalPlaysTheHeadUntilALevelIsWon) {
    // With false the levels stay in number order, SU1 to SU50, and randomLevels starts as a full
    // copy that is used up as levels are won.
    manager->SetupLevelsOfSurvival(false);
    ASSERT_EQ(manager->survivalLevels.size(), 50u);
    EXPECT_EQ(manager->survivalLevels.front(), "Level/Sections/Survival/SU1");
    EXPECT_EQ(manager->survivalLevels.back(), "Level/Sections/Survival/SU50");
    EXPECT_EQ(manager->randomLevels, manager->survivalLevels);

    QvGameManager::isSurvival = true;
    Build(4);
    EXPECT_EQ(manager->sectionNames[1], "Level/Sections/Survival/SU1");
    EXPECT_EQ(manager->endType, EndtType::FinalBattleZoneNoMulti);
    // Building does not remove the head of the list; only LevelUp does. A retry therefore meets
    // SU1 again, and SU2 comes after the win.
    Build(4); // lost and retried
    EXPECT_EQ(manager->sectionNames[1], "Level/Sections/Survival/SU1");
    manager->LevelUp();
    Build(5);
    EXPECT_EQ(manager->sectionNames[1], "Level/Sections/Survival/SU2");

    // Outside survival LevelUp leaves the list alone.
    QvGameManager::isSurvival = false;
    manager->LevelUp();
    EXPECT_EQ(manager->randomLevels.front(), "Level/Sections/Survival/SU2");
}

TEST_F(LevelBuilderTest, AnEmptiedSurvivalListIsRebuiltShuffled) {
    QvGameManager::isSurvival = true;
    manager->randomLevels.clear();
    // LevelUp finds nothing to remove, so it fills the list with all 50 sections and then drops
    // the head, leaving 49.
    manager->LevelUp();
    EXPECT_EQ(manager->randomLevels.size(), 49u);
    std::vector<std::string> rest = manager->randomLevels;
    // Sorting a copy puts equal names side by side, so finding no equal neighbours means that no
    // section appears twice.
    std::ranges::sort(rest);
    EXPECT_EQ(std::ranges::adjacent_find(rest), rest.end());
}

TEST_F(LevelBuilderTest, OpponentLevelComesFromTheCatalogueOrIsMinusOne) {
    // Entry 0 states a RaidLevel of 4 and entry 1 leaves it at its default of 1. Indices past the
    // two entries give -1, so callers can tell "not set" from a real level.
    EXPECT_EQ(manager->GetOpponentLevel(0), 4);
    EXPECT_EQ(manager->GetOpponentLevel(1), 1);
    EXPECT_EQ(manager->GetOpponentLevel(2), -1);
    EXPECT_EQ(manager->GetOpponentLevel(500), -1);
}

TEST_F(LevelBuilderTest, ACatalogueWithoutRandomLevelsStillBuildsEveryLevel) {
    // Level 3 would normally come from the random list. With that list empty it falls back to a
    // pivot section, although 3 is odd, and logs an error instead of failing the build.
    Write("data/Level/Catalogues/Test.txt", R"({"levels": []})");
    manager->Init();
    Build(3);
    EXPECT_EQ(manager->sectionNames[1].rfind("Level/Sections/Pivot/PivotSection", 0), 0u);
    EXPECT_TRUE(logs.Contains("has no random levels", platform::log::Level::Error));
}

TEST_F(LevelBuilderTest, AMissingMainSectionIsLoggedAndTheStartStillStands) {
    Write("data/Level/Catalogues/Test.txt",
          R"({"levels": [{"resourcePath": "Cat/Nowhere"}], "randomLevels": ["Rand/A"]})");
    manager->Init();
    Build(0);
    // Only the start is left, and it adds no height. The stack top stays at 0, so the zone stands
    // at 0 + 7 = 7.
    EXPECT_EQ(manager->Sections().size(), 1u);
    EXPECT_TRUE(logs.Contains("section \"Cat/Nowhere\" could not be built", platform::log::Level::Error));
    ASSERT_NE(Zone(), nullptr);
    EXPECT_EQ(Zone()->GetObject().Parent()->GetTransform().Position().y, 7);
}

} // namespace
