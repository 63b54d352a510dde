// The level catalogue: its text format, the choice among named catalogues, and the shuffled
// random-level list.
#include "level/build/LevelDataSet.h"
#include "level/build/RandomLevelList.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using Name = LevelDatabaseSettings::LevelDatabaseName;

// A failed parse is recorded with the parser's own reason, but the caller still gets a default
// LevelData and runs on. Callers therefore assert that an entry is not null before reading through
// it.
LevelData ParseOrFail(std::string_view text) {
    std::string error;
    std::optional<LevelData> data = LevelData::Parse(text, error);
    EXPECT_TRUE(data) << error;
    return data.value_or(LevelData{});
}

// Entries 1 and 2 have an empty and an absent path. Both still count, so the total is 4 and "D"
// stays at index 3 instead of sliding down to 1. TryGetLevel gives null for them just as it does
// for indices out of range, so null alone does not mean the end of the list.
TEST(LevelDataTest, EntriesWithoutPathAreLeftToTheGeneratorAndOthersKeepTheirIndex) {
    LevelData data = ParseOrFail(R"({"levels": [
        {"resourcePath": "A", "RaidLevel": 3, "startType": 2, "overrideInitialSection": true},
        {"resourcePath": ""},
        {"RaidLevel": 7},
        {"resourcePath": "D", "unknownMember": 5}
    ], "randomLevels": ["R1", "R2"], "other": 1})");
    EXPECT_EQ(data.StandardLevelCount(), 4);
    ASSERT_NE(data.TryGetLevel(0), nullptr);
    EXPECT_EQ(data.TryGetLevel(0)->RaidLevel, 3);
    EXPECT_EQ(data.TryGetLevel(0)->startType, StartType::InitialSection5);
    EXPECT_TRUE(data.TryGetLevel(0)->overrideInitialSection);
    EXPECT_EQ(data.TryGetLevel(1), nullptr);
    EXPECT_EQ(data.TryGetLevel(2), nullptr);
    ASSERT_NE(data.TryGetLevel(3), nullptr);
    // Missing members keep their defaults.
    EXPECT_EQ(data.TryGetLevel(3)->RaidLevel, 1);
    EXPECT_EQ(data.TryGetLevel(3)->startType, StartType::InitialSection20);
    EXPECT_FALSE(data.TryGetLevel(3)->overrideInitialSection);
    EXPECT_EQ(data.TryGetLevel(4), nullptr);
    EXPECT_EQ(data.TryGetLevel(-1), nullptr);
    EXPECT_EQ(data.RandomLevelCount(), 2);
    EXPECT_TRUE(data.IsValidRandomIndex(1));
    EXPECT_FALSE(data.IsValidRandomIndex(2));
}

TEST(LevelDataTest, TextsThatAreNotCataloguesAreRefusedWithAReason) {
    // Each text breaks one rule: valid JSON, an object at the root, the container types, the
    // member types, the startType range, startType as a number, or a non-empty random path.
    const char* cases[] = {
        "{not json",
        "[1, 2]",
        R"({"levels": {}})",
        R"({"levels": [3]})",
        R"({"levels": [{"resourcePath": 5}]})",
        R"({"levels": [{"RaidLevel": "two"}]})",
        R"({"levels": [{"startType": 9}]})",
        R"({"levels": [{"startType": "InitialSection5"}]})",
        R"({"randomLevels": [""]})",
        R"({"randomLevels": "ph1"})",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(LevelData::Parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

class LevelDataSetTest : public ::testing::Test {
protected:
    // The lookup runs when the reader is called, so a test may change texts after the fixture is
    // built. An absent key gives nullopt, which plays the part of a missing file.
    LevelDataSet::TextReader Reader() {
        return [this](std::string_view path) -> std::optional<std::string> {
            auto it = texts.find(std::string(path));
            if (it == texts.end()) return std::nullopt;
            return it->second;
        };
    }

    std::map<std::string, std::string> texts{
        {"Default", R"({"levels": [{"resourcePath": "fromDefault"}]})"},
        {"Churn1", R"({"levels": [{"resourcePath": "fromChurn1"}]})"},
        {"Churn2", R"({"levels": [{"resourcePath": "fromChurn2"}]})"},
        {"Broken", "{"},
    };
    // FixedChurn is listed twice to show that the order of the pairs decides. "Missing" has no
    // entry in texts, while "Broken" has one that does not parse, so the two failures take
    // different routes.
    LevelDataSet set{"Default",
                     {{Name::FixedChurn, "Churn1"},
                      {Name::FixedChurn, "Churn2"},
                      {Name::QorRandomOnly, "Broken"},
                      {Name::QorStandardLevels, "Missing"}}};
    testing_support::LogCapture logs;
};

TEST_F(LevelDataSetTest, ChoosesTheFirstNamedTextElseTheDefault) {
    EXPECT_EQ(set.GetLevelData(Name::FixedChurn, Reader()).TryGetLevel(0)->resourcePath, "fromChurn1");
    // This name has no pair in the set, so the default is chosen without any failure.
    EXPECT_EQ(set.GetLevelData(Name::DefaultEasierOnboarding, Reader()).TryGetLevel(0)->resourcePath,
              "fromDefault");
    EXPECT_TRUE(logs.Contains("Loading Level Data :: FixedChurn :: Churn1"));
}

TEST_F(LevelDataSetTest, AnUnusableTextFallsBackToTheDefaultWithAnError) {
    for (Name name : {Name::QorRandomOnly, Name::QorStandardLevels}) {
        LevelData data = set.GetLevelData(name, Reader());
        ASSERT_NE(data.TryGetLevel(0), nullptr);
        EXPECT_EQ(data.TryGetLevel(0)->resourcePath, "fromDefault");
    }
    EXPECT_TRUE(logs.Contains("Invalid LevelData :: Broken"));
    EXPECT_TRUE(logs.Contains("Invalid LevelData :: Missing"));
}

TEST_F(LevelDataSetTest, AnUnusableDefaultGivesAnEmptyCatalogueNotACrash) {
    // Both steps fail here: "Broken" does not parse, and neither does the default it falls back
    // to.
    texts["Default"] = "oops";
    LevelData data = set.GetLevelData(Name::QorRandomOnly, Reader());
    EXPECT_EQ(data.StandardLevelCount(), 0);
    EXPECT_EQ(data.RandomLevelCount(), 0);
    EXPECT_TRUE(logs.Contains("no usable catalogue"));
}

TEST(RandomLevelListTest, EachBlockPlaysEveryLevelOnceInAnOrderFixedByTheBlock) {
    const std::vector<std::string> source = {"a", "b", "c", "d", "e"};
    RandomLevelList list;
    list.Reset(source);
    std::vector<std::string> block0, block1;
    for (int L = 0; L < 5; ++L)
        block0.push_back(*list.GetRandomLevel(L));
    // A block is as long as the source list, so with five levels indices 0 to 4 form block 0 and 5
    // to 9 form block 1. Five draws that cover a set of five names leave no room for a repeat.
    for (int L = 5; L < 10; ++L)
        block1.push_back(*list.GetRandomLevel(L));
    EXPECT_EQ(std::set<std::string>(block0.begin(), block0.end()),
              std::set<std::string>(source.begin(), source.end()));
    EXPECT_EQ(std::set<std::string>(block1.begin(), block1.end()),
              std::set<std::string>(source.begin(), source.end()));
    // Going back to a block, or asking from a fresh list, gives the same order.
    RandomLevelList fresh;
    fresh.Reset(source);
    // The used list steps back from block 1 to block 0, and the fresh one starts in block 1
    // without having seen block 0. Equal results show that the order does not depend on earlier
    // calls.
    for (int L = 0; L < 5; ++L) {
        EXPECT_EQ(*list.GetRandomLevel(L), block0[static_cast<size_t>(L)]);
        EXPECT_EQ(*fresh.GetRandomLevel(L + 5), block1[static_cast<size_t>(L)]);
    }
}

TEST(RandomLevelListTest, NoRandomLevelsGivesNothing) {
    RandomLevelList list;
    list.Reset({});
    // With no source the block length is zero, so the list must answer with an empty optional for
    // an index like 3.
    EXPECT_FALSE(list.GetRandomLevel(3));
}

} // namespace
