#pragma once
// The opponent's level of a raid that no catalogue entry sets: the player's town-hall level plus
// one matchmaking drop, never below 1.
namespace Raid {

constexpr int OpponentLevelFromTownHall(int townHallLevel, int drop) {
    const int sum = townHallLevel + drop;
    return sum < 2 ? 1 : sum;
}

} // namespace Raid
