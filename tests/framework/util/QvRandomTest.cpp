// The seeded generator must repeat the level sequences to the bit.
#include "framework/util/QvRandom.h"

#include <gtest/gtest.h>

#include <set>

// Fixes the number sequence of a multiplicative generator whose state is one static seed shared by
// the whole program. Each test therefore sets the seed before it draws and depends on nothing an
// earlier test left behind. A step multiplies the state by 16807, keeps the low 32 bits and then
// reduces by 2147483647; the ranged draws scale the new state. In the last number checked here,
// the wrapped product 3095271137 less 2147483647 leaves 947787490.
TEST(QvRandomTest, StateSequenceWrapsAt32Bits) {
    QvRandom::seed = 1; // as the class starts
    EXPECT_EQ(QvRandom::Generate(), 16807u);
    // SetSeed advances once after storing, so the state is already 16807, unlike a direct write to
    // seed.
    QvRandom::SetSeed(1);
    EXPECT_EQ(QvRandom::GetSeed(), 16807u);
    // The third state differs from the 64-bit form of the generator (1622650073).
    for (uint32_t expected : {282475249u, 1622647863u, 947787490u})
        EXPECT_EQ(QvRandom::Generate(), expected);
}

TEST(QvRandomTest, SeedsAndTheirSequences) {
    struct Case {
        int seed;
        uint32_t stateAfterSeed;
    };
    // Zero would stay zero under multiplication, so it acts as 1. For -1 the wrapped product is
    // 4294950489, and less 2147483647 that is 2147466842.
    for (Case c : {Case{1, 16807u}, Case{0, 16807u}, Case{-1, 2147466842u}}) {
        QvRandom::SetSeed(c.seed);
        EXPECT_EQ(QvRandom::GetSeed(), c.stateAfterSeed) << "seed " << c.seed;
    }
}

TEST(QvRandomTest, RangeAfterSeedOne) {
    QvRandom::SetSeed(1);
    std::vector<int> got;
    for (int i = 0; i < 5; ++i)
        got.push_back(QvRandom::Range(0, 100, false));
    // The first state drawn, 282475249, is about 0.1315 of 2^31 and gives 13; the next,
    // 1622647863, is about 0.7556 and gives 75.
    EXPECT_EQ(got, (std::vector<int>{13, 75, 44, 73, 0}));
}

TEST(QvRandomTest, EmptyRangeStillAdvances) {
    QvRandom::SetSeed(1);
    // A draw with only one possible answer must still use up a state, or later draws in a level
    // would shift.
    EXPECT_EQ(QvRandom::Range(5, 5, false), 5);
    EXPECT_EQ(QvRandom::GetSeed(), 282475249u);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(QvRandom::Range(0, 10, true));
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 10);
}

TEST(QvRandomTest, TopStatesGiveOneButRangesStayInside) {
    // 2147483584 .. 2147483646 round up to 2^31: the unit value is exactly 1. Pick the state
    // whose wrapped product is such a value: s = target * 16807^-1 (mod 2^32).
    uint32_t inverse = 16807u;
    // An odd number is its own inverse in the lowest 3 bits, so the correct bits go 3, 6, 12, 24,
    // 48 and pass 32 on the fourth round.
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - 16807u * inverse; // Newton's step doubles the bits
    ASSERT_EQ(inverse * 16807u, 1u);
    const uint32_t found = 2147483600u * inverse;
    QvRandom::seed = found;
    ASSERT_EQ(QvRandom::Generate(), 2147483600u);
    struct Draw {
        const char* name;
        int (*draw)();
        int limitInclusive;
    };
    Draw draws[] = {{"Range(0,10)", [] { return QvRandom::Range(0, 10, false); }, 9},
                    {"Range(0,10,incl)", [] { return QvRandom::Range(0, 10, true); }, 10},
                    {"Random(4)", [] { return QvRandom::Random(4); }, 4},
                    {"Weighted(2,6)", [] { return QvRandom::WeightedRandom(2, 6, 2.0f); }, 6}};
    // The seed is put back before each draw because drawing moves it on. A unit value of 1 would
    // scale Range(0, 10, false) to its excluded end 10, so 9 shows the cap.
    for (const Draw& d : draws) {
        QvRandom::seed = found;
        EXPECT_EQ(d.draw(), d.limitInclusive) << d.name;
    }
    QvRandom::seed = found;
    EXPECT_EQ(QvRandom::value(), 1.0f); // the sequence itself is unchanged
}

TEST(QvRandomTest, ShuffleCopiesAndLeavesTheSequenceAlone) {
    QvRandom::SetSeed(7);
    uint32_t before = QvRandom::GetSeed();
    std::vector<std::string> source = {"a", "b", "c", "d"};
    auto shuffled = QvRandom::Shuffle(source);
    EXPECT_EQ(QvRandom::GetSeed(), before);
    EXPECT_EQ(source, (std::vector<std::string>{"a", "b", "c", "d"}));
    // Multisets compare the contents without the order, which the seeded state does not decide.
    std::multiset<std::string> a(source.begin(), source.end()), b(shuffled.begin(), shuffled.end());
    EXPECT_EQ(a, b);
    EXPECT_TRUE(QvRandom::Shuffle({}).empty());
    EXPECT_EQ(QvRandom::Shuffle({"x"}), (std::vector<std::string>{"x"}));
}
