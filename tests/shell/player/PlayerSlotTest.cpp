// The "player" slot on disk: round trip through the save manager, a scripted change written by
// the autosave and by quitting, a damaged slot set aside, and the one-time starting grant.
#include "shell/player/PlayerModel.h"
#include "shell/player/SeedingCurrency.h"
#include "shell/save/SaveManager.h"
#include "tests/shell/player/PlayerTestSupport.h"

#include <fstream>
#include <optional>

using Pelquor::Core::Save::SaveManager;
using platform::log::Level;
using platform::storage::PlayerPrefs;

namespace {

// Adds a save manager and helpers for the slot file to the player fixture. Tests either call
// Register on an empty directory for a new player, or write the file first and then call Register
// to load it.
class PlayerSlotTest : public player_test::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        manager = Create("Project")->AddComponent<SaveManager>(); // files, every 5 s, and on quit
    }
    // An absent file gives nullopt, which the tests use to show that nothing was written yet. Text
    // that is not valid JSON throws and fails the test.
    std::optional<nlohmann::json> SlotFile() {
        std::ifstream in(DataDir() / "player");
        if (!in) return std::nullopt;
        return nlohmann::json::parse(in);
    }
    // The load has to come first, because Initialize is told whether the player is new. The flag
    // is read right after TryLoad, so this relies on the callback having run before that call
    // returns.
    bool Register(PlayerModel& model) {
        bool loaded = true;
        manager->TryLoad(std::string(PlayerModel::kSaveKey), model, [&](bool ok) { loaded = ok; });
        model.Initialize(!loaded);
        return loaded;
    }
    SaveManager* manager = nullptr;
};

} // namespace

// Time decides the outcome: 4.5 s after the change the file is still absent, and one more second
// passes the 5 s interval and writes it.
TEST_F(PlayerSlotTest, ScriptedChangeLeavesACorrectSlotFile) {
    PlayerModel model;
    EXPECT_FALSE(Register(model)); // a new player
    Step();                        // the first frame's pass has nothing to write
    EXPECT_FALSE(SlotFile());

    TransactionInfo paid(TransactionPlacement::iap);
    paid.purchaseInfo.emplace("T-9", "USD", 4.99f);
    model.ChangeCurrency(gem, 120, paid);
    model.UpgradeBuilding(townhall);
    StepSeconds(4.5); // inside the interval: not yet written
    EXPECT_FALSE(SlotFile());
    StepSeconds(1);
    // Stops before the optional is dereferenced if the autosave did not write.
    ASSERT_TRUE(SlotFile());
    // Both sides are parsed JSON, so key order and spacing do not matter. Members without data are
    // still written, as empty objects, null or 0.
    EXPECT_EQ(*SlotFile(), nlohmann::json::parse(R"({"Currencies":{"gem":120},"PendingCurrencies":{},
        "Buildings":{"townhall":{"Level":1,"NormalizedHp":1.0}},"LastRaidedTimestamp":null,
        "UnitOverflowCount":0})"));

    // A change right before quitting is not lost to the interval.
    model.ChangeCurrency(coin, 40, TransactionInfo(TransactionPlacement::level));
    // A single frame is too short for the next autosave, so the coins are still missing from the
    // file and only the quit event can add them.
    Step();
    EXPECT_FALSE(SlotFile()->at("Currencies").contains("coin"));
    Engine().RaiseQuitting();
    EXPECT_EQ(SlotFile()->at("Currencies"), (nlohmann::json{{"coin", 40}, {"gem", 120}}));
}

// The file is written before Register. The stored text leaves out some members on purpose, to show
// which defaults a partly filled slot gets.
TEST_F(PlayerSlotTest, StoredSlotFillsTheModelInPlaceAndStaysClean) {
    WriteFile(DataDir() / "player",
              R"({"Currencies":{"coin":7,"unit":30},"Buildings":{"townhall":{"Level":3}},)"
              R"("LastRaidedTimestamp":"07/04/2023 09:05:30"})");
    PlayerModel model;
    const Pelquor::Core::Save::Save* record = &model.GetSave();
    EXPECT_TRUE(Register(model));
    // The manager was given this record at registration, so loading has to fill it in place; a
    // replaced object would leave later saves working on the old one.
    EXPECT_EQ(&model.GetSave(), record);
    EXPECT_EQ(model.GetCurrencyValue(coin), 7);
    EXPECT_EQ(model.GetCurrencyValue(unit), 30);
    EXPECT_EQ(model.GetBuildingLevel(townhall), 3);
    EXPECT_FLOAT_EQ(model.GetBuilding(townhall)->NormalizedHp(), 1.0f); // absent: full health
    EXPECT_EQ(model.UnitOverflowCount(), 0);
    EXPECT_EQ(model.LastRaidedTimestamp(), "07/04/2023 09:05:30");
    // Loading is not a change. If it marked the slot dirty, every start would write the file
    // again.
    EXPECT_FALSE(manager->IsDirty());

    // Spends more than is held, 30 - 50, so the value that goes to disk and back is the clamped 0.
    model.ChangeCurrency(unit, -50, TransactionInfo::Unit());
    Engine().RaiseQuitting();
    PlayerModel reloaded;
    // A second manager with its own model reads the file, so the comparison covers what is on disk
    // and not what the first manager holds in memory.
    SaveManager* second = Create("Second")->AddComponent<SaveManager>();
    second->TryLoad("player", reloaded);
    nlohmann::json a, b;
    model.GetSave().ToJson(a);
    reloaded.GetSave().ToJson(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(reloaded.GetCurrencyValue(unit), 0);
}

// A damaged time stamp spoils only itself: the slot loads, the stamp reads as its default and
// an error names it, so nothing later throws on reading it.
TEST_F(PlayerSlotTest, DamagedTimeStampReadsAsItsDefault) {
    // One bad stamp at the top level, one in a nested entry and one good stamp in the entry beside
    // it show that the damage does not spread.
    WriteFile(
        DataDir() / "player",
        R"({"Currencies":{"coin":7},"LastRaidedTimestamp":"last tuesday",)"
        R"("PendingCurrencies":{"mine":{"CurrencyId":"coin","Value":3,"LastRefillTimestamp":"99/99/9999"},)"
        R"("well":{"CurrencyId":"gem","Value":1,"LastRefillTimestamp":"07/04/2023 09:05:30"}}})");
    PlayerModel model;
    EXPECT_TRUE(Register(model));
    EXPECT_EQ(model.GetCurrencyValue(coin), 7);
    EXPECT_EQ(model.LastRaidedTimestamp(), std::nullopt);
    // Read from the record directly, because GetPendingCurrency would create a missing entry and
    // hide its loss.
    const auto& pending = model.Record().PendingCurrencies;
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending.at("mine").value, 3);
    // The two kinds of stamp have different defaults: an empty text for pending output, and no
    // value at all for the last raid.
    EXPECT_EQ(pending.at("mine").lastRefillTimestamp, "");
    EXPECT_EQ(pending.at("well").lastRefillTimestamp, "07/04/2023 09:05:30");
    EXPECT_TRUE(logs.Contains("Save slot 'player': LastRaidedTimestamp: 'last tuesday' is not a time stamp",
                              Level::Error));
    // The message gives the path down to the member, with the building's key in the middle, so the
    // damaged entry can be found.
    EXPECT_TRUE(logs.Contains("PendingCurrencies.mine.LastRefillTimestamp: '99/99/9999'", Level::Error));
}

// The text is valid JSON with a value of the wrong type, so it is the filling of the record that
// fails and not the parsing.
TEST_F(PlayerSlotTest, DamagedSlotIsSetAsideAndTheModelStartsFresh) {
    const std::string damaged = R"({"Currencies":{"coin":"lots"}})";
    WriteFile(DataDir() / "player", damaged);
    PlayerModel model;
    // The failed load counts as a new player, so Register passes true to Initialize.
    EXPECT_FALSE(Register(model));
    EXPECT_TRUE(model.Record().Currencies.empty());
    EXPECT_TRUE(logs.Contains("Save slot 'player' could not be read", Level::Error));
    int keptAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir())) {
        std::string name = entry.path().filename().string();
        // The name of the kept copy is not fixed here, only that it begins with "player" and is
        // not the slot itself. Comparing rfind at position 0 with 0 is a starts-with test.
        if (name == "player" || name.rfind("player", 0) != 0) continue;
        std::ifstream in(entry.path());
        // The copy must match the damaged text byte for byte, so nothing of the player's data is
        // lost.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
        ++keptAside;
    }
    EXPECT_EQ(keptAside, 1);
}

// The grant needs everything at once: configuration ready, original game off, no stored level and
// no seeding flag. Each later row breaks one of these and expects no coins, gems, file or report.
TEST_F(PlayerSlotTest, StartingGrantOnlyForANewPlayerOfTheNewerMeta) {
    struct Case {
        const char* name;
        bool ready;
        bool preserveOriginalGame;
        // No value means that the key is absent, which is not the same as a stored 0.
        std::optional<int> level, seedingDone;
        bool granted;
    };
    // The row with the flag stored as 0 gets no grant, so it is the presence of the key that
    // counts and not its value.
    const Case cases[] = {
        {"new player of the newer meta", true, false, std::nullopt, std::nullopt, true},
        {"seeding flag stored as 0", true, false, std::nullopt, 0, false},
        {"already seeded", true, false, std::nullopt, 1, false},
        {"a level played", true, false, 3, std::nullopt, false},
        {"original game runs", true, true, std::nullopt, std::nullopt, false},
        {"configuration not ready", false, false, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Reset();
        if (c.level) PlayerPrefs::SetInt("level", *c.level);
        if (c.seedingDone) PlayerPrefs::SetInt(SeedingCurrency::SEEDING_DONE, *c.seedingDone);
        // A file written by the granted row would otherwise load in the next one and make its
        // player an existing one.
        std::filesystem::remove(DataDir() / "player");
        PlayerModel model;
        SaveManager* saves = Create("Saves")->AddComponent<SaveManager>();
        saves->autoSave = false; // only the grant's own write
        saves->TryLoad("player", model);
        Project::RemoteConfigManager config;
        if (c.ready) config.Initialize(nullptr);
        // Set in every row, so the value of an earlier row cannot carry over.
        Brindle::GetItemOrDefault<GameGlobalsRemote>()->preserveOriginalGame = c.preserveOriginalGame;

        auto* seeding = Create("Seeding")->AddComponent<SeedingCurrency>();
        seeding->_seedings = {{&coin, 500}, {&gem, 20}};
        seeding->saveManager = saves;
        // The model and configuration have to be handed over before the first step, because the
        // grant is made during that frame.
        seeding->SetDependencies(model, config);
        size_t reported = Transactions().size();
        Step();

        EXPECT_EQ(model.GetCurrencyValue(coin), c.granted ? 500 : 0);
        EXPECT_EQ(model.GetCurrencyValue(gem), c.granted ? 20 : 0);
        EXPECT_EQ(std::filesystem::exists(DataDir() / "player"), c.granted); // written at once
        // Coins and gems are reported one by one, so a grant of both sends two transactions.
        EXPECT_EQ(Transactions().size() - reported, c.granted ? 2u : 0u);
        if (c.granted) {
            // The default of -1 tells a missing flag from a stored one.
            EXPECT_EQ(PlayerPrefs::GetInt(SeedingCurrency::SEEDING_DONE, -1), 1);
            EXPECT_EQ(Transactions().back().at("placement"), "seeding");
        }
        // Both objects are removed, with one more step, while the model and the configuration they
        // were given are still alive; both locals end with this pass of the loop.
        Engine().Destroy(&seeding->GetObject());
        Engine().Destroy(&saves->GetObject());
        Step();
    }
}
