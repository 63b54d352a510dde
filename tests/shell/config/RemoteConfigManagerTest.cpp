// Remote configuration: ready handling, which source answers (override, publisher, defaults),
// shared records and the override file.
#include "shell/config/RemoteConfigManager.h"
#include "tests/platform/sdk/SdkTestSupport.h"

#include <string>
#include <vector>

using platform::log::Level;
using Project::RemoteConfigManager;

namespace {

// Checks which source answers when a typed record is asked of the configuration manager: a local
// override, the publisher's items file, or the record's defaults. Initialize fixes the override,
// given directly, as null for none, or without an argument to read it from a file, and GetConfig
// then picks a source for each record. The Brindle facade reads the publisher's side only and
// shares its record objects with the manager, so a change made through one shows in the other.
// ForceDebugDisabled drops the override in mid-run, except for the game mode it had set.
class RemoteConfigTest : public sdk_test::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        // The publisher's configuration: GameGlobalsRemote and CastleSettings, no PowerSettings.
        WriteFile(DataDir() / "remote.json", R"({"items": {
            "QvGameManager.GameGlobalsRemote": {"hapticMinTime": 0.5},
            "CastleSettings": {"unlocksAfterLevel": 4},
            "NewMetaSettings": {"ForceMatchmakingScreen": true}}})");
        // The values differ from the record defaults, so a result reveals its source:
        // hapticMinTime is 0.5 here against a default of 0.2.
        Sdk().SetRemoteItemsFile(DataDir() / "remote.json");
    }
    // Builds an override from an in-memory document; the second argument to Load is a label for
    // the source, not a file to open.
    static std::shared_ptr<DebugRemoteConfigSettings> Override(const nlohmann::json& document) {
        auto settings = std::make_shared<DebugRemoteConfigSettings>();
        settings->Load(document, "test override");
        return settings;
    }
    // New for each test and not initialized, so each test chooses its own override.
    RemoteConfigManager manager;
};

} // namespace

TEST_F(RemoteConfigTest, NotReadyGivesNothingAndQueuedHandlersRunOnceInOrder) {
    EXPECT_EQ(manager.GetConfig<GameGlobalsRemote>(), nullptr);
    EXPECT_TRUE(logs.Contains(RemoteConfigManager::kNotReadyMessage, Level::Error));

    std::vector<std::string> calls;
    manager.AddOnReady([&] { calls.push_back("first"); });
    // The returned value identifies the handler for RemoveOnReady, which here withdraws it before
    // it has run.
    auto removed = manager.AddOnReady([&] { calls.push_back("removed"); });
    // This handler registers another while the ready handlers are running. The nested one must
    // neither be lost nor run ahead of the entry "second".
    manager.AddOnReady([&] {
        calls.push_back("second");
        manager.AddOnReady([&] { calls.push_back("added while ready"); });
    });
    manager.RemoveOnReady(removed);
    EXPECT_TRUE(calls.empty());

    manager.Initialize(nullptr);
    EXPECT_TRUE(manager.IsReady());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "added while ready"}));

    // Once the manager is ready, a handler runs inside AddOnReady itself, so its entry is there on
    // the next line.
    manager.AddOnReady([&] { calls.push_back("after"); });
    EXPECT_EQ(calls.back(), "after");
    manager.Initialize(nullptr); // a second initialisation changes nothing
    // Four entries: first, second, added while ready, after. Running the handlers again would
    // raise the count.
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_TRUE(logs.Contains("Initialize called again", Level::Error));
}

TEST_F(RemoteConfigTest, OverrideThenPublisherThenDefaults) {
    manager.Initialize(Override({{"Enabled", true},
                                 {"items",
                                  {{"QvGameManager.GameGlobalsRemote", {{"preserveOriginalGame", false}}},
                                   {"PowerSettings", {{"unlockAtLevel", 2}}}}}}));
    // The override answers for what it holds, members it leaves out keep the record defaults.
    auto globals = manager.GetConfig<GameGlobalsRemote>();
    ASSERT_NE(globals, nullptr);
    EXPECT_FALSE(globals->preserveOriginalGame);
    // This is the record's default, not the publisher's 0.5: a source answers for a whole record,
    // and members are not merged across sources.
    EXPECT_FLOAT_EQ(globals->hapticMinTime, 0.2f);
    EXPECT_EQ(manager.GetConfig<PowerSettings>()->unlockAtLevel, 2);
    // What it leaves out comes from the publisher, or its defaults.
    EXPECT_EQ(manager.GetConfig<CastleSettings>()->unlocksAfterLevel, 4);
    EXPECT_EQ(manager.GetConfig<UnitsWithGemsSettings>()->cost, 50);
    // Readers through the facade never see the override.
    EXPECT_TRUE(Brindle::GetItemOrDefault<GameGlobalsRemote>()->preserveOriginalGame);

    // Off when the game scene wakes: the publisher answers again, but the mode chosen at boot
    // holds for the run, for readers of the manager and of the facade alike.
    manager.ForceDebugDisabled();
    globals = manager.GetConfig<GameGlobalsRemote>();
    // Pointer equality shows that the manager now hands out the publisher's own record. The mode,
    // false, was carried into that shared object, which is why the facade's reader, who saw true
    // before, now sees false, while hapticMinTime is back to the publisher's 0.5.
    EXPECT_EQ(globals, Brindle::GetItemOrDefault<GameGlobalsRemote>());
    EXPECT_FALSE(globals->preserveOriginalGame);
    EXPECT_FALSE(manager.PreserveOriginalGame());
    EXPECT_FLOAT_EQ(globals->hapticMinTime, 0.5f);
    // The publisher has no such record, so dropping the override's 2 leads to the default, 10.
    EXPECT_EQ(manager.GetConfig<PowerSettings>()->unlockAtLevel, 10);
    manager.ForceDebugDisabled(); // again: nothing more changes
    EXPECT_FALSE(manager.GetConfig<GameGlobalsRemote>()->preserveOriginalGame);
}

// Without an override of the mode, turning the override off changes no mode.
TEST_F(RemoteConfigTest, ModeWithoutOverrideStaysThePublishers) {
    // The override holds PowerSettings alone, so there is no mode to carry over when it is
    // dropped.
    manager.Initialize(Override({{"Enabled", true}, {"items", {{"PowerSettings", {{"unlockAtLevel", 2}}}}}}));
    EXPECT_TRUE(manager.PreserveOriginalGame());
    manager.ForceDebugDisabled();
    EXPECT_TRUE(manager.GetConfig<GameGlobalsRemote>()->preserveOriginalGame);
    EXPECT_EQ(manager.GetConfig<PowerSettings>()->unlockAtLevel, 10);
}

TEST_F(RemoteConfigTest, DisabledOverrideAndRecordsItCannotHold) {
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        // A manager accepts one initialization only, so each pass needs its own.
        RemoteConfigManager fresh;
        logs.Clear();
        // The override says false where the publisher says true, so reading true proves the
        // override was passed over. The error is expected in both passes: even a disabled override
        // has its items checked.
        fresh.Initialize(Override({{"Enabled", enabled},
                                   {"items",
                                    {{"CastleSettings", {{"unlocksAfterLevel", 9}}},
                                     {"NewMetaSettings", {{"ForceMatchmakingScreen", false}}}}}}));
        EXPECT_EQ(fresh.GetConfig<CastleSettings>()->unlocksAfterLevel, enabled ? 9 : 4);
        // Never held by the override: always the publisher's.
        EXPECT_TRUE(fresh.GetConfig<NewMetaSettings>()->ForceMatchmakingScreen);
        EXPECT_TRUE(logs.Contains("\"NewMetaSettings\" cannot be overridden locally", Level::Error));
    }
}

TEST_F(RemoteConfigTest, RecordsAreSharedNotCopied) {
    manager.Initialize(nullptr);
    auto first = manager.GetConfig<GameGlobalsRemote>();
    // Written through the returned pointer, the change must be visible to later calls and to the
    // facade, since both hold the same object.
    first->preserveOriginalGame = false;
    EXPECT_EQ(manager.GetConfig<GameGlobalsRemote>(), first);
    EXPECT_FALSE(Brindle::GetItemOrDefault<GameGlobalsRemote>()->preserveOriginalGame);
    // A record the publisher lacks is a shared default one as well.
    auto power = manager.GetConfig<PowerSettings>();
    power->unlockAtLevel = 3;
    EXPECT_EQ(manager.GetConfig<PowerSettings>()->unlockAtLevel, 3);
}

// Each case sets up the files, initializes without an argument and reads one value: 7 means the
// override file was used, 4 that the publisher answered. A file that is missing, malformed or has
// an item of the wrong type is reported and leaves the publisher's value in place.
TEST_F(RemoteConfigTest, OverrideFileFromTheSettingOrTheDataFolder) {
    const char* text = R"({"Enabled": true, "items": {"CastleSettings": {"unlocksAfterLevel": 7}}})";
    struct Case {
        const char* name;
        bool inDataFolder;
        const char* explicitFile; // relative to the data folder; null: none set
        // Null means the file is not written, which leaves the explicit path pointing at nothing.
        const char* fileText;
        int expected;
        // Null means that no error at all may be logged.
        const char* error;
    };
    const Case cases[] = {
        {"data folder default", true, nullptr, text, 7, nullptr},
        {"no file anywhere", false, nullptr, text, 4, nullptr},
        {"explicit file", false, "mine.json", text, 7, nullptr},
        {"explicit file missing", false, "missing.json", nullptr, 4, "missing.json' cannot be read"},
        {"not JSON", false, "bad.json", "{nope", 4, "bad.json' is not valid JSON"},
        {"wrong member type", false, "bad.json", R"({"Enabled": "yes"})", 4,
         "\"Enabled\" must be true or false"},
        {"item of the wrong shape", false, "bad.json",
         R"({"Enabled": true, "items": {"CastleSettings": {"unlocksAfterLevel": "x"}}})", 4,
         "Remote item \"CastleSettings\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file left by an earlier case; without this, "no file anywhere" would find
        // the first case's file and read 7. Removing an absent file is not an error.
        std::filesystem::remove(DataDir() / DebugRemoteConfigSettings::kDefaultFileName);
        if (c.inDataFolder) WriteFile(DataDir() / DebugRemoteConfigSettings::kDefaultFileName, c.fileText);
        RemoteConfigManager fresh;
        if (c.explicitFile) {
            if (c.fileText && !c.inDataFolder) WriteFile(DataDir() / c.explicitFile, c.fileText);
            // The path has to be set before Initialize, which is when the file is looked up.
            fresh.SetOverrideFile(DataDir() / c.explicitFile);
        }
        logs.Clear();
        fresh.Initialize();
        EXPECT_EQ(fresh.GetConfig<CastleSettings>()->unlocksAfterLevel, c.expected);
        if (c.error)
            EXPECT_TRUE(logs.Contains(c.error, Level::Error));
        else
            EXPECT_EQ(logs.Count(Level::Error), 0);
    }
}

// Names must match exactly, including case: "QorRandomOnly" gives its own value, while
// "qorrandomonly" falls back to Default like any unknown text.
TEST(LevelDatabaseSettingsTest, ParsesMemberNamesOnly) {
    using Name = LevelDatabaseSettings::LevelDatabaseName;
    const std::pair<const char*, Name> cases[] = {
        {"Default", Name::Default},
        {"DefaultEasierOnboarding", Name::DefaultEasierOnboarding},
        {"QorStandardLevels", Name::QorStandardLevels},
        {"QorRandomOnly", Name::QorRandomOnly},
        {"FixedChurn", Name::FixedChurn},
        {"qorrandomonly", Name::Default},
        {"../etc/passwd", Name::Default},
        {"", Name::Default},
    };
    for (const auto& [text, expected] : cases) {
        LevelDatabaseSettings settings;
        settings.databaseName = text;
        EXPECT_EQ(settings.ParsedDatabaseName(), expected) << text;
    }
    // Name goes the other way, from value to the text that parses back to it.
    EXPECT_EQ(LevelDatabaseSettings::Name(Name::QorRandomOnly), "QorRandomOnly");
}
