/*
 * Writes one leaderboard row's texts and icon through handles; a text setter whose handle is empty
 * does nothing, so a row may lack some parts.
 */
#include "meta/league/LeaderboardItemController.h"

#include "meta/league/SpriteNames.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Qor::Leaderboard {

void LeaderboardItemController::SetPlayerName(std::string_view name) {
    if (platform::ui::Text* text = playerNameText.Get()) text->SetText(name);
}

void LeaderboardItemController::SetRank(int rank) {
    // The rank is printed as given, so 3 becomes "#3" and 0 would become "#0"; any lower limit is
    // up to the caller.
    if (platform::ui::Text* text = rankText.Get()) text->SetText(platform::Format("#{}", rank));
}

void LeaderboardItemController::SetScore(int score) {
    if (platform::ui::Text* text = scoreText.Get()) text->SetText(std::to_string(score));
}

void LeaderboardItemController::SetIcon(const std::string& sprite) {
    League::ShowSprite(iconImage.Get(), sprite);
}

void LeaderboardItemController::SetScoreVisible(bool visible) {
    if (platform::ui::Text* text = scoreText.Get()) text->GetObject().SetActive(visible);
}

} // namespace Qor::Leaderboard
