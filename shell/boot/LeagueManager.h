#pragma once
// Builds and moves the simulated league: a window of EntryCount rows with the player sixth,
// opponents drawn from the profile asset. A project service; its fields are filled by injection.
#include "framework/di/InjectDescriptor.h"
#include "shell/boot/LeagueData.h"
#include "shell/boot/LeagueModel.h"
#include "shell/boot/MetaServices.h"

#include <string_view>

namespace League {

class LeagueManager final : public ILeagueManager, public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(LeagueManager, d) {
        d.Implements<ILeagueManager>();
        d.Field(&LeagueManager::leagueConfigData);
        d.Field(&LeagueManager::leagueModel);
        d.Field(&LeagueManager::playerProfileData);
    }

public:
    static constexpr int EntryCount = 10;
    static constexpr int kPlayerRow = 5;
    static constexpr std::string_view kPlayerNickname = "You";

    // Ranks base − 10 … base − 1 with scores 0, base drawn from [MinParticipants,
    // MaxParticipants); the player is row 5, named "You". Bounds that would give ranks below 1
    // are logged and raised to the lowest that does not.
    void EnterLeague() override;
    // Ranks newRank − 5 … newRank + 4; rows known at a rank keep name, avatar and score, new
    // ones get score newScore + 5 − i. The rank is not bounded.
    void ClimbLeague(int newRank, int newScore) override;
    std::vector<Qor::Leaderboard::LeaderboardEntry> GetLeaderboardEntries() const override;

private:
    // False (logged) when a dependency is missing.
    bool Ready(const char* what) const;

    LeagueConfigData* leagueConfigData = nullptr;
    LeagueModel* leagueModel = nullptr;
    Data::PlayerProfileData* playerProfileData = nullptr;
};

} // namespace League
