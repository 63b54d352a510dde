// The strict template readers of the gates, portals and track spawners.
#include "framework/util/UtilTypes.h"
#include "level/course/GateTimer.h"
#include "level/course/GrowthEffector.h"
#include "level/course/GrowthMultiplier.h"
#include "level/course/GrowthSubtractor.h"
#include "level/course/LevelCourseGateTypes.h"
#include "level/course/Portal.h"
#include "level/course/PyramidBaseScript.h"
#include "level/course/Spawner.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiContentTypes.h"
#include "tests/support/ContentTest.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Starts each test with the component readers registered and one theme file written, so that a
// template can name it as Level/GateTheme.
class CourseGateTypesTest : public testing_support::ContentTest {
protected:
    // The base fixture goes first because Write and resources come from it. Readers have to be
    // registered before the first Instantiate, as a template finds its components by their type
    // names.
    void SetUp() override {
        ContentTest::SetUp();
        auto& registry = platform::resources::ComponentRegistry::Instance();
        RegisterLevelCourseGateTypes(registry);
        RegisterFrameworkUtilTypes(registry);
        platform::ui::RegisterUiTypes(registry);
        // The colours carry no alpha of their own here; the theme's 0.8 is applied to whichever
        // one is picked, so #0000FF is expected as {0, 0, 1, 0.8} below.
        Write("data/Level/GateTheme.json", R"({
          "type": "GrowthEffectorTheme",
          "_colors": [{"_multiplier": 2, "_color": "#00FF00"}, {"_multiplier": 3, "_color": "#FF0000"}],
          "_subtractColor": "#0000FF", "_fallback": "#FFFFFF", "_alpha": 0.8
        })");
    }
};

TEST_F(CourseGateTypesTest, AGrowthGateTemplateWiresItsBehavioursLabelsAndTheme) {
    // Band, Floor and Spikes are given by child name and have to become references to the built
    // children. _toogleable is the spelling the reader expects, while the field it fills is
    // toggleable; the size check at the end ties the two together.
    Write("templates/Gate.json", R"({
      "name": "Gate",
      "components": [{"type": "GrowthEffector", "_operation": "Subtract", "_value": 4, "_triggerAreaWidth": 3,
                      "_trigger": "Band", "_multiplier": "Multiplier", "_subtractor": "Subtractor",
                      "_scalables": ["Floor"]}],
      "children": [
        {"name": "Band", "components": [{"type": "Trigger2DListener"}]},
        {"name": "Floor"},
        {"name": "Multiplier", "components": [{"type": "GrowthMultiplier", "_valuePrefix": "x",
                                               "_theme": "Level/GateTheme", "_spawnAreaRadius": 0.3,
                                               "_valueText": ["Label"]}],
         "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
        {"name": "Subtractor", "components": [{"type": "GrowthSubtractor", "_valuePrefix": "-",
                                               "_theme": "Level/GateTheme", "_toogleable": ["Spikes"],
                                               "_valueText": ["Label"]}],
         "children": [{"name": "Label", "components": [{"type": "Text"}]}, {"name": "Spikes"}]}
      ]
    })");
    platform::Object* root = resources->Instantiate("Gate");
    ASSERT_NE(root, nullptr);
    auto* gate = root->GetComponent<GrowthEffector>();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->Operation(), GrowthOperation::Subtract);
    EXPECT_FLOAT_EQ(root->Find("Floor")->GetTransform().LocalScale().x, 3);
    // With Subtract the multiplier's object is switched off, so its label does not show beside the
    // subtractor's.
    EXPECT_FALSE(root->Find("Multiplier")->ActiveSelf());
    // Prefix "-" followed by the value 4, written to the Label under Subtractor rather than the
    // equally named one under Multiplier.
    EXPECT_EQ(root->Find("Subtractor/Label")->GetComponent<platform::ui::Text>()->GetText(), "-4");
    EXPECT_EQ(gate->SourceColor(), (platform::Color{0, 0, 1, 0.8f}));
    EXPECT_FLOAT_EQ(root->Find("Multiplier")->GetComponent<GrowthMultiplier>()->spawnAreaRadius, 0.3f);
    EXPECT_EQ(root->Find("Subtractor")->GetComponent<GrowthSubtractor>()->toggleable.size(), 1u);
}

TEST_F(CourseGateTypesTest, TrackObjectsReadTheirFields) {
    Write("templates/Track.json", R"({
      "name": "Track",
      "children": [
        {"name": "Pair", "components": [{"type": "PortalSet", "portalA": "A", "portalB": "B"}],
         "children": [{"name": "A", "components": [{"type": "Portal"}]},
                      {"name": "B", "components": [{"type": "Portal"}]}]},
        {"name": "Knight", "components": [{"type": "Spawner", "guyType": "LargeKnight"}]},
        {"name": "Timer", "components": [{"type": "GateTimer", "_countdownSeconds": 2.5}]},
        {"name": "Floor", "components": [{"type": "PyramidBaseScript", "theme": "Level/GateTheme",
                                          "multiplier": 2, "nextFloorNumber": 2}],
         "children": [{"name": "Place", "tag": "PyramidTop", "components": [{"type": "PyramidTargetScript"}]}]}
      ]
    })");
    platform::Object* root = resources->Instantiate("Track");
    ASSERT_NE(root, nullptr);
    auto* pair = root->Find("Pair")->GetComponent<PortalSet>();
    EXPECT_EQ(pair->portalA.Get(), root->Find("Pair/A")->GetComponent<Portal>());
    // No time has been stepped and no unit has crossed, so the remaining time is still the full
    // countdown.
    EXPECT_FLOAT_EQ(root->Find("Timer")->GetComponent<GateTimer>()->RemainingSeconds(), 2.5f);
    auto* floor = root->Find("Floor")->GetComponent<PyramidBaseScript>();
    EXPECT_EQ(floor->nextFloorNumber, 2);
    // Multiplier 2 selects the theme entry with _multiplier 2, #00FF00, which gives green with
    // alpha 0.8.
    EXPECT_EQ(floor->SourceColor(), (platform::Color{0, 1, 0, 0.8f}));
    // The template names no target in a field; the floor gathers Place, its child with the
    // PyramidTop tag and a PyramidTargetScript.
    EXPECT_EQ(floor->Targets().size(), 1u);
}

TEST_F(CourseGateTypesTest, BadFieldsAreLoadErrorsNamingTheFile) {
    // message is a piece of the expected error text: the reason for the refusal or the offending
    // name itself.
    struct Case {
        const char* component;
        const char* message;
    };
    // The range cases sit on or past a limit: a width of 0 is refused as not positive, and a
    // _maxDelay of 1 is refused because _minDelay is 2. The key _valu is unknown to the reader,
    // which counts as an error and is not skipped.
    const Case cases[] = {
        {R"({"type": "GrowthEffector", "_operation": "Divide"})", "Divide"},
        {R"({"type": "GrowthEffector", "_value": -2})", "must not be negative"},
        {R"({"type": "GrowthEffector", "_triggerAreaWidth": 0})", "must be positive"},
        {R"({"type": "GrowthEffector", "_valu": 2})", "_valu"},
        {R"({"type": "GrowthSubtractor", "_theme": "Level/NoSuchTheme"})", "NoSuchTheme"},
        {R"({"type": "SpawnJump", "_minDelay": 2, "_maxDelay": 1})", "must not be below _minDelay"},
        {R"({"type": "GateTimer", "_countdownSeconds": -1})", "must not be negative"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Without this, an error logged for an earlier case could satisfy the checks for the
        // current one.
        logs.Clear();
        // A file of its own each: a failed path is not read again.
        const std::string name = "Bad" + std::to_string(n++);
        Write("templates/" + name + ".json",
              std::string(R"({"name": "Course", "components": [)") + c.component + "]}");
        EXPECT_EQ(resources->Instantiate(name), nullptr) << c.component;
        EXPECT_TRUE(logs.Contains(c.message, platform::log::Level::Error)) << c.component;
        // Bad is the shared start of the names Bad0 to Bad6, so this looks for the file name in
        // the log.
        EXPECT_TRUE(logs.Contains("Bad", platform::log::Level::Error)) << c.component;
    }
}

} // namespace
