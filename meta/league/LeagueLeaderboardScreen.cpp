/*
 * Shows the stored league as a still table. OnOpening fills the header, turns the league entries
 * into list rows and hands them to the board with no gain in rank or score; OnClosing interrupts
 * the board. While enabled, the screen also listens for profile changes, and these redraw only the
 * header, since rows are built in OnOpening alone.
 */
#include "meta/league/LeagueLeaderboardScreen.h"

#include "meta/league/LeaderboardController.h"
#include "meta/league/SpriteNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace League {

std::vector<Qor::Leaderboard::LeaderboardEntry>
LeagueLeaderboardScreen::TableRows(const LeagueModel& model, const Data::PlayerProfileData& profiles) {
    std::vector<Qor::Leaderboard::LeaderboardEntry> rows;
    const LeagueSave& league = model.League();
    rows.reserve(league.Entries.size());
    for (size_t i = 0; i < league.Entries.size(); ++i) {
        const LeagueEntrySave& row = league.Entries[i];
        // The player is known by stored position, compared before rows are dropped, so skipping
        // does not shift the match. With ranks 0, 1, 2 and PlayerEntryIndex 1, the first row goes
        // and the second is still marked as the player. The player's row stays even at rank 0,
        // because the board builds nothing without one.
        const bool isPlayer = static_cast<int>(i) == league.PlayerEntryIndex;
        if (row.Rank < 1 && !isPlayer) continue;
        rows.push_back({row.Rank, row.Nickname, profiles.GetAvatar(row.AvatarIndex), row.Score, isPlayer});
    }
    return rows;
}

void LeagueLeaderboardScreen::OnCreated() {
    for (platform::ui::Button* button : {closeButton.Get(), overlayButton.Get()})
        if (button) button->OnClick().AddListener([this] { UI_Close(); });
}

// The model goes before the screens at shutdown, after every object is disabled.
void LeagueLeaderboardScreen::OnEnable() {
    // A second Add would overwrite the token and leave the first listener impossible to remove.
    if (!leagueModel || m_Subscribed) return;
    m_ProfileToken = leagueModel->OnPlayerProfileChanged().Add([this] { ShowHeader(); });
    m_Subscribed = true;
}

void LeagueLeaderboardScreen::OnDisable() {
    if (m_Subscribed && leagueModel) leagueModel->OnPlayerProfileChanged().Remove(m_ProfileToken);
    m_Subscribed = false;
}

void LeagueLeaderboardScreen::ShowHeader() {
    if (platform::ui::Text* name = playerNameText.Get())
        name->SetText(Qor::Leaderboard::LeaderboardController::kPlayerName);
    platform::ui::Image* avatar = playerAvatar.Get();
    if (!avatar || !leagueModel || !playerProfileData) return;
    const std::string& sprite = playerProfileData->GetAvatar(leagueModel->GetPlayerProfile().AvatarIndex);
    ShowSprite(avatar, sprite);
}

void LeagueLeaderboardScreen::OnOpening() {
    ShowHeader();
    Qor::Leaderboard::LeaderboardController* board = leaderboardController.Get();
    if (!board || !leagueModel || !playerProfileData) return;
    std::vector<Qor::Leaderboard::LeaderboardEntry> rows = TableRows(*leagueModel, *playerProfileData);
    board->Show(rows, 0, 0);
}

void LeagueLeaderboardScreen::OnClosing() {
    if (Qor::Leaderboard::LeaderboardController* board = leaderboardController.Get()) board->Interrupt();
}

} // namespace League
