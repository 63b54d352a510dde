// The whole start-up on the virtual clock, with the real content: preload, boot, project scope,
// held loads, configuration, castle scene, activation; what a first and a second run store.
#include "framework/log/GameLog.h"
#include "framework/ui/UIFrame.h"
#include "framework/util/RoutineRunner.h"
#include "framework/util/SerializationUtility.h"
#include "level/run/QvGameManager.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "shell/boot/BootManager.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/boot/LoadingScreen.h"
#include "shell/boot/ProjectInstaller.h"
#include "shell/boot/SceneLoader.h"
#include "shell/boot/SingletonBridge.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/player/PlayerData.h"
#include "shell/player/QvPlayerData.h"
#include "tests/shell/boot/BootHarness.h"
#include "tests/support/Headless.h"
#include "tests/support/LogCapture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using boot_testing::BootHarness;
using Corvane::UIFramework::UIFrame;

// The start-up's own lines, in the order they were written.
std::vector<std::string> BootLines(const testing_support::LogCapture& logs) {
    // Keeps a line by its opening text, or by the whole text for the bare "Init", "True" and
    // "False". Other log lines are dropped, so an unrelated message can't upset the comparison
    // with the expected list, while an extra, missing or moved start-up line does.
    std::vector<std::string> out;
    for (const auto& line : logs.Lines())
        if (line.text.starts_with("Boot:") || line.text.starts_with("[Injection]") || line.text == "Init" ||
            line.text == "True" || line.text == "False")
            out.push_back(line.text);
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += "  " + l + "\n";
    return out;
}

// Asks for the UIFrame's presence first, because the container has none until the project scope is
// set up. The answer is therefore false before the screen opens as well as after it closes; a wait
// for the closing needs a second condition unless the screen is known to be open already.
bool IsOpenLoading(BootHarness& run) {
    auto& c = run.Container();
    return c.Has<UIFrame>() && c.Get<UIFrame>().IsOpen<Boot::LoadingScreen>();
}

// Walks the boot frame by frame, so the number of Step calls between two groups of checks is
// itself part of what is tested. A step added or removed here shifts the checks after it into
// another frame.
TEST(BootSequenceTest, ColdStartRunsEveryStepInItsFrame) {
    testing_support::TempDir data;
    // Declared before the harness, so the capture already listens when the preload writes its
    // first line.
    testing_support::LogCapture logs;
    BootHarness run(data.Path());
    // The composition lines below are informational: an optimised build leaves them out unless told.
    Corvane::Utility::LogWrapper::GameLog::SetLogLevel(Corvane::Utility::LogWrapper::GameLogLevel::Info);
    run.LoadFirstScene();
    // Stops in the very frame in which the boot scene appears; the checks that follow look at that
    // frame, with no step in between.
    ASSERT_TRUE(run.StepUntil([&] { return run.Scene("Boot") != nullptr; }));

    // Wake frame of the boot scene: project scope, boot installer, loading screen and, the SDK
    // being ready already, the configuration installer.
    auto& c = run.Container();
    auto& loader = c.Get<Boot::SceneLoader>();
    EXPECT_TRUE(IsOpenLoading(run));
    // The boot scene is awake and configured, yet no load has been requested: the loads start in
    // the next frame.
    EXPECT_EQ(loader.OperationCount(), 0u);
    EXPECT_TRUE(c.Has<Castle::BuildingConfigData>());
    EXPECT_TRUE(c.Has<Raid::RaidInfo>());
    // Both installers of the boot scene injected the boot manager; it follows the loader once.
    EXPECT_EQ(loader.OnProgressChanged.Count(), 1u);
    // A count of 1 after two injections shows that the second one added no second listener, which
    // would handle each report twice.
    EXPECT_EQ(loader.OnDone.Count(), 1u);

    std::vector<float> progress;
    // Added after the listener counts were checked, since it would raise the first of them to 2,
    // and before the next step, so that the reports of that step are heard too.
    loader.OnProgressChanged.Add([&](float p) { progress.push_back(p); });
    run.Step(); // the boot list (the game and the raid scenes) and the castle scene start, held
    // The three are 'Game', 'RaidScene' and 'CastleScene'. They are requested but held, so the
    // loader is not activated yet.
    EXPECT_EQ(loader.OperationCount(), 3u);
    EXPECT_FALSE(loader.IsActivated());
    run.Step(); // every held load is released; the scenes activate at the end of this frame
    EXPECT_TRUE(loader.IsActivated());
    EXPECT_NE(run.Scene("Game"), nullptr);
    EXPECT_NE(run.Scene("CastleScene"), nullptr);
    EXPECT_TRUE(IsOpenLoading(run)) << "closes only once the loader has seen every load done";
    Boot::LoadingScreen* screen = run.Container().Get<UIFrame>().GetScreen<Boot::LoadingScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->loadingFill.Get(), nullptr);
    // The reports heard up to here are the two zeros, so the bar is still empty although the
    // scenes exist. The single 1 arrives in the next step, the one that also closes the screen.
    EXPECT_EQ(screen->loadingFill->FillAmount(), 0.0f);
    run.Step();
    EXPECT_FALSE(IsOpenLoading(run));
    EXPECT_EQ(&run.Engine().Scenes().ActiveScene(), run.Scene("Game"));
    // With no override file the original game is preserved, which picks 'CastleScene'; the other
    // castle scene must not be loaded beside it.
    EXPECT_EQ(run.Scene("CastleSceneMain"), nullptr);
    EXPECT_EQ(run.Engine().TargetFrameRate(), 60);
    // Loads are seen by the end of the frame after their request, so the two loads, released in
    // that frame, go from nothing to done in one step.
    EXPECT_EQ(progress, (std::vector<float>{0, 0, 1}));

    const std::vector<std::string> expected = {
        "Boot: preload waits for the publisher SDK",
        "Boot: publisher SDK ready, loading scene 'Boot'",
        "Boot: project scope set up",
        "[Injection] ProjectInstaller setup complete in DontDestroyOnLoad",
        "[Injection] ProjectInstaller injections complete",
        "Boot: \"player\" slot not found: new player",
        "Boot: \"league\" slot not found: entering a league",
        "Boot: publisher SDK ready, initialising the remote configuration",
        "[Injection] BootInstaller setup complete in Boot",
        "[Injection] BootInstaller injections complete",
        "Boot: remote configuration ready",
        "Init",
        "True",
        "[Injection] ConfigInstaller setup complete in Boot",
        "[Injection] ConfigInstaller injections complete",
        "Boot: loading scene 'Game' (held)",
        "Boot: loading scene 'RaidScene' (held)",
        "Boot: preserveOriginalGame is true, adding 'CastleScene'",
        "Boot: loading scene 'CastleScene' (held)",
        "Boot: activating 3 held scenes",
        "[Injection] GameInstaller setup complete in Game",
        "[Injection] GameInstaller injections complete",
        "[Injection] RaidInstaller setup complete in RaidScene",
        "[Injection] RaidInstaller injections complete",
        "[Injection] HomeInstaller setup complete in CastleScene",
        "[Injection] HomeInstaller injections complete",
        "[Injection] CastleInstaller setup complete in CastleScene",
        "[Injection] CastleInstaller injections complete",
        "Boot: every scene is loaded",
        "Boot: active scene 'Game'",
    };
    // Compares the whole list, so the order counts as much as the content. For example, the remote
    // configuration must be ready before the ConfigInstaller lines, and the three held loads must
    // be requested before the activation line.
    EXPECT_EQ(BootLines(logs), expected) << Joined(BootLines(logs));
    // Has to come before the low-memory call below, which writes an error line of its own.
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);

    run.Engine().RaiseLowMemory();
    EXPECT_TRUE(
        logs.Contains("[MEMORY] !!! Low memory, trying to clear some !!!", platform::log::Level::Error));
}

// Three stages share one data folder: an old save is written, a first run imports it, and a second
// run finds its own files. The inner blocks matter, because each harness must be gone before the
// files are examined or the next run begins.
TEST(BootSequenceTest, FirstRunStoresTheSlotsAndKeysAndImportsTheOldSaveOnce) {
    testing_support::TempDir data;
    {
        // The earlier app's save, as it left it.
        platform::storage::DataFolder::SetPath(data.Path());
        // Saved before any harness exists, so the first boot finds it in the folder. Level 7 and
        // 120 coins are values that the later checks can recognise.
        PlayerData old;
        old.Level = 7;
        old.Coins = 120;
        ASSERT_TRUE(Qor::SerializationUtility::SaveToPersistentDataPath(PlayerData::kFileName, old));
    }
    {
        testing_support::LogCapture logs;
        BootHarness run(data.Path());
        run.LoadFirstScene();
        ASSERT_TRUE(run.StepUntil([&] { return run.Scene("Game") != nullptr; }));
        EXPECT_TRUE(logs.Contains("CheckTransferFromLudreksApp() level:7 coins:120"));
        EXPECT_FALSE(logs.Contains("Already transferred"));
        EXPECT_EQ(QvPlayerData::levelIndex(), 7);
        EXPECT_EQ(QvPlayerData::coins(), 120);
        // Lets the game run on after its scene appears, before the harness ends. The file checks
        // come after the block, so they show that the files were written by the end of the run,
        // not in which frame.
        run.Step(300);
    }
    for (const char* file : {"player", "league", "preferences.json"})
        EXPECT_TRUE(std::filesystem::exists(data.Path() / file)) << file;
    {
        std::ifstream prefs(data.Path() / "preferences.json");
        // The extra parentheses round the first iterator keep this a variable; without them the
        // line would declare a function. Stream-buffer iterators copy the file as it is, white
        // space included.
        std::string text((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("\"level\""), std::string::npos) << text;
    }
    {
        testing_support::LogCapture logs;
        BootHarness run(data.Path());
        // Same folder, new harness: the old save is still there, so it is the stored preferences
        // that must stop a second import.
        run.LoadFirstScene();
        ASSERT_TRUE(run.StepUntil([&] { return run.Scene("Game") != nullptr; }));
        EXPECT_TRUE(logs.Contains("   Already transferred"));
        EXPECT_TRUE(logs.Contains("Boot: \"player\" slot loaded"));
        EXPECT_TRUE(logs.Contains("Boot: \"league\" slot loaded"));
        EXPECT_FALSE(logs.Contains("entering a league"));
        EXPECT_EQ(QvPlayerData::levelIndex(), 7);
        // Were the 120 added again, this would read 240.
        EXPECT_EQ(QvPlayerData::coins(), 120) << "the gems came over once, not twice";
    }
}

// A new player's first boot into the newer meta leaves a "player" slot holding the starting
// grant, written at once; a second boot grants nothing more. In the original game no grant is
// made at all.
TEST(BootSequenceTest, FirstBootOfTheNewerMetaStoresTheStartingGrant) {
    // Each mode gets a folder of its own, which its two boots share. That is how the second boot
    // can see what the first one stored, while nothing passes from one mode to the other.
    for (bool newerMeta : {false, true}) {
        SCOPED_TRACE(newerMeta ? "newer meta" : "original game");
        testing_support::TempDir data;
        // Written before the harness is built, so the boot finds it. The stream is a temporary,
        // destroyed at the end of the statement, which flushes and closes the file before anything
        // reads it.
        if (newerMeta)
            std::ofstream(data.Path() / "remote_config_override.json")
                << R"({"Enabled": true, "items": {"QvGameManager.GameGlobalsRemote": {"preserveOriginalGame": false}}})";
        for (int boot = 0; boot < 2; ++boot) {
            testing_support::LogCapture logs;
            BootHarness run(data.Path());
            run.LoadFirstScene();
            ASSERT_TRUE(run.StepUntil([&] { return run.Scene("Game") != nullptr; }));
            run.Step(2); // the grant is made as its object starts
            // True for one of the four combinations only: the newer meta on its first boot.
            EXPECT_EQ(logs.Contains("SeedingCurrency: starting grant"), newerMeta && boot == 0)
                << "boot " << boot;
            // Two frames after the game scene appears the slot is already on disk in the newer
            // meta. In the original game its absence on boot 1 also shows that the first harness
            // left none behind when it ended.
            EXPECT_EQ(std::filesystem::exists(data.Path() / "player"), newerMeta) << "boot " << boot;
            // The original game has no slot file here, and parsing a stream that failed to open
            // would throw.
            if (!newerMeta) continue;
            std::ifstream in(data.Path() / "player");
            nlohmann::json slot = nlohmann::json::parse(in);
            // Compares the whole object, so an additional currency fails as well. A second grant
            // on boot 1 would show as 1000 coins and 40 gems.
            EXPECT_EQ(slot.at("Currencies"), (nlohmann::json{{"coin", 500}, {"gem", 20}})) << "boot " << boot;
        }
    }
}

// The mode switch as the local override leaves it: the castle scene and the building list follow
// the same value.
struct SwitchCase {
    // The JSON text to be written, not a path.
    const char* overrideFile; // null: none
    // The castle scene this case must load; the test also derives the expected mode from it.
    const char* castleScene;
    // Resource path of the building list that must be bound.
    const char* buildingList;
};

// The test library finds this overload by its argument type and uses it to describe a case;
// without it the struct would be printed as raw bytes. A null text is replaced because streaming a
// null character pointer is undefined.
void PrintTo(const SwitchCase& c, std::ostream* out) {
    *out << (c.overrideFile ? c.overrideFile : "no override") << " -> " << c.castleScene;
}

class BootSwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(BootSwitchTest, CastleSceneAndBuildingListFollowOneSwitch) {
    const SwitchCase& c = GetParam();
    testing_support::TempDir data;
    if (c.overrideFile) std::ofstream(data.Path() / "remote_config_override.json") << c.overrideFile;
    testing_support::LogCapture logs;
    BootHarness run(data.Path());
    run.LoadFirstScene();
    // Both conditions are needed: the loading screen also counts as closed before the UIFrame
    // exists, so the first alone would end the wait at once.
    ASSERT_TRUE(run.StepUntil([&] { return !IsOpenLoading(run) && run.Scene("Game") != nullptr; }));
    EXPECT_NE(run.Scene(c.castleScene), nullptr);
    // Loads the list by its path and compares addresses below, so the container must hold that
    // very asset and not an equal copy.
    auto* expected = run.Engine().Service<platform::resources::Resources>().Load<Castle::BuildingConfigData>(
        c.buildingList);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(&run.Container().Get<Castle::BuildingConfigData>(), expected);

    // The game scene turns the override off when it wakes; the mode chosen at boot holds.
    const bool preserve = std::string_view(c.castleScene) == "CastleScene";
    // Gives the game scene frames in which to wake and turn the override off, so the checks below
    // see the state after that.
    run.Step(30);
    auto& config = run.Container().Get<Project::RemoteConfigManager>();
    // Passes when there are no debug settings at all, as well as when they are present but
    // disabled.
    EXPECT_FALSE(config.DebugSettings() && config.DebugSettings()->Enabled);
    EXPECT_EQ(config.GetConfig<GameGlobalsRemote>()->preserveOriginalGame, preserve);
    // The configuration and the game manager are asked separately, since the two must agree on the
    // mode after the override is off.
    EXPECT_EQ(QvGameManager::PreserveOriginalGame(), preserve);
}

// The third case carries the same value as the second but is not enabled, so it must end like the
// first, which has no file: the value alone does not switch the mode.
INSTANTIATE_TEST_SUITE_P(
    Modes, BootSwitchTest,
    ::testing::Values(
        SwitchCase{nullptr, "CastleScene", "Castle/BuildingConfig"},
        SwitchCase{
            R"({"Enabled": true, "items": {"QvGameManager.GameGlobalsRemote": {"preserveOriginalGame": false}}})",
            "CastleSceneMain", "Castle/BuildingConfigZun"},
        SwitchCase{
            R"({"Enabled": false, "items": {"QvGameManager.GameGlobalsRemote": {"preserveOriginalGame": false}}})",
            "CastleScene", "Castle/BuildingConfig"}));

} // namespace

namespace {

TEST(BootSequenceTest, LateSdkHoldsTheCastleSceneAndActivationButNotTheBootList) {
    testing_support::TempDir data;
    testing_support::LogCapture logs;
    BootHarness run(data.Path());
    // Must be set before the first scene loads. Thirty frames leave room for the checks below,
    // which use six steps after the boot scene has woken, while the SDK is still starting.
    run.Engine().Service<platform::sdk::PublisherSdk>().SetInitFrames(30);
    run.LoadFirstScene("Boot"); // straight in, so the boot scene wakes before the SDK is ready
    ASSERT_TRUE(run.StepUntil([&] { return run.Scene("Boot") != nullptr; }));
    auto& loader = run.Container().Get<Boot::SceneLoader>();
    run.Step();
    // These two are the game and raid scenes. The castle scene is missing because choosing it
    // needs the configuration.
    EXPECT_EQ(loader.OperationCount(), 2u) << "the boot list starts one frame after the wake";
    run.Step(5);
    // Five more frames change nothing, so the third load is waiting for the SDK and is not merely
    // a frame late.
    EXPECT_EQ(loader.OperationCount(), 2u);
    EXPECT_FALSE(loader.IsActivated());
    EXPECT_FALSE(run.Container().Has<Castle::BuildingConfigData>()) << "no configuration before the SDK";

    auto& sdk = run.Engine().Service<platform::sdk::PublisherSdk>();
    ASSERT_TRUE(run.StepUntil([&] { return sdk.IsInitialized(); }));
    // The configuration is bound in the same frame in which the SDK becomes ready, but the count
    // below is still 2: the castle load is requested one step later.
    EXPECT_TRUE(run.Container().Has<Castle::BuildingConfigData>());
    EXPECT_EQ(loader.OperationCount(), 2u);
    run.Step();
    EXPECT_EQ(loader.OperationCount(), 3u);
    // All three loads are requested, yet they stay held for one more step, the same rhythm as in
    // the cold start.
    EXPECT_FALSE(loader.IsActivated());
    run.Step();
    EXPECT_TRUE(loader.IsActivated());
    // The screen is known to be open by now, so its closing can be waited for without a second
    // condition.
    ASSERT_TRUE(run.StepUntil([&] { return !IsOpenLoading(run); }, 5));
    EXPECT_EQ(&run.Engine().Scenes().ActiveScene(), run.Scene("Game"));
}

TEST(BootSequenceTest, ProjectScopeOutlivesTheScenesAndKeepsItsFirstBridge) {
    testing_support::TempDir data;
    testing_support::LogCapture logs;
    BootHarness run(data.Path());
    run.LoadFirstScene();
    ASSERT_TRUE(run.StepUntil([&] { return run.Scene("Game") != nullptr; }));
    auto& c = run.Container();
    SingletonBridge& bridge = c.Get<SingletonBridge>();
    EXPECT_EQ(SingletonBridge::Instance(), &bridge);
    EXPECT_EQ(bridge.UIFrame(), &c.Get<UIFrame>());
    EXPECT_EQ(bridge.GetPlayerModel(), &c.Get<PlayerModel>());
    // Built while the first bridge is alive, to show that a constructor run later leaves the
    // static instance alone.
    SingletonBridge later;
    EXPECT_EQ(SingletonBridge::Instance(), &bridge) << "a later bridge never replaces the first";
    // The static access must lead to the same container as the harness, or code using one would
    // miss services bound in the other.
    EXPECT_EQ(Project::ProjectInstaller::DiContainer(), &c);

    platform::Engine& engine = run.Engine();
    auto* runner = &c.Get<Qor::RoutineRunner>();
    EXPECT_EQ(runner->GetObject().Name(), "RUNTIME-RoutineRunner");
    // The persistent scene is not one of the scenes the boot loads or replaces, so the runner and
    // the UI frame stay when those change.
    EXPECT_EQ(&runner->GetObject().GetScene(), &engine.Scenes().PersistentScene());
    EXPECT_EQ(&c.Get<UIFrame>().GetObject().GetScene(), &engine.Scenes().PersistentScene());
}

} // namespace
