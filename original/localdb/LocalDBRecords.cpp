/*
 * Builds the diagnostic text of a leaderboard window, numbering the rows from 0 so that they match
 * the two indexes in its heading.
 */
#include "original/localdb/LocalDBRecords.h"

#include "original/localdb/MyExtensions.h"

namespace Original::Db {

std::string LeaderboardData::ToString() const {
    constexpr std::string_view kDashes = "----------------------------------------------------------\n";
    std::string out =
        "\nfromIndex: " + std::to_string(fromIndex) + "--> toIndex: " + std::to_string(toIndex) + "\n";
    out += kDashes;
    for (size_t i = 0; i < playerList.size(); ++i) {
        const Player& p = playerList[i];
        std::string name = p.username;
        // The test keeps the unsigned subtraction from wrapping: a 5-byte name gets 15 spaces, one
        // of 20 bytes or more stays whole.
        if (name.size() < 20) name.append(20 - name.size(), ' ');
        out += std::to_string(i) + " #" + MyExtensions::Grouped(p.place) + " " + p.country + " " + name +
               " " + MyExtensions::ToScore(p.score) + "\n";
    }
    out += kDashes;
    return out;
}

} // namespace Original::Db
