// Sections re-arming their course objects, the clip shapes, the terrain anchor, the starting
// crowd spawner and the strict template readers of these types.
#include "level/build/Section.h"
#include "level/build/AreaSpawner.h"
#include "level/build/AwakeBattleZoneSpawner.h"
#include "level/build/CourseContracts.h"
#include "level/build/LevelBuildTypes.h"
#include "level/build/LevelManager.h"
#include "level/build/SpawnZone.h"
#include "level/run/IInitializable.h"
#include "level/terrain/BoxClipper.h"
#include "level/terrain/CircleClipper.h"
#include "level/terrain/ClippableTerrain.h"
#include "level/terrain/TerrainCutter.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/player/QvPlayerData.h"
#include "tests/level/support/FakePools.h"
#include "tests/support/ContentTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::Object;

// Records every cut the clip shapes make, and what the course objects saw when.
class RecordingCutter final : public ITerrainCutter {
public:
    // Constructing the cutter installs it as the one global instance, so shapes made later in a
    // test find it without being handed it.
    RecordingCutter() { ITerrainCutter::SetInstance(this); }
    // Clears the global slot, so the next test does not start with a pointer to a destroyed
    // cutter.
    ~RecordingCutter() override { ITerrainCutter::SetInstance(nullptr); }
    // A copy would not install itself, yet its destructor would empty the slot that the first
    // cutter still holds.
    RecordingCutter(const RecordingCutter&) = delete;
    RecordingCutter& operator=(const RecordingCutter&) = delete;

    // Writes one line per cut in the order x, y, z, width, height, rotation. Tests compare the
    // whole text, so a change in this order or format breaks their expected strings.
    void CutBoxHoleAt(const platform::Vec3& center, float width, float height, float rotation) override {
        events->push_back(
            platform::Format("box {} {} {} {} {}", center.x, center.y, center.z, width, height) +
            platform::Format(" {}", rotation));
    }
    // Both end points are kept: a plain circle arrives as a line of no length, so its start and
    // end coordinates are equal.
    void CutRoundedLine(const platform::Vec3& from, const platform::Vec3& to, float radius) override {
        events->push_back(platform::Format("circle {} {} {} {} {}", from.x, from.y, to.x, to.y, radius));
    }
    // Borrowed from the fixture and used without a null test, so it has to be set before the first
    // cut.
    std::vector<std::string>* events = nullptr;
};

// Does nothing beyond naming its own object, so the object's active flag is all that re-arming can
// change.
class Spawner final : public platform::Component, public ISpawner {
public:
    platform::Object& SpawnerObject() override { return GetObject(); }
};

// Its log line captures the spawner's state at the moment Init runs. That makes the order between
// re-arming and initialising visible afterwards.
class Course final : public platform::Component, public IInitializable {
public:
    // Both references are stored as pointers, so the list and the spawner object must outlive this
    // component.
    explicit Course(std::vector<std::string>& sink, Object& spawnerToCheck)
        : events(&sink), spawner(&spawnerToCheck) {}
    void Init() override {
        events->push_back(spawner->ActiveSelf() ? "init (spawner on)" : "init (spawner off)");
    }
    std::vector<std::string>* events;
    Object* spawner;
};

class SectionTest : public testing_support::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        RegisterLevelBuildTypes(platform::resources::ComponentRegistry::Instance());
        cutter.events = &events;
    }

    // Cuts and course initialisation go into this one list, which is what lets a test compare
    // their order.
    std::vector<std::string> events;
    RecordingCutter cutter;
};

// The hole's world position is (0, 10, 0) plus (1, 2, -3), but the expected cut reads 1 12 0:
// depth is dropped. Width 2 was set here, while height 1 and rotation 0 are the values the shape
// has on its own.
TEST_F(SectionTest, InitCutsShapesThenReArmsSpawnersThenInitialisesCourseObjects) {
    Object* root = Create("Section");
    root->GetTransform().SetPosition({0, 10, 0});
    Object* zone = Create("Zone", root);
    Object* spawner = Create("Pickup", zone);
    spawner->AddComponent<Spawner>();
    zone->AddComponent<SpawnZone>();
    Object* hole = Create("Hole", root);
    hole->GetTransform().SetLocalPosition({1, 2, -3});
    hole->AddComponent<BoxClipper>()->SetWidth(2);
    Create("Course", root)->AddComponent<Course>(events, *spawner);
    Object* off = Create("Inactive", root);
    off->AddComponent<CircleClipper>();
    off->SetActive(false);
    // Added last because the section collects its children when it is made; anything attached
    // afterwards would be missed. The count of 1 is the single spawner under the zone.
    Section* section = root->AddComponent<Section>();
    EXPECT_EQ(section->NeutralGuyCount(), 1);

    // With the spawner off beforehand, an Init that skipped re-arming, or did it too late, would
    // record "init (spawner off)".
    spawner->SetActive(false); // picked up in the previous run
    Object* terrainObject = Create("Terrain");
    ClippableTerrain* terrain = terrainObject->AddComponent<ClippableTerrain>();
    section->Init(terrain);
    // Inactive children were not collected when the section was made.
    EXPECT_EQ(events, (std::vector<std::string>{"box 1 12 0 2 1 0", "init (spawner on)"}));
    EXPECT_TRUE(spawner->ActiveSelf());
}

TEST_F(SectionTest, ClipShapesCutThroughTheDiggerAndKeepTheirMinimumSizes) {
    Object* object = Create("Circle");
    object->GetTransform().SetPosition({2, 3, 0});
    object->GetTransform().SetLocalScale({2, 1, 1});
    CircleClipper* circle = object->AddComponent<CircleClipper>();
    circle->SetRadius(0.5f);
    EXPECT_EQ(circle->GetRadius(), 0.5f);
    // The factor applies on reading: the stored 0.5 times the x scale of 2 gives 1, and that is
    // also the radius passed to the cutter below.
    circle->SetMultiplyByXScale(true);
    EXPECT_EQ(circle->GetRadius(), 1.0f);
    circle->Init({});
    EXPECT_EQ(events, (std::vector<std::string>{"circle 2 3 2 3 1"}));

    // Radius() gives the stored value without the scale, which is still switched on here; a scaled
    // reading of the minimum would be 0.2.
    circle->SetRadius(0);
    EXPECT_EQ(circle->Radius(), 0.1f);
    BoxClipper* box = Create("Box")->AddComponent<BoxClipper>();
    // Zero and negative sizes are both raised to 0.1, so code that sets a size never ends up with
    // an empty or inverted box.
    box->SetWidth(0);
    box->SetHeight(-4);
    EXPECT_EQ(box->Width(), 0.1f);
    EXPECT_EQ(box->Height(), 0.1f);
    EXPECT_TRUE(box->GetVertices(0).empty());

    // The first argument is the point and the second the pivot. The offset (1, 0) turned by 90
    // degrees becomes (0, 1), which added to (1, 1) gives (1, 2). The tolerance absorbs the
    // rounding of the sine and cosine.
    box->SetRotation(90);
    const platform::Vec2 rotated = box->GetRotatedVertex({2, 1}, {1, 1});
    EXPECT_NEAR(rotated.x, 1, 1e-5);
    EXPECT_NEAR(rotated.y, 2, 1e-5);
}

TEST_F(SectionTest, ShapesCutNothingWithoutADigger) {
    // Undoes what the fixture's cutter did on construction, so the box has to cope with a null
    // instance.
    ITerrainCutter::SetInstance(nullptr);
    Create("Box")->AddComponent<BoxClipper>()->Init({});
    EXPECT_TRUE(events.empty());
}

TEST_F(SectionTest, TerrainAnchorsTheSandAndItsBlockPipelineStaysOff) {
    Object* object = Create("Terrain");
    object->GetTransform().SetPosition({-3, -2, 5});
    ClippableTerrain* terrain = object->AddComponent<ClippableTerrain>();
    terrain->blockSize = 1;
    terrain->simplifyEpsilonPercent = 3;
    // Clip coordinates use 100000 units per world unit. An epsilon of 3 percent of a block of size
    // 1 is 0.03, hence the 3000 expected below.
    terrain->Awake(); // as the template reader would have set the fields before it woke
    EXPECT_EQ(ClippableTerrain::Instance(), terrain);
    EXPECT_EQ(ClippableTerrain::SimplifyEpsilon(), 3000);
    EXPECT_EQ(terrain->GetPosition(), (platform::Vec2{-3, -2}));
    EXPECT_EQ(terrain->Width(), 10);

    // Bounds are relative to the terrain, so its position (-3, -2) does not appear. Block 0 covers
    // 0 to 1 and block 9 covers 9 to 10, but at the rim the outer side reaches one block further,
    // to -1 and to 11.
    const auto first = terrain->GetBlockBounds(0, 0);
    EXPECT_EQ(first.LowerPoint, (ClipPoint{-100000, -100000}));
    EXPECT_EQ(first.UpperPoint, (ClipPoint{100000, 100000}));
    const auto last = terrain->GetBlockBounds(9, 9);
    EXPECT_EQ(last.LowerPoint, (ClipPoint{900000, 900000}));
    EXPECT_EQ(last.UpperPoint, (ClipPoint{1100000, 1100000}));

    BoxClipper* box = Create("Box")->AddComponent<BoxClipper>();
    EXPECT_FALSE(terrain->ExecuteClip(*box, 0));

    // The static instance must be let go with its object, or later callers would reach a destroyed
    // terrain.
    Engine().Destroy(object);
    Step();
    EXPECT_EQ(ClippableTerrain::Instance(), nullptr);
}

TEST_F(SectionTest, TemplatesWithOutOfRangeOrUnknownFieldsFailToLoad) {
    struct Case {
        const char* component;
        const char* message;
    };
    // Each entry has one fault and the text its error must contain. The misspelled "heigth" is
    // deliberate: an unknown key is refused, not ignored. Width 0.05 is refused too, although
    // SetWidth would raise it to the minimum.
    const Case cases[] = {
        {R"({"type": "Section", "height": 0})", "height"},
        {R"({"type": "Section", "sectionType": "Middle"})", "Middle"},
        {R"({"type": "Section", "heigth": 20})", "heigth"},
        {R"({"type": "BoxClipper", "width": 0.05})", "width"},
        {R"({"type": "BoxClipper", "rotationDegrees": 120})", "rotationDegrees"},
        {R"({"type": "CircleClipper", "radius": -1})", "radius"},
        {R"({"type": "ClippableTerrain", "resolutionX": 0})", "resolutionX"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Every case gets its own path, from T0 upwards, so none can be answered by a template
        // loaded for an earlier one.
        const std::string path = "Bad/T" + std::to_string(n++);
        Write("templates/" + path + ".json",
              std::string(R"({"name": "Root", "components": [)") + c.component + "]}");
        // Without clearing, a message left by an earlier case could satisfy the check on this one.
        logs.Clear();
        EXPECT_EQ(resources->Instantiate(path), nullptr) << c.component;
        EXPECT_TRUE(logs.Contains(c.message, platform::log::Level::Error)) << c.component;
    }
}

TEST_F(SectionTest, ASectionTemplateReadsItsFields) {
    Write("templates/Good/S.json", R"({"name": "Root", "components": [
        {"type": "Section", "sectionType": "Initial", "height": 14, "finalBZEnemies": 30}]})");
    Object* root = resources->Instantiate("Good/S");
    ASSERT_NE(root, nullptr);
    Section* section = root->GetComponent<Section>();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->sectionType, SectionType::Initial);
    EXPECT_EQ(section->Height(), 14);
    EXPECT_EQ(section->finalBZEnemies, 30);
}

TEST_F(SectionTest, AStandAloneZoneIsArmedWhenItStarts) {
    Object* object = Create("Zone");
    auto* zone = object->AddComponent<level_test::FakeBattleZone>();
    // The count is set after the component was added and still reaches the zone, so it is read
    // during the step and not on creation. The second object has no zone and must only log an
    // error.
    object->AddComponent<AwakeBattleZoneSpawner>()->enemiesCount = 12;
    Create("Lonely")->AddComponent<AwakeBattleZoneSpawner>();
    Step();
    // A fatal check, because the lines below index the first entry.
    ASSERT_EQ(zone->inits.size(), 1u);
    EXPECT_EQ(zone->inits[0].EnemyCount, 12);
    EXPECT_FALSE(zone->inits[0].IsBossLevel);
    EXPECT_TRUE(
        logs.Contains("AwakeBattleZoneSpawner on Lonely: no BattleZone", platform::log::Level::Error));
}

TEST(AreaSpawnerRuleTest, IncrementalCohortCrowdSizes) {
    // The crowd starts at 20 and loses one for every two levels, rounded down, but never drops
    // below 15: level 9 gives 20 - 4 = 16, and level 60 stays at 15.
    const std::pair<int, int> cases[] = {{0, 20}, {1, 20},  {2, 19},  {3, 19},
                                         {9, 16}, {10, 15}, {11, 15}, {60, 15}};
    for (auto [level, expected] : cases)
        EXPECT_EQ(AreaSpawner::IncrementalCount(level, 0), expected) << level;
    // Added units come on top of the level's size: 20 - 1 + 4 = 23.
    EXPECT_EQ(AreaSpawner::IncrementalCount(3, 4), 23);
}

class AreaSpawnerTest : public SectionTest {
protected:
    void SetUp() override {
        SectionTest::SetUp();
        manager = Create("LevelManager")->AddComponent<LevelManager>();
        spawner = Create("Spawner")->AddComponent<AreaSpawner>();
        spawner->radius = 0.5f;
    }
    LevelManager* manager = nullptr;
    AreaSpawner* spawner = nullptr;
    level_test::RecordingGuyPools pools;
};

// The groups stand around x = -1 and x = 1, each within the radius of 0.5, so a unit's distance
// from the middle lies between 0.5 and 1.5. Five units split into two on the left and three on the
// right.
TEST_F(AreaSpawnerTest, TwoGroupsOfAnOddCrowdPutOneMoreOnThePlusSide) {
    spawner->twoGroups = true;
    spawner->SetCount(5);
    spawner->Spawn();
    StepSeconds(0.05);
    EXPECT_TRUE(manager->goodGuys.empty()); // the crowd waits 0.1 s
    StepSeconds(1);
    ASSERT_EQ(manager->goodGuys.size(), 5u);
    int right = 0;
    for (Crowd::IGuyController* guy : manager->goodGuys) {
        const platform::Vec3 p = guy->Position();
        EXPECT_LE(std::abs(std::abs(p.x) - 1.0f), 0.5f + 1e-4f);
        EXPECT_LE(std::abs(p.y), 0.5f + 1e-4f);
        if (p.x > 0) ++right;
        // The cast relies on units coming from the fixture's recording pools, whose units are of
        // this type.
        EXPECT_GE(static_cast<level_test::PooledGuy*>(guy)->levelsSet, 2); // AddGoodGuy, then again
    }
    EXPECT_EQ(right, 3);
}

TEST_F(AreaSpawnerTest, ANewSpawnCutsTheCrowdStillAppearing) {
    spawner->SetCount(30);
    spawner->Spawn();
    // Units appear over time, so at this point some but not all of the 30 are present. The test
    // needs that state to interrupt.
    StepSeconds(0.2);
    const size_t before = manager->goodGuys.size();
    EXPECT_GT(before, 0u);
    EXPECT_LT(before, 30u);
    // Empties the list of units already present. If the first spawn kept running, its remaining
    // units would join the new four and the final count would be too high.
    manager->ClearLevel();
    spawner->SetCount(4);
    spawner->Spawn();
    StepSeconds(2);
    EXPECT_EQ(manager->goodGuys.size(), 4u);
}

// Added units count only for the incremental cohort, and the crowd spawned is always the count
// the builder read for the enemies.
TEST_F(AreaSpawnerTest, AddedUnitsJoinTheCrowdOnlyInTheIncrementalCohort) {
    // Level index 2 gives 20 - 1 = 19, plus 3 added units. The other two cases must keep the 5 set
    // by hand.
    struct Case {
        std::optional<std::string> cohort;
        int crowd;
    } cases[] = {{"ThirdIncremental", 19 + 3}, {std::nullopt, 5}, {"Counter187", 5}};
    platform::storage::PlayerPrefs::Reset();
    QvPlayerData::set_levelIndex(2);
    QvPlayerData::set_addedGuys(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cohort.value_or("no cohort"));
        Engine().Service<platform::sdk::PublisherSdk>().Remote().SetCohort(c.cohort);
        manager->ClearLevel();
        // Set again in each round, because the incremental case overwrites the count with 22.
        spawner->SetCount(5);
        spawner->SetupIncremental();
        EXPECT_EQ(spawner->Count(), c.crowd);
        spawner->Spawn();
        StepSeconds(1);
        EXPECT_EQ(manager->goodGuys.size(), static_cast<size_t>(c.crowd));
    }
    // Cohort and player data outlive the fixture's own members, so they are put back for the tests
    // that follow.
    Engine().Service<platform::sdk::PublisherSdk>().Remote().SetCohort(std::nullopt);
    QvPlayerData::set_addedGuys(0);
    QvPlayerData::set_levelIndex(0);
    platform::storage::PlayerPrefs::Reset();
}

} // namespace
