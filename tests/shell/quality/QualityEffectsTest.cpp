// What a quality level changes, and the governor's labels, mini log and design events.
#include "platform/services/DesignAnalytics.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/shell/quality/QualityFixture.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <string>

using platform::storage::PlayerPrefs;
using Quality = OptimizeFPS::Quality;
using Shadows = OptimizeFPS::ShadowMode;

namespace quality_test {
namespace {

// Puts a governor through its quality levels, frame-rate label, mini log and level set-ups, and
// checks the effects on engine time, scene objects, label text and recorded events. The governor
// starts on the frame after it is made, so a test prepares what that start reads, steps once, and
// only then looks at fields and label pointers. The level in force, the label parent and the
// panel-entry check are shared statics, which the fixture resets around each test. A Row holds the
// values expected once one level has been applied.
struct Row {
    Quality quality;
    int preset;
    // The largest int, used in the High row, puts no effective cap on the shader level of detail.
    int shaderLod;
    bool cuteBody;
    float fixedStep;
    float maximumStep;
    bool spotlight;
    Shadows shadows;
};

TEST_F(QualityTest, EachLevelAppliesItsRowOfTheTable) {
    platform::Object* board = Create("BoardFrame");
    platform::Object* spotlight = Create("Spotlight", Create("Main Camera", board));
    Create("Directional Light");
    OptimizeFPS* governor = MakeGovernor();
    Step();
    // Low comes first so that the High row has to switch the spotlight and cuteBody back on.
    // Medium comes last so that the shadows have to go from Hard back to None. Presets run
    // opposite to quality: 0 goes with High and 2 with Low.
    const Row rows[] = {
        {Quality::Low, 2, 200, false, 0.03f, 0.03f, false, Shadows::None},
        {Quality::High, 0, std::numeric_limits<int>::max(), true, 0.02f, 0.0333333f, true, Shadows::Hard},
        {Quality::Medium, 1, 500, true, 0.02f, 0.0333333f, true, Shadows::None},
    };
    for (const Row& row : rows) {
        const std::string name(OptimizeFPS::QualityName(row.quality));
        governor->UpdateForQuality(row.quality);
        EXPECT_EQ(governor->quality, row.quality) << name;
        // The governor's own field and the shared level are separate values, so both are checked
        // after each change.
        EXPECT_EQ(QualityInForce::level, row.quality) << name;
        EXPECT_EQ(governor->EnginePreset(), row.preset) << name;
        EXPECT_EQ(governor->ShaderMaximumLod(), row.shaderLod) << name;
        EXPECT_EQ(QvGameGlobals::cuteBody, row.cuteBody) << name;
        EXPECT_FLOAT_EQ(Engine().GetTime().FixedDeltaTime(), row.fixedStep) << name;
        // EXPECT_FLOAT_EQ allows four float steps. 0.0333333f lies about nine steps below 1/30, so
        // replacing one with the other on one side only would fail here.
        EXPECT_FLOAT_EQ(Engine().GetTime().MaximumDeltaTime(), row.maximumStep) << name;
        EXPECT_EQ(spotlight->ActiveSelf(), row.spotlight) << name << ": switched back on after Low";
        EXPECT_EQ(governor->SunShadows(), row.shadows) << name;
    }
    // The text must match the logged spelling letter for letter. The next test finds the same
    // words when the light is missing, which shows that this absence check can fail.
    EXPECT_FALSE(logs.Contains("Directonal Light not find"));
}

TEST_F(QualityTest, MissingSunIsReportedAndLeavesTheShadowsAlone) {
    // No "Directional Light" is created beforehand, so the look-up during the first frame finds
    // nothing.
    OptimizeFPS* governor = MakeGovernor();
    Step();
    EXPECT_TRUE(logs.Contains("Directonal Light not find, problem!!"));
    governor->UpdateForQuality(Quality::High);
    // The High row asks for Hard shadows; without a light the governor still reports None.
    EXPECT_EQ(governor->SunShadows(), Shadows::None);
    EXPECT_EQ(governor->EnginePreset(), 0) << "the rest of the row still applies";
}

TEST_F(QualityTest, OnlyTheFirstGovernorDrivesTheLevelInForce) {
    OptimizeFPS* first = MakeGovernor();
    OptimizeFPS* second = MakeGovernor();
    // Both governors exist before this frame and start in it; the one made first must end up as
    // the instance.
    Step();
    EXPECT_EQ(OptimizeFPS::instance.Get(), first);
    // Medium was put in force at start, so a change through the second governor must leave it
    // there.
    second->UpdateForQuality(Quality::Low);
    EXPECT_EQ(QualityInForce::level, Quality::Medium);
    first->UpdateForQuality(Quality::High);
    EXPECT_EQ(QualityInForce::level, Quality::High);
}

TEST_F(QualityTest, FrameRateLabelIsMadeUnderTheCanvasRefreshedAndRemoved) {
    platform::Object* canvas = UseCanvas();
    OptimizeFPS* governor = MakeGovernor();
    Step();
    governor->ShowFPS(true);
    platform::ui::Text* label = governor->debugText.Get();
    // ASSERT stops the test here on null, because the lines below dereference the label.
    ASSERT_NE(label, nullptr);
    platform::Object& node = label->GetObject();
    EXPECT_EQ(node.Parent(), canvas);
    EXPECT_EQ(node.Name(), "fps");
    EXPECT_EQ(label->GetText(), "FPS");
    EXPECT_EQ(label->FontSize(), 18);
    EXPECT_EQ(label->Alignment(), platform::ui::TextAnchor::UpperRight);
    EXPECT_EQ(label->GetColor(), (platform::Color{0, 0, 1, 1}));
    const auto* rect = node.GetComponent<platform::ui::RectTransform>();
    EXPECT_EQ(rect->AnchorMin(), (platform::Vec2{0.5f, 0.09f}));
    EXPECT_EQ(rect->AnchorMax(), (platform::Vec2{0.5f, 0.09f}));
    EXPECT_EQ(rect->SizeDelta(), (platform::Vec2{140, 40}));
    EXPECT_EQ(rect->AnchoredPosition(), (platform::Vec2{1, 0}));

    governor->ShowFPS(true);
    EXPECT_EQ(canvas->ChildCount(), 1u) << "shown once";
    // The starting frame already counted as one, so 1 + 19 reaches the 20th.
    Step(19); // the 20th counted frame refreshes the label
    EXPECT_EQ(label->GetText(), "60.0 fps M");

    governor->ShowFPS(false);
    // The handle must read empty straight after the call, while the canvas gets one more frame
    // before its children are counted, so the test does not depend on immediate removal.
    EXPECT_FALSE(governor->debugText);
    Step();
    EXPECT_EQ(canvas->ChildCount(), 0u);
}

TEST_F(QualityTest, NoCanvasMeansNoLabel) {
    OptimizeFPS* governor = MakeGovernor();
    Step();
    governor->ShowFPS(true);
    EXPECT_FALSE(governor->debugText);
    // Runs well past the 20th counted frame, where a label would be refreshed, to show that
    // refreshing copes with having none.
    Step(40);
}

TEST_F(QualityTest, ShowFpsPreferenceShowsTheLabelUntilTheFirstSetUpWithThePanelEntryOff) {
    // Set before the governor's first frame, since the label is expected right after it.
    PlayerPrefs::SetInt("show_fps", 1);
    UseCanvas();
    OptimizeFPS* governor = MakeGovernor();
    Step();
    EXPECT_TRUE(governor->debugText);
    // The fixture leaves fpsEntryChanged null, which counts as the entry being off, so the set-up
    // removes the label the preference had shown.
    governor->StartLevel();
    EXPECT_FALSE(governor->debugText);
    OptimizeFPS::fpsEntryChanged = [] { return true; };
    governor->StartLevel();
    EXPECT_TRUE(governor->debugText);
}

TEST_F(QualityTest, MiniLogKeepsTheLastFiveLinesWhenVisible) {
    UseCanvas();
    OptimizeFPS* governor = MakeGovernor();
    // Set between creation and the first step, because the label is expected to exist, with its
    // placeholder text, as soon as the governor has started.
    governor->miniLogVisible = true;
    Step();
    platform::ui::Text* label = governor->miniLogText.Get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetObject().Name(), "banner");
    EXPECT_EQ(label->GetText(), "Banner State");
    for (int i = 1; i <= 7; ++i)
        governor->AddToMiniLog("line " + std::to_string(i));
    EXPECT_EQ(label->GetText(), "line 3\nline 4\nline 5\nline 6\nline 7");

    // This governor keeps the default miniLogVisible, and the added line is then not even stored.
    OptimizeFPS* hidden = MakeGovernor();
    Step();
    hidden->AddToMiniLog("ignored");
    EXPECT_TRUE(hidden->miniLog.empty());
}

TEST_F(QualityTest, DesignEventAtLevels3And20And200Only) {
    OptimizeFPS* governor = MakeGovernor();
    Step();
    // The index counts from zero while the event names count from one: 2 gives lvl3, 19 gives
    // lvl20 and 199 gives lvl200. Indices 1 and 200, levels 2 and 201, must send nothing.
    for (int index : {1, 2, 19, 199, 200}) {
        QvPlayerData::set_levelIndex(index);
        governor->StartLevel();
    }
    auto& analytics = platform::services::DesignAnalytics::Get();
    // The count catches surplus events, which the text search below would miss.
    EXPECT_EQ(analytics.EventCount(), 3);
    // Read while the service is still running, so each event has to be in the file without waiting
    // for shutdown.
    std::ifstream file(analytics.File());
    std::stringstream text;
    text << file.rdbuf();
    for (const char* id : {"Quality-lvl3-Medium", "Quality-lvl20-Medium", "Quality-lvl200-Medium"})
        EXPECT_NE(text.str().find(id), std::string::npos) << id;
}

} // namespace
} // namespace quality_test
