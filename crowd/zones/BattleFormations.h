#pragma once
// The ten fixed enemy formations of the final zone and the rules that turn an enemy count into
// positions. Pure: the zone draws the formation and spawns, tests check positions one by one.
#include "platform/core/Math.h"

#include <array>
#include <string_view>
#include <vector>

namespace Crowd {

class BattleFormations {
public:
    static constexpr int guysPerRow = 11;
    static constexpr int formationCount = 10;
    static constexpr int rowCount = 11;
    // Every formation fits in the 11 x 11 square of formation 0.
    static constexpr int maxPositions = guysPerRow * rowCount;
    // Row 0 lies farthest up the track; column 5 is the centre line. A figure 1-9 or a letter
    // A-C is a position and its rank in the fill order; '.' is no position.
    using Grid = std::array<std::string_view, rowCount>;
    static const std::array<Grid, formationCount> formations;

    // The positions of formation `index` in fill order: rank by rank, the row nearest the crowd
    // first, each row from the centre outward (left before right). x is the column offset times
    // the spacing alone; y counts down from `zoneY`. Replaces `out`; nothing for a bad index.
    static void ParseFormation(float spacing, float zoneY, int index, std::vector<platform::Vec2>& out);
    static int PositionCount(int index);
};

// What an army of `requested` enemies spawns when formation `drawn` was drawn.
struct ArmyPlan {
    int formation = 0; // the formation whose positions are taken
    int count = 0;     // how many of its first positions are filled
};

// A request within 4 of the drawn formation's size gets it whole; more than 4 above falls back
// to the full square (all of it from 117 up); otherwise the request is taken, plus one when the
// next position mirrors the last taken so that the army stays symmetric. A request below 1
// spawns nothing (the symmetry test would look before the first position).
ArmyPlan PlanArmy(int requested, int drawn);

} // namespace Crowd
