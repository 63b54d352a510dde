// The shipped level content built as the game builds it: for level indices 0 to 200 every course
// object that lands in the level was armed by its section (gates show their value, obstacles have
// their body, coins wait to be taken), the final zone carries its coin bands, and nothing logs an
// error on the way.
#include "app/GameTypes.h"
#include "crowd/pools/GuyPoolManager.h"
#include "crowd/zones/ArcherZone.h"
#include "crowd/zones/BattleZoneBridge.h"
#include "crowd/zones/BattleZoneTriggerEffect.h"
#include "crowd/zones/GoodArcherZone.h"
#include "crowd/zones/MidBattleZone.h"
#include "level/build/LevelManager.h"
#include "level/build/ThemeManager.h"
#include "level/build/WorldObject.h"
#include "level/course/BonusEnding.h"
#include "level/course/BullScript.h"
#include "level/course/Chest.h"
#include "level/course/Coin.h"
#include "level/course/CoinMultiplier.h"
#include "level/course/ColoredMultiplier.h"
#include "level/course/DeathZone.h"
#include "level/course/Gate.h"
#include "level/course/GateTimer.h"
#include "level/course/Goal.h"
#include "level/course/GrowthEffector.h"
#include "level/course/GrowthEffectorBehaviour.h"
#include "level/course/HoleScript.h"
#include "level/course/InteractableObstacle.h"
#include "level/course/Jumper.h"
#include "level/course/LargeKnightSpawner.h"
#include "level/course/Mover.h"
#include "level/course/ObstacleBehaviours.h"
#include "level/course/ObstacleBody.h"
#include "level/course/Portal.h"
#include "level/course/PyramidBaseScript.h"
#include "level/course/PyramidTargetScript.h"
#include "level/course/SpawnJump.h"
#include "level/course/Spawner.h"
#include "level/course/Switch.h"
#include "level/hud/BattleZoneUI.h"
#include "level/hud/TapTapUI.h"
#include "level/props/ArcWallScript.h"
#include "level/props/LevelDecorations.h"
#include "level/props/LevelMarkers.h"
#include "level/props/NumberedBlock.h"
#include "level/props/Palette.h"
#include "level/run/QvGameManager.h"
#include "level/terrain/DiggableSand.h"
#include "level/terrain/Poly.h"
#include "level/terrain/RuntimeCircleClipper.h"
#include "platform/log/Format.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Text.h"
#include "tests/level/content/LevelRunTestSupport.h"
#include "tests/support/ContentTest.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using level_content_test::FirstError;
using platform::Object;
using platform::log::Level;

// Loads the whole game world once per test and then rebuilds levels inside it, so state carried
// from one level to the next is exercised too. Levels are only built and stepped, not played,
// which is why the checks expect everything untouched.
class CourseContentTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        app::RegisterGameTypes(platform::resources::ComponentRegistry::Instance());
        // A static flag that another test may have left on; it is set before the world is loaded.
        QvGameManager::isSurvival = false;
        // Boss levels take their boss from the unit pools.
        pools = std::make_unique<Crowd::GuyPoolManager>();
        world = Engine().Service<platform::resources::Resources>().Instantiate("Level/GameWorld");
        // The first logged error is printed as the reason. A fatal failure in SetUp also keeps the
        // test body from running on a null world.
        ASSERT_NE(world, nullptr) << FirstError(logs);
        ASSERT_NE(LevelManager::instance, nullptr);
    }
    void TearDown() override {
        ThemeManager::theme = ThemeType::Basic;
        QvGameManager::isSurvival = false;
        // Released while the engine is still up. Left to the fixture's destructor, the pools would
        // go only after the base class had torn everything down.
        pools.reset();
        HeadlessTest::TearDown();
    }

    void Build(int levelIndex) {
        // The step between clearing and building lets the old level go first, so its objects are
        // not found together with the new ones.
        LevelManager::instance->ClearLevel();
        Step();
        // The theme has to be in place before SetupLevel, which creates the objects that take
        // their look from it.
        ThemeManager::theme = ThemeManager::ThemeForLevel(levelIndex);
        LevelManager::instance->SetupLevel(levelIndex);
        // Gives the new objects one step to start before a test inspects them.
        Step();
    }

    // The active T of the built sections and of the final zone (which stands outside the world).
    template <class T> std::vector<T*> Active() const {
        // Both searches write to this list, so the code relies on the second one appending.
        // Without the extra flag used for hidden objects, only active components are found.
        std::vector<T*> found;
        world->GetComponentsInChildren<T>(found);
        // The zone is held through an interface, so the cast crosses over to its component side.
        // With no final zone it yields null and only the world is searched.
        if (auto* zone = dynamic_cast<platform::Component*>(LevelManager::instance->FinalZone()))
            zone->GetObject().GetComponentsInChildren<T>(found);
        return found;
    }

    // Checks every active T with `armed` and counts it under `name`.
    template <class T, class F> void Tally(const char* name, F&& armed) {
        for (T* c : Active<T>()) {
            SCOPED_TRACE(c->GetObject().Path());
            // A fatal check inside the callback leaves only the callback, so the component is
            // still counted and the loop goes on to the next one.
            armed(*c);
            ++seen[name];
        }
    }

    std::unique_ptr<Crowd::GuyPoolManager> pools;
    Object* world = nullptr;
    // Reading a name that was never counted creates it with 0, so a missing type shows up as a
    // failed comparison.
    std::map<std::string, int> seen;
};

// What every armed gate shows: the behaviour of its operation is on, holds the gate's value and
// writes it into its labels.
void ExpectArmed(const GrowthEffector& gate) {
    SCOPED_TRACE(gate.GetObject().Path());
    EXPECT_GT(gate.Value(), 0);
    // The fatal checks here protect the dereferences after them. They leave this function only, so
    // the caller continues with its next gate.
    const AGrowthEffectorBehaviour* behaviour = gate.CurrentBehaviour();
    ASSERT_NE(behaviour, nullptr);
    EXPECT_TRUE(behaviour->GetObject().ActiveInHierarchy());
    EXPECT_EQ(behaviour->Value(), gate.Value());
    ASSERT_FALSE(behaviour->valueText.empty());
    for (const auto& text : behaviour->valueText) {
        ASSERT_TRUE(text);
        // The label must be exactly prefix plus number: a prefix of "+" and a value of 12 would
        // have to read "+12".
        EXPECT_EQ(text->GetText(), behaviour->valuePrefix + std::to_string(gate.Value()));
    }
    EXPECT_NE(gate.SourceColor(), platform::Color{}) << "the gate theme gave no colour";
}

TEST_F(CourseContentTest, EveryLevelArmsEveryCourseObjectWithoutAnError) {
    // Totals over all levels, checked after the loop. A single level may lack any of these
    // families.
    int randomOrMystery = 0, subtractGates = 0, obstacles = 0, coins = 0, figures = 0, knights = 0, holes = 0;
    for (int L = 0; L <= 200; ++L) {
        SCOPED_TRACE(platform::Format("level index {}", L));
        // Cleared for each level, so an error is reported under the level that caused it.
        logs.Clear();
        Build(L);
        EXPECT_EQ(FirstError(logs), "");

        // Every main section offers at least one choice: a gate that grows and one that costs.
        const auto gates = Active<GrowthEffector>();
        EXPECT_TRUE(
            std::ranges::any_of(gates, [](auto* g) { return g->Operation() == GrowthOperation::Multiply; }));
        EXPECT_TRUE(
            std::ranges::any_of(gates, [](auto* g) { return g->Operation() == GrowthOperation::Subtract; }));
        for (const GrowthEffector* gate : gates) {
            ExpectArmed(*gate);
            // The flags combine into one bool before the addition, so a gate that is both random
            // and a mystery box adds 1, not 2.
            randomOrMystery += gate->random || gate->mysteryBox;
            subtractGates += gate->Operation() == GrowthOperation::Subtract;
        }
        for (InteractableObstacle* obstacle : Active<InteractableObstacle>()) {
            EXPECT_NE(obstacle->Body(), nullptr) << obstacle->GetObject().Path();
            EXPECT_EQ(obstacle->GetObject().Tag(), "Obstacle") << obstacle->GetObject().Path();
            ++obstacles;
        }
        for (const Coin* coin : Active<Coin>()) {
            EXPECT_TRUE(coin->Available()) << coin->GetObject().Path();
            ++coins;
        }
        for (const HoleScript* hole : Active<HoleScript>()) {
            EXPECT_EQ(hole->GetObject().Tag(), HoleScript::kTag);
            // One shape is enough: a hole is either round or a box, and with neither it would have
            // no area.
            EXPECT_TRUE(hole->circle || hole->box) << hole->GetObject().Path();
            ++holes;
        }
        // These are only counted; nothing about a single one is checked.
        figures += static_cast<int>(Active<Spawner>().size());
        for (const LargeKnightSpawner* knight : Active<LargeKnightSpawner>()) {
            // No unit has walked the course yet, so a knight that already reports an entry was not
            // reset.
            EXPECT_FALSE(knight->GuyDidEnter());
            ++knights;
        }

        // The climb-stairs zone ends on five coin bands, x1 to x5, still locked.
        std::vector<int> bands;
        for (const CoinMultiplier* band : Active<CoinMultiplier>()) {
            EXPECT_FALSE(band->Unlocked()) << band->GetObject().Path();
            bands.push_back(band->_multiplier);
        }
        // Bands are found in the order of the object tree, so they are sorted first. Comparing
        // whole lists also catches duplicates and gaps: 1, 2, 2, 4, 5 would fail.
        std::ranges::sort(bands);
        EXPECT_EQ(bands, (std::vector<int>{1, 2, 3, 4, 5}));
    }
    // Each family shows up somewhere in the first two hundred levels.
    EXPECT_GT(randomOrMystery, 0);
    // The loops above pass without checking anything when a family is absent. These totals make
    // sure the checks really ran.
    EXPECT_GT(subtractGates, 0);
    EXPECT_GT(obstacles, 0);
    EXPECT_GT(coins, 0);
    EXPECT_GT(figures, 0);
    EXPECT_GT(knights, 0);
    EXPECT_GT(holes, 0);
}

// The final zone digs the road from its battle to the stairs out of the sand in one box, wider
// than one query of cells: none of it may be left standing in the crowd's way.
TEST_F(CourseContentTest, TheFinalZoneOpensTheSandFromItsBattleToTheStairs) {
    // The sand and its clipper must exist before the level is built, because the final zone digs
    // while it is being set up and a later sand would miss the cut.
    Object* sandObject = Engine().CreateObject("Sand");
    sandObject->AddComponent<DiggableSand>();
    sandObject->AddComponent<Delvo::RuntimeCircleClipper>();
    Build(0);
    DiggableSand* sand = DiggableSand::Instance();
    ASSERT_NE(sand, nullptr);
    // The cast result is used at once, so this needs a built level with a final zone.
    const float zoneY =
        dynamic_cast<platform::Component*>(LevelManager::instance->FinalZone())->GetTransform().Position().y;
    // Rows are world y plus 2. For a zone at y = 100 the loop visits rows 95 to 106, which span
    // world y 93 to 105: 7 below the zone up to 5 above it. A cell that is null or inactive counts
    // as dug.
    int standing = 0;
    // Cell row y spans world y - 2 .. y - 1: the road runs from the zone's foot to the stairs.
    for (int y = static_cast<int>(zoneY) - 7 + 2; y < static_cast<int>(zoneY) + 5 + 2; ++y)
        for (int x = 0; x < sand->ResolutionX(); ++x)
            if (const Delvo::Poly* cell = sand->Cell(x, y); cell && cell->GetObject().ActiveSelf())
                ++standing;
    EXPECT_EQ(standing, 0);
}

// Every course, zone, end and prop component the levels are made of turns up, armed, in some
// level from 0 to 200: gates closed, switches up, blocks counting, the end stairs ready.
TEST_F(CourseContentTest, EveryLevelComponentTypeLandsArmedInSomeLevel) {
    // For types where turning up in a level is all that is asked.
    auto none = [](auto&) {};
    for (int L = 0; L <= 200; ++L) {
        SCOPED_TRACE(platform::Format("level index {}", L));
        Build(L);
        // The names given to Tally are the keys looked up at the end of the test, so both
        // spellings have to match.
        Tally<Gate>("Gate", [](Gate& g) {
            EXPECT_FALSE(g.Activated());
            for (const auto& wall : g.walls)
                EXPECT_TRUE(wall && wall->ActiveSelf());
        });
        // Besides the manager itself, each gate it lists must still be usable: enabled and not yet
        // crossed.
        Tally<GateManager>("GateManager", [](GateManager& m) {
            EXPECT_FALSE(m.HasTimedOut());
            for (const auto& gate : m.gates)
                EXPECT_TRUE(gate && gate->Enabled() && !gate->Crossed());
        });
        Tally<GateTimer>("GateTimer", none);
        Tally<Switch>("Switch", [](Switch& w) { EXPECT_FALSE(w.Pressed()); });
        Tally<PortalSet>("PortalSet", [](PortalSet& p) { EXPECT_TRUE(p.portalA && p.portalB); });
        Tally<Portal>("Portal", none);
        Tally<SpawnJump>("SpawnJump", [](SpawnJump& j) { EXPECT_NE(j.Target(), nullptr); });
        Tally<Jumper>("Jumper", [](Jumper& j) { EXPECT_FALSE(j.Falling()); });
        Tally<BullScript>("BullScript", [](BullScript& b) { EXPECT_TRUE(b.rbody); });
        Tally<ObstacleLocker>("ObstacleLocker", [](ObstacleLocker& l) { EXPECT_FALSE(l.Locked()); });
        // The label is compared with the starting count, so a block whose text was never written
        // fails even if its number is right.
        Tally<NumberedBlock>("NumberedBlock", [](NumberedBlock& b) {
            EXPECT_GT(b.initialCount, 0);
            EXPECT_EQ(b._text->GetText(), std::to_string(b.initialCount));
        });
        Tally<ArcWallScript>("ArcWallScript", [](ArcWallScript& a) { EXPECT_NE(a.GetMesh(), nullptr); });
        Tally<Crowd::GoodArcherZone>("GoodArcherZone", [](auto& z) { EXPECT_EQ(z.ZoneGoodGuyCount(), 0); });
        // An empty list would let the loop below pass unnoticed, hence the fatal check first.
        Tally<PyramidBaseScript>("PyramidBaseScript", [](PyramidBaseScript& f) {
            ASSERT_FALSE(f.Targets().empty());
            for (const PyramidTargetScript* place : f.Targets())
                EXPECT_EQ(place->GetObject().Tag(), PyramidTargetScript::kTopTag);
        });
        Tally<PyramidTargetScript>("PyramidTargetScript", none);
        Tally<ColoredMultiplier>("ColoredMultiplier", none);
        Tally<Chest>("Chest", [](Chest& c) { EXPECT_FALSE(c.Opened()); });
        Tally<Goal>("Goal", [](Goal& g) {
            EXPECT_FALSE(g.Reached());
            EXPECT_EQ(g.GetObject().Tag(), Goal::kTag);
        });
        // The two overlays start in opposite states: the battle counter is visible from the
        // outset, while the tapping window stays closed.
        Tally<::Level::Hud::BattleZoneUI>("BattleZoneUI", [](auto& u) { EXPECT_TRUE(u.CounterShown()); });
        Tally<::Level::Hud::TapTapUI>("TapTapUI", [](auto& t) { EXPECT_FALSE(t.WindowShown()); });
        Tally<Crowd::BattleZoneBridge>("BattleZoneBridge", [](auto& b) { EXPECT_FALSE(b.Lowering()); });
        Tally<Crowd::BattleZoneTriggerEffect>("BattleZoneTriggerEffect", none);
        Tally<EmissionCycleScript>("EmissionCycleScript", none);
        Tally<PerlinNoiseOffset>("PerlinNoiseOffset", none);
        Tally<RotationSimulator>("RotationSimulator", none);
        Tally<RotateAtAwake>("RotateAtAwake", none);
        Tally<VisibilityInOriginalGame>("VisibilityInOriginalGame", none);
        Tally<WallPartScript>("WallPartScript", none);
        Tally<Rotator>("Rotator", none);
        Tally<GemAtChestScript>("GemAtChestScript", none);
        // The mesh is recognised by name: a palette called "Stone" must have led to a mesh called
        // "Stone Mesh". Renaming generated meshes therefore breaks this check.
        Tally<PaletteApplier>("PaletteApplier", [](PaletteApplier& a) {
            const auto* renderer = a.GetObject().GetComponent<platform::render::MeshRenderer>();
            ASSERT_TRUE(renderer && renderer->GetMesh());
            EXPECT_EQ(renderer->GetMesh()->Name(), a.GetPalette()->name + " Mesh");
        });
        // Edges must hang directly under the world's bush node, not under the section they came
        // with.
        Tally<EdgeScript>("EdgeScript", [&](EdgeScript& e) {
            EXPECT_EQ(e.GetObject().Parent(), WorldObject::Instance()->bushParentNode.Get());
        });
        // The bonus ending is out of sight while the zone has an army, so it is searched for hidden.
        Crowd::IBattleZone* zone = LevelManager::instance->FinalZone();
        // Tally sees active components only and would miss the hidden endings, so they are
        // searched for and counted by hand; the final true includes inactive objects.
        std::vector<BonusEnding*> endings;
        dynamic_cast<platform::Component*>(zone)->GetObject().GetComponentsInChildren<BonusEnding>(endings,
                                                                                                   true);
        for (const BonusEnding* ending : endings) {
            // Visible exactly when no enemies remain: a zone with 30 enemies hides the ending, a
            // zone with 0 shows it.
            EXPECT_EQ(ending->GetObject().ActiveSelf(), zone->RemainingBadGuys() <= 0);
            EXPECT_GT(ending->CoinCount(), 0u);
            ++seen["BonusEnding"];
        }
    }
    // A type that is tallied but not listed here could vanish from the levels unnoticed, so a new
    // Tally needs its name in this list too.
    for (const char* name : {"Gate",
                             "GateManager",
                             "GateTimer",
                             "Switch",
                             "PortalSet",
                             "Portal",
                             "SpawnJump",
                             "Jumper",
                             "BullScript",
                             "ObstacleLocker",
                             "NumberedBlock",
                             "ArcWallScript",
                             "GoodArcherZone",
                             "PyramidBaseScript",
                             "PyramidTargetScript",
                             "ColoredMultiplier",
                             "Chest",
                             "Goal",
                             "BonusEnding",
                             "BattleZoneUI",
                             "TapTapUI",
                             "BattleZoneBridge",
                             "BattleZoneTriggerEffect",
                             "EmissionCycleScript",
                             "PerlinNoiseOffset",
                             "RotationSimulator",
                             "RotateAtAwake",
                             "VisibilityInOriginalGame",
                             "WallPartScript",
                             "Rotator",
                             "GemAtChestScript",
                             "PaletteApplier",
                             "EdgeScript"})
        EXPECT_GT(seen[name], 0) << name << " is in no level from 0 to 200";
}

// Whether a T is anywhere under root.
template <class T> bool Has(Object& root) {
    // Finds active components only. Its signature matches the function pointer in the family
    // table, so Has<T> can be entered there directly.
    std::vector<T*> found;
    root.GetComponentsInChildren<T>(found);
    return !found.empty();
}

// The catalogue's opening is a ramp: by the fifteenth level the player has met every family of
// course object, and after the first three lessons no level brings more than three new ones.
TEST_F(CourseContentTest, TheOpeningLevelsBringEveryCourseObjectFamilyAFewAtATime) {
    using Family = std::pair<const char*, bool (*)(Object&)>;
    // The name is also the key for families already met, so two entries must not share one. The
    // lambdas capture nothing, which is what lets them convert to plain function pointers.
    const Family families[] = {
        {"growing gate",
         [](Object& w) {
             // Gates that subtract do not introduce this family; at least one must multiply.
             std::vector<GrowthEffector*> gates;
             w.GetComponentsInChildren<GrowthEffector>(gates);
             return std::ranges::any_of(gates,
                                        [](auto* g) { return g->Operation() == GrowthOperation::Multiply; });
         }},
        {"mid-track squad",
         [](Object& w) {
             // An archer zone can also be found as a mid-track zone, so archers are left out here.
             // Otherwise a level with archers alone would count as introducing the squad as well.
             std::vector<Crowd::MidBattleZone*> zones;
             w.GetComponentsInChildren<Crowd::MidBattleZone>(zones);
             return std::ranges::any_of(zones, [](auto* z) { return !dynamic_cast<Crowd::ArcherZone*>(z); });
         }},
        {"random or mystery gate",
         [](Object& w) {
             // Families may overlap: a random gate that multiplies counts here and as a growing
             // gate, so one object can use up two of a level's three new families.
             std::vector<GrowthEffector*> gates;
             w.GetComponentsInChildren<GrowthEffector>(gates);
             return std::ranges::any_of(gates, [](auto* g) { return g->random || g->mysteryBox; });
         }},
        Family{"coin", &Has<Coin>},
        Family{"recruit", &Has<Spawner>},
        Family{"large knight", &Has<LargeKnightSpawner>},
        Family{"enemy archers", &Has<Crowd::ArcherZone>},
        Family{"own archers", &Has<Crowd::GoodArcherZone>},
        Family{"killer", &Has<ObstacleKiller>},
        Family{"bouncer", &Has<ObstacleAddForce>},
        Family{"tilter", &Has<ObstacleTilter>},
        Family{"slider", &Has<ObstacleMover>},
        Family{"sweeper", &Has<ObstacleRotator>},
        Family{"locker", &Has<ObstacleLocker>},
        Family{"boulder", &Has<ObstacleBody>},
        Family{"hole", &Has<HoleScript>},
        Family{"pit", &Has<DeathZone>},
        Family{"sliding strip", &Has<Mover>},
        Family{"door", &Has<Gate>},
        Family{"timed gates", &Has<GateManager>},
        Family{"switch", &Has<Switch>},
        Family{"portal", &Has<PortalSet>},
        Family{"jump plank", &Has<Jumper>},
        Family{"bull", &Has<BullScript>},
        Family{"numbered block", &Has<NumberedBlock>},
        Family{"arc wall", &Has<ArcWallScript>},
    };
    // Grows from level to level, so a family counts as new only where it first appears.
    std::set<std::string> met;
    for (int L = 0; L < 15; ++L) {
        SCOPED_TRACE(platform::Format("level index {}", L));
        Build(L);
        std::vector<std::string> added;
        for (const auto& [name, present] : families)
            if (!met.contains(name) && present(*world)) added.emplace_back(name);
        // Indices 0, 1 and 2 are exempt. The message may read the first new name without a check,
        // because it is only built on failure, when there are at least four.
        if (L >= 3) {
            EXPECT_LE(added.size(), 3u) << "a level brings too much at once: " << added.front();
        }
        // Merged after the limit was checked, so the names in this level's list are exactly those
        // not met before.
        met.insert(added.begin(), added.end());
    }
    for (const auto& [name, present] : families)
        EXPECT_TRUE(met.contains(name)) << name << " is met in none of the first fifteen levels";
}

// A main section serves every theme: its walls and floor share the theme's materials, so the
// theme of the level colours them, and the next theme recolours them; the theme's textures
// cover its sand, shrubs and backdrop.
TEST_F(CourseContentTest, SectionWallsAndFloorsTakeTheThemeOfTheLevel) {
    ThemeManager* themes = ThemeManager::Instance();
    ASSERT_NE(themes, nullptr);
    // The same world is kept through all three rounds, so each later one also proves that
    // materials coloured by the previous theme are coloured again.
    for (int L : {3, 15, 25}) {
        SCOPED_TRACE(platform::Format("level index {}", L));
        // Build assigns only the static theme value itself, so the manager is told about the level
        // separately, before the sections are made.
        themes->SetTheme(L);
        Build(L);
        ASSERT_NE(themes->themeData, nullptr);
        // Children are counted from 0, so this passes over the first section and takes the one
        // after it.
        Object* main = WorldObject::Instance()->sectionParentNode.Get()->Child(1);
        ASSERT_NE(main, nullptr);
        for (const auto& [part, colour] : {std::pair{"WallLeft", themes->themeData->colors.wall},
                                           std::pair{"Floor", themes->themeData->colors.floor}}) {
            // Looked up by name, so renaming these parts in a section template makes the test fail
            // here.
            Object* piece = main->Find(part);
            ASSERT_NE(piece, nullptr) << part;
            const auto* renderer = piece->GetComponent<platform::render::MeshRenderer>();
            ASSERT_TRUE(renderer && renderer->SharedMaterial()) << part;
            // The shared material is read because the theme colours it once for all pieces that
            // use it.
            EXPECT_EQ(renderer->SharedMaterial()->GetColor(platform::render::Material::kColor), colour)
                << part;
        }
        // The theme's textures are on its sand, bush and backdrop materials.
        for (const auto& material :
             {themes->GrassMaterial(), themes->BushMaterial(), themes->BackgroundFloorMaterial()})
            EXPECT_NE(material->GetTexture(platform::render::Material::kMainTex), 0u) << material->Name();
        // The log is not cleared between rounds, so errors from loading the world or from an
        // earlier theme count as well.
        EXPECT_EQ(FirstError(logs), "");
    }
}

// Needs no level or world: registering the types is enough to load one small template for each
// value.
class CoinBandLoadTest : public testing_support::ContentTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        app::RegisterGameTypes(platform::resources::ComponentRegistry::Instance());
    }
};

TEST_P(CoinBandLoadTest, ABandWorthLessThanOneOrMoreThanFiveIsRefusedNamingTheField) {
    // Doubled braces are literal ones for Format, and the single pair takes the value. The
    // collider and listener are supplied so that the multiplier is the only thing left to refuse.
    Write("templates/Band.json", platform::Format(R"({{"name": "Band", "components": [
        {{"type": "BoxCollider2D", "isTrigger": true, "size": [6, 0.4]}},
        {{"type": "Trigger2DListener"}},
        {{"type": "CoinMultiplier", "_multiplier": {}, "_trigger": "."}}]}})",
                                                  GetParam()));
    const bool valid = GetParam() >= 1 && GetParam() <= 5;
    Object* band = resources->Instantiate("Band");
    // An out-of-range band must yield no object at all, not one with its value pulled into range.
    EXPECT_EQ(band != nullptr, valid);
    const std::string error = FirstError(logs);
    if (valid) {
        EXPECT_EQ(error, "");
    } else {
        // The error has to name both the field and the template, so that whoever edits the content
        // can find the spot.
        EXPECT_NE(error.find("_multiplier"), std::string::npos) << error;
        EXPECT_NE(error.find("Band"), std::string::npos) << error;
    }
}

// 1 and 5 are the ends of the accepted range, 0 and 6 lie just outside it, and -1 covers negative
// input.
INSTANTIATE_TEST_SUITE_P(Values, CoinBandLoadTest, ::testing::Values(-1, 0, 1, 5, 6));

} // namespace
