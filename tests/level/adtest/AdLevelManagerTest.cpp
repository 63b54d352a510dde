// The ad-creative test level's track: zones made at creation, sections taken in turn from the
// templates at start, the stacked layout, Restart re-arming the same sections, the death screen,
// and the bad configurations that must log and go on.
#include "level/adtest/AdLevelManager.h"
#include "level/adtest/AdTestTypes.h"
#include "level/build/LevelBuildTypes.h"
#include "level/build/LevelManager.h"
#include "level/build/Section.h"
#include "level/run/IInitializable.h"
#include "level/terrain/ClippableTerrain.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"
#include "tests/level/support/FakeGuy.h"
#include "tests/level/support/FakePools.h"
#include "tests/support/ContentTest.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Level::AdTest::AdLevelManager;
using platform::Object;
using platform::log::Level;

// Counts how often its section was armed.
class CourseProbe final : public platform::Component, public IInitializable {
public:
    void Init() override { ++inits; }
    int inits = 0;
};

// Installed as the global crowd camera; it only counts Init calls, so tests can tell how often the
// level re-armed it.
class CountingCamera final : public Crowd::ICrowdFollow {
public:
    void Init() override { ++inits; }
    void SetFinalBattleStarted(bool) override {}
    void SetLastTouch(const platform::Vec2&, const platform::Vec3&) override {}
    platform::Vec3 Position() const override { return {}; }
    bool Sleeping() const override { return false; }
    int inits = 0;
};

// Holds what the track tests share: templates served by small factories, a terrain, a death screen
// and a camera that counts. Make configures a manager and runs its first frame, after which the
// tests read the sections and zones it holds. Templates are named after their path and carry a
// probe, so both the choice of template and the number of times a section was armed can be read
// from the built objects.
class AdLevelTest : public testing_support::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        auto& registry = platform::resources::ComponentRegistry::Instance();
        RegisterLevelBuildTypes(registry);
        RegisterLevelAdTestTypes(registry);
        // The camera is a member of this fixture, so TearDown has to clear the global pointer
        // before the member dies.
        Crowd::ICrowdFollow::SetInstance(&camera);
        // The path is captured by value because the loop variable changes; it points to a string
        // literal, so it stays valid for as long as the factory is kept.
        for (const char* path : {"Sec/A", "Sec/B", "Sec/C"})
            resources->RegisterFactory(path, [this, path](Object* parent) {
                ++built;
                Object* root = Engine().CreateObject(path, parent);
                // The probe sits on a child, so its count shows that arming a section reaches
                // below the root.
                Engine().CreateObject("Course", root)->AddComponent<CourseProbe>();
                root->AddComponent<Section>();
                return root;
            });
        // Builds an object that loads without trouble but lacks the Section component the manager
        // needs.
        resources->RegisterFactory(
            "Sec/NoSection", [this](Object* parent) { return Engine().CreateObject("NoSection", parent); });
        resources->RegisterFactory("Zone", [this](Object* parent) {
            Object* root = Engine().CreateObject("Zone", parent);
            Engine().CreateObject("Battle", root)->AddComponent<level_test::FakeBattleZone>();
            return root;
        });
        Object* terrainObject = Create("Terrain");
        // The terrain is off the origin in x and y, yet the expected track positions do not move
        // with it.
        terrainObject->GetTransform().SetPosition({-3, -2, 0});
        terrain = terrainObject->AddComponent<ClippableTerrain>();
        deathScreen = Create("DeathScreen");
    }

    void TearDown() override {
        Crowd::ICrowdFollow::SetInstance(nullptr);
        ContentTest::TearDown();
    }

    // Made inactive so the fields are in place when it wakes, as a template would have them;
    // then one frame runs its Start.
    AdLevelManager* Make(std::vector<std::string> templates, int zones, int perZone,
                         const std::function<void(AdLevelManager&)>& tweak = {}) {
        Object* object = Create("AdLevel");
        object->SetActive(false);
        AdLevelManager* m = object->AddComponent<AdLevelManager>();
        m->_sectionTemplates = std::move(templates);
        m->_battleZoneTemplate = "Zone";
        m->_battleZoneCount = zones;
        m->_betweenSectionsCount = perZone;
        m->_sectionHeight = 20;
        // The y of 99 must not show up in any position: heights count from 0, and only x and z are
        // taken from here.
        m->_beginLevelPos = {1.5f, 99, -2};
        m->_terrain = terrain;
        m->_deathScreen = deathScreen;
        // Runs after the defaults and before activation, so a test can replace any field and the
        // manager wakes with the new value.
        if (tweak) tweak(*m);
        object->SetActive(true);
        Step();
        return m;
    }

    // An empty slot is listed as "(none)" instead of being skipped, so the names stay lined up
    // with the slots.
    static std::vector<std::string> TemplateNames(const AdLevelManager& m) {
        std::vector<std::string> names;
        for (const auto& section : m.Sections())
            names.push_back(section ? section->GetObject().Name() : "(none)");
        return names;
    }

    // Needs a live section built by one of the Sec/A to Sec/C factories, because neither the
    // handle nor the probe is checked.
    static int Inits(const platform::Handle<Section>& section) {
        return section->GetComponentInChildren<CourseProbe>()->inits;
    }

    CountingCamera camera;
    ClippableTerrain* terrain = nullptr;
    Object* deathScreen = nullptr;
    int built = 0;
};

TEST_F(AdLevelTest, StacksSectionsAndZonesAsTheWorkedExample) {
    AdLevelManager* m = Make({"Sec/A", "Sec/B"}, 2, 3);

    ASSERT_EQ(m->Sections().size(), 6u);
    // Sections are 20 high and placed by their centre: 10, 30, 50, which ends at 60. The zone is
    // 14 high, so its centre is 60 + 7 = 67 and its end 74. The next section is at 74 + 10 = 84,
    // and the last zone at 134 + 7 = 141.
    const float sectionY[] = {10, 30, 50, 84, 104, 124};
    for (size_t i = 0; i < 6; ++i) {
        const platform::Vec3 p = m->Sections()[i]->GetTransform().Position();
        EXPECT_FLOAT_EQ(p.y, sectionY[i]) << "section " << i;
        EXPECT_FLOAT_EQ(p.x, 1.5f) << "section " << i;
        EXPECT_FLOAT_EQ(p.z, -2.0f) << "section " << i;
    }
    ASSERT_EQ(m->BattleZones().size(), 2u);
    const float zoneY[] = {67, 141};
    for (size_t i = 0; i < 2; ++i) {
        Object* zone = m->BattleZones()[i].Get();
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->Name(), "BattleZone" + std::to_string(i));
        EXPECT_FLOAT_EQ(zone->GetTransform().Position().y, zoneY[i]);
        EXPECT_FLOAT_EQ(zone->GetTransform().Position().x, 1.5f);
        // Placed, never armed.
        EXPECT_TRUE(zone->GetComponentInChildren<level_test::FakeBattleZone>()->inits.empty());
    }
    EXPECT_FLOAT_EQ(m->BattleZoneHeight(), 14.0f);
    // GetPos replaces the height and keeps the start's x and z.
    EXPECT_EQ(m->GetPos(7), (platform::Vec3{1.5f, 7, -2}));
    // Start arms the camera once and each section once; a second count here would mean the level
    // was started twice.
    EXPECT_EQ(camera.inits, 1);
    for (const auto& section : m->Sections())
        EXPECT_EQ(Inits(section), 1);
    EXPECT_EQ(logs.Count(Level::Error), 0);
}

TEST_F(AdLevelTest, TakesTemplatesInTurnAlongTheTrack) {
    struct Case {
        std::vector<std::string> templates;
        std::vector<std::string> expected;
    };
    // Six slots are filled by index modulo the number of templates, and the turn carries on across
    // a zone: with two templates the fourth slot, first after the zone, is B. In the last row the
    // seventh template is never reached.
    const Case cases[] = {
        {{"Sec/A", "Sec/B"}, {"Sec/A", "Sec/B", "Sec/A", "Sec/B", "Sec/A", "Sec/B"}},
        {{"Sec/A", "Sec/B", "Sec/C"}, {"Sec/A", "Sec/B", "Sec/C", "Sec/A", "Sec/B", "Sec/C"}},
        {{"Sec/C"}, {"Sec/C", "Sec/C", "Sec/C", "Sec/C", "Sec/C", "Sec/C"}},
        {{"Sec/A", "Sec/B", "Sec/C", "Sec/A", "Sec/B", "Sec/C", "Sec/B"},
         {"Sec/A", "Sec/B", "Sec/C", "Sec/A", "Sec/B", "Sec/C"}},
    };
    for (const Case& c : cases) {
        AdLevelManager* m = Make(c.templates, 2, 3);
        EXPECT_EQ(TemplateNames(*m), c.expected) << c.templates.size() << " templates";
        EXPECT_EQ(m->CurrentSectionIndex(), 0);
    }
}

TEST_F(AdLevelTest, RestartReArmsTheSameSectionsInPlace) {
    AdLevelManager* m = Make({"Sec/A", "Sec/B"}, 2, 3);
    // Plain pointers are kept to compare identity later: equal names would not show whether a
    // section had been rebuilt.
    std::vector<Section*> before;
    for (const auto& section : m->Sections())
        before.push_back(section.Get());
    const int builtBefore = built;
    // One section and one zone are pushed out of place, so the checks below prove that Restart
    // lays the track out again and does not merely arm it.
    m->Sections()[4]->GetTransform().SetPosition({9, 9, 9});
    m->BattleZones()[1]->GetTransform().SetPosition({9, 9, 9});

    m->Restart();
    Step();

    EXPECT_EQ(built, builtBefore);
    ASSERT_EQ(m->Sections().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(m->Sections()[i].Get(), before[i]) << "section " << i;
        // One arming comes from the start and one from Restart.
        EXPECT_EQ(Inits(m->Sections()[i]), 2) << "section " << i;
    }
    EXPECT_EQ(m->Sections()[4]->GetTransform().Position(), (platform::Vec3{1.5f, 104, -2}));
    EXPECT_EQ(m->BattleZones()[1]->GetTransform().Position(), (platform::Vec3{1.5f, 141, -2}));
    EXPECT_EQ(camera.inits, 2);
}

TEST_F(AdLevelTest, RestartPrefersTheCameraRigItIsGiven) {
    CountingCamera other;
    // Both a component and a camera, so it can sit on the object handed to the manager and be
    // found there through the interface.
    struct Rig final : platform::Component, Crowd::ICrowdFollow {
        void Init() override { ++inits; }
        void SetFinalBattleStarted(bool) override {}
        void SetLastTouch(const platform::Vec2&, const platform::Vec3&) override {}
        platform::Vec3 Position() const override { return {}; }
        bool Sleeping() const override { return false; }
        int inits = 0;
    };
    Object* rigObject = Create("Camera");
    Rig* rig = rigObject->AddComponent<Rig>();
    // The rig is assigned before the manager wakes, since the first Restart already runs within
    // Make.
    Make({"Sec/A"}, 1, 1, [&](AdLevelManager& m) { m.camera = rigObject; });
    EXPECT_EQ(rig->inits, 1);
    // The assigned rig is used instead of the global camera, not in addition to it.
    EXPECT_EQ(camera.inits, 0);
}

TEST_F(AdLevelTest, DeathScreenShowsOnceTheCrowdIsGoneUntilRestart) {
    LevelManager* level = Create("LevelManager")->AddComponent<LevelManager>();
    level_test::FakeGuy* guy = Create("Guy")->AddComponent<level_test::FakeGuy>();
    // The crowd must not be empty when the manager first updates, or the death screen would
    // already be up at the first check.
    level->goodGuys.push_back(guy);
    AdLevelManager* m = Make({"Sec/A"}, 1, 2);
    EXPECT_FALSE(deathScreen->ActiveSelf()); // Restart at start hides it

    Step(3);
    EXPECT_FALSE(deathScreen->ActiveSelf());
    // Emptying the list is what the manager sees as the crowd being gone; the unit's object itself
    // still exists.
    level->goodGuys.clear();
    Step();
    EXPECT_TRUE(deathScreen->ActiveSelf());
    level->goodGuys.push_back(guy);
    Step();
    EXPECT_TRUE(deathScreen->ActiveSelf()) << "stays shown until Restart";

    // Hidden within the call, before any frame. The crowd was refilled above, so the frame that
    // follows has no reason to show the screen again.
    m->Restart();
    EXPECT_FALSE(deathScreen->ActiveSelf());
    Step();
    EXPECT_FALSE(deathScreen->ActiveSelf());
    // Leaves no pointer to the unit in the level's list when the scene is torn down.
    level->goodGuys.clear();
}

TEST_F(AdLevelTest, BadConfigurationsLogWhatAndWhereAndBuildWhatTheyCan) {
    struct Case {
        const char* name;
        std::vector<std::string> templates;
        int zones;
        int perZone;
        const char* zoneTemplate;
        const char* error;
        // This counts slots, including empty ones, while the next two fields count what was really
        // built. With templates A and Missing and three slots, the turn is A, Missing, A: 3 slots,
        // 2 of them built.
        size_t sections;
        size_t builtSections;
        size_t builtZones;
    };
    // A fault costs only what depends on it. Without section templates the two zones are still
    // made, and with a zone that cannot be built the sections still stand. No zones means no
    // sections either, as the slot count is zones times sections per zone.
    const Case cases[] = {
        {"no templates", {}, 2, 3, "Zone", "_sectionTemplates is empty", 0, 0, 2},
        {"no zones", {"Sec/A"}, 0, 3, "Zone", "_battleZoneCount is 0", 0, 0, 0},
        {"no sections per zone", {"Sec/A"}, 2, 0, "Zone", "_betweenSectionsCount is 0", 0, 0, 2},
        {"missing section", {"Sec/A", "Sec/Missing"}, 1, 3, "Zone", "\"Sec/Missing\"", 3, 2, 1},
        {"no Section at the root", {"Sec/NoSection", "Sec/B"}, 1, 2, "Zone", "has no Section", 2, 1, 1},
        {"missing zone", {"Sec/A"}, 2, 1, "Zone/Missing", "battle zone 1 could not be built", 2, 2, 0},
        {"no zone template", {"Sec/A"}, 2, 1, "", "_battleZoneTemplate is empty", 2, 2, 0},
    };
    for (const Case& c : cases) {
        // Each row must find its own error, not one left by the row before.
        logs.Clear();
        AdLevelManager* m = Make(c.templates, c.zones, c.perZone,
                                 [&](AdLevelManager& a) { a._battleZoneTemplate = c.zoneTemplate; });
        // A second frame lets the manager update with gaps in its track before the slots are
        // counted.
        Step();
        EXPECT_TRUE(logs.Contains(c.error, Level::Error)) << c.name;
        // The message must also name the component and its object, so that a designer can find the
        // faulty setup.
        EXPECT_TRUE(logs.Contains("AdLevelManager on 'AdLevel'", Level::Error)) << c.name;
        EXPECT_EQ(m->Sections().size(), c.sections) << c.name;
        size_t sections = 0, zones = 0;
        for (const auto& s : m->Sections())
            sections += s ? 1 : 0;
        for (const auto& z : m->BattleZones())
            zones += z ? 1 : 0;
        EXPECT_EQ(sections, c.builtSections) << c.name;
        EXPECT_EQ(zones, c.builtZones) << c.name;
        m->Restart(); // still safe with gaps in the track
    }
}

TEST_F(AdLevelTest, TemplateReadsTheTrackAndRefusesEmptyCounts) {
    // The Track object refers to its siblings by relative path, and %ZONES% is filled in later so
    // that one text serves both templates.
    const std::string body = R"(
        "children": [
            {"name": "Terrain", "components": [{"type": "ClippableTerrain"}]},
            {"name": "Death"},
            {"name": "Track", "components": [{"type": "AdLevelManager",
                "camera": null, "_deathScreen": "../Death", "_debugSpawns": "../Death",
                "_battleZoneBadGuysCount": 12, "_sectionTemplates": ["Sec/A", "Sec/B"],
                "_terrain": "../Terrain", "_battleZoneTemplate": "Zone", "_battleZoneCount": %ZONES%,
                "_betweenSectionsCount": 2, "_beginLevelPos": [2, 5, 1], "_sectionHeight": 10}]}
        ]})";
    // Adds the opening brace that the body lacks, replaces the 7-character marker and writes the
    // file under the name Instantiate asks for.
    auto write = [&](const std::string& path, const std::string& zones) {
        std::string text = "{" + body;
        text.replace(text.find("%ZONES%"), 7, zones);
        Write("templates/" + path + ".json", text);
    };
    write("Good", "2");
    write("NoZones", "0");

    Object* root = resources->Instantiate("Good");
    ASSERT_NE(root, nullptr);
    // The sections are taken at Start, so a frame has to run before they are counted.
    Step();
    auto* m = root->GetComponentInChildren<AdLevelManager>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->_battleZoneBadGuysCount, 12);
    EXPECT_EQ(m->_terrain.Get(), root->GetComponentInChildren<ClippableTerrain>());
    ASSERT_EQ(m->Sections().size(), 4u);
    // With sections 10 high the centres are 5 and 15, the first zone spans 20 to 34, and the next
    // sections are at 39 and 49. The second zone starts at 54, so its centre is 61. The start's y
    // of 5 is ignored here too.
    EXPECT_EQ(m->Sections()[3]->GetTransform().Position(), (platform::Vec3{2, 49, 1}));
    EXPECT_EQ(m->BattleZones()[1]->GetTransform().Position(), (platform::Vec3{2, 61, 1}));

    logs.Clear();
    // A zero count read from a template refuses the whole template, whereas the same value set on
    // a component in code is logged and the level goes on.
    EXPECT_EQ(resources->Instantiate("NoZones"), nullptr);
    EXPECT_TRUE(logs.Contains("_battleZoneCount", Level::Error));
}

} // namespace
