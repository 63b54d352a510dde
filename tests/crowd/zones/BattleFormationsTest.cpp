#include "crowd/zones/BattleFormations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

namespace {

using Crowd::ArmyPlan;
using Crowd::BattleFormations;
using Crowd::PlanArmy;
using platform::Vec2;

// A position as its grid cell: column offset from the centre and row (0 farthest up the track).
struct Cell {
    int offset;
    int row;
};

Cell CellOf(Vec2 p, float spacing, float zoneY) {
    return {static_cast<int>(std::lround(p.x / spacing)),
            static_cast<int>(std::lround((zoneY - p.y) / spacing))};
}

int RankOf(int formation, Cell c) {
    constexpr std::string_view order = "123456789ABC";
    char ch = BattleFormations::formations[static_cast<size_t>(formation)][static_cast<size_t>(c.row)]
                                          [static_cast<size_t>(c.offset + 5)];
    return static_cast<int>(order.find(ch));
}

TEST(BattleFormations, PositionCountsPerFormation) {
    const int expected[BattleFormations::formationCount] = {121, 84, 61, 68, 70, 70, 89, 50, 61, 59};
    std::vector<Vec2> positions;
    for (int f = 0; f < BattleFormations::formationCount; ++f) {
        BattleFormations::ParseFormation(0.5f, 0, f, positions);
        EXPECT_EQ(static_cast<int>(positions.size()), expected[f]) << "formation " << f;
        EXPECT_EQ(BattleFormations::PositionCount(f), expected[f]) << "formation " << f;
    }
}

// Rank by rank; inside a rank the row nearest the crowd first; inside a row from the centre
// outward, left before right; every position on its own cell.
TEST(BattleFormations, EveryFormationFillsInRankRowAndCentreOrder) {
    constexpr float spacing = 0.45f, zoneY = 37;
    std::vector<Vec2> positions;
    for (int f = 0; f < BattleFormations::formationCount; ++f) {
        BattleFormations::ParseFormation(spacing, zoneY, f, positions);
        ASSERT_FALSE(positions.empty());
        std::vector<std::vector<bool>> seen(11, std::vector<bool>(11, false));
        for (size_t i = 0; i < positions.size(); ++i) {
            Cell c = CellOf(positions[i], spacing, zoneY);
            ASSERT_GE(RankOf(f, c), 0) << "formation " << f << " position " << i << " on an empty cell";
            EXPECT_FALSE(seen[static_cast<size_t>(c.row)][static_cast<size_t>(c.offset + 5)]);
            seen[static_cast<size_t>(c.row)][static_cast<size_t>(c.offset + 5)] = true;
            if (i == 0) continue;
            Cell prev = CellOf(positions[i - 1], spacing, zoneY);
            int rank = RankOf(f, c), prevRank = RankOf(f, prev);
            ASSERT_LE(prevRank, rank) << "formation " << f << " position " << i;
            if (prevRank != rank) continue;
            ASSERT_GE(prev.row, c.row) << "formation " << f << " position " << i;
            if (prev.row != c.row) continue;
            bool outward =
                std::abs(prev.offset) < std::abs(c.offset) || (prev.offset == -c.offset && prev.offset < 0);
            EXPECT_TRUE(outward) << "formation " << f << " position " << i;
        }
    }
}

TEST(BattleFormations, PositionsByIndex) {
    struct Case {
        int formation;
        int index;
        Cell cell;
    };
    const Case cases[] = {
        {0, 0, {0, 10}},  {0, 1, {-1, 10}}, {0, 2, {1, 10}},  {0, 11, {0, 9}},  {0, 120, {5, 0}},
        {1, 0, {-4, 10}}, {1, 1, {4, 10}},  {1, 83, {5, 0}},  {2, 0, {0, 5}},   {2, 1, {0, 6}},
        {2, 2, {-1, 5}},  {2, 3, {1, 5}},   {2, 4, {0, 4}},   {2, 60, {0, 0}},  {3, 0, {0, 10}},
        {3, 1, {0, 9}},   {3, 67, {5, 0}},  {4, 3, {-2, 10}}, {5, 0, {0, 0}},   {5, 3, {0, 1}},
        {5, 69, {2, 5}},  {6, 0, {0, 5}},   {6, 88, {1, 0}},  {7, 2, {-1, 9}},  {7, 49, {5, 0}},
        {8, 0, {-1, 10}}, {8, 2, {-3, 10}}, {8, 60, {4, 1}},  {9, 3, {-3, 10}}, {9, 58, {5, 0}},
    };
    constexpr float spacing = 0.6f, zoneY = 10;
    std::vector<Vec2> positions;
    for (const Case& c : cases) {
        BattleFormations::ParseFormation(spacing, zoneY, c.formation, positions);
        ASSERT_LT(c.index, static_cast<int>(positions.size()));
        Vec2 p = positions[static_cast<size_t>(c.index)];
        // x is the offset times the spacing alone; y counts down from the zone.
        EXPECT_FLOAT_EQ(p.x, static_cast<float>(c.cell.offset) * spacing) << c.formation << "/" << c.index;
        EXPECT_FLOAT_EQ(p.y, zoneY - static_cast<float>(c.cell.row) * spacing)
            << c.formation << "/" << c.index;
    }
}

TEST(BattleFormations, BadIndexGivesNothing) {
    std::vector<Vec2> positions{{1, 1}};
    BattleFormations::ParseFormation(1, 0, 10, positions);
    EXPECT_TRUE(positions.empty());
    BattleFormations::ParseFormation(1, 0, -1, positions);
    EXPECT_TRUE(positions.empty());
}

TEST(PlanArmy, CountsByRequestAndDrawnFormation) {
    struct Case {
        int requested;
        int drawn;
        int formation;
        int count;
    };
    const Case cases[] = {
        // Within 4 of the drawn formation's 61 positions: all of them.
        {57, 2, 2, 61},
        {61, 2, 2, 61},
        {65, 2, 2, 61},
        // More than 4 above: the full square, all of it from 117.
        {100, 2, 0, 100},
        {70, 2, 0, 71},
        {116, 2, 0, 117},
        {117, 2, 0, 121},
        {120, 2, 0, 121},
        {400, 9, 0, 121},
        // Below: the request, plus the mirror partner of the last position when it is next.
        {3, 2, 2, 4},
        {2, 2, 2, 2},
        {1, 2, 2, 1},
        {10, 0, 0, 11},
        {70, 3, 3, 68},
        {30, 7, 7, 30},
        {45, 9, 9, 46},
        // Nothing asked, nothing spawned: the mirror test would read before the first position.
        {0, 2, 2, 0},
        {-3, 5, 5, 0},
    };
    for (const Case& c : cases) {
        ArmyPlan plan = PlanArmy(c.requested, c.drawn);
        EXPECT_EQ(plan.formation, c.formation) << c.requested << " with " << c.drawn;
        EXPECT_EQ(plan.count, c.count) << c.requested << " with " << c.drawn;
    }
}

// The level builder asks for 10 to 110: no formation may then spawn more than 110.
TEST(PlanArmy, BuilderRangeNeverExceeds110) {
    for (int f = 0; f < BattleFormations::formationCount; ++f)
        for (int n = 10; n <= 110; ++n)
            EXPECT_LE(PlanArmy(n, f).count, 110) << n << " with " << f;
}

} // namespace
