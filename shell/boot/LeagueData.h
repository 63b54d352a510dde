#pragma once
// The league's data assets: the league configuration and the profiles (avatars and nicknames)
// that simulated players are drawn from.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace League {

// Trophies granted once a raid has destroyed at least `Progress` (0..1) of the opponent's kinds.
struct TrophyRewardData {
    float Progress = 0;
    int Quantity = 0;
};

class LeagueConfigData {
public:
    // The first league's ranks are counted down from a base in [MinParticipants, MaxParticipants).
    // Ten rows sit below the base, so a minimum under 11 would give ranks of 0 or below.
    static constexpr int kLowestMinParticipants = 11;

    std::vector<TrophyRewardData> trophyProgression;
    int MinParticipants = kLowestMinParticipants;
    int MaxParticipants = kLowestMinParticipants + 1;

    const std::vector<TrophyRewardData>& TrophyProgression() const { return trophyProgression; }
    // Why the bounds cannot build a league, or nothing when they can.
    std::optional<std::string> Problem() const;
};

} // namespace League

namespace Data {

struct PlayerProfileInfo {
    std::string Avatar; // sprite name; empty when the caller looks it up itself
    std::string Nickname;
    int AvatarIndex = 0;
};

class PlayerProfileData {
public:
    // Sprite names; an avatar index is a position in this list.
    std::vector<std::string> avatars;
    // One nickname per line ("\r\n", "\r" or "\n"); empty lines are nicknames too.
    std::string nicknames;

    const std::vector<std::string>& Avatars() const { return avatars; }
    // The sprite at `index`; an index outside the list (a damaged save) logs an error and gives "".
    const std::string& GetAvatar(int index) const;
    // A random avatar, then a random nickname, from the engine's shared generator.
    PlayerProfileInfo GetRandom();
    const std::vector<std::string>& NicknameList();

    // The split of a nickname text, empty pieces kept.
    static std::vector<std::string> SplitLines(std::string_view text);

private:
    std::optional<std::vector<std::string>> nicknameList; // split on first use
};

} // namespace Data
