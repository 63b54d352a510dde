/*
 * Edits the league rows inside the save data and raises events once an edit is complete. The
 * player's row is known only by its position, so the methods that read or edit it go through
 * PlayerEntry, which checks that position against the current rows.
 */
#include "shell/boot/LeagueModel.h"

#include "platform/log/Log.h"

namespace League {

void LeagueModel::RegisterEntry(const Data::PlayerProfileInfo& profile, int rank, int score, bool isPlayer) {
    m_Save.Entries.push_back({profile.Nickname, rank, score, profile.AvatarIndex});
    // Taken after the append, so the position is the new size less one.
    if (isPlayer) m_Save.PlayerEntryIndex = static_cast<int>(m_Save.Entries.size()) - 1;
    m_OnChanged.Raise();
}

void LeagueModel::ClearEntries() {
    // With no rows the kept index is out of range, so PlayerEntry gives null until rows are
    // registered again.
    m_Save.Entries.clear();
    m_OnChanged.Raise();
}

void LeagueModel::EditPlayerProfile(const Data::PlayerProfileInfo& profile) {
    if (!PlayerEntry("EditPlayerProfile")) return;
    LeagueEntrySave& row = m_Save.Entries[static_cast<size_t>(m_Save.PlayerEntryIndex)];
    row.Nickname = profile.Nickname;
    row.AvatarIndex = profile.AvatarIndex;
    m_OnPlayerProfileChanged.Raise();
    m_OnChanged.Raise();
}

Data::PlayerProfileInfo LeagueModel::GetPlayerProfile() const {
    const LeagueEntrySave* row = PlayerEntry("GetPlayerProfile");
    if (!row) return {};
    return {{}, row->Nickname, row->AvatarIndex};
}

int LeagueModel::GetPlayerScore() const {
    const LeagueEntrySave* row = PlayerEntry("GetPlayerScore");
    return row ? row->Score : 0;
}

const LeagueEntrySave* LeagueModel::PlayerEntry(const char* what) const {
    int index = m_Save.PlayerEntryIndex;
    if (index < 0 || static_cast<size_t>(index) >= m_Save.Entries.size()) {
        platform::log::Errorf("League.LeagueModel.{}: no player row (index {} of {} rows)", what, index,
                              m_Save.Entries.size());
        return nullptr;
    }
    // The pointer leads into the row vector; adding or clearing rows can invalidate it.
    return &m_Save.Entries[static_cast<size_t>(index)];
}

} // namespace League
