/*
 * Writes the simulated league's rows into the model and reads them back as leaderboard entries.
 * EnterLeague appends a first window of rows; ClimbLeague replaces the rows with a window around a
 * new rank and reuses what was stored for ranks still inside it. The public methods do nothing, or
 * return an empty list, when an injected dependency is missing.
 */
#include "shell/boot/LeagueManager.h"

#include "platform/core/Random.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace League {

bool LeagueManager::Ready(const char* what) const {
    if (leagueConfigData && leagueModel && playerProfileData) return true;
    platform::log::Errorf("League.LeagueManager.{}: {} not injected", what,
                          !leagueConfigData ? "League.LeagueConfigData"
                          : !leagueModel    ? "League.LeagueModel"
                                            : "Data.PlayerProfileData");
    return false;
}

void LeagueManager::EnterLeague() {
    if (!Ready("EnterLeague")) return;
    int min = leagueConfigData->MinParticipants;
    int max = leagueConfigData->MaxParticipants;
    if (auto problem = leagueConfigData->Problem()) {
        // The minimum is raised first because the maximum depends on it: bounds of 5 and 8 become
        // 11 and 12, which leaves one base to draw.
        min = std::max(min, LeagueConfigData::kLowestMinParticipants);
        max = std::max(max, min + 1);
        platform::log::Errorf("League.LeagueConfigData: {}; the league is drawn from [{}, {})", *problem, min,
                              max);
    }
    int base = platform::Random::Range(min, max);
    for (int k = 0; k < EntryCount; ++k) {
        Data::PlayerProfileInfo profile = playerProfileData->GetRandom();
        if (k == kPlayerRow) profile.Nickname = kPlayerNickname;
        // A base of 11 gives ranks 1 to 10, with the player at rank 6. Rows are appended to what
        // the model holds, so a single window needs an empty model beforehand.
        leagueModel->RegisterEntry(profile, base - EntryCount + k, 0, k == kPlayerRow);
    }
}

void LeagueManager::ClimbLeague(int newRank, int newScore) {
    if (!Ready("ClimbLeague")) return;
    // The rows are copied and the player's profile is read before ClearEntries, because League()
    // refers to the model's own list and the player's row goes with it.
    std::vector<LeagueEntrySave> previous = leagueModel->League().Entries;
    Data::PlayerProfileInfo player = leagueModel->GetPlayerProfile();
    leagueModel->ClearEntries();
    for (int i = 0; i < EntryCount; ++i) {
        int rank = newRank - kPlayerRow + i;
        if (i == kPlayerRow) {
            leagueModel->RegisterEntry(player, newRank, newScore, true);
            continue;
        }
        // Moving from rank 25 to 20, the old rows cover 20 to 29 and the new ones 15 to 24, so 21
        // to 24 are reused and 15 to 19 are drawn afresh. With a newScore of 100, those five score
        // 105 down to 101.
        auto known = std::find_if(previous.begin(), previous.end(),
                                  [rank](const LeagueEntrySave& row) { return row.Rank == rank; });
        if (known != previous.end())
            leagueModel->RegisterEntry({{}, known->Nickname, known->AvatarIndex}, rank, known->Score, false);
        else
            leagueModel->RegisterEntry(playerProfileData->GetRandom(), rank, newScore + kPlayerRow - i,
                                       false);
    }
}

std::vector<Qor::Leaderboard::LeaderboardEntry> LeagueManager::GetLeaderboardEntries() const {
    std::vector<Qor::Leaderboard::LeaderboardEntry> out;
    if (!Ready("GetLeaderboardEntries")) return out;
    const LeagueSave& league = leagueModel->League();
    out.reserve(league.Entries.size());
    for (size_t i = 0; i < league.Entries.size(); ++i) {
        const LeagueEntrySave& row = league.Entries[i];
        out.push_back({row.Rank, row.Nickname, playerProfileData->GetAvatar(row.AvatarIndex), row.Score,
                       static_cast<int>(i) == league.PlayerEntryIndex});
    }
    return out;
}

} // namespace League
