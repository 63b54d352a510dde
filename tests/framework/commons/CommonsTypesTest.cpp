// Content can set up the shake presets, touch margins and overlays.
#include "framework/commons/CommonsTypes.h"
#include "framework/commons/DebugOverlays.h"
#include "framework/commons/Shaker.h"
#include "framework/commons/TouchManager.h"
#include "framework/util/TestLevelData.h"
#include "framework/util/UtilTypes.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "tests/support/ContentTest.h"

using namespace LudrekVantorel::Commons;

// Tests here write JSON files and load them by name through resources. The "type" strings in the
// JSON can be resolved because SetUp registers both groups of types first.
class CommonsTypesTest : public testing_support::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        RegisterFrameworkCommonsTypes(platform::resources::ComponentRegistry::Instance());
        RegisterFrameworkUtilTypes(platform::resources::ComponentRegistry::Instance());
    }
};

TEST_F(CommonsTypesTest, TemplatesAndAssetsReadTheirFields) {
    Write("templates/Rig.json", R"({"components": [
        {"type": "TouchManager", "bottomMargin": 0.7, "topMargin": 0.5, "maxSwipeTime": 0.3},
        {"type": "Shaker"},
        {"type": "DebugLabel", "textColor": "#FF0000", "textAnchor": "LowerLeft"}]})");
    Write("data/TapShake.json", R"({"type": "ShakerPreset", "stress": 0.4, "endless": true})");
    Write("data/TestLevel.json", R"({"type": "TestLevelData", "playerLevel": 3, "isBossLevel": true})");
    platform::Object* rig = resources->Instantiate("Rig");
    ASSERT_NE(rig, nullptr);
    auto* touch = rig->GetComponent<Controls::TouchManager>();
    // The two margins together may not exceed 1. The bottom margin of 0.7 leaves 1 - 0.7 = 0.3, so
    // the 0.5 in the file is cut down to that.
    EXPECT_FLOAT_EQ(touch->_topMargin, 0.3f); // clamped as the editor would
    EXPECT_FLOAT_EQ(touch->_maxSwipeTime, 0.3f);
    // The anchor is given in the file by the enumerator's name, not by a number.
    EXPECT_EQ(rig->GetComponent<DebugUtilities::DebugLabel>()->_textAnchor,
              platform::ui::TextAnchor::LowerLeft);
    auto* preset = resources->Load<Shake::ShakerPreset>("TapShake");
    // Stops the test here, since the lines below would otherwise dereference null.
    ASSERT_NE(preset, nullptr);
    EXPECT_FLOAT_EQ(preset->Stress(), 0.4f);
    EXPECT_TRUE(preset->IsEndless());
    EXPECT_FLOAT_EQ(preset->Frequency(), 25); // the default where the file is silent
    // The asset is asked for by its file name without folder or extension, and the template
    // argument must fit the "type" in the file.
    auto* level = resources->Load<Qor::Ordwyn::Utils::TestLevelData>("TestLevel");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->playerLevel, 3);
}

TEST_F(CommonsTypesTest, UnknownFieldIsAnError) {
    // A misspelt key refuses the whole asset. Ignoring it would leave the stress at its default
    // with nothing to show why.
    Write("data/Bad.json", R"({"type": "ShakerPreset", "stres": 0.4})");
    EXPECT_EQ(resources->Load<Shake::ShakerPreset>("Bad"), nullptr);
    // The message has to contain the offending key, so that a content author can find it.
    EXPECT_TRUE(logs.Contains("stres", platform::log::Level::Error));
}
