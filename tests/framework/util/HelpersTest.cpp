// Random pickers, the singleton base and the strict binary record format.
#include "framework/util/ASingleton.h"
#include "framework/util/Randomizers.h"
#include "framework/util/SceneObjectExtensions.h"
#include "framework/util/SerializationUtility.h"
#include "platform/storage/DataFolder.h"
#include "tests/support/Headless.h"

#include <fstream>
#include <set>

namespace {
struct Item : IWeighted {
    float w;
    explicit Item(float weight) : w(weight) {}
    float Weight() const override { return w; }
};
} // namespace

TEST(RandomizersTest, WeightedPickBoundaries) {
    Item a(1), b(0), c(3);
    Item* items[] = {&a, &b, &c};
    std::span<Item* const> list(items);
    // The weights 1, 0 and 3 have running sums 1, 1 and 4. A roll of 1.0 reaches both the first
    // and second sum, and the earlier item wins; 4.0, the full total, still lands on the last
    // item.
    EXPECT_EQ(WeightedRandomizer::Pick(list, 1.0f), &a); // on the boundary: the earlier item
    EXPECT_EQ(WeightedRandomizer::Pick(list, 4.0f), &c);
    EXPECT_EQ(WeightedRandomizer::Pick(list, 0.0f), &a);
    std::set<Item*> seen;
    for (int i = 0; i < 500; ++i)
        seen.insert(WeightedRandomizer::GetWeightedRandom(list));
    // An item of weight 0 adds no width to the range, so no roll may choose it.
    EXPECT_EQ(seen.count(&b), 0u);
    Item z1(0), z2(0);
    Item* zeros[] = {&z1, &z2};
    // With a total weight of 0 there is nothing to weigh, and the first item is returned.
    EXPECT_EQ(WeightedRandomizer::GetWeightedRandom(std::span<Item* const>(zeros)), &z1);
}

TEST(RandomizersTest, ArrayRandomizerCyclesWithoutRepeats) {
    QvRandom::SetSeed(42);
    ArrayRandomizer<int> r({1, 2, 3});
    // Elements of a braced list are evaluated left to right, and the multiset ignores their order:
    // a cycle must hold each value once, in whatever sequence.
    std::multiset<int> cycle = {r.GetRandomElement(), r.GetRandomElement(), r.GetRandomElement()};
    EXPECT_EQ(cycle, (std::multiset<int>{1, 2, 3}));
    int fourth = r.GetRandomElement(); // a new cycle starts
    EXPECT_TRUE(fourth >= 1 && fourth <= 3);
    // Seeded: the same seed draws the same order.
    QvRandom::SetSeed(42);
    ArrayRandomizer<int> again({1, 2, 3});
    QvRandom::SetSeed(42);
    ArrayRandomizer<int> twin({1, 2, 3});
    for (int i = 0; i < 6; ++i) {
        // Both randomizers draw from the one shared generator, so it is seeded again before each
        // draw. Otherwise the draw of the first would shift the result of the second.
        QvRandom::SetSeed(100 + i);
        int x = again.GetRandomElement();
        QvRandom::SetSeed(100 + i);
        EXPECT_EQ(twin.GetRandomElement(), x);
    }
}

TEST(RandomizersTest, ShuffleAndRandomElement) {
    std::vector<int> empty, one = {7}, many = {1, 2, 3, 4, 5};
    ListExtensions::Shuffle(empty);
    ListExtensions::Shuffle(one);
    ListExtensions::Shuffle(many);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{7});
    // Compared as multisets because a shuffle may change the order but must neither lose nor
    // repeat an element.
    EXPECT_EQ(std::multiset<int>(many.begin(), many.end()), (std::multiset<int>{1, 2, 3, 4, 5}));
    // An empty list yields the default value of the element type, here 0, instead of an element.
    EXPECT_EQ(Qor::Ordwyn::Utils::ListExtensions::GetRandomElement(empty), 0);
}

namespace {
struct Music : ASingleton<Music> {};
struct Tag : platform::Component {};
} // namespace

class SingletonTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The singleton is reached through static calls and can outlast one test's engine, so it
        // is reset on both sides of each test, and in TearDown while the engine still exists.
        Music::ResetForTests();
    }
    void TearDown() override {
        Music::ResetForTests();
        HeadlessTest::TearDown();
    }
};

TEST_F(SingletonTest, FindsMakesAndSurvivesDestruction) {
    Music* first = Music::Instance();
    ASSERT_NE(first, nullptr);
    // The object is named after the type, and the prefix is there because Music is declared in an
    // unnamed namespace.
    EXPECT_EQ(first->GetObject().Name(), "(anonymous namespace).Music (Singleton)");
    EXPECT_EQ(Music::Instance(), first);
    Engine().Destroy(&first->GetObject());
    Step();
    Music* second = Music::Instance(); // a live one again, not nothing for the rest of the run
    ASSERT_NE(second, nullptr);
    // From here Instance returns null with a warning, even though the second object is still
    // alive.
    Music::MarkShuttingDown();
    EXPECT_EQ(Music::Instance(), nullptr);
    EXPECT_TRUE(logs.Contains("already destroyed. Returning null.", platform::log::Level::Warning));
}

TEST_F(SingletonTest, GetOrAddComponentAddsOnlyWhenMissing) {
    platform::Object* o = Create("O");
    Tag* t = SceneObjectExtensions::GetOrAddComponent<Tag>(*o);
    EXPECT_EQ(SceneObjectExtensions::GetOrAddComponent<Tag>(*o), t);
    // The count shows that the second call found the existing Tag and did not add another.
    EXPECT_EQ(o->Components().size(), 1u);
}

namespace {
// The earlier app's record, as its file carries it.
struct OldPlayerData {
    int32_t Level = 0;
    int32_t Coins = 0;
    bool transferred = false;
    // Members are looked up by name, so these strings must match those in ToNrbf. Another class
    // name or a missing member gives nullopt, not a partly filled record.
    static std::optional<OldPlayerData> FromNrbf(const Qor::NrbfRecord& r) {
        auto* l = r.Find("Level");
        auto* c = r.Find("Coins");
        auto* t = r.Find("transferred");
        if (r.className != "PlayerData" || !l || !c || !t) return std::nullopt;
        return OldPlayerData{std::get<int32_t>(l->value), std::get<int32_t>(c->value),
                             std::get<bool>(t->value)};
    }
    Qor::NrbfRecord ToNrbf() const {
        return {"Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
                "PlayerData",
                {{"Level", Level}, {"Coins", Coins}, {"transferred", transferred}}};
    }
};
} // namespace

class RecordFileTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The data folder path is static, so it is pointed at this test's directory and cleared
        // again in TearDown.
        platform::storage::DataFolder::SetPath(DataDir());
    }
    void TearDown() override {
        platform::storage::DataFolder::SetPath({});
        HeadlessTest::TearDown();
    }
    void WriteRaw(const std::vector<uint8_t>& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are
        // written before a load follows. Opening it this way also replaces what an earlier case
        // left.
        std::ofstream(DataDir() / "player.data", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(RecordFileTest, RoundTripAndByteLayout) {
    OldPlayerData data{12, 3400, true};
    ASSERT_TRUE(Qor::SerializationUtility::SaveToPersistentDataPath("player.data", data));
    auto back = Qor::SerializationUtility::LoadFromPersistentDataPath<OldPlayerData>("player.data");
    EXPECT_EQ(back.Level, 12);
    EXPECT_EQ(back.Coins, 3400);
    EXPECT_TRUE(back.transferred);
    std::vector<uint8_t> bytes = Qor::WriteNrbfRecord(data.ToNrbf());
    // header, then the library record type 12 at byte 17, and the end marker last.
    EXPECT_EQ(bytes[0], 0);
    // The header is one type byte and four 4-byte integers, 17 bytes at 0 to 16, so the next
    // record starts at 17.
    EXPECT_EQ(bytes[17], 12);
    EXPECT_EQ(bytes.back(), 11);
}

TEST_F(RecordFileTest, MissingFileIsQuietAndDamageWarns) {
    auto fresh = Qor::SerializationUtility::LoadFromPersistentDataPath<OldPlayerData>("player.data");
    EXPECT_EQ(fresh.Level, 0);
    // No line at any level: a first start without a file is normal and gives the defaults.
    EXPECT_EQ(logs.Lines().size(), 0u);

    // Level is 5 here, so a damaged file that was accepted after all would show up against the
    // expected default of 0.
    std::vector<uint8_t> good = Qor::WriteNrbfRecord(OldPlayerData{5, 6, false}.ToNrbf());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The cut at 40 bytes falls inside the library name, which starts at byte 23, so the reader
    // runs out of data in the middle of a string.
    std::vector<Case> cases = {
        {"garbage", {1, 2, 3, 4, 5}},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"no end marker", std::vector<uint8_t>(good.begin(), good.end() - 1)},
    };
    std::vector<uint8_t> badType = good;
    // Counted from the end: 1 byte of end marker, 9 of values (two 4-byte integers and a 1-byte
    // bool), 4 of library id and 3 type bytes, one per member. That is 17 back, on the type of
    // Level.
    badType[good.size() - 1 - 9 - 4 - 3] = 18; // a member typed as a string
    cases.push_back({"unsupported member type", badType});
    for (const Case& c : cases) {
        // Cleared for each case, so a warning from an earlier one cannot satisfy the check below.
        logs.Clear();
        WriteRaw(c.bytes);
        auto loaded = Qor::SerializationUtility::LoadFromPersistentDataPath<OldPlayerData>("player.data");
        EXPECT_EQ(loaded.Level, 0) << c.name;
        EXPECT_TRUE(logs.Contains("player.data", platform::log::Level::Warning)) << c.name;
    }
    // Trailing bytes of an older, longer file do not matter.
    std::vector<uint8_t> longer = good;
    // These follow the end marker, where reading is complete. Coins must come back as 6, not the
    // default 0, which proves the record was really loaded.
    longer.insert(longer.end(), {9, 9, 9});
    WriteRaw(longer);
    EXPECT_EQ(Qor::SerializationUtility::LoadFromPersistentDataPath<OldPlayerData>("player.data").Coins, 6);
}
