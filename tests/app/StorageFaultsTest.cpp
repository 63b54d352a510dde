// What a careful tester did to the game's files, one row each, on a scratch data folder: files
// that cannot be read, values that cannot be written, numbers out of range, special files, a
// read-only folder, torn lines, a crashed save's leftovers, missing content. Progress is never
// lost without a word, and every fault is said once, naming the file.
#include "level/build/LevelDataSet.h"
#include "platform/resources/JsonFile.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/config/DebugRemoteConfigSettings.h"
#include "shell/player/PlayerModel.h"
#include "shell/save/SaveManager.h"
#include "tests/support/Headless.h"
#include "tests/support/OrdinaryUser.h"

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace {

using platform::log::Level;
using testing_support::AsOrdinaryUser;
namespace fs = std::filesystem;

// Runs each row of a table of storage faults as its own test on a fresh data folder. A row spoils
// the files or their permissions, drives the real save manager, preferences, analytics log or
// content readers, and then checks both what is left on disk and what was logged. Time is the
// engine's virtual clock, so retry delays pass by stepping frames. Rows about permissions act as
// an ordinary user for the faulty part only, then return to check the result. The class is
// declared ahead because a row's function takes the fixture as its argument.
class StorageFaultsTest;

// A folder nothing can be written in while this lives (for an ordinary user: see AsOrdinaryUser).
class ReadOnly {
public:
    // Without the write bit on the folder no entry can be created, renamed or removed in it, which
    // stops both writing through a temporary file and setting a file aside.
    explicit ReadOnly(fs::path folder) : m_Folder(std::move(folder)) {
        fs::permissions(m_Folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
    }
    // Sets fixed permissions (0755) rather than the ones found before, so the folder can be
    // written and cleared again whatever it had.
    ~ReadOnly() {
        fs::permissions(m_Folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    }
    // A copy's destructor would make the folder writable while the other object still counts on it
    // being closed.
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

private:
    fs::path m_Folder;
};

// One row: the name becomes part of the test's name, and run does the whole test on the fixture it
// is given.
struct FaultCase {
    const char* name;
    std::function<void(StorageFaultsTest&)> run;
};

// GoogleTest finds this by argument lookup and prints the row's name in its messages; without it
// the struct would be shown as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

// The inherited helpers are made public here because the rows are free lambdas, not members, and
// could not reach protected ones.
class StorageFaultsTest : public testing_support::HeadlessTest,
                          public testing::WithParamInterface<FaultCase> {
public:
    using HeadlessTest::DataDir;
    using HeadlessTest::Engine;
    using HeadlessTest::logs;
    using HeadlessTest::Step;
    using HeadlessTest::StepSeconds;

    void SetUp() override {
        HeadlessTest::SetUp();
        // The object owns the manager; saves only points to it and is good for as long as the
        // engine's objects are.
        saves = Create("Project")->AddComponent<Pelquor::Core::Save::SaveManager>();
        // The preferences' retry delays run on the virtual clock, as the slots' do.
        platform::storage::PlayerPrefs::Store().SetClock(
            [this] { return Engine().GetTime().UnscaledTime(); });
    }

    fs::path File(std::string_view name) const { return DataDir() / name; }
    void Write(std::string_view name, std::string_view text) const {
        std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
        out << text;
    }
    // A file that cannot be opened reads as an empty string, so a comparison with the expected
    // text fails rather than throwing.
    static std::string ReadPath(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string Read(std::string_view name) const { return ReadPath(File(name)); }
    // The data folder's entries whose names start with `prefix`.
    std::vector<fs::path> Starting(std::string_view prefix) const {
        // The directory gives its entries in no fixed order, so the rows compare only the count or
        // a single entry.
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(DataDir()))
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
        return found;
    }
    // The cast relies on PlayerModel keeping a Game::PlayerSave as its record. Changing the record
    // saves nothing by itself; the rows raise OnChanged afterwards.
    static Game::PlayerSave& Record(PlayerModel& model) {
        return static_cast<Game::PlayerSave&>(model.GetSave());
    }
    // The answer is returned directly, so this relies on TryLoad calling back before it returns; a
    // later call would write to a local that is gone.
    bool Load(PlayerModel& model) {
        bool loaded = false;
        saves->TryLoad(std::string(PlayerModel::kSaveKey), model, [&](bool ok) { loaded = ok; });
        return loaded;
    }
    int Errors() const { return logs.Count(Level::Error); }

    Pelquor::Core::Save::SaveManager* saves = nullptr;
};

TEST_P(StorageFaultsTest, Case) {
    GetParam().run(*this);
}

// Kept as exact text, because rows compare the file with it byte for byte to show that nothing
// rewrote it.
const std::string kGems = R"({"Currencies":{"gem":500}})";

const FaultCase kCases[] = {
    {"UnreadableSlotIsSetAsideNotTakenForMissing",
     [](StorageFaultsTest& t) {
         t.Write("player", kGems);
         fs::permissions(t.File("player"), fs::perms::none);
         // Renaming needs write permission on the folder, not on the file, so with this the
         // ordinary user can set aside a file it cannot read.
         fs::permissions(t.DataDir(), fs::perms::all);
         PlayerModel model;
         bool loaded = true;
         {
             AsOrdinaryUser user;
             loaded = t.Load(model);
         }
         EXPECT_FALSE(loaded);
         EXPECT_TRUE(t.logs.Contains("Save slot 'player' cannot be read (Permission denied)", Level::Error));
         // The kept copy's name has a suffix that is not known beforehand, so it is found by its
         // prefix.
         std::vector<fs::path> kept = t.Starting("player.unreadable-");
         ASSERT_EQ(kept.size(), 1u);
         EXPECT_TRUE(t.logs.Contains(kept[0].string(), Level::Error));
         // The first save of the new state writes a fresh slot; the player's gems stay in the kept copy.
         t.Record(model).Currencies["gem"] = 7;
         // Raising the change only asks for a save; the file is written during the next step.
         model.OnChanged().Raise();
         t.Step();
         EXPECT_EQ(nlohmann::json::parse(t.Read("player"))["Currencies"]["gem"], 7);
         EXPECT_EQ(t.ReadPath(kept[0]), kGems);
     }},
    {"UnreadableSlotThatCannotBeMovedIsNeverWrittenOver",
     [](StorageFaultsTest& t) {
         t.Write("player", kGems);
         fs::permissions(t.File("player"), fs::perms::none);
         PlayerModel model;
         {
             // Declared before the user switch, so it is destroyed after it: the original user is
             // back by the time the permissions are restored.
             ReadOnly folder(t.DataDir()); // it cannot be moved either
             AsOrdinaryUser user;
             EXPECT_FALSE(t.Load(model));
         }
         EXPECT_TRUE(t.logs.Contains("nor set aside", Level::Error));
         t.Record(model).Currencies["gem"] = 7;
         model.OnChanged().Raise();
         // The folder is writable again from here on, so it is no longer the permissions that
         // protect the stored text. Twelve seconds of retries and then the quit give the new
         // state, with 7 gems, every chance to overwrite the 500, and it must not.
         t.StepSeconds(12);
         t.Engine().RaiseQuitting();
         EXPECT_EQ(t.Read("player"), kGems);
         EXPECT_TRUE(
             t.logs.Contains("Save slot 'player' could not be written before quitting", Level::Error));
     }},
    {"AHealthThatIsNotFiniteIsWrittenSoThatItReadsBack",
     [](StorageFaultsTest& t) {
         PlayerModel model;
         EXPECT_FALSE(t.Load(model));
         t.Record(model).Buildings["wall"] = {};
         t.Record(model).Buildings["wall"].level = 2;
         // JSON has no NaN, and the library writes it as null, which is not a number when read
         // back. The writer must put full health, 1.0, in its place.
         t.Record(model).Buildings["wall"].normalizedHp = std::nanf("");
         model.OnChanged().Raise();
         t.Step();
         auto written = nlohmann::json::parse(t.Read("player"));
         EXPECT_EQ(written["Buildings"]["wall"]["NormalizedHp"], 1.0);
         // A second model reads the file, so the check covers the stored text and not the first
         // model's memory.
         PlayerModel next;
         EXPECT_TRUE(t.Load(next));
         EXPECT_EQ(t.Record(next).Buildings["wall"].level, 2);
         EXPECT_TRUE(t.Starting("player.").empty()) << "nothing set aside";
     }},
    {"ANullHealthFromTheOlderWriterReadsAsFull",
     [](StorageFaultsTest& t) {
         t.Write("player",
                 R"({"Currencies":{"gem":9},"Buildings":{"wall":{"Level":2,"NormalizedHp":null}}})");
         PlayerModel model;
         // One bad field does not condemn the record: the gems are kept, only the health falls
         // back to its default, and the file is not set aside.
         EXPECT_TRUE(t.Load(model));
         EXPECT_EQ(t.Record(model).Currencies["gem"], 9);
         EXPECT_EQ(t.Record(model).Buildings["wall"].normalizedHp, 1.0f);
         EXPECT_TRUE(t.logs.Contains("Buildings.wall.NormalizedHp is null", Level::Error));
         EXPECT_TRUE(t.Starting("player.").empty());
     }},
    {"ARecordThatWouldNotReadBackIsNotWrittenAndTheStoredTextStays",
     [](StorageFaultsTest& t) {
         // A record whose only value turns into null when written, so the text would no longer
         // hold the number it stands for.
         struct NotANumber : Pelquor::Core::Save::Save {
             void ToJson(nlohmann::json& out) const override { out = {{"Ratio", std::nan("")}}; }
             void FillFromJson(const nlohmann::json&) override {}
         };
         struct Owner : Pelquor::Core::Save::ISavable {
             NotANumber save;
             Qor::Event<> changed;
             Qor::Event<>& OnChanged() override { return changed; }
             Pelquor::Core::Save::Save& GetSave() override { return save; }
         } owner;
         t.Write("ratio", R"({"Ratio":0.5})");
         t.saves->autoSaveOnChange = true;
         // Loading is what makes the owner known to the manager; without it the change raised
         // below would reach nobody.
         t.saves->TryLoad("ratio", owner);
         owner.changed.Raise();
         // Many frames, so that a refusal repeated on each one would show up in the error count.
         t.Step(120);
         EXPECT_EQ(t.Read("ratio"), R"({"Ratio":0.5})");
         EXPECT_EQ(t.Errors(), 1) << "said once, not every frame";
         EXPECT_TRUE(t.logs.Contains("Save slot 'ratio' is not written", Level::Error));
     }},
    {"WholeNumbersOutOfRangeAreClampedNotWrapped",
     [](StorageFaultsTest& t) {
         // The values show wrapping if it happens: 4294967296 is 2^32 and would become 0 in 32
         // bits, and 2147483648 is one above INT_MAX and would become INT_MIN. A currency has zero
         // as its lower bound, so -3 becomes 0, while UnitOverflowCount may be negative and stops
         // at INT_MIN.
         t.Write(
             "player",
             R"({"Currencies":{"gem":4294967296,"coin":2147483648,"star":-3},"UnitOverflowCount":-9999999999})");
         PlayerModel model;
         EXPECT_TRUE(t.Load(model));
         const auto& currencies = t.Record(model).Currencies;
         EXPECT_EQ(currencies.at("gem"), INT_MAX);
         EXPECT_EQ(currencies.at("coin"), INT_MAX);
         EXPECT_EQ(currencies.at("star"), 0);
         EXPECT_EQ(t.Record(model).UnitOverflowCount, INT_MIN);
         EXPECT_TRUE(t.logs.Contains("Currencies.gem is 4294967296", Level::Error));
         EXPECT_TRUE(t.logs.Contains("Currencies.coin is 2147483648", Level::Error));
         EXPECT_TRUE(t.logs.Contains("UnitOverflowCount is -9999999999", Level::Error));
     }},
    {"SpecialFilesAndHugeFilesAreRefusedAtOnce",
     [](StorageFaultsTest& t) {
         // Each of these used to block for ever (a FIFO) or exhaust memory (/dev/zero).
         ASSERT_EQ(::mkfifo(t.File("player").c_str(), 0644), 0);
         PlayerModel model;
         EXPECT_FALSE(t.Load(model));
         EXPECT_TRUE(
             t.logs.Contains("Save slot 'player' cannot be read (it is not a regular file", Level::Error));
         // The pipe is moved out of the way like any unreadable slot, which frees the name for the
         // next save.
         EXPECT_EQ(t.Starting("player.unreadable-").size(), 1u);

         ASSERT_EQ(::mkfifo(t.File("preferences.json").c_str(), 0644), 0);
         // Drops the preferences held in memory, so the next GetInt has to go to the file and
         // meets the pipe; the 3 it returns is the caller's default.
         platform::storage::PlayerPrefs::Reset();
         EXPECT_EQ(platform::storage::PlayerPrefs::GetInt("level", 3), 3);
         EXPECT_TRUE(t.logs.Contains(
             "preferences.json' is damaged (it cannot be read: it is not a regular file", Level::Error));

         for (fs::path config : {t.File("preferences.json.fifo"), fs::path("/dev/zero")}) {
             if (config != "/dev/zero") {
                 ASSERT_EQ(::mkfifo(config.c_str(), 0644), 0);
             }
             // Cleared for each path, so the message found below belongs to this file and not to
             // an earlier one.
             t.logs.Clear();
             EXPECT_EQ(DebugRemoteConfigSettings::LoadFile(config), nullptr) << config;
             EXPECT_TRUE(t.logs.Contains("it is not a regular file", Level::Error)) << config;
         }
         EXPECT_FALSE(platform::resources::ReadJsonFile("/dev/zero", "content/data/Zero.json"));
         EXPECT_TRUE(
             t.logs.Contains("cannot read content/data/Zero.json: it is not a regular file", Level::Error));

         // One byte over the limit, the smallest size that must be refused. The content is only
         // spaces, so the message checked below has to come from the size and not from parsing.
         t.Write("league", std::string(Pelquor::Core::Save::Saver::kReadLimit + 1, ' '));
         t.logs.Clear();
         struct Owner : Pelquor::Core::Save::ISavable {
             Game::PlayerSave save;
             Qor::Event<> changed;
             Qor::Event<>& OnChanged() override { return changed; }
             Pelquor::Core::Save::Save& GetSave() override { return save; }
         } league;
         t.saves->TryLoad("league", league);
         EXPECT_TRUE(t.logs.Contains("Save slot 'league' cannot be read (it is larger than the limit of",
                                     Level::Error));
     }},
    {"ANumberTooLargeForADoubleIsMalformedTextNotACrash",
     [](StorageFaultsTest& t) {
         // The JSON library reports "1e999" as out of range, not as a parse error.
         t.Write("content.json", R"({"a": 1e999})");
         EXPECT_FALSE(platform::resources::ReadJsonFile(t.File("content.json"), "content/data/Big.json"));
         EXPECT_TRUE(t.logs.Contains("malformed JSON at content/data/Big.json", Level::Error));
         platform::sdk::RemoteItems items;
         // A second reader of the same file, with its own message: each one that parses JSON has
         // to handle the range error itself.
         EXPECT_FALSE(items.LoadFile(t.File("content.json")));
         EXPECT_TRUE(t.logs.Contains("is not valid JSON", Level::Error));
         t.Write("player", R"({"Currencies":{"gem":1e999}})");
         PlayerModel model;
         EXPECT_FALSE(t.Load(model));
         // The slot could be read but not parsed, so it is set aside as corrupt, not as
         // unreadable.
         EXPECT_EQ(t.Starting("player.corrupt-").size(), 1u);
     }},
    {"AReadOnlyDataFolderKeepsTheProgressAndSaysSoOnce",
     [](StorageFaultsTest& t) {
         PlayerModel model;
         // There is no file yet, so the result does not matter; the call ties the model to its
         // slot so that later changes are saved.
         t.Load(model);
         platform::sdk::AnalyticsLog analytics;
         analytics.SetFolder(t.DataDir());
         // The analytics log is handed the time with each call, so it gets the same virtual clock
         // as the other two stores.
         const auto now = [&t] { return t.Engine().GetTime().UnscaledTime(); };
         {
             ReadOnly folder(t.DataDir());
             AsOrdinaryUser user;
             // Each round changes all three stores and lets six seconds pass, time enough for
             // retries. Nine changes fail in all, yet only three errors may be logged, one for
             // each store.
             for (int i = 1; i <= 3; ++i) {
                 t.Record(model).Currencies["gem"] = i;
                 model.OnChanged().Raise();
                 platform::storage::PlayerPrefs::SetInt("level", i);
                 analytics.Append("level_end", {{"level", i}}, i, now());
                 t.StepSeconds(6);
                 platform::storage::PlayerPrefs::RetryIfDue();
             }
         }
         EXPECT_EQ(t.Errors(), 3) << "one for the slot, one for the preferences, one for analytics";
         EXPECT_TRUE(
             t.logs.Contains("save slot 'player' is kept in memory and writing it is retried", Level::Error));
         EXPECT_TRUE(t.logs.Contains("the preferences are kept in memory", Level::Error));
         EXPECT_TRUE(t.logs.Contains("Analytics cannot be written", Level::Error));
         EXPECT_TRUE(t.saves->WriteFailing());
         // The lines that could not be written wait in memory, one for each round.
         EXPECT_EQ(analytics.Pending(), 3u);

         // Writable again: everything kept is written, and that is said once each.
         t.StepSeconds(61);
         platform::storage::PlayerPrefs::RetryIfDue();
         // The new line must go after the three that waited, so the file reads 1, 2, 3, 4 and no
         // number is missing or out of order.
         analytics.Append("level_start", nullptr, 4, now());
         EXPECT_EQ(nlohmann::json::parse(t.Read("player"))["Currencies"]["gem"], 3);
         // A separate store opened on the same file, since PlayerPrefs would answer 3 from memory
         // even if nothing had been written.
         EXPECT_EQ(platform::storage::PreferencesStore(t.File("preferences.json")).GetInt("level"), 3);
         std::istringstream lines(t.Read("analytics.jsonl"));
         std::vector<int> seqs;
         for (std::string line; std::getline(lines, line);)
             seqs.push_back(nlohmann::json::parse(line)["seq"].get<int>());
         EXPECT_EQ(seqs, (std::vector<int>{1, 2, 3, 4}));
         // One warning for each store that recovered, and the error count below is still the three
         // from before.
         EXPECT_EQ(t.logs.Count(Level::Warning), 3);
         EXPECT_TRUE(t.logs.Contains("Save slot 'player' is written again", Level::Warning));
         EXPECT_TRUE(t.logs.Contains("The preferences are saved to", Level::Warning));
         EXPECT_TRUE(t.logs.Contains("Analytics is written to", Level::Warning));
         EXPECT_EQ(t.Errors(), 3);
     }},
    {"ATornAnalyticsLineIsCutOffBeforeTheNextOne",
     [](StorageFaultsTest& t) {
         // The last line has no closing brace or line break: its 13 bytes are what a write cut off
         // midway leaves. Appending straight after it would spoil the new line as well.
         t.Write("analytics.jsonl", "{\"seq\":1}\n{\"seq\":2}\n{\"seq\":3,\"fra");
         platform::sdk::AnalyticsLog analytics;
         analytics.SetFolder(t.DataDir());
         analytics.Append("next", nullptr, 1, 0);
         std::istringstream lines(t.Read("analytics.jsonl"));
         int count = 0;
         // Parsing without exceptions marks a bad line as discarded, so every line is checked and
         // reported. Three are expected: the two whole ones and the new one, with the torn third
         // gone.
         for (std::string line; std::getline(lines, line); ++count)
             EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
         EXPECT_EQ(count, 3);
         EXPECT_TRUE(t.logs.Contains("ended in a line cut short (13 bytes", Level::Warning));
     }},
    {"ACrashedSavesTempFilesAreRemovedAtTheNextLoad",
     [](StorageFaultsTest& t) {
         t.Write("player", kGems);
         t.Write("player.tmp-4242-0", "{\"Currencies\":");
         t.Write("player.tmp-4242-1", "");
         PlayerModel model;
         EXPECT_TRUE(t.Load(model));
         // The prefix matches the slot and both leftovers, so a list holding the slot alone proves
         // the half-written and the empty one are gone, while the gems still load.
         EXPECT_EQ(t.Starting("player"), std::vector<fs::path>{t.File("player")});
         EXPECT_EQ(t.Record(model).Currencies["gem"], 500);
     }},
    {"AMissingTemplateOrSceneNamesTheFileItLookedFor",
     [](StorageFaultsTest& t) {
         auto& resources = t.Engine().Service<platform::resources::Resources>();
         EXPECT_EQ(resources.Instantiate("Nowhere/Thing"), nullptr);
         EXPECT_TRUE(t.logs.Contains(
             "no template 'Nowhere/Thing' (no file content/templates/Nowhere/Thing.json)", Level::Error));
         t.Engine().Scenes().LoadSceneAsync("NoSuchScene", platform::LoadSceneMode::Additive);
         // The scene is loaded asynchronously, so its failure is reported only after frames have
         // passed.
         t.Step(2);
         EXPECT_TRUE(t.logs.Contains(
             "no scene 'NoSuchScene' (no file content/templates/Scenes/NoSuchScene.json)", Level::Error));
     }},
    {"AnEmptyCatalogueSaysThatEveryLevelIsGenerated",
     [](StorageFaultsTest& t) {
         LevelDataSet set;
         set.defaultDatabaseJson = "Level/Catalogues/Empty";
         // Both forms of an empty catalogue: the lists missing altogether, and present but with
         // nothing in them.
         for (const char* text : {"{}", R"({"levels":[],"randomLevels":[]})"}) {
             t.logs.Clear();
             // The lambda stands in for the file reader and returns the row's text whatever path
             // it is asked for, so no catalogue has to exist on disk.
             LevelData data = set.GetLevelData(LevelDataSet::DatabaseName::Default, [text](std::string_view) {
                 return std::optional<std::string>(text);
             });
             EXPECT_EQ(data.StandardLevelCount(), 0);
             EXPECT_TRUE(t.logs.Contains("Level/Catalogues/Empty holds no levels; every level is generated",
                                         Level::Warning))
                 << text;
         }
     }},
};

INSTANTIATE_TEST_SUITE_P(Faults, StorageFaultsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FaultCase>& c) {
                             // GoogleTest allows only letters, digits and underscores here and
                             // wants each name once, so a new row needs a name that fits and is
                             // not yet taken.
                             return std::string(c.param.name);
                         });

} // namespace
