// The castle, raid and league data assets as content files: fields read by name, and league
// bounds that would give ranks below 1 refused at load with the key named.
#include "shell/boot/ShellBootTypes.h"
#include "platform/resources/Resources.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/boot/LeagueData.h"
#include "tests/support/Headless.h"

#include <fstream>

using platform::log::Level;

namespace {

// Writes JSON assets into a temporary content folder and loads them through the engine's resource
// service, after registering the shell's data types. One test loads one asset of each kind and
// reads its fields back, including buildings reached through a list of references. The other feeds
// in documents that break a rule and expects no asset, plus an error naming both the problem and
// the file.
class ShellBootTypesTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The registry is a single shared instance while the fixture is rebuilt for each test, so
        // this registration is repeated when several tests run in one process.
        RegisterShellBootTypes(platform::resources::ComponentRegistry::Instance());
        resources = &Engine().Service<platform::resources::Resources>();
        resources->SetContentRoot(content.Path());
    }
    // Takes a resource path without folder or extension: "League/Config" becomes
    // data/League/Config.json under the content root. The stream is a temporary that closes at the
    // end of its statement, so the text is on disk before a test loads it.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path file = content.Path() / "data" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    testing_support::TempDir content;
    // Borrowed from the engine and set in SetUp; the fixture does not own it.
    platform::resources::Resources* resources = nullptr;
};

} // namespace

TEST_F(ShellBootTypesTest, AssetsReadTheirFields) {
    Write("League/Config",
          R"({"type": "League.LeagueConfigData", "MinParticipants": 40, "MaxParticipants": 90,
        "trophyProgression": [{"Progress": 0.5, "Quantity": 3}, {"Progress": 1, "Quantity": 8}]})");
    // In a raw string the \n stays as two characters; the JSON parser turns it into a line break,
    // at which NicknameList splits "Ana" from "Bo".
    Write("Profiles",
          R"({"type": "Data.PlayerProfileData", "avatars": ["a0", "a1"], "nicknames": "Ana\nBo"})");
    Write("Raid/Config", R"({"type": "Raid.RaidConfigData", "UnitToCoin": 2, "UnitForRv": 10,
        "MinUnitForRaid": 5, "rvMultipliers": [2, 3]})");
    Write("Buildings/Hall", R"({"type": "Castle.BuildingData", "Uid": "townhall", "Type": "Townhall",
        "Title": "building-townhall"})");
    Write("Buildings/Mine", R"({"type": "Castle.BuildingData", "Uid": "gem-mine", "Type": "GemMine",
        "Title": "building-gem-mine"})");
    // The list refers to buildings by resource path, not by Uid, so both files are written before
    // it is loaded.
    Write("Buildings/Original", R"({"type": "Castle.BuildingConfigData",
        "buildings": ["Buildings/Hall", "Buildings/Mine"]})");

    const auto* league = resources->Load<League::LeagueConfigData>("League/Config");
    ASSERT_NE(league, nullptr);
    EXPECT_EQ(league->MinParticipants, 40);
    EXPECT_EQ(league->MaxParticipants, 90);
    ASSERT_EQ(league->TrophyProgression().size(), 2u);
    EXPECT_EQ(league->TrophyProgression()[1].Quantity, 8);
    auto* profiles = resources->Load<Data::PlayerProfileData>("Profiles");
    ASSERT_NE(profiles, nullptr);
    EXPECT_EQ(profiles->NicknameList(), (std::vector<std::string>{"Ana", "Bo"}));
    const auto* raid = resources->Load<Raid::RaidConfigData>("Raid/Config");
    ASSERT_NE(raid, nullptr);
    EXPECT_EQ(raid->RvMultipliers(), (std::vector<float>{2, 3}));
    const auto* buildings = resources->Load<Castle::BuildingConfigData>("Buildings/Original");
    ASSERT_NE(buildings, nullptr);
    // GemMine is the second building in the list, so the lookup has to match on type and not just
    // return the first.
    const Castle::BuildingData* mine = buildings->GetBuildingByType(Castle::BuildingType::GemMine);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->Uid(), "gem-mine");
    EXPECT_EQ(mine->Title, "building-gem-mine");
    EXPECT_FALSE(logs.Contains("", Level::Error));
}

TEST_F(ShellBootTypesTest, BadContentIsRefusedNamingTheKey) {
    // Each pair holds a document and a fragment of the error it must cause. The league bounds are
    // tested at their edges: a minimum of 10 is one below the lowest accepted value, 11, and a
    // maximum of 30 fails against a minimum of 30 because it must be strictly greater.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "League.LeagueConfigData", "MinParticipants": 10, "MaxParticipants": 50})",
         "MinParticipants is 10: below 11"},
        {R"({"type": "League.LeagueConfigData", "MinParticipants": 30, "MaxParticipants": 30})",
         "MaxParticipants (30) must be above MinParticipants (30)"},
        {R"({"type": "Data.PlayerProfileData", "avatars": [], "nicknames": "A"})", "at least one avatar"},
        {R"({"type": "Castle.BuildingData", "Uid": "x", "Type": "Tavern"})", "Tavern"},
        {R"({"type": "Castle.BuildingData", "Type": "Townhall"})", "non-empty uid"},
    };
    int n = 0;
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        logs.Clear();
        // Every case gets its own path, Bad0 to Bad4, so no result of an earlier load can answer
        // for it and the logged file name identifies the case.
        std::string path = "Bad" + std::to_string(n++);
        Write(path, text);
        EXPECT_FALSE(resources->Assets().LoadAny(path));
        EXPECT_TRUE(logs.Contains(message, Level::Error));
        EXPECT_TRUE(logs.Contains(path + ".json", Level::Error));
    }
}
