// The "league" slot on disk through the save manager: a first run enters a fresh league and
// writes it, a later run reads it back without entering again, and damaged slots start afresh.
#include "framework/di/DiContainer.h"
#include "platform/core/Random.h"
#include "platform/storage/DataFolder.h"
#include "shell/boot/LeagueManager.h"
#include "shell/save/SaveManager.h"
#include "tests/support/Headless.h"

#include <fstream>
#include <optional>

using Pelquor::Core::Save::SaveManager;
using platform::log::Level;

namespace {

class LeagueSlotTest : public testing_support::HeadlessTest {
protected:
    // One run's project services: the model loaded as the project scope loads it, entering a
    // league when no slot was stored.
    struct Run {
        League::LeagueConfigData config;
        Data::PlayerProfileData profiles;
        League::LeagueModel model;
        Corvane::InjectionFramework::DiContainer container;
        std::unique_ptr<League::LeagueManager> manager;
        bool loaded = false;

        Run(SaveManager& saves) {
            config.MinParticipants = 60;
            config.MaxParticipants = 61;
            profiles.avatars = {"a0", "a1"};
            profiles.nicknames = "Ana\nBo";
            container.RegisterInstance(config);
            container.RegisterInstance(profiles);
            container.RegisterInstance(model);
            manager = container.CreateFromNew<League::LeagueManager>();
            saves.TryLoad(std::string(League::LeagueModel::kSaveKey), model, [this](bool ok) {
                loaded = ok;
                if (!ok) manager->EnterLeague();
            });
        }
        ~Run() { container.UnregisterInstance(*manager); }
    };

    void SetUp() override {
        HeadlessTest::SetUp();
        platform::storage::DataFolder::SetPath(DataDir());
        platform::Random::InitState(99);
        saves = Create("Project")->AddComponent<SaveManager>(); // files, every 5 s, and on quit
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        platform::storage::DataFolder::SetPath({});
    }
    std::optional<nlohmann::json> SlotFile() const {
        std::ifstream in(DataDir() / "league");
        if (!in) return std::nullopt;
        return nlohmann::json::parse(in);
    }
    void WriteSlot(const std::string& text) const { std::ofstream(DataDir() / "league") << text; }

    SaveManager* saves = nullptr;
};

} // namespace

TEST_F(LeagueSlotTest, FirstRunEntersALeagueAndTheNextReadsItBack) {
    std::vector<League::LeagueEntrySave> first;
    {
        Run run(*saves);
        EXPECT_FALSE(run.loaded);
        first = run.model.League().Entries;
        ASSERT_EQ(first.size(), 10u);
        StepSeconds(0.1); // the first autosave pass writes the dirty slot
        std::optional<nlohmann::json> stored = SlotFile();
        ASSERT_TRUE(stored);
        const nlohmann::json& file = *stored;
        // Exactly the two members, and four per row.
        EXPECT_EQ(file.size(), 2u);
        EXPECT_EQ(file.at("PlayerEntryIndex"), 5);
        ASSERT_EQ(file.at("Entries").size(), 10u);
        EXPECT_EQ(
            file.at("Entries")[5],
            (nlohmann::json{
                {"Nickname", "You"}, {"Rank", 55}, {"Score", 0}, {"AvatarIndex", first[5].AvatarIndex}}));
        for (const auto& row : file.at("Entries"))
            EXPECT_EQ(row.size(), 4u) << row;
        // This run ends: its save manager goes before its model.
        Engine().Destroy(&saves->GetObject());
        Step();
    }
    saves = Create("Project2")->AddComponent<SaveManager>();
    Run second(*saves);
    EXPECT_TRUE(second.loaded);
    EXPECT_EQ(second.model.League().Entries, first);
    EXPECT_EQ(second.model.League().PlayerEntryIndex, 5);
    EXPECT_FALSE(saves->IsDirty()); // a loaded slot starts clean
}

TEST_F(LeagueSlotTest, StoredTextFillsInPlaceAndMissingMembersKeepDefaults) {
    WriteSlot(R"({"Entries":[{"Nickname":"You","Rank":3},{"Rank":4,"Score":2,"AvatarIndex":1,"Extra":true}],)"
              R"("Other":1})");
    Run run(*saves);
    EXPECT_TRUE(run.loaded);
    EXPECT_EQ(run.model.League().Entries,
              (std::vector<League::LeagueEntrySave>{{"You", 3, 0, 0}, {"", 4, 2, 1}}));
    EXPECT_EQ(run.model.League().PlayerEntryIndex, 0);
}

TEST_F(LeagueSlotTest, DamagedSlotIsSetAsideAndAFreshLeagueEntered) {
    const char* damaged[] = {
        R"({"Entries":{"Nickname":"You"}})",                           // not a list
        R"({"Entries":[{"Rank":"first"}],"PlayerEntryIndex":0})",      // a rank that is text
        R"({"Entries":[{"Rank":1},{"Rank":2}],"PlayerEntryIndex":2})", // player row past the list
        R"({"Entries":[{"Rank":1}],"PlayerEntryIndex":-1})",
        R"([1,2])",
        R"({"Entries":[)",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        logs.Clear();
        std::filesystem::remove_all(DataDir());
        std::filesystem::create_directories(DataDir());
        WriteSlot(text);
        Run run(*saves);
        EXPECT_FALSE(run.loaded);
        EXPECT_EQ(run.model.League().Entries.size(), 10u);
        EXPECT_EQ(run.model.League().PlayerEntryIndex, 5);
        EXPECT_TRUE(logs.Contains("Save slot 'league' could not be read", Level::Error));
        saves->Clear();
    }
}
