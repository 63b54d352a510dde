// Typed field reads: every value form, defaults kept, and each bad value named by file and pointer.
#include "platform/resources/FieldReader.h"
#include "platform/resources/LayerNames.h"
#include "tests/platform/resources/TestTypes.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>

using platform::Color;
using platform::Handle;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;
using platform::resources::EnumName;
using platform::resources::FieldReader;
using platform::resources::LayerNames;
using platform::resources::Place;
using platform::resources::ReadContext;
using resources_test::Mode;

namespace {

// Parses small JSON texts and reads them into a Sample, then compares the members and the logged
// errors. ReadText drives each case: it builds a FieldReader at a fixed place, lets ReadSample and
// ReadWave claim their keys, calls Finish for the leftovers and reports whether the context saw a
// failure. Each case starts from a default Sample, which makes kept and changed members easy to
// tell apart. Layer names live in one shared instance, which the fixture prepares and the last
// test changes.
constexpr std::array<EnumName<Mode>, 3> kModes{
    {{"Idle", Mode::Idle}, {"Spin", Mode::Spin}, {"Wobble", Mode::Wobble}}};

// The defaults differ from each other, so an empty object in a list must come out as {1, 0} and
// not as all zeros.
struct Wave {
    int count = 1;
    float delay = 0;
    bool operator==(const Wave&) const = default;
};

void ReadWave(Wave& w, FieldReader& f) {
    f.Read("count", w.count);
    f.Read("delay", w.delay);
}

// Many defaults are deliberately not zero, such as count 7, label "keep" and counts {9}. A reader
// that cleared a member on bad or missing input would then fail the comparison with Sample{}.
struct Sample {
    bool flag = false;
    int count = 7;
    float speed = 1.5f;
    double precise = 0.25;
    std::string label = "keep";
    Vec2 v2{1, 1};
    Vec3 v3{1, 1, 1};
    Color color{};
    Quat rotation{};
    Mode mode = Mode::Idle;
    int layer = 0;
    uint32_t mask = 0;
    std::vector<int> counts{9};
    std::vector<Mode> modes;
    std::vector<Vec3> points;
    Wave first;
    std::vector<Wave> waves;
    Handle<platform::Object> target;
    const resources_test::CurrencyData* currency = nullptr;
    // Compares each member in turn, so a new member is covered by the "nothing changed" checks as
    // soon as it is declared.
    bool operator==(const Sample&) const = default;
};

void ReadSample(Sample& s, FieldReader& f) {
    f.Read("flag", s.flag);
    f.Read("count", s.count);
    f.Read("speed", s.speed);
    // A check made by the caller, after the read has stored the value. With -1 the member already
    // holds -1, and the error only makes the load fail; a missing key leaves 1.5, which passes.
    if (s.speed < 0) f.Error("speed", "must not be negative");
    f.Read("precise", s.precise);
    f.Read("label", s.label);
    f.Read("v2", s.v2);
    f.Read("v3", s.v3);
    f.Read("color", s.color);
    f.Read("rotation", s.rotation);
    f.Read("mode", s.mode, kModes);
    f.ReadLayer("layer", s.layer);
    f.ReadLayerMask("mask", s.mask);
    f.Read("counts", s.counts);
    f.Read("modes", s.modes, kModes);
    f.Read("points", s.points);
    // ReadWave runs with a reader placed one level deeper, so its errors name "Sample.first" and
    // /first/count.
    f.ReadStruct("first", s.first, ReadWave);
    f.ReadStructs("waves", s.waves, ReadWave);
    f.ReadRef("target", s.target);
    f.ReadAsset("currency", s.currency);
}

class FieldReaderTest : public ::testing::Test {
protected:
    // Gives "Guy" a number, which the "layer" and "mask" cases rely on when they expect 10 and bit
    // 10.
    void SetUp() override { LayerNames::Instance().Set(10, "Guy"); }

    // Reads `text` as the fields of the first component of a template; true when nothing failed.
    bool ReadText(std::string_view text, Sample& sample) {
        // Text that is not JSON throws here, so a typo in a case shows up as an exception and not
        // as a false result.
        nlohmann::json doc = nlohmann::json::parse(text);
        ReadContext context;
        // This place is the prefix of each expected error: a bad "speed" is reported at
        // fx/Sample.json: /components/0/speed.
        FieldReader fields(doc, Place("fx/Sample.json", "/components/0"), "Sample", context);
        ReadSample(sample, fields);
        // Must follow the reads, since a key can only be called unknown once the reads have had
        // their chance to claim it.
        fields.Finish();
        // Failures inside nested structs and lists count as well, because they reach the same
        // context.
        return !context.Failed();
    }

    testing_support::LogCapture logs;
};

// Compares component by component within 1e-5. A quaternion and its negation stand for the same
// rotation but count as different here.
bool Near(Quat a, Quat b) {
    return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f && std::abs(a.z - b.z) < 1e-5f &&
           std::abs(a.w - b.w) < 1e-5f;
}

} // namespace

TEST_F(FieldReaderTest, ReadsEveryValueForm) {
    Sample s;
    // Mixes full and shortened forms: "v3" with two numbers, "color" without alpha, the whole
    // number written as 3.0, and structs that leave out some or all of their keys.
    ASSERT_TRUE(ReadText(R"({
        "flag": true, "count": -12, "speed": 3, "precise": 0.125, "label": "hello",
        "v2": [1.5, -2], "v3": [1, 2], "color": [0.5, 0.25, 1], "rotation": [0, 90, 0],
        "mode": "Wobble", "layer": "Guy", "mask": ["UI", "Guy", 0],
        "counts": [1, 2, 3.0], "modes": ["Spin", "Idle"], "points": [[1, 2, 3], [4, 5]],
        "first": {"count": 4}, "waves": [{"count": 2, "delay": 0.5}, {}]
    })",
                         s));
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.count, -12);
    EXPECT_FLOAT_EQ(s.speed, 3);
    EXPECT_DOUBLE_EQ(s.precise, 0.125);
    EXPECT_EQ(s.label, "hello");
    EXPECT_EQ(s.v2, (Vec2{1.5f, -2}));
    // The third number was left out, so z becomes 0 and does not keep the default 1.
    EXPECT_EQ(s.v3, (Vec3{1, 2, 0}));
    EXPECT_EQ(s.color, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_TRUE(Near(s.rotation, Quat::Euler({0, 90, 0})));
    EXPECT_EQ(s.mode, Mode::Wobble);
    EXPECT_EQ(s.layer, 10);
    // Names and numbers may be mixed in a mask: "UI" is layer 5, "Guy" is 10 and the last entry is
    // 0, which gives 32 + 1024 + 1 = 1057.
    EXPECT_EQ(s.mask, (1u << 5) | (1u << 10) | 1u);
    // The list replaces the default {9} and is not appended to it.
    EXPECT_EQ(s.counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.modes, (std::vector<Mode>{Mode::Spin, Mode::Idle}));
    EXPECT_EQ(s.points, (std::vector<Vec3>{{1, 2, 3}, {4, 5, 0}}));
    EXPECT_EQ(s.first, (Wave{4, 0}));
    // The second object is empty, so its Wave keeps the defaults of the struct: count 1, delay 0.
    EXPECT_EQ(s.waves, (std::vector<Wave>{{2, 0.5f}, {1, 0}}));
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

TEST_F(FieldReaderTest, MissingKeysKeepTheMembersValues) {
    Sample s;
    s.label = "set by code";
    // Copied before the read, so the value set by code counts as the one to keep, not the default
    // of the struct.
    Sample expected = s;
    ASSERT_TRUE(ReadText("{}", s));
    EXPECT_EQ(s, expected);
}

TEST_F(FieldReaderTest, ColorForms) {
    struct Case {
        const char* json;
        Color want;
    };
    // Hex pairs are divided by 255: 80 is 128, about 0.502, and 40 is 64, about 0.251. Letter case
    // does not matter, and a colour without alpha is opaque.
    const Case cases[] = {
        {R"("#FF8000")", {1, 128 / 255.0f, 0, 1}},
        {R"("#ff800040")", {1, 128 / 255.0f, 0, 64 / 255.0f}},
        {"[0.5, 0.25, 1]", {0.5f, 0.25f, 1, 1}},
        {"[0.5, 0.25, 1, 0.5]", {0.5f, 0.25f, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        Sample s;
        ASSERT_TRUE(ReadText(std::string(R"({"color": )") + c.json + "}", s)) << c.json;
        EXPECT_EQ(s.color, c.want) << c.json;
    }
}

TEST_F(FieldReaderTest, BadValuesAreErrorsNamingFileAndPointerAndLeaveTheMember) {
    struct Case {
        // One member without the braces, which the loop adds before parsing.
        const char* json;
        const char* place;
        const char* message;
    };
    // Some rows have the right JSON type but do not fit: 3000000000 is above the 32-bit limit of
    // 2147483647, and 1e300 is above the largest float, about 3.4e38. The "target" and "currency"
    // paths are well formed but are refused with the bare context ReadText supplies.
    const Case cases[] = {
        {R"("flag": 1)", "/flag", "wrong type for 'flag' in Sample: expected true or false, got 1"},
        {R"("count": 3.5)", "/count", "expected a whole number that fits in 32 bits, got 3.5"},
        {R"("count": 3000000000)", "/count", "expected a whole number"},
        {R"("speed": "fast")", "/speed", R"(expected a number, got "fast")"},
        {R"("speed": 1e300)", "/speed", "expected a number"},
        {R"("label": 5)", "/label", "expected a string"},
        {R"("v2": [1])", "/v2", "expected [x, y]"},
        {R"("v3": [1, 2, 3, 4])", "/v3", "expected [x, y] or [x, y, z]"},
        {R"("v3": [1, "2"])", "/v3", "expected [x, y] or [x, y, z]"},
        {R"("color": "#GG0000")", "/color", "expected \"#RRGGBB\""},
        {R"("color": "red")", "/color", "expected \"#RRGGBB\""},
        {R"("rotation": [0, 90])", "/rotation", "expected Euler degrees [x, y, z]"},
        {R"("mode": "Fly")", "/mode",
         "unknown value 'Fly' for 'mode' in Sample; expected one of: Idle, Spin, Wobble"},
        {R"("mode": 2)", "/mode", "expected a string"},
        {R"("modes": ["Spin", "Fly"])", "/modes/1", "unknown value 'Fly' for 'modes'"},
        {R"("counts": [1, "2"])", "/counts/1", "wrong type for 'counts' item 1 in Sample"},
        {R"("counts": 1)", "/counts", "expected a list of a whole number"},
        {R"("layer": "Nowhere")", "/layer", "expected a layer number 0..31 or a known layer name"},
        {R"("layer": 32)", "/layer", "expected a layer number 0..31"},
        {R"("mask": ["UI", 40])", "/mask/1", "wrong type for 'mask' item 1"},
        {R"("points": {})", "/points", "expected a list of [x, y] or [x, y, z]"},
        {R"("first": [1])", "/first", "expected an object"},
        {R"("waves": [{}, 3])", "/waves/1", "expected an object"},
        {R"("waves": [{}, {"cnt": 2}])", "/waves/1/cnt", "unknown field 'cnt' in Sample.waves[1]"},
        {R"("first": {"count": "x"})", "/first/count", "wrong type for 'count' in Sample.first"},
        {R"("target": "../A")", "/target", "object references only work in templates"},
        {R"("target": 4)", "/target", "expected a relative object path or null"},
        {R"("currency": "Currencies/Gold")", "/currency",
         "asset 'Currencies/Gold' for 'currency' in Sample could not be loaded"},
        {R"("sped": 2)", "/sped", "unknown field 'sped' in Sample"},
    };
    for (const Case& c : cases) {
        logs.Clear();
        Sample s;
        EXPECT_FALSE(ReadText(std::string("{") + c.json + "}", s)) << c.json;
        // For "counts": [1, "2"] this gives " at fx/Sample.json: /components/0/counts/1", which
        // points at the item and not just the list.
        std::string where = std::string(" at fx/Sample.json: /components/0") + c.place;
        EXPECT_TRUE(resources_test::HasError(logs, c.message, where))
            << c.json << ": wanted '" << c.message << "'" << where;
        // A list of structs with an unknown key is still read: the load fails as a whole anyway.
        if (std::string_view(c.json).find("cnt") == std::string_view::npos) {
            // A bad item must leave the whole member alone: after [1, "2"] the list is still {9},
            // not {1}.
            EXPECT_EQ(s, Sample{}) << c.json << " changed a member";
        }
    }
}

TEST_F(FieldReaderTest, ChecksOfTheCallersOwnFailTheLoad) {
    Sample s;
    // The JSON type is right, so only the check inside ReadSample can make this fail.
    EXPECT_FALSE(ReadText(R"({"speed": -1})", s));
    EXPECT_TRUE(
        logs.Contains("'speed' in Sample: must not be negative at fx/Sample.json: /components/0/speed"));
}

TEST_F(FieldReaderTest, EveryUnknownKeyIsReported) {
    Sample s;
    // Two unknown keys around nothing else wrong: the first must not stop the second from being
    // reported, and "speed" is still read.
    EXPECT_FALSE(ReadText(R"({"speed": 2, "sped": 3, "colour": "#FFFFFF"})", s));
    EXPECT_FLOAT_EQ(s.speed, 2);
    EXPECT_TRUE(logs.Contains("unknown field 'sped' in Sample at fx/Sample.json: /components/0/sped"));
    EXPECT_TRUE(logs.Contains("unknown field 'colour' in Sample at fx/Sample.json: /components/0/colour"));
}

TEST_F(FieldReaderTest, PointerEscapesKeys) {
    // In a JSON pointer "/" separates the steps and "~" starts an escape, so inside a key they are
    // written ~1 and ~0. The key "a/b" becomes a~1b and "c~d" becomes c~0d.
    EXPECT_EQ(Place("f.json").Key("a/b").Key("c~d").Index(2).ToString(), "f.json: /a~1b/c~0d/2");
    // At the root of a document there is no pointer, so the colon is left out too.
    EXPECT_EQ(Place("f.json").ToString(), "f.json");
}

TEST(LayerNamesTest, NamesAreUniqueAndInRange) {
    testing_support::LogCapture logs;
    // The instance is shared by the whole process, so a name set here stays set for tests that run
    // later in it. Choose layers and names that other tests do not depend on.
    LayerNames& names = LayerNames::Instance();
    EXPECT_EQ(names.Find("UI"), 5);
    EXPECT_EQ(names.Find("Default"), 0);
    // Layers run from 0 to 31, one for each bit of a 32-bit mask, so 32 is the first number
    // refused.
    EXPECT_FALSE(names.Set(32, "TooHigh"));
    EXPECT_FALSE(names.Set(11, "UI")); // already layer 5
    EXPECT_FALSE(names.Set(11, ""));
    // A refused name must not be stored anywhere, or Find would still return a layer for it.
    EXPECT_EQ(names.Find("TooHigh"), std::nullopt);
    EXPECT_TRUE(logs.Contains("'UI' cannot name layer 11: it already names layer 5"));
    EXPECT_TRUE(names.Set(12, "Pickup"));
    EXPECT_TRUE(names.Set(12, "Pickups")); // renaming frees the old name
    EXPECT_EQ(names.Find("Pickup"), std::nullopt);
    EXPECT_EQ(names.Name(12), "Pickups");
}
