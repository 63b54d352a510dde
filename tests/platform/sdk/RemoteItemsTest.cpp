// Remote-configuration items and cohorts: shared records, defaults, and bad input.
#include "tests/platform/sdk/SdkTestSupport.h"

#include "platform/sdk/RemoteItems.h"

#include <cfloat>
#include <climits>
#include <string>

using platform::log::Level;
using platform::sdk::RemoteItems;

namespace {

// The defaults 3, 0.5 and true are what a reader sees for members the JSON omits and for an item
// that is refused. kRemoteKey must equal the key that Config writes under "items", or Get<Tuning>
// would find nothing.
struct Tuning {
    static constexpr std::string_view kRemoteKey = "Test.Tuning";
    int count = 3;
    float ratio = 0.5f;
    bool enabled = true;
    // The WITH_DEFAULT form fills a missing member from a default-constructed Tuning instead of
    // throwing, so {"count": 9} alone is a complete item.
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Tuning, count, ratio, enabled)
};

// Config never writes this key, so the type stands for an item that is not there at all, as
// opposed to one that is there and does not fit.
struct Absent {
    static constexpr std::string_view kRemoteKey = "Test.Absent";
    int value = 7;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Absent, value)
};

// Wraps one Tuning item in a whole document: Config({{"count", 9}}) is {"cohort": "Counter188",
// "items": {"Test.Tuning": {"count": 9}}}.
nlohmann::json Config(nlohmann::json tuning) {
    return {{"cohort", "Counter188"}, {"items", {{"Test.Tuning", std::move(tuning)}}}};
}

} // namespace

class RemoteItemsTest : public sdk_test::SdkTest {};

TEST_F(RemoteItemsTest, EveryReaderSharesOneRecordPerType) {
    RemoteItems items;
    items.Load(Config({{"count", 9}}), "test");

    auto first = items.Get<Tuning>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->count, 9);
    EXPECT_FLOAT_EQ(first->ratio, 0.5f); // absent members keep their defaults
    // Written through one pointer and read back below through another, which would still give true
    // if each call returned its own copy.
    first->enabled = false;
    // This compares pointers, not values: Tuning has no operator==.
    EXPECT_EQ(items.Get<Tuning>(), first);
    EXPECT_EQ(items.GetOrDefault<Tuning>(), first);
    EXPECT_FALSE(items.GetOrDefault<Tuning>()->enabled);

    // A type the configuration lacks: no item, and one shared default record.
    EXPECT_FALSE(items.Get<Absent>());
    auto fallback = items.GetOrDefault<Absent>();
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->value, 7);
    EXPECT_EQ(items.GetOrDefault<Absent>(), fallback);
    EXPECT_EQ(items.Cohort(), "Counter188");

    // A new configuration gives new records; holders of the old ones keep them alive.
    items.Load(Config({{"count", 1}}), "test-2");
    // Because first still holds the old record, its address cannot be reused, so different
    // pointers do mean different records.
    EXPECT_NE(items.Get<Tuning>(), first);
    EXPECT_EQ(items.Get<Tuning>()->count, 1);
    EXPECT_EQ(first->count, 9);
}

TEST_F(RemoteItemsTest, ItemThatDoesNotFitReadsAsAbsent) {
    struct Case {
        const char* name;
        nlohmann::json item;
    };
    // One unfit member refuses the whole item. The number 1 is no bool here, although C++ itself
    // would convert it.
    for (const Case& c : {Case{"wrong type", {{"count", "nine"}}}, Case{"bool as number", {{"enabled", 1}}},
                          Case{"not an object", 5}}) {
        SCOPED_TRACE(c.name);
        // Without this, a message from an earlier case could satisfy the check of a later one.
        logs.Clear();
        RemoteItems items;
        items.Load(Config(c.item), "remote.json");
        EXPECT_FALSE(items.Get<Tuning>());
        auto fallback = items.GetOrDefault<Tuning>();
        EXPECT_EQ(fallback->count, 3);
        EXPECT_TRUE(fallback->enabled);
        // The second argument of Load serves as the name of the source in messages.
        EXPECT_TRUE(logs.Contains("Remote item \"Test.Tuning\" in 'remote.json' does not fit", Level::Error));
    }
}

TEST_F(RemoteItemsTest, UnknownMembersAreWarnedAboutAndIgnored) {
    RemoteItems items;
    // The misspelt member costs a warning, not the item: count still reads 4, and the 5 goes
    // nowhere.
    items.Load(Config({{"count", 4}, {"cuont", 5}}), "remote.json");
    ASSERT_TRUE(items.Get<Tuning>());
    EXPECT_EQ(items.Get<Tuning>()->count, 4);
    EXPECT_TRUE(logs.Contains("unknown member \"cuont\"", Level::Warning));
    EXPECT_EQ(logs.Count(Level::Error), 0);
}

TEST_F(RemoteItemsTest, DocumentsOfTheWrongShapeLeaveNoConfiguration) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The cases fail at successive layers: parsing, the top-level type, the type of "items" and
    // the type of "cohort".
    for (const Case& c : {Case{"{", "is not valid JSON"}, Case{"[1]", "must be a JSON object"},
                          Case{R"({"items": [1]})", "\"items\" must be an object"},
                          Case{R"({"cohort": 3, "items": {}})", "\"cohort\" must be a string"}}) {
        SCOPED_TRACE(c.text);
        logs.Clear();
        auto file = DataDir() / "remote.json";
        WriteFile(file, c.text);
        RemoteItems items;
        items.LoadFile(file);
        EXPECT_FALSE(items.Has("Test.Tuning"));
        EXPECT_FALSE(items.Cohort());
        EXPECT_TRUE(logs.Contains(c.error, Level::Error)) << c.error;
        EXPECT_TRUE(logs.Contains(file.string(), Level::Error));
    }
    RemoteItems missing;
    EXPECT_FALSE(missing.LoadFile(DataDir() / "absent.json"));
    EXPECT_TRUE(logs.Contains("absent.json' cannot be read", Level::Error));
}

TEST_F(RemoteItemsTest, SdkReadsTheShippedFileUnlessGivenAnother) {
    auto& sdk = Sdk();
    EXPECT_TRUE(sdk.Remote().Has("CastleSettings"));
    EXPECT_FALSE(sdk.GetPlayerCohort());
    EXPECT_EQ(logs.Count(Level::Error), 0);

    auto file = DataDir() / "override.json";
    WriteFile(file, Config({{"count", 12}}).dump());
    // The first file has already been read through Remote() by now, so the change has to take
    // effect on an SDK in use.
    sdk.SetRemoteItemsFile(file);
    EXPECT_EQ(sdk.GetItem<Tuning>()->count, 12);
    EXPECT_EQ(sdk.GetPlayerCohort(), "Counter188");
    // The new file replaces the earlier items rather than merging with them.
    EXPECT_FALSE(sdk.Remote().Has("CastleSettings"));
}

TEST_F(RemoteItemsTest, NumbersBeyondTheirMembersRangeAreClampedNotWrapped) {
    struct Case {
        nlohmann::json given;
        int count; // what the int member reads
        // True where the value read differs from the one given: 3.7 becomes 3 and is logged, while
        // 4.0 becomes 4 without loss and is not.
        bool logged;
    };
    const Case cases[] = {
        {4294967296, INT_MAX, true}, // would wrap to 0
        {2147483648, INT_MAX, true}, // would wrap negative
        {-9223372036854775807LL, INT_MIN, true},
        {18446744073709551615ULL, INT_MAX, true},
        {1e300, INT_MAX, true}, // a double to int out of range is undefined
        {3.7, 3, true},
        {2147483647, INT_MAX, false},
        {-5, -5, false},
        {4.0, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.dump());
        logs.Clear();
        RemoteItems items;
        // The ratio is out of range in each case, so both members must be handled independently:
        // clamping or reporting one may not hide the other.
        items.Load(Config({{"count", c.given}, {"ratio", 1e300}}), "remote.json");
        auto record = items.Get<Tuning>();
        // Unlike a member of the wrong type, a number out of range does not cost the item.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->count, c.count);
        EXPECT_EQ(record->ratio, FLT_MAX);
        // Comparing with c.logged also demands that the message be absent for values that fit.
        EXPECT_EQ(logs.Contains("count is " + c.given.dump(), Level::Error), c.logged);
        EXPECT_TRUE(logs.Contains("\"Test.Tuning\" in 'remote.json': ratio is 1e+300", Level::Error));
    }
}
