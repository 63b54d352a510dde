// Save slots: loading in place, autosave timing, the quit flush and damaged or unsafe slots.
#include "shell/save/SaveManager.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/Headless.h"

#include <fstream>
#include <map>

using namespace Pelquor::Core::Save;

namespace {

// Runs SaveManager against real files in the test's data folder, and in the last test against
// PlayerPrefs. TryLoad ties an owner to a slot key and fills its record in place; from then on
// Owner::Set alters the record and raises the change event, and the manager writes the whole
// record in a later pass. A test therefore loads first, changes next, and lets frames run before
// it reads the slot, except where quitting forces the write. TestSave supplies the JSON in both
// directions.
struct TestSave : Save {
    std::map<std::string, int> Currencies;
    // Not zero, so that a kept default can be told from a value that was reset.
    int UnitOverflowCount = 7;
    // nlohmann::json sorts object keys by default, so the tests can compare the written text as a
    // whole.
    void ToJson(nlohmann::json& out) const override {
        out["Currencies"] = Currencies;
        out["UnitOverflowCount"] = UnitOverflowCount;
    }
    void FillFromJson(const nlohmann::json& in) override {
        // A present map replaces the old one entirely, and an absent member keeps its value. A
        // wrong element type throws inside get, before the assignment, so the map stays as it was.
        if (in.contains("Currencies")) Currencies = in.at("Currencies").get<std::map<std::string, int>>();
        if (in.contains("UnitOverflowCount")) UnitOverflowCount = in.at("UnitOverflowCount").get<int>();
    }
};

struct Owner : ISavable {
    TestSave save;
    Qor::Event<> changed;
    Qor::Event<>& OnChanged() override { return changed; }
    Save& GetSave() override { return save; }
    // The record is changed before the event is raised, so a listener already sees the new value.
    void Set(const std::string& k, int v) {
        save.Currencies[k] = v;
        changed.Raise();
    }
};

} // namespace

class SaveManagerTest : public testing_support::HeadlessTest {
protected:
    // The base has to be set up before Create is used, and the data folder is redirected before
    // the manager exists.
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::storage::DataFolder::SetPath(DataDir());
        platform::storage::PlayerPrefs::Reset();
        manager = Create("Project")->AddComponent<SaveManager>();
    }
    // Preferences and folder path are static and would carry over into the next test, so they are
    // put back before the base shuts down.
    void TearDown() override {
        platform::storage::PlayerPrefs::Reset();
        platform::storage::DataFolder::SetPath({});
        HeadlessTest::TearDown();
    }
    // A missing file reads as an empty string, which the autosave test uses to mean "not written
    // yet".
    std::string FileText(const char* name) {
        std::ifstream in(DataDir() / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next line runs.
    void WriteFile(const char* name, const std::string& text) { std::ofstream(DataDir() / name) << text; }
    int Files() {
        int n = 0;
        for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(DataDir()))
            ++n;
        return n;
    }
    SaveManager* manager = nullptr;
    Owner owner;
};

TEST_F(SaveManagerTest, MissingSlotKeepsDefaultsAndPartialTextFillsInPlace) {
    // Starts as the opposite of the expected answer, so a callback that is never called fails the
    // test.
    bool result = true;
    manager->TryLoad("player", owner, [&](bool ok) { result = ok; });
    EXPECT_FALSE(result);
    EXPECT_TRUE(owner.save.Currencies.empty());

    Owner second;
    second.save.Currencies["old"] = 1;
    WriteFile("league", R"({"Currencies":{"gem":4},"Unknown":true})");
    manager->TryLoad("league", second, [&](bool ok) { result = ok; });
    EXPECT_TRUE(result);
    EXPECT_EQ(second.save.Currencies, (std::map<std::string, int>{{"gem", 4}})); // replaced, not merged
    EXPECT_EQ(second.save.UnitOverflowCount, 7);                                 // absent: default
    // Loading must not count as a change. A rewrite would drop "Unknown", which TestSave does not
    // keep, and add UnitOverflowCount.
    StepSeconds(6);
    EXPECT_EQ(FileText("league"), R"({"Currencies":{"gem":4},"Unknown":true})"); // unchanged: not written
}

TEST_F(SaveManagerTest, AutosaveIntervalBatchesChanges) {
    manager->autoSave = true;
    manager->autoSaveTime = 5;
    manager->TryLoad("player", owner);
    Step(); // the first pass runs at once (nothing dirty yet) and starts the interval
    owner.Set("coin", 1);
    StepSeconds(1);
    owner.Set("coin", 2);
    StepSeconds(2);
    // 1 + 2 = 3 seconds into a 5 second interval: two changes are pending and nothing is on disk.
    EXPECT_EQ(FileText("player"), "");
    // Brings the total to 5.1 seconds, just past the interval; the single text written carries the
    // newer value, 2.
    StepSeconds(2.1);
    EXPECT_EQ(FileText("player"), R"({"Currencies":{"coin":2},"UnitOverflowCount":7})");
    // The interval runs in unscaled time: an ad's time scale of 0 does not hold it.
    owner.Set("coin", 3);
    Engine().GetTime().SetTimeScale(0);
    StepSeconds(5.1);
    EXPECT_EQ(FileText("player"), R"({"Currencies":{"coin":3},"UnitOverflowCount":7})");
}

TEST_F(SaveManagerTest, OnChangeWritesAtTheEndOfTheFrameAndQuitFlushes) {
    // With the timed autosave off, a write within one frame can only come from autoSaveOnChange.
    manager->autoSave = false;
    manager->autoSaveOnChange = true;
    manager->TryLoad("player", owner);
    owner.Set("gem", 9);
    Step();
    EXPECT_NE(FileText("player").find("\"gem\":9"), std::string::npos);

    manager->autoSaveOnChange = false;
    manager->autoSave = true;
    manager->autoSaveTime = 5;
    // The first autosave pass runs at once, so it has to happen while nothing is dirty. Without
    // this step, the pass after the next change would already write 10 and the check before
    // quitting would fail.
    Step();
    owner.Set("gem", 10);
    Step();
    EXPECT_EQ(FileText("player").find("\"gem\":10"), std::string::npos);
    Engine().RaiseQuitting(); // the app quits before the interval is up
    // No frame runs after the quit signal, so the flush has to finish inside that call.
    EXPECT_NE(FileText("player").find("\"gem\":10"), std::string::npos);
}

TEST_F(SaveManagerTest, ClearRemovesStoredTextButLaterChangesWriteAgain) {
    manager->autoSaveOnChange = true;
    manager->TryLoad("player", owner);
    owner.Set("gem", 1);
    Step();
    // Removes the file at once but leaves the owner tied to its slot, which is why the next change
    // creates the file again.
    manager->Clear();
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "player"));
    owner.Set("gem", 2);
    Step();
    EXPECT_TRUE(std::filesystem::exists(DataDir() / "player"));
}

TEST_F(SaveManagerTest, DamagedSlotIsSetAsideAndTheRecordKeepsItsDefaults) {
    struct Case {
        const char* name;
        const char* text;
    };
    // The first text breaks off and fails to parse; the second is valid JSON that fails later,
    // when FillFromJson reads "many" as an int. Both must end the same way.
    const Case cases[] = {{"not json", "{\"Currencies\": "},
                          {"wrong type", R"({"Currencies":{"gem":"many"}})"}};
    for (const Case& c : cases) {
        // Emptied for each case, so that the file count at the end covers this case alone.
        std::filesystem::remove_all(DataDir());
        std::filesystem::create_directories(DataDir());
        WriteFile("player", c.text);
        Owner fresh;
        bool result = true;
        logs.Clear();
        manager->TryLoad("player", fresh, [&](bool ok) { result = ok; });
        EXPECT_FALSE(result) << c.name;
        EXPECT_TRUE(fresh.save.Currencies.empty()) << c.name;
        EXPECT_EQ(fresh.save.UnitOverflowCount, 7) << c.name;
        EXPECT_TRUE(logs.Contains("Save slot 'player' could not be read", platform::log::Level::Error))
            << c.name;
        // The slot's own name must be free again while one file remains: the damaged text is kept,
        // not deleted.
        EXPECT_FALSE(std::filesystem::exists(DataDir() / "player")) << c.name;
        EXPECT_EQ(Files(), 1) << c.name; // the damaged text, under its new name
    }
}

TEST_F(SaveManagerTest, UnsafeKeysAreRefused) {
    manager->autoSaveOnChange = true;
    // "dot.dot" shows that even a single dot inside a name is refused, not just path parts.
    for (const char* key : {"../escape", "a/b", "", "sp ace", "dot.dot"}) {
        Owner o;
        logs.Clear();
        manager->TryLoad(key, o);
        // Changes the record after the refusal: with autoSaveOnChange on, a key that had been
        // accepted would be written in the next frame.
        o.Set("x", 1);
        Step();
        EXPECT_TRUE(logs.Contains("refused", platform::log::Level::Error)) << key;
    }
    EXPECT_EQ(Files(), 0);
    // "../escape" would land beside the data folder, where Files() does not look.
    EXPECT_FALSE(std::filesystem::exists(DataDir().parent_path() / "escape"));
}

TEST_F(SaveManagerTest, PreferencesBackEnd) {
    // Swapped before TryLoad, so that loading and saving both go through the preferences.
    manager->saver = std::make_shared<PreferencesSaver>();
    manager->autoSaveOnChange = true;
    manager->TryLoad("player", owner);
    owner.Set("coin", 5);
    Step();
    EXPECT_EQ(platform::storage::PlayerPrefs::GetString("player"),
              R"({"Currencies":{"coin":5},"UnitOverflowCount":7})");
    // A new, empty record under the same key, so the 5 can only come from the stored text.
    Owner reloaded;
    bool result = false;
    manager->TryLoad("player", reloaded, [&](bool ok) { result = ok; });
    EXPECT_TRUE(result);
    EXPECT_EQ(reloaded.save.Currencies["coin"], 5);
}
