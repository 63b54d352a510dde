#pragma once
// The simulated league of the newer meta, kept in the "league" save slot. Every change raises
// OnChanged (the save manager marks the slot dirty on it); profile edits raise
// OnPlayerProfileChanged first. Main thread only.
#include "framework/di/InjectDescriptor.h"
#include "framework/util/Event.h"
#include "shell/boot/LeagueData.h"
#include "shell/boot/LeagueSave.h"
#include "shell/save/Save.h"

#include <string_view>

namespace League {

class LeagueModel final : public Pelquor::Core::Save::ISavable,
                          public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(LeagueModel, d) { d.Implements<Pelquor::Core::Save::ISavable>(); }

public:
    static constexpr std::string_view kSaveKey = "league";

    LeagueModel() = default;
    LeagueModel(const LeagueModel&) = delete;
    LeagueModel& operator=(const LeagueModel&) = delete;

    Qor::Event<>& OnChanged() override { return m_OnChanged; }
    Qor::Event<>& OnPlayerProfileChanged() { return m_OnPlayerProfileChanged; }
    Pelquor::Core::Save::Save& GetSave() override { return m_Save; }
    const LeagueSave& League() const { return m_Save; }
    // True while no row is stored: a league has to be entered.
    bool IsEmpty() const { return m_Save.Entries.empty(); }

    // Appends a row; the player's row becomes PlayerEntryIndex.
    void RegisterEntry(const Data::PlayerProfileInfo& profile, int rank, int score, bool isPlayer);
    // Empties the rows; PlayerEntryIndex stays as it was.
    void ClearEntries();
    // Nickname and avatar of the player's row; rank and score stay.
    void EditPlayerProfile(const Data::PlayerProfileInfo& profile);
    // Nickname and avatar index of the player's row (no sprite).
    Data::PlayerProfileInfo GetPlayerProfile() const;
    int GetPlayerScore() const;

private:
    // The player's row, or null (logged, naming `what`) when the league holds none.
    const LeagueEntrySave* PlayerEntry(const char* what) const;

    LeagueSave m_Save = LeagueSave::Default();
    Qor::Event<> m_OnChanged;
    Qor::Event<> m_OnPlayerProfileChanged;
};

} // namespace League
