/*
 * Loads zone templates from JSON through the component registry and checks both outcomes: a valid
 * template yields a zone with its fields set and its bridge connected, a bad one yields no object
 * and an error in the log. Templates are written to disk by each test and then instantiated by
 * name, so the component types must be registered before the first load.
 */
#include "crowd/zones/ZoneTypes.h"
#include "crowd/zones/BattleZone.h"
#include "crowd/zones/BattleZoneBridge.h"
#include "crowd/zones/ZoneWorld.h"
#include "platform/resources/ComponentRegistry.h"
#include "tests/support/ContentTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ZoneTypesTest : public testing_support::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // Hooks left by an earlier test would otherwise be called by Init.
        Crowd::ZoneWorld::Current() = Crowd::ZoneWorld{};
        Crowd::RegisterCrowdZoneTypes(platform::resources::ComponentRegistry::Instance());
    }
};

TEST_F(ZoneTypesTest, FinalZoneTemplateReadsItsFieldsAndWiresTheBridge) {
    Write("templates/Zone.json", R"({
      "name": "FinalBattleZone",
      "components": [{"type": "BattleZone", "distanceBetweenGuys": 0.45, "yOffset": 2,
                      "engageZoneSize": [6, 10], "targetUpdateFrequenceSeconds": 0.3,
                      "endLevelMarker": "EndMarker"}],
      "children": [
        {"name": "EndMarker"},
        {"name": "Bridge", "components": [{"type": "BattleZoneBridge", "startingDegrees": 0,
                                           "targetDegrees": 80, "lowerSeconds": 1.5}]}
      ]
    })");
    platform::Object* root = resources->Instantiate("Zone");
    ASSERT_NE(root, nullptr);
    auto* zone = root->GetComponent<Crowd::BattleZone>();
    ASSERT_NE(zone, nullptr);
    EXPECT_FLOAT_EQ(zone->distanceBetweenGuys, 0.45f);
    EXPECT_FLOAT_EQ(zone->yOffset, 2);
    EXPECT_FLOAT_EQ(zone->engageZoneSize.y, 10);
    EXPECT_FLOAT_EQ(zone->targetUpdateFrequenceSeconds, 0.3f);
    // The template gives the marker by name only; after loading it refers to the child object
    // itself.
    EXPECT_EQ(zone->endLevelMarker.Get(), root->Find("EndMarker"));

    platform::Object* marker = nullptr;
    // Init hands the marker to this hook, so the hook must be in place before that call.
    Crowd::ZoneWorld::Current().setEndLevelMarker = [&](platform::Object* m) { marker = m; };
    auto* bridge = root->Find("Bridge")->GetComponent<Crowd::BattleZoneBridge>();
    ASSERT_NE(bridge, nullptr);
    zone->Init({});
    EXPECT_EQ(marker, root->Find("EndMarker"));
    // Raising the event directly stands in for a won battle, so the test covers only the link
    // between zone and bridge.
    zone->OnConquered().Raise();
    EXPECT_TRUE(bridge->Lowering());
    zone->Init({}); // re-arming raises it again
    EXPECT_FALSE(bridge->Lowering());
}

TEST_F(ZoneTypesTest, BadFieldsAreLoadErrorsNamingTheFile) {
    struct Case {
        const char* component;
        const char* message;
    };
    // One case for each kind of mistake: a misspelt field name, a zero spacing and a negative
    // duration. A misspelling is reported rather than ignored, which would silently leave the
    // default in use.
    const Case cases[] = {
        {R"({"type": "BattleZone", "distanceBetweenGuy": 0.5})", "distanceBetweenGuy"},
        {R"({"type": "BattleZone", "distanceBetweenGuys": 0})", "must be positive"},
        {R"({"type": "BattleZoneBridge", "lowerSeconds": -1})", "must not be negative"},
    };
    int file = 0;
    for (const Case& c : cases) {
        // A file per case: loaded templates are cached by path.
        std::string name = "BadZone" + std::to_string(++file);
        // Cleared per case, so a message from the previous template cannot satisfy the checks
        // below.
        logs.Clear();
        Write("templates/" + name + ".json",
              std::string(R"({"name": "Zone", "components": [)") + c.component + "]}");
        EXPECT_EQ(resources->Instantiate(name), nullptr) << c.component;
        EXPECT_TRUE(logs.Contains(c.message, platform::log::Level::Error)) << c.component;
        EXPECT_TRUE(logs.Contains(name, platform::log::Level::Error)) << c.component;
    }
}

} // namespace
