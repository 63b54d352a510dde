/*
 * Checks the league's participant bounds and supplies avatars and nicknames for simulated players.
 * The nickname text is split on first use and the list is kept, so later changes to the text do
 * not reach it. A profile carries its avatar's index, which GetAvatar can turn back into a sprite
 * name.
 */
#include "shell/boot/LeagueData.h"

#include "platform/core/Random.h"
#include "platform/log/Format.h"
#include "platform/log/Log.h"

namespace League {

std::optional<std::string> LeagueConfigData::Problem() const {
    if (MinParticipants < kLowestMinParticipants)
        return platform::Format("MinParticipants is {}: below {} the first league holds ranks of 0 or below",
                                MinParticipants, kLowestMinParticipants);
    // The base is drawn below MaxParticipants, so equal bounds leave nothing to draw: [11, 11) is
    // empty, while [11, 12) gives 11.
    if (MaxParticipants <= MinParticipants)
        return platform::Format("MaxParticipants ({}) must be above MinParticipants ({})", MaxParticipants,
                                MinParticipants);
    return std::nullopt;
}

} // namespace League

namespace Data {

const std::string& PlayerProfileData::GetAvatar(int index) const {
    static const std::string none;
    if (index < 0 || static_cast<size_t>(index) >= avatars.size()) {
        platform::log::Errorf("Data.PlayerProfileData: avatar index {} is outside the {} avatars", index,
                              avatars.size());
        return none;
    }
    return avatars[static_cast<size_t>(index)];
}

PlayerProfileInfo PlayerProfileData::GetRandom() {
    PlayerProfileInfo profile;
    if (avatars.empty()) {
        platform::log::Error(
            "Data.PlayerProfileData has no avatars; the profile gets avatar 0 and no sprite");
    } else {
        profile.AvatarIndex = platform::Random::Range(0, static_cast<int>(avatars.size()));
        profile.Avatar = avatars[static_cast<size_t>(profile.AvatarIndex)];
    }
    const std::vector<std::string>& names = NicknameList(); // never empty
    profile.Nickname = names[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(names.size())))];
    return profile;
}

const std::vector<std::string>& PlayerProfileData::NicknameList() {
    if (!nicknameList) nicknameList = SplitLines(nicknames);
    return *nicknameList;
}

std::vector<std::string> PlayerProfileData::SplitLines(std::string_view text) {
    // Starting with one piece keeps the result from ever being empty, which GetRandom relies on
    // when it draws an index. An empty text gives one empty nickname, and a text ending in a line
    // break gives an empty last one.
    std::vector<std::string> out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            // Skipping the '\n' makes the pair one break; otherwise an empty nickname would follow
            // each line that ends in "\r\n".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

} // namespace Data
