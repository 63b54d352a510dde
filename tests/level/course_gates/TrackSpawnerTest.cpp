/*
 * Tests what happens when units reach pick-ups and pyramid floors: neutral figures join the crowd,
 * large knights are fetched from the pool, and climbers are sent to standing places. Trigger or
 * entry methods are called directly with fake units, and the results are read from the crowd list,
 * the run orders the fakes record and the log. The spawn events and the power manager are static,
 * so the spawner fixture resets them after each test. Floors are built under a dormant root
 * because they gather their places and colours once switched on.
 */
#include "framework/util/Trigger2DListener.h"
#include "level/build/SpawnZone.h"
#include "level/course/CoinMultiplier.h"
#include "level/course/ColoredMultiplier.h"
#include "level/course/LargeKnightSpawner.h"
#include "level/course/PyramidBaseScript.h"
#include "level/course/PyramidTargetScript.h"
#include "level/course/Spawner.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/level/course_gates/FakeCrowd.h"

#include <gtest/gtest.h>

namespace course_gates_test {
namespace {

using platform::Object;
using platform::Vec3;
namespace ph = platform::physics;

// Reports one fixed power type. It does not install itself, so a test has to pass it to
// SetInstance before the spawner looks for the magnet.
class SelectedPower final : public Powers::IPowerManager {
public:
    explicit SelectedPower(int type) : m_Type(type) {}
    void OnLevelCompleted() override {}
    int SelectedPowerType() const override { return m_Type; }

private:
    int m_Type;
};

class SpawnerTest : public CourseTest {
protected:
    // The events outlive a test, and their handlers capture that test's local counters by
    // reference. Clearing them here keeps a later spawn from writing to a counter that is gone.
    void TearDown() override {
        Powers::IPowerManager::SetInstance(nullptr);
        Spawner::OnSpawn().Clear();
        LargeKnightSpawner::OnSpawn().Clear();
        CourseTest::TearDown();
    }
    Spawner& MakeSpawner(Vec3 position, Object* parent = nullptr) {
        Object* o = Create("Neutral", parent);
        o->GetTransform().SetPosition(position);
        circle = o->AddComponent<ph::CircleCollider2D>(0.3f);
        circle->SetTrigger(true);
        return *o->AddComponent<Spawner>();
    }

    // Collider of the spawner made last, kept so that a test can see the magnet change its radius
    // from 0.3.
    ph::CircleCollider2D* circle = nullptr;
};

TEST_F(SpawnerTest, AnOwnUnitTurnsTheFigureIntoASoldierWhereItStood) {
    int spawned = 0;
    Spawner::OnSpawn().Add([&] { ++spawned; });
    Spawner& spawner = MakeSpawner({1, 6, 0});
    Step();
    EXPECT_FALSE(spawner.Magnet());

    // An enemy neither uses up the figure nor counts towards the crowd, hence the size of 0.
    spawner.OnTriggerEnter2D(Unit({}, Crowd::GuyFaction::Bad).Collider());
    EXPECT_TRUE(spawner.GetObject().ActiveSelf());
    EXPECT_EQ(CrowdSize(), 0);

    // The entering unit is the first member of the crowd and the new soldier the second. The
    // soldier takes the figure's own position, y 6, and not the unit's 5.8.
    spawner.OnTriggerEnter2D(Unit({1, 5.8f, 0}).Collider());
    EXPECT_EQ(spawned, 1);
    ASSERT_EQ(CrowdSize(), 2);
    EXPECT_EQ(level->goodGuys[1]->Position(), (Vec3{1, 6, 0}));
    EXPECT_GE(static_cast<FakeGuy*>(level->goodGuys[1])->setLevels, 2);
    EXPECT_FALSE(spawner.GetObject().ActiveSelf());
}

TEST_F(SpawnerTest, ItsSpawnZoneBringsAUsedFigureBackAtTheNextBuild) {
    Object* zoneObject = Create("Zone");
    auto* zone = zoneObject->AddComponent<SpawnZone>();
    Spawner& spawner = MakeSpawner({0, 3, 0}, zoneObject);
    // The spawner was created under the zone's object, and the zone already counts it before any
    // step has run.
    EXPECT_EQ(zone->SpawnsCount(), 1);
    // Spawning is called directly, since the way back through the zone does not depend on what set
    // it off.
    spawner.DoSpawn();
    EXPECT_FALSE(spawner.GetObject().ActiveSelf());
    zone->ResetSpawners();
    EXPECT_TRUE(spawner.GetObject().ActiveSelf());
}

TEST_F(SpawnerTest, WithTheMagnetTheFigureFliesToItsUnitFirst) {
    SelectedPower magnet(Spawner::kMagnetPower);
    // The magnet has to be in place before the spawner is made and stepped, because the wider
    // radius is checked right after that first step.
    Powers::IPowerManager::SetInstance(&magnet);
    Spawner& spawner = MakeSpawner({0, 2.5f, 0});
    Step();
    EXPECT_TRUE(spawner.Magnet());
    EXPECT_FLOAT_EQ(circle->Radius(), Spawner::kMagnetRadius);

    FakeGuy& guy = Unit({0, 0, 0});
    spawner.OnTriggerEnter2D(guy.Collider());
    EXPECT_TRUE(spawner.Sucking());
    EXPECT_FLOAT_EQ(spawner.SuckDuration(), 1);
    spawner.OnTriggerEnter2D(Unit({0, 0.5f, 0}).Collider()); // already flying: ignored
    // Half of a one-second flight from y 2.5 to a unit at y 0: 0.5 cubed is 0.125, so about 0.31
    // is covered and y is near 2.19.
    StepSeconds(0.5);
    // Ease-in cubic: an eighth of the way at half time.
    EXPECT_NEAR(spawner.GetTransform().Position().y, 2.5f - 2.5f * 0.125f, 0.1f);
    // These two are the units that entered. The figure joins the crowd at the end of its flight,
    // not at the touch.
    EXPECT_EQ(CrowdSize(), 2);
    // 1.05 seconds in total, just past the one-second flight, so the soldier has been made and the
    // figure is off.
    StepSeconds(0.55);
    EXPECT_FALSE(spawner.Sucking());
    EXPECT_EQ(CrowdSize(), 3);
    EXPECT_TRUE(logs.Contains("suck spawn"));
    EXPECT_FALSE(spawner.GetObject().ActiveSelf());
}

TEST_F(SpawnerTest, ALargeKnightPickUpWorksOnceAndTurnsItsKnightAround) {
    int spawned = 0;
    LargeKnightSpawner::OnSpawn().Add([&] { ++spawned; });
    Object* o = Create("Pickup");
    o->GetTransform().SetPosition({2, 8, 0});
    o->GetTransform().SetEulerAngles({0, 0, 30});
    auto* pickup = o->AddComponent<LargeKnightSpawner>();

    // An enemy must leave the pick-up unused, otherwise the own unit that follows would get
    // nothing.
    pickup->OnTriggerEnter2D(Unit({}, Crowd::GuyFaction::Bad).Collider());
    EXPECT_FALSE(pickup->GuyDidEnter());
    pickup->OnTriggerEnter2D(Unit().Collider());
    EXPECT_EQ(spawned, 1);
    ASSERT_EQ(CrowdSize(), 2);
    auto* knight = static_cast<FakeGuy*>(level->goodGuys[1]);
    EXPECT_TRUE(knight->IsLargeKnight());
    EXPECT_EQ(pools->requested, std::vector<std::string>{"LargeKnight"});
    // The pick-up's 30 degrees plus the half turn of 180.
    EXPECT_NEAR(knight->rotation, 210, 1e-3f);
    EXPECT_FALSE(o->ActiveSelf());

    // Switching the object on again does not clear the record that a unit entered, so the next
    // unit brings no second knight.
    o->SetActive(true);
    pickup->OnTriggerEnter2D(Unit().Collider());
    EXPECT_EQ(spawned, 1);
}

TEST(LargeKnightRotationTest, TakesThePickUpAngleIn0To360ThenTurnsHalfWay) {
    EXPECT_FLOAT_EQ(LargeKnightSpawner::KnightRotation(0), 180);
    // -90 wraps to 270 and then gains 180, giving 450. The wrap comes before the turn, so the
    // result itself may exceed 360. In the same way 370 becomes 10 and then 190.
    EXPECT_FLOAT_EQ(LargeKnightSpawner::KnightRotation(-90), 450);
    EXPECT_FLOAT_EQ(LargeKnightSpawner::KnightRotation(370), 190);
}

class PyramidTest : public CourseTest {
protected:
    // Builds a floor with the given number of places, whose order of creation is also their order
    // in targets. Zero is allowed. The theme's colours must be filled in before the call, because
    // the floor is switched on at its end.
    PyramidBaseScript& MakeFloor(int places) {
        Object* root = Dormant("Floor");
        for (int i = 0; i < places; ++i) {
            Object* place = Create("Place", root);
            place->SetTag(std::string(PyramidTargetScript::kTopTag));
            targets.push_back(place->AddComponent<PyramidTargetScript>());
            // Places switched off in the template still count.
            if (i == 1) place->SetActive(false);
        }
        floor = root->AddComponent<PyramidBaseScript>();
        floor->nextFloorNumber = 2;
        floor->theme = &theme;
        floor->multiplier = 3;
        root->SetActive(true);
        return *floor;
    }

    // The floor keeps a pointer to this theme, so it lives in the fixture and not inside
    // MakeFloor.
    GrowthEffectorTheme theme;
    PyramidBaseScript* floor = nullptr;
    std::vector<PyramidTargetScript*> targets;
};

TEST_F(PyramidTest, ClimbersTakeThePlacesInOrderAndShareTheLastOne) {
    // The key 3 matches the multiplier that MakeFloor sets, which is how the floor finds its red.
    theme.colors = {{3, {1, 0, 0, 1}}};
    MakeFloor(3);
    EXPECT_EQ(floor->SourceColor(), (platform::Color{1, 0, 0, 1}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(targets[static_cast<size_t>(i)]->index, i);

    std::vector<FakeGuy*> climbers;
    for (int i = 0; i < 5; ++i) {
        climbers.push_back(&Unit());
        floor->OnGuyEntered(*climbers.back());
    }
    // Three places for five climbers: the first two get one each, and the last place serves the
    // third climber and those after it.
    const size_t expected[] = {0, 1, 2, 2, 2};
    for (size_t i = 0; i < climbers.size(); ++i) {
        ASSERT_EQ(climbers[i]->runs.size(), 1u) << "climber " << i;
        const FakeGuy::RunOrder& run = climbers[i]->runs[0];
        EXPECT_EQ(run.target, &targets[expected[i]]->GetTransform()) << "climber " << i;
        EXPECT_EQ(run.nextFloor, 2);
        EXPECT_LE(std::abs(run.offset.x), PyramidBaseScript::kSideJitter);
        // The first two have a place to themselves and stand exactly on it. From the third on, a
        // sideways shift within kSideJitter is accepted.
        if (i < 2) {
            EXPECT_EQ(run.offset, Vec3{});
        }
    }
    // The last place is marked as taken but stays in the list, so later climbers still find a
    // target.
    EXPECT_TRUE(targets[2]->taken);
    EXPECT_EQ(floor->Targets().size(), 1u);
}

TEST_F(PyramidTest, OnlyRunningOwnUnitsClimb) {
    MakeFloor(2);
    FakeGuy& climbing = Unit();
    climbing.state = Crowd::GuyState::Climbing;
    FakeGuy& enemy = Unit({}, Crowd::GuyFaction::Bad);
    floor->OnGuyEntered(climbing);
    floor->OnGuyEntered(enemy);
    EXPECT_TRUE(climbing.runs.empty());
    EXPECT_TRUE(enemy.runs.empty());
    // Units that are turned away use up no place.
    EXPECT_EQ(floor->Targets().size(), 2u);
}

TEST_F(PyramidTest, AHeroTakesTheFirstPlaceAndSendsEveryClimberToTheLast) {
    MakeFloor(4);
    FakeGuy& climber = Unit();
    FakeGuy& other = Unit();
    FakeGuy& hero = Unit();
    hero.type = Crowd::GoodGuyType::GoodHero;
    // With four places the hero gets the first, and the list shrinks at once to the last. The two
    // other units get that place as a new climb target although neither has entered this floor
    // yet.
    floor->OnGuyEntered(hero);
    ASSERT_EQ(hero.runs.size(), 1u);
    EXPECT_EQ(hero.runs[0].target, &targets[0]->GetTransform());
    EXPECT_EQ(hero.runs[0].offset, Vec3{});
    ASSERT_EQ(floor->Targets().size(), 1u);
    EXPECT_EQ(floor->Targets()[0], targets[3]);
    EXPECT_EQ(climber.climbTargets, std::vector<platform::Transform*>{&targets[3]->GetTransform()});
    EXPECT_EQ(other.climbTargets, std::vector<platform::Transform*>{&targets[3]->GetTransform()});

    // Later climbers all go to the one place left.
    floor->OnGuyEntered(climber);
    EXPECT_EQ(climber.runs[0].target, &targets[3]->GetTransform());
}

TEST_F(PyramidTest, AFloorWithoutPlacesSaysSoAndSendsNobody) {
    MakeFloor(0);
    EXPECT_TRUE(logs.Contains("the floor has no standing places"));
    FakeGuy& knight = Unit();
    // A large knight and then a plain unit enter, so both kinds meet the empty list.
    knight.largeKnight = true;
    floor->OnGuyEntered(knight);
    floor->OnGuyEntered(Unit());
    EXPECT_TRUE(knight.runs.empty());
}

TEST_F(PyramidTest, AFloorWithACoinBandHandsItTheMarkedStepsInTheFloorColour) {
    const platform::Color floorColour{0, 1, 0, 1};
    theme.colors = {{3, floorColour}};
    Object* root = Dormant("Floor");
    root->AddComponent<ph::BoxCollider2D>(platform::Vec2{7, 1});
    root->AddComponent<Trigger2DListener>();
    root->AddComponent<CoinMultiplier>()->_multiplier = 3;
    Create("Place", root)->AddComponent<PyramidTargetScript>();
    std::vector<platform::render::MeshRenderer*> steps;
    for (int i = 0; i < 3; ++i) {
        Object* step = Create("Step", root);
        step->AddComponent<ColoredMultiplier>();
        steps.push_back(step->AddComponent<platform::render::MeshRenderer>());
        if (i == 0) step->SetActive(false); // switched-off steps are coloured too
    }
    Object* plain = Create("Wall", root);
    auto* unmarked = plain->AddComponent<platform::render::MeshRenderer>();
    auto* floorScript = root->AddComponent<PyramidBaseScript>();
    floorScript->theme = &theme;
    // Selects the theme's green, the same value as the band's multiplier above.
    floorScript->multiplier = 3;
    root->SetActive(true);
    Step();
    for (platform::render::MeshRenderer* step : steps)
        EXPECT_EQ(step->UniqueMaterial().GetColor(platform::render::Material::kColor), floorColour);
    // The wall has a renderer but no ColoredMultiplier, so the colouring must pass it by.
    EXPECT_NE(unmarked->UniqueMaterial().GetColor(platform::render::Material::kColor), floorColour);
}

} // namespace
} // namespace course_gates_test
