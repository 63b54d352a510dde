/*
 * Turns text grids into spawn positions and decides how many of them an army fills. ParseFormation
 * lists a grid's cells in fill order, so any prefix of the list is a valid smaller army. PlanArmy
 * relies on that order to choose a prefix length, and on PositionCount for the grid's full size.
 */
#include "crowd/zones/BattleFormations.h"

#include "platform/log/Format.h"
#include "platform/log/Log.h"

namespace Crowd {

namespace {
// Must hold every rank used in the grids. A rank left out would still be counted by PositionCount
// but never produce a position, and the two have to agree for PlanArmy to index correctly.
constexpr std::string_view kFillOrder = "123456789ABC";
constexpr int kCentre = 5;
} // namespace

// clang-format off
const std::array<BattleFormations::Grid, BattleFormations::formationCount> BattleFormations::formations = {{
    {"11111111111", "11111111111", "11111111111", "11111111111", "11111111111", "11111111111",
     "11111111111", "11111111111", "11111111111", "11111111111", "11111111111"},
    {"77.66666.77", "66.66666.66", "55.......55", "44.44444.44", "33.44444.33", "33.......33",
     "22.33333.22", "22.33333.22", "22.......22", "11.22222.11", "11.22222.11"},
    {".....6.....", "....656....", "...65456...", "..6543456..", ".654323456.", "65432123456",
     ".654323456.", "..6543456..", "...65456...", "....656....", ".....6....."},
    {"CCCCCCCCCCC", "BBBBBBBBBBB", "AAAAAAAAAAA", "99999999999", "....888....", "66...7...66",
     ".55.....55.", "..44...44..", "...33.33...", "....222....", ".....1....."},
    {"99999999999", "88.......88", "77..666..77", "66..555..66", "55..444..55", "44..333..44",
     "33..222..33", "11.......11", ".11.....11.", "..1111111..", "...11111..."},
    {"....111....", "..2222222..", ".335666533.", ".447777744.", "55888888855", "669AAAAA966",
     "77AA...AA77", "88A.....A88", "99A.....A99", "...........", "..........."},
    {"....999....", "..9988899..", ".977434779.", ".988434889.", "96653235669", "96532123569",
     "96653235669", ".977434779.", ".988545889.", "..9988899..", "....999...."},
    {"9.9.9.9.9.9", "...........", "88888.88888", "77777.77777", ".666...666.", "..5.....5..",
     "...........", "..4444444..", "...33333...", "....222....", ".....1....."},
    {"1.1.1.1.1.1", ".2.2.2.2.2.", "1.1.1.1.1.1", ".2.2.2.2.2.", "1.1.1.1.1.1", ".2.2.2.2.2.",
     "1.1.1.1.1.1", ".2.2.2.2.2.", "1.1.1.1.1.1", ".2.2.2.2.2.", "1.1.1.1.1.1"},
    {"4..33333..4", "4..33333..4", "4..33333..4", "...........", "...........", "22222.22222",
     "22222.22222", "...........", "...........", "111.111.111", "111.111.111"},
}};
// clang-format on

void BattleFormations::ParseFormation(float spacing, float zoneY, int index,
                                      std::vector<platform::Vec2>& out) {
    out.clear();
    if (index < 0 || index >= formationCount) {
        platform::log::Errorf("BattleFormations: no formation {} (0 to {})", index, formationCount - 1);
        return;
    }
    const Grid& grid = formations[static_cast<size_t>(index)];
    // One scan of the whole grid per rank puts all cells of a lower rank ahead of the next. Rows
    // run from 10 down to 0, so the smallest y comes first within a rank.
    for (char rank : kFillOrder)
        for (int row = rowCount - 1; row >= 0; --row)
            for (int step = 0; step < guysPerRow; ++step) {
                // 0, -1, +1, -2, +2, ...: the centre first, then outward, left before right.
                int offset = (step + 1) / 2 * (step % 2 == 1 ? -1 : 1);
                // Steps 0 to 10 give offsets from -5 to 5, so adding the centre column stays
                // within the row's 11 characters.
                if (grid[static_cast<size_t>(row)][static_cast<size_t>(offset + kCentre)] == rank)
                    out.push_back(
                        {static_cast<float>(offset) * spacing, zoneY - static_cast<float>(row) * spacing});
            }
}

int BattleFormations::PositionCount(int index) {
    if (index < 0 || index >= formationCount) return 0;
    int count = 0;
    for (std::string_view row : formations[static_cast<size_t>(index)])
        for (char c : row)
            count += c != '.';
    return count;
}

ArmyPlan PlanArmy(int requested, int drawn) {
    ArmyPlan plan{drawn, 0};
    int n = BattleFormations::PositionCount(drawn);
    // Formation 2 has 61 positions, so requests from 57 to 65 fill it whole.
    if (requested >= n - 4 && requested <= n + 4) {
        plan.count = n;
        return plan;
    }
    if (requested <= 0) return plan; // nothing to take, and no last position to mirror
    // For formation 2, a request of 66 to 116 takes that many from the full square, and 117 or
    // more takes all 121.
    if (requested > n + 4) {
        plan.formation = 0;
        n = BattleFormations::maxPositions;
        if (requested >= n - 4) {
            plan.count = n;
            return plan;
        }
    }
    // The symmetry rule only needs the positions' grid cells; spacing 1 keeps them exact.
    std::vector<platform::Vec2> positions;
    BattleFormations::ParseFormation(1.0f, 0.0f, plan.formation, positions);
    // Both indexes exist: the request is at least 1 here and, after the checks above, more than 4
    // below the formation's size.
    const platform::Vec2 last = positions[static_cast<size_t>(requested - 1)];
    const platform::Vec2 next = positions[static_cast<size_t>(requested)];
    platform::log::Debug(platform::Format("p1:({}, {}) p2:({}, {})", last.x, last.y, next.x, next.y));
    // In the full square a request of 2 ends at x = -1 with x = 1 next in the same row, so 3 are
    // taken. A request of 3 ends at x = 1 with x = -2 next and stays 3.
    plan.count = next.y == last.y && last.x == -next.x ? requested + 1 : requested;
    return plan;
}

} // namespace Crowd
