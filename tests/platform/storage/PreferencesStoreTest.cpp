/*
 * Tests the typed key-value store behind the preferences file. A store loads its file when
 * constructed, answers getters from memory, and writes the file again at each real change, so most
 * tests set values in one store and read them back through a second one on the same path. A
 * damaged file is renamed aside and the store starts empty; a path that cannot be read at all is
 * left as it is. A change that could not be written stays in memory until Save succeeds.
 * WriteCount, inodes and the captured log show what happened on the way.
 */
#include "platform/storage/PreferencesStore.h"

#include "platform/storage/AtomicFile.h"
#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sys/stat.h>

using namespace platform::storage;
using platform::log::Level;
using testing_support::LogCapture;

namespace {

class PreferencesStoreTest : public storage_test::TempDirTest {
protected:
    std::filesystem::path File() const { return m_Dir / "prefs.json"; }

    // The files set aside as damaged, next to the preferences file.
    std::vector<std::string> CorruptFiles() const {
        // The part of the name after the prefix varies, so files are matched by prefix. The names
        // come back without their folder; join them to m_Dir before reading.
        std::vector<std::string> names;
        for (const auto& name : Entries())
            if (name.starts_with("prefs.json.corrupt-")) names.push_back(name);
        return names;
    }

    // Tells whether a file was replaced: a rename over it brings another inode, though its name
    // and contents may be the same. If stat fails, the test is marked failed and the zeroed struct
    // gives 0.
    static ino_t Inode(const std::filesystem::path& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info.st_ino;
    }
};

// Floats are compared by their bits because == calls 0.0 and -0.0 equal.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

TEST_F(PreferencesStoreTest, AMissingFileIsAnEmptyStoreAndIsNotCreated) {
    LogCapture log;
    PreferencesStore store(File());
    EXPECT_EQ(store.Size(), 0u);
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetInt("coins", 7), 7);
    EXPECT_EQ(store.GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("name", "anon"), "anon");
    // With nothing unsaved, Save succeeds without writing, so even this call leaves no file
    // behind.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.WriteCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PreferencesStoreTest, DefaultsOfTheGetters) {
    PreferencesStore store(File());
    EXPECT_EQ(store.GetInt("x"), 0);
    EXPECT_EQ(store.GetFloat("x"), 0.0f);
    EXPECT_EQ(store.GetString("x"), "");
}

TEST_F(PreferencesStoreTest, IntsRoundTripAcrossInstances) {
    const std::vector<int> values{0, 1, -1, 42, INT_MAX, INT_MIN};
    {
        PreferencesStore store(File());
        for (size_t i = 0; i < values.size(); ++i)
            store.SetInt("int" + std::to_string(i), values[i]);
        // The default of 5 is not among the values, so a lost key cannot pass for a stored one.
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(store.GetInt("int" + std::to_string(i), 5), values[i]);
    }
    PreferencesStore reloaded(File());
    EXPECT_EQ(reloaded.Size(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(reloaded.GetInt("int" + std::to_string(i), 5), values[i]);
}

TEST_F(PreferencesStoreTest, FloatsRoundTripBitForBit) {
    using L = std::numeric_limits<float>;
    // Covers the edges of the type: signed zero, the smallest denormals, both ends of the range,
    // and 16777216 (2 to the 24th), after which floats start to skip whole numbers. Infinity and
    // NaN matter most, since JSON has no number for them.
    const std::vector<float> values{0.0f,           -0.0f,           0.1f,
                                    1.0f / 3.0f,    3.14159265f,     -2.5f,
                                    L::min(),       L::denorm_min(), -L::denorm_min(),
                                    L::max(),       L::lowest(),     L::epsilon(),
                                    16777216.0f,    1e-30f,          L::infinity(),
                                    -L::infinity(), L::quiet_NaN()};
    {
        PreferencesStore store(File());
        for (size_t i = 0; i < values.size(); ++i)
            store.SetFloat("f" + std::to_string(i), values[i]);
    }
    // Starts after the writing store has gone, so it counts only what the load logs.
    LogCapture log;
    PreferencesStore reloaded(File());
    EXPECT_EQ(log.Count(Level::Error), 0);
    for (size_t i = 0; i < values.size(); ++i) {
        float got = reloaded.GetFloat("f" + std::to_string(i), 123.0f);
        // NaN is unequal even to itself, and its exact bits are not part of what is promised here.
        if (std::isnan(values[i]))
            EXPECT_TRUE(std::isnan(got)) << i;
        else
            EXPECT_EQ(Bits(got), Bits(values[i])) << i << ": " << values[i] << " came back as " << got;
    }
}

TEST_F(PreferencesStoreTest, RandomFloatsRoundTripBitForBit) {
    // The fixed seed gives the same floats on every run, so a failure can be repeated.
    std::mt19937 random(20240601);
    std::vector<float> values;
    while (values.size() < 64) {
        float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Random bits can also form infinity or NaN; those are dropped and drawing goes on until
        // 64 finite values are in hand.
        if (std::isfinite(f)) values.push_back(f);
    }
    {
        PreferencesStore store(File());
        for (size_t i = 0; i < values.size(); ++i)
            store.SetFloat("r" + std::to_string(i), values[i]);
    }
    PreferencesStore reloaded(File());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(Bits(reloaded.GetFloat("r" + std::to_string(i))), Bits(values[i])) << values[i];
}

TEST_F(PreferencesStoreTest, StringsRoundTrip) {
    // The string with a NUL is given its length (3 + 1 + 6 = 10), or it would be cut to "nul"
    // before the store ever saw it.
    const std::vector<std::string> values{"",
                                          "plain",
                                          "héros ⚔ 勇者 🎮",
                                          "quotes \" and \\ and \n\t",
                                          std::string("nul\0inside", 10),
                                          std::string(5000, 'x')};
    {
        PreferencesStore store(File());
        for (size_t i = 0; i < values.size(); ++i)
            store.SetString("s" + std::to_string(i), values[i]);
    }
    PreferencesStore reloaded(File());
    // The default "?" tells a stored empty string from a missing key, which would both read as ""
    // otherwise.
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(reloaded.GetString("s" + std::to_string(i), "?"), values[i]);
}

TEST_F(PreferencesStoreTest, UnicodeAndOddKeysRoundTrip) {
    // Keys are flat names: dots, slashes and quotes carry no meaning, and the empty string is a
    // key like any other.
    const std::vector<std::string> keys{"ключ",
                                        "鍵",
                                        "🎮 controller",
                                        "",
                                        "with space",
                                        "a.b/c\\d",
                                        "\"quoted\"",
                                        std::string("nul\0key", 7),
                                        "Power<Mission>PowerLevel"};
    {
        PreferencesStore store(File());
        // Values start at 100, so none equals the 0 that GetInt gives for a missing key.
        for (size_t i = 0; i < keys.size(); ++i)
            store.SetInt(keys[i], static_cast<int>(i) + 100);
    }
    PreferencesStore reloaded(File());
    // An equal count shows that no two keys were merged, for instance by cutting one at its NUL.
    EXPECT_EQ(reloaded.Size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(reloaded.HasKey(keys[i])) << keys[i];
        EXPECT_EQ(reloaded.GetInt(keys[i]), static_cast<int>(i) + 100) << keys[i];
    }
}

TEST_F(PreferencesStoreTest, InvalidUtf8IsRefusedWithAnError) {
    LogCapture log;
    PreferencesStore store(File());
    // The byte 0xff never occurs in UTF-8. Below, 0xc3 opens a two-byte character that the string
    // ends without finishing. One is in a key and the other in a value, as both are checked.
    store.SetInt("bad\xff", 1);
    store.SetString("key", "bad\xc3");
    // The refusal comes before the change, so memory and disk both stay untouched.
    EXPECT_EQ(store.Size(), 0u);
    EXPECT_EQ(store.WriteCount(), 0);
    EXPECT_EQ(log.Count(Level::Error), 2);
    EXPECT_TRUE(log.Contains("not valid UTF-8", Level::Error));
}

TEST_F(PreferencesStoreTest, AKeyHoldsOneTypeAndSettingAnotherReplacesIt) {
    PreferencesStore store(File());
    store.SetInt("k", 3);
    // An int is not readable as a float or a string.
    EXPECT_EQ(store.GetFloat("k", 7.5f), 7.5f);
    EXPECT_EQ(store.GetString("k", "d"), "d");

    store.SetFloat("k", 1.5f);
    EXPECT_EQ(store.GetFloat("k"), 1.5f);
    // The int is gone, not hidden: a getter of the wrong type gives its default and does not
    // convert.
    EXPECT_EQ(store.GetInt("k", -1), -1);

    store.SetString("k", "text");
    EXPECT_EQ(store.GetString("k"), "text");
    EXPECT_EQ(store.GetFloat("k", 2.0f), 2.0f);
    EXPECT_EQ(store.GetInt("k", -1), -1);
    // Three setters on one key leave one entry, as types do not have separate key spaces.
    EXPECT_EQ(store.Size(), 1u);

    // The first store is still open here; its values can be read because setters write at once and
    // do not wait for destruction.
    PreferencesStore reloaded(File());
    EXPECT_EQ(reloaded.GetString("k"), "text");
    EXPECT_EQ(reloaded.GetInt("k", -1), -1);
}

TEST_F(PreferencesStoreTest, DeleteKeyAndDeleteAllPersist) {
    {
        PreferencesStore store(File());
        store.SetInt("a", 1);
        store.SetFloat("b", 2.0f);
        store.SetString("c", "3");
        store.DeleteKey("b");
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetFloat("b", -1.0f), -1.0f);
        EXPECT_TRUE(store.HasKey("a"));
    }
    {
        PreferencesStore store(File());
        EXPECT_EQ(store.Size(), 2u);
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetString("c"), "3");
        store.DeleteAll();
        EXPECT_EQ(store.Size(), 0u);
        EXPECT_FALSE(store.HasKey("a"));
    }
    PreferencesStore reloaded(File());
    EXPECT_EQ(reloaded.Size(), 0u);
    // DeleteAll writes out an empty store; it does not remove the file.
    EXPECT_TRUE(std::filesystem::exists(File()));
}

TEST_F(PreferencesStoreTest, WritesOnlyWhenAValueChanges) {
    PreferencesStore store(File());
    store.SetInt("coins", 10);
    EXPECT_EQ(store.WriteCount(), 1);
    ino_t written = Inode(File());

    store.SetInt("coins", 10);
    store.SetFloat("volume", 0.25f);
    store.SetFloat("volume", 0.25f);
    store.SetString("name", "ada");
    store.SetString("name", "ada");
    // One write for coins, one for volume and one for name; the repeated calls add none.
    EXPECT_EQ(store.WriteCount(), 3);
    // Taken after the last real change, as the baseline for the calls below that must not write.
    written = Inode(File());

    // No-ops: the same values again, deleting a missing key, saving with nothing unsaved.
    store.SetInt("coins", 10);
    store.SetFloat("volume", 0.25f);
    store.SetString("name", "ada");
    store.DeleteKey("missing");
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.WriteCount(), 3);
    // Every write renames a new file into place, so an unchanged inode means nothing was written.
    EXPECT_EQ(Inode(File()), written);

    // -0 is a change from 0; NaN set again is not.
    store.SetFloat("zero", 0.0f);
    store.SetFloat("zero", -0.0f);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // Three more than before: 0, then -0, then the first NaN. A plain == would get two of these
    // wrong, missing the step to -0 and taking the repeated NaN for a change.
    EXPECT_EQ(store.WriteCount(), 6);
    // The same number as another type is a change.
    store.SetInt("volume", 0);
    EXPECT_EQ(store.WriteCount(), 7);

    PreferencesStore empty(m_Dir / "other.json");
    empty.DeleteAll();
    // Clearing a store that is already empty is no change, so no file appears.
    EXPECT_EQ(empty.WriteCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "other.json"));
}

TEST_F(PreferencesStoreTest, TheFileFormatKeepsEachType) {
    PreferencesStore store(File());
    store.SetInt("coins", 3);
    store.SetFloat("volume", 0.5f);
    store.SetFloat("inf", std::numeric_limits<float>::infinity());
    store.SetString("name", "ada");
    // Compared as parsed JSON, so spacing and the order of members are free to change. The names
    // of the members and the nesting are not, because existing files depend on them.
    auto doc = nlohmann::json::parse(ReadRaw(File()));
    auto expected = nlohmann::json::parse(R"({"version": 1, "values": {
        "coins": {"int": 3}, "volume": {"float": 0.5}, "inf": {"float": "Infinity"}, "name": {"string": "ada"}}})");
    EXPECT_EQ(doc, expected) << doc.dump(2);
    // Needs its own check: the JSON library treats 3 and 3.0 as equal, so the comparison above
    // would let a float through.
    EXPECT_TRUE(doc["values"]["coins"]["int"].is_number_integer());
}

TEST_F(PreferencesStoreTest, HandWrittenFilesLoad) {
    WriteRaw(File(), R"({"version":1,"values":{"a":{"float":3},"b":{"float":0.1},"c":{"float":"NaN"},
                         "d":{"int":-5},"e":{"float":"-Infinity"}},"comment":"extra members are ignored"})");
    LogCapture log;
    PreferencesStore store(File());
    EXPECT_EQ(log.Count(Level::Error), 0);
    // A float written without a decimal point is accepted; the member name decides the type, not
    // the look of the number.
    EXPECT_EQ(store.GetFloat("a"), 3.0f);
    EXPECT_EQ(store.GetFloat("b"), 0.1f);
    EXPECT_TRUE(std::isnan(store.GetFloat("c")));
    EXPECT_EQ(store.GetInt("d"), -5);
    EXPECT_EQ(store.GetFloat("e"), -std::numeric_limits<float>::infinity());
}

// One kind of damage. The name also becomes part of the test's name, so it must be unique and made
// of letters and digits only.
struct DamagedCase {
    const char* name;
    std::string contents;
    const char* problem; // a part of the logged error
};

// GoogleTest finds this by its name and signature and uses it to print the parameter; otherwise
// failures would show the struct as raw bytes.
void PrintTo(const DamagedCase& damaged, std::ostream* out) {
    *out << damaged.name;
}

// Adds the parameter to the existing fixture, so each case gets the same temp folder and helpers.
class DamagedFileTest : public PreferencesStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFileTest, IsSetAsideWithAnErrorAndTheStoreStartsEmpty) {
    const auto& damaged = GetParam();
    WriteRaw(File(), damaged.contents);
    LogCapture log;
    PreferencesStore store(File());
    EXPECT_EQ(store.Size(), 0u);
    // A single error has to carry everything: the file, the problem and the name it was set aside
    // under.
    EXPECT_EQ(log.Count(Level::Error), 1);
    EXPECT_TRUE(log.Contains(File().string(), Level::Error));
    EXPECT_TRUE(log.Contains(damaged.problem, Level::Error))
        << (log.Lines().empty() ? "" : log.Lines()[0].text);

    // Set aside byte for byte, before anything is written.
    auto corrupt = CorruptFiles();
    // Has to stop the test on failure, since the lines below index the first element.
    ASSERT_EQ(corrupt.size(), 1u);
    EXPECT_TRUE(log.Contains(corrupt[0], Level::Error));
    EXPECT_EQ(ReadRaw(m_Dir / corrupt[0]), damaged.contents);
    // The original name is free again and stays so until the next change.
    EXPECT_FALSE(std::filesystem::exists(File()));

    // The store works on; the damaged copy stays.
    store.SetInt("fresh", 1);
    // Read through a second store, which proves that the new file was written and is valid.
    EXPECT_EQ(PreferencesStore(File()).GetInt("fresh"), 1);
    EXPECT_EQ(ReadRaw(m_Dir / corrupt[0]), damaged.contents);
}

// The integer limits are missed by exactly one: 2147483648 is INT_MAX + 1 and -2147483649 is
// INT_MIN - 1. 1e300 is a good double but far beyond the largest float, about 3.4e38. A file with
// a later version is set aside too, not read in part. In the last case "a" and "b" are sound, yet
// "z" condemns the whole file: loading is all or nothing, so the store stays at size 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFileTest,
    ::testing::Values(
        DamagedCase{"Empty", "", "bad JSON"},
        DamagedCase{"Truncated", R"({"version":1,"values":{"a":{"int":)", "bad JSON"},
        DamagedCase{"NotJson", "coins=3", "bad JSON"},
        DamagedCase{"InvalidUtf8", "{\"version\":1,\"values\":{\"a\xff\":{\"int\":1}}}", "bad JSON"},
        DamagedCase{"Array", "[1, 2]", "not a JSON object"},
        DamagedCase{"NoVersion", R"({"values":{}})", "\"version\""},
        DamagedCase{"FutureVersion", R"({"version":2,"values":{}})", "unsupported version 2"},
        DamagedCase{"VersionString", R"({"version":"1","values":{}})", "unsupported version"},
        DamagedCase{"NoValues", R"({"version":1})", "\"values\""},
        DamagedCase{"ValuesArray", R"({"version":1,"values":[]})", "\"values\""},
        DamagedCase{"BareValue", R"({"version":1,"values":{"coins":3}})", "\"coins\""},
        DamagedCase{"TwoTypes", R"({"version":1,"values":{"k":{"int":1,"float":2}}})", "exactly one"},
        DamagedCase{"UnknownType", R"({"version":1,"values":{"k":{"bool":true}}})", "unknown type \"bool\""},
        DamagedCase{"FractionalInt", R"({"version":1,"values":{"k":{"int":1.5}}})", "not an integer"},
        DamagedCase{"IntTooBig", R"({"version":1,"values":{"k":{"int":2147483648}}})", "out of range"},
        DamagedCase{"IntTooSmall", R"({"version":1,"values":{"k":{"int":-2147483649}}})", "out of range"},
        DamagedCase{"FloatTooBig", R"({"version":1,"values":{"k":{"float":1e300}}})", "out of range"},
        DamagedCase{"FloatWord", R"({"version":1,"values":{"k":{"float":"abc"}}})", "NaN, Infinity"},
        DamagedCase{"FloatNull", R"({"version":1,"values":{"k":{"float":null}}})", "not a number"},
        DamagedCase{"StringNumber", R"({"version":1,"values":{"k":{"string":5}}})", "not a string"},
        DamagedCase{"OneBadAmongGood",
                    R"({"version":1,"values":{"a":{"int":1},"b":{"string":"x"},"z":{"int":true}}})",
                    "\"z\""}),
    [](const ::testing::TestParamInfo<DamagedCase>& c) { return std::string(c.param.name); });

TEST_F(PreferencesStoreTest, EachDamagedFileGetsItsOwnName) {
    LogCapture log;
    WriteRaw(File(), "first {");
    { PreferencesStore store(File()); }
    WriteRaw(File(), "second {");
    { PreferencesStore store(File()); }
    auto corrupt = CorruptFiles();
    // The second damaged file must not replace the first, or the earlier contents would be lost.
    ASSERT_EQ(corrupt.size(), 2u);
    std::vector<std::string> contents{ReadRaw(m_Dir / corrupt[0]), ReadRaw(m_Dir / corrupt[1])};
    // Sorted because the order of the listing need not be the order in which the files were set
    // aside.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first {", "second {"}));
}

TEST_F(PreferencesStoreTest, ACrashBetweenWriteAndRenameKeepsTheOldValues) {
    {
        PreferencesStore store(File());
        store.SetInt("coins", 10);
        store.SetString("name", "ada");
    }
    const std::string before = ReadRaw(File());
    // What the next change would have written, stopped before its rename: one whole new file
    // and one cut short.
    ASSERT_TRUE(WriteTemp(File(), R"({"version":1,"values":{"coins":{"int":99}}})"));
    // Cut off in the middle of a key, as a crash during the write would leave it.
    ASSERT_TRUE(WriteTemp(File(), R"({"version":1,"values":{"coi)"));
    EXPECT_EQ(ReadRaw(File()), before);

    LogCapture log;
    PreferencesStore reloaded(File());
    EXPECT_EQ(log.Count(Level::Error), 0);
    // Still 10, not 99: even a complete temporary file counts for nothing until it has been
    // renamed.
    EXPECT_EQ(reloaded.GetInt("coins"), 10);
    EXPECT_EQ(reloaded.GetString("name"), "ada");
    // A leftover is not damage to the preferences file, so nothing is set aside.
    EXPECT_TRUE(CorruptFiles().empty());
    // The leftovers are cleared at load; the next write works as usual.
    EXPECT_EQ(Entries(), std::vector<std::string>{"prefs.json"});
    reloaded.SetInt("coins", 11);
    EXPECT_EQ(PreferencesStore(File()).GetInt("coins"), 11);
}

TEST_F(PreferencesStoreTest, AFailedWriteKeepsTheChangeForSave) {
    auto folder = m_Dir / "sub";
    std::filesystem::create_directory(folder);
    // Built while the folder exists, so this is an ordinary start without a file; only then is the
    // folder taken away, which leaves the write nowhere to go.
    PreferencesStore store(folder / "prefs.json");
    std::filesystem::remove(folder);

    LogCapture log;
    store.SetInt("coins", 5);
    EXPECT_TRUE(log.Contains((folder / "prefs.json").string(), Level::Error));
    // The failed write does not undo the change: the game goes on with the new value in memory.
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.WriteCount(), 0);
    // The folder is still missing, so the retry fails as well and the change stays unsaved.
    EXPECT_FALSE(store.Save());

    std::filesystem::create_directory(folder);
    // Save is the way to retry: once the folder is back, it writes the pending change without
    // another setter call.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(PreferencesStore(folder / "prefs.json").GetInt("coins"), 5);
}

TEST_F(PreferencesStoreTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    // A folder where the file should be: it can be neither read nor replaced.
    std::filesystem::create_directory(File());
    // Gives the folder contents whose loss would show.
    WriteRaw(File() / "inside", "keep");
    LogCapture log;
    PreferencesStore store(File());
    // Unlike damaged contents, something that cannot be read is reported but not moved aside.
    EXPECT_TRUE(log.Contains(File().string(), Level::Error));
    store.SetInt("coins", 1);
    EXPECT_EQ(store.GetInt("coins"), 1);
    // Save reports the failure again and again leaves the path alone; the value lives only in
    // memory.
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(std::filesystem::is_directory(File()));
    EXPECT_EQ(ReadRaw(File() / "inside"), "keep");
}

} // namespace
