#pragma once
// The rows of the local databases as the game holds them in memory.
#include <string>
#include <vector>

namespace Original::Db {

// A bot of `Player` or `SurvivalPlayer`, or the player's own row in a survival window.
struct Player {
    int id = 0;
    std::string username;
    std::string country;
    int score = 0;
    // Not a column: the rank the window shows for this row.
    int place = 0;
};

struct Localization {
    std::string key;
    std::string en, zhHans, zhHant, fr, de, it, ja, ko, pt, ru, es, sv, id;
    std::string description;
    int used_num = 0;
};

struct LeaderboardPlace {
    int place = 0;
};

// A window of bot rows, highest score first. The player's own cell climbs from the row at
// `fromIndex` to the row at `toIndex`.
struct LeaderboardData {
    std::vector<Player> playerList;
    int fromIndex = 0;
    int toIndex = 0;

    // A diagnostic listing, one row a line.
    std::string ToString() const;
};

} // namespace Original::Db
