#pragma once
// The tuning of raids on the player's castle while away, and the last such raid's outcome.
#include "shell/boot/LeagueData.h"

#include <optional>

namespace Castle {

class RaidedConfigData {
public:
    float Interval = 12; // hours between raids on the player's castle
    float Chance = 50;   // percent of due checks that raid
};

// The last raided-while-away outcome, for the popup and the revenge; not saved. The stolen
// amount is shown only.
class RaidedInfo {
public:
    std::optional<Data::PlayerProfileInfo> OpponentProfileInfo;
    int StolenCurrency = 0;
    void SetOpponentProfile(Data::PlayerProfileInfo profile) { OpponentProfileInfo = std::move(profile); }
};

} // namespace Castle
