#pragma once
// The record of the "league" save slot:
//
//   {"Entries": [{"Nickname": string, "Rank": int, "Score": int, "AvatarIndex": int}, ...],
//    "PlayerEntryIndex": int}
//
// Reading fills the record in place: "Entries" present replaces the whole list, absent members
// keep their values, unknown members are ignored. A member of the wrong type, or a player index
// outside a non-empty list, throws nlohmann::json::exception and leaves the record untouched (the
// save manager then sets the slot aside and the league starts afresh).
#include "shell/save/Save.h"

#include <string>
#include <vector>

namespace League {

// One row of the league window; rank 1 is the top.
struct LeagueEntrySave {
    std::string Nickname;
    int Rank = 0;
    int Score = 0;
    int AvatarIndex = 0;
    bool operator==(const LeagueEntrySave&) const = default;
};

class LeagueSave final : public Pelquor::Core::Save::Save {
public:
    // An empty league.
    static LeagueSave Default() { return {}; }

    // Stored in ascending rank order.
    std::vector<LeagueEntrySave> Entries;
    // The player's row in Entries.
    int PlayerEntryIndex = 0;

    void ToJson(nlohmann::json& out) const override;
    void FillFromJson(const nlohmann::json& in) override;
};

} // namespace League
