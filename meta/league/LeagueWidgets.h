#pragma once
// The small league widgets of the home and castle screens: the two buttons that open the league
// table (one with the trophy count, one with the stars), and the profile editor that picks the
// player's avatar.
#include "framework/di/InjectDescriptor.h"
#include "framework/di/Interfaces.h"
#include "framework/ui/UIFrame.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "shell/boot/LeagueData.h"
#include "shell/boot/LeagueModel.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerModel.h"

#include <string>

namespace platform {
class Object;
}
namespace platform::ui {
class Button;
class Image;
class Text;
} // namespace platform::ui

// Opens the league table and shows the player's trophies and avatar.
class LeaderboardButton final : public platform::Component,
                                public Corvane::InjectionFramework::IInjectable,
                                public Corvane::InjectionFramework::IInjected {
    CORVANE_INJECTABLE(LeaderboardButton, d) {
        d.Field(&LeaderboardButton::_uiFrame);
        d.Field(&LeaderboardButton::_leagueModel);
        d.Field(&LeaderboardButton::playerProfileData);
    }

public:
    platform::Handle<platform::ui::Image> _avatarImage;
    platform::Handle<platform::ui::Text> _trophyCountText;
    platform::Handle<platform::ui::Button> _openLeaderboardButton;
    Corvane::UIFramework::UIFrame* _uiFrame = nullptr;
    League::LeagueModel* _leagueModel = nullptr;
    Data::PlayerProfileData* playerProfileData = nullptr;

    void OnInjected() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Routine ShowWhenInjected();
    void RefreshAvatar();
    void Listen(bool on);
    bool _injected = false;
    bool m_Listening = false;
    int m_ProfileToken = 0;
};

// The newer meta's avatar button, shown only when the matchmaking screen is forced: opens the
// league table and shows the avatar and the stars.
class PlayerAvatarButton final : public platform::Component, public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(PlayerAvatarButton, d) {
        d.Field(&PlayerAvatarButton::_remoteConfigManager);
        d.Field(&PlayerAvatarButton::_uiFrame);
        d.Field(&PlayerAvatarButton::_playerProfileData);
        d.Field(&PlayerAvatarButton::_leagueModel);
        d.Field(&PlayerAvatarButton::_currencyConfigData);
        d.Field(&PlayerAvatarButton::_playerModel);
    }

public:
    platform::Handle<platform::ui::Button> _openLeaderboardButton;
    platform::Handle<platform::ui::Text> _starsCounter;
    platform::Handle<platform::ui::Image> _avatarImage;
    Project::RemoteConfigManager* _remoteConfigManager = nullptr;
    Corvane::UIFramework::UIFrame* _uiFrame = nullptr;
    Data::PlayerProfileData* _playerProfileData = nullptr;
    League::LeagueModel* _leagueModel = nullptr;
    Data::CurrencyConfigData* _currencyConfigData = nullptr;
    PlayerModel* _playerModel = nullptr;

    void UpdateStats();
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_ProfileToken = 0;
    bool m_Subscribed = false;
};

namespace League {

// Opens the league table on the frame as the flow does; false (logged) when nothing can.
bool OpenLeagueTable(Corvane::UIFramework::UIFrame* frame, const char* from);

class ProfilePictureController final : public platform::Component {
public:
    platform::Handle<platform::ui::Image> AvatarImage;
    platform::Handle<platform::ui::Button> Button;
};

// The profile editor: the edit button opens the avatar picker, a picked avatar is stored at
// once, confirm stores the shown name ("你") and closes the picker.
class PlayerEditController final : public platform::Component,
                                   public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(PlayerEditController, d) {
        d.Field(&PlayerEditController::leagueModel);
        d.Field(&PlayerEditController::playerProfileData);
    }

public:
    LeagueModel* leagueModel = nullptr;
    Data::PlayerProfileData* playerProfileData = nullptr;
    platform::Handle<platform::ui::Image> avatarImage;
    platform::Handle<platform::ui::Text> playerNameText;
    platform::Handle<platform::ui::Button> editNameButton;
    platform::Handle<platform::ui::Button> confirmEditButton;
    std::string profilePictureTemplate;
    platform::Handle<platform::Object> profilePictureContainer;
    platform::Handle<platform::Object> profilePictureView;

    void Start() override;
    void StartEdit();
    void EndEdit();
    void SelectPicture(int index);
    void OnNameChanged(const std::string& text);
    void OnEndEdit(const std::string& text);
};

} // namespace League
