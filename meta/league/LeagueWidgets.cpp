/*
 * Runs two buttons that open the league table and an editor for the player's name and picture.
 * They meet only in the league model: the editor writes the profile there, and the buttons redraw
 * when the model's profile event fires. The buttons add their listeners in OnEnable and drop them
 * in OnDisable, while the editor adds its own once, in Start. With a null or empty model, avatars
 * are left as they are and no profile is written.
 */
#include "meta/league/LeagueWidgets.h"

#include "meta/league/LeaderboardController.h"
#include "meta/league/SpriteNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/config/RemoteRecords.h"
#include "shell/flow/UIFrameFlowScreens.h"

namespace League {

// Returns true only if the screen was opened. A null frame and a failed open end the same way, in
// a warning that starts with from, such as "LeaderboardButton: no league table to open".
bool OpenLeagueTable(Corvane::UIFramework::UIFrame* frame, const char* from) {
    if (frame &&
        Game::Flow::UIFrameFlowScreens::OpenOn(Game::Flow::FlowScreen::LeagueLeaderboardScreen, *frame))
        return true;
    platform::log::Warningf("{}: no league table to open", from);
    return false;
}

} // namespace League

// Injection and enabling may come in either order. If enabling came first, OnEnable could not
// subscribe yet, so it happens here; if the widget is still disabled, the next OnEnable does it.
void LeaderboardButton::OnInjected() {
    _injected = true;
    if (IsActiveAndEnabled()) Listen(true);
}

// The model goes before the widgets at shutdown, after every object is disabled.
void LeaderboardButton::Listen(bool on) {
    // Repeated calls with the same state do nothing, which keeps one listener and one valid token.
    // Without a model the flag is left alone, so a later call can still subscribe.
    if (on == m_Listening || !_leagueModel) return;
    if (on)
        m_ProfileToken = _leagueModel->OnPlayerProfileChanged().Add([this] { RefreshAvatar(); });
    else
        _leagueModel->OnPlayerProfileChanged().Remove(m_ProfileToken);
    m_Listening = on;
}

void LeaderboardButton::OnEnable() {
    if (_injected) Listen(true);
    if (platform::ui::Button* button = _openLeaderboardButton.Get())
        button->OnClick().AddListener([this] { League::OpenLeagueTable(_uiFrame, "LeaderboardButton"); });
    // Started on each enable, so the trophy count is read again whenever the button comes back.
    StartRoutine("ShowWhenInjected", ShowWhenInjected());
}

void LeaderboardButton::OnDisable() {
    Listen(false);
    // Clears every listener on the button, not just the one added in OnEnable. Without this, each
    // disable and enable would add another, and one press would open the table several times.
    if (platform::ui::Button* button = _openLeaderboardButton.Get()) button->OnClick().RemoveAllListeners();
}

platform::Routine LeaderboardButton::ShowWhenInjected() {
    // The model pointer means nothing before injection, so the routine checks once a frame. If
    // injection is already done, it goes straight on. A null or empty model shows 0.
    while (!_injected)
        co_await platform::WaitForNextFrame{};
    if (platform::ui::Text* text = _trophyCountText.Get())
        text->SetText(
            std::to_string(_leagueModel && !_leagueModel->IsEmpty() ? _leagueModel->GetPlayerScore() : 0));
    RefreshAvatar();
}

void LeaderboardButton::RefreshAvatar() {
    if (!_leagueModel || !playerProfileData || _leagueModel->IsEmpty()) return;
    League::ShowSprite(_avatarImage.Get(),
                       playerProfileData->GetAvatar(_leagueModel->GetPlayerProfile().AvatarIndex));
}

void PlayerAvatarButton::Start() {
    std::shared_ptr<NewMetaSettings> settings =
        _remoteConfigManager ? _remoteConfigManager->GetConfig<NewMetaSettings>() : nullptr;
    // The button stays only when the config is there and ForceMatchmakingScreen is set; a missing
    // manager or config hides it too.
    if (!settings || !settings->ForceMatchmakingScreen) GetObject().SetActive(false);
}

void PlayerAvatarButton::OnEnable() {
    if (platform::ui::Button* button = _openLeaderboardButton.Get())
        button->OnClick().AddListener([this] { League::OpenLeagueTable(_uiFrame, "PlayerAvatarButton"); });
    if (_leagueModel && !m_Subscribed) {
        m_ProfileToken = _leagueModel->OnPlayerProfileChanged().Add([this] { UpdateStats(); });
        m_Subscribed = true;
    }
}

void PlayerAvatarButton::OnDisable() {
    if (platform::ui::Button* button = _openLeaderboardButton.Get()) button->OnClick().RemoveAllListeners();
    if (m_Subscribed && _leagueModel) _leagueModel->OnPlayerProfileChanged().Remove(m_ProfileToken);
    m_Subscribed = false;
}

// The two halves are independent: the avatar needs a filled league, the star count needs the
// player model and currency config, and either is drawn without the other.
void PlayerAvatarButton::UpdateStats() {
    if (_leagueModel && _playerProfileData && !_leagueModel->IsEmpty())
        League::ShowSprite(_avatarImage.Get(),
                           _playerProfileData->GetAvatar(_leagueModel->GetPlayerProfile().AvatarIndex));
    if (platform::ui::Text* stars = _starsCounter.Get(); stars && _playerModel && _currencyConfigData)
        stars->SetText(
            std::to_string(_playerModel->GetCurrencyValue(_currencyConfigData->GetCurrencyById("star"))));
}

namespace League {

void PlayerEditController::Start() {
    if (platform::ui::Button* edit = editNameButton.Get())
        edit->OnClick().AddListener([this] { StartEdit(); });
    if (platform::ui::Button* confirm = confirmEditButton.Get())
        confirm->OnClick().AddListener([this] {
            // The nickname saved is whatever the text shows at the moment of the press, which
            // Start sets to kPlayerName; with no text, that constant is passed directly.
            platform::ui::Text* name = playerNameText.Get();
            OnEndEdit(name ? name->GetText()
                           : std::string(Qor::Leaderboard::LeaderboardController::kPlayerName));
        });
    if (platform::ui::Text* name = playerNameText.Get())
        name->SetText(Qor::Leaderboard::LeaderboardController::kPlayerName);
    if (leagueModel && playerProfileData && !leagueModel->IsEmpty())
        ShowSprite(avatarImage.Get(),
                   playerProfileData->GetAvatar(leagueModel->GetPlayerProfile().AvatarIndex));
    if (platform::Object* container = profilePictureContainer.Get()) {
        for (size_t i = 0; i < container->ChildCount(); ++i) {
            // Old cells are hidden first so they cannot show beside the new ones if destruction
            // takes effect later. The rising index relies on Destroy leaving the child list
            // unchanged during the loop.
            container->Child(i)->SetActive(false);
            GetEngine().Destroy(container->Child(i));
        }
        if (playerProfileData && !profilePictureTemplate.empty()) {
            auto& resources = GetEngine().Service<platform::resources::Resources>();
            const auto& avatars = playerProfileData->Avatars();
            for (size_t i = 0; i < avatars.size(); ++i) {
                platform::Object* cell = resources.Instantiate(profilePictureTemplate, container);
                ProfilePictureController* picture =
                    cell ? cell->GetComponent<ProfilePictureController>() : nullptr;
                if (!picture) {
                    platform::log::Errorf("PlayerEditController: '{}' is no profile picture",
                                          profilePictureTemplate);
                    // Every cell comes from the same template, so the next would fail too;
                    // stopping gives one error instead of one per avatar.
                    break;
                }
                ShowSprite(picture->AvatarImage.Get(), avatars[i]);
                // Captured by value, so each button keeps its own number: the third cell shows
                // avatars[2] and selects picture 2.
                const int index = static_cast<int>(i);
                if (platform::ui::Button* button = picture->Button.Get())
                    button->OnClick().AddListener([this, index] { SelectPicture(index); });
            }
        }
    }
    // Puts the editor in its closed state, with the confirm button and picture view hidden until
    // StartEdit.
    EndEdit();
}

void PlayerEditController::StartEdit() {
    if (platform::ui::Button* confirm = confirmEditButton.Get()) confirm->GetObject().SetActive(true);
    if (platform::Object* view = profilePictureView.Get()) view->SetActive(true);
}

void PlayerEditController::EndEdit() {
    if (platform::ui::Button* confirm = confirmEditButton.Get()) confirm->GetObject().SetActive(false);
    if (platform::Object* view = profilePictureView.Get()) view->SetActive(false);
}

void PlayerEditController::SelectPicture(int index) {
    if (!leagueModel || !playerProfileData || leagueModel->IsEmpty()) return;
    ShowSprite(avatarImage.Get(), playerProfileData->GetAvatar(index));
    // Works on a copy of the whole profile and changes one field, so the nickname survives. The
    // choice is stored at once, without waiting for confirm, and the picture view stays open.
    Data::PlayerProfileInfo profile = leagueModel->GetPlayerProfile();
    profile.AvatarIndex = index;
    leagueModel->EditPlayerProfile(profile);
}

// The typed text is ignored: any change puts kPlayerName back in the field.
void PlayerEditController::OnNameChanged(const std::string&) {
    if (platform::ui::Text* name = playerNameText.Get())
        name->SetText(Qor::Leaderboard::LeaderboardController::kPlayerName);
}

void PlayerEditController::OnEndEdit(const std::string& text) {
    if (leagueModel && !leagueModel->IsEmpty()) {
        Data::PlayerProfileInfo profile = leagueModel->GetPlayerProfile();
        profile.Nickname = text;
        leagueModel->EditPlayerProfile(profile);
    }
    // Runs even when nothing could be stored, so confirming closes the editor in every case.
    EndEdit();
}

} // namespace League
