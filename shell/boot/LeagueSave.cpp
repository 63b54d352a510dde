/*
 * Turns the league record into its JSON slot and back. Reading sends each array item through
 * ReadEntry into a local list, checks the player index against the list that will be in force, and
 * only then assigns to the record. A wrong shape goes through Fail, which throws the JSON
 * library's own type_error, so callers handle it like an error thrown by the library.
 */
#include "shell/boot/LeagueSave.h"

#include "shell/save/SlotNumbers.h"

#include <optional>

namespace League {
namespace {

// Id 302 is the one the library itself uses when a value has the wrong type.
[[noreturn]] void Fail(const std::string& what, const nlohmann::json& at) {
    throw nlohmann::json::type_error::create(302, "league slot: " + what, &at);
}

LeagueEntrySave ReadEntry(const nlohmann::json& value, size_t index) {
    if (!value.is_object()) Fail("Entries[" + std::to_string(index) + "] must be an object", value);
    LeagueEntrySave entry;
    // A null nickname becomes an empty string, since get<std::string>() on null would throw.
    if (auto it = value.find("Nickname"); it != value.end())
        entry.Nickname = it->is_null() ? std::string() : it->get<std::string>();
    using Pelquor::Core::Save::ReadWholeNumber;
    // The prefix lets an error name the exact field: the third row's rank is reported as
    // "Entries[2].Rank".
    const std::string at = "Entries[" + std::to_string(index) + "].";
    if (auto it = value.find("Rank"); it != value.end())
        entry.Rank = ReadWholeNumber(*it, "league", at + "Rank");
    if (auto it = value.find("Score"); it != value.end())
        entry.Score = ReadWholeNumber(*it, "league", at + "Score");
    if (auto it = value.find("AvatarIndex"); it != value.end())
        entry.AvatarIndex = ReadWholeNumber(*it, "league", at + "AvatarIndex");
    return entry;
}

} // namespace

void LeagueSave::ToJson(nlohmann::json& out) const {
    nlohmann::json entries = nlohmann::json::array();
    for (const LeagueEntrySave& entry : Entries)
        entries.push_back({{"Nickname", entry.Nickname},
                           {"Rank", entry.Rank},
                           {"Score", entry.Score},
                           {"AvatarIndex", entry.AvatarIndex}});
    out = {{"Entries", std::move(entries)}, {"PlayerEntryIndex", PlayerEntryIndex}};
}

void LeagueSave::FillFromJson(const nlohmann::json& in) {
    if (!in.is_object()) Fail("the slot must be an object", in);
    // Everything is read and checked before anything is replaced.
    std::optional<std::vector<LeagueEntrySave>> entries;
    // The optional keeps two cases apart: without the key it stays unset and the old rows remain,
    // while an empty array sets it to an empty list and clears them.
    if (auto it = in.find("Entries"); it != in.end()) {
        if (!it->is_array()) Fail("\"Entries\" must be an array", *it);
        entries.emplace();
        for (size_t i = 0; i < it->size(); ++i)
            entries->push_back(ReadEntry((*it)[i], i));
    }
    int playerIndex = PlayerEntryIndex;
    if (auto it = in.find("PlayerEntryIndex"); it != in.end())
        playerIndex = Pelquor::Core::Save::ReadWholeNumber(*it, "league", "PlayerEntryIndex");
    // A slot that gives only the index is checked against the rows already held: with ten of them,
    // 9 passes and 10 throws.
    const std::vector<LeagueEntrySave>& rows = entries ? *entries : Entries;
    // The player's row is read without further checks everywhere; a league without rows is the
    // empty one a new model starts with.
    if (!rows.empty() && (playerIndex < 0 || static_cast<size_t>(playerIndex) >= rows.size()))
        throw nlohmann::json::out_of_range::create(401,
                                                   "league slot: PlayerEntryIndex " +
                                                       std::to_string(playerIndex) + " is outside the " +
                                                       std::to_string(rows.size()) + " entries",
                                                   &in);
    // These are the first writes to the record. The rows reference may point at the list moved
    // from here, so don't read it after this.
    if (entries) Entries = std::move(*entries);
    PlayerEntryIndex = playerIndex;
}

} // namespace League
