#pragma once
// The castle's HUD in the original game: units against the capacity, the raid button with its
// unit requirement, trophies, the player's avatar, the castle level and the league table. While
// open it is where unit icons land.
#include "framework/di/InjectDescriptor.h"
#include "framework/di/Interfaces.h"
#include "framework/toolbox/DooberPositionProvider.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UIScreen.h"
#include "framework/util/Event.h"
#include "platform/core/Handle.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/boot/LeagueModel.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/hud/CurrencyInfo.h"

#include <memory>
#include <vector>

namespace platform::ui {
class Button;
class Text;
class Image;
class RectTransform;
} // namespace platform::ui

namespace Castle {

class CastleHudScreen final : public Corvane::UIFramework::UIScreen<>,
                              public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(CastleHudScreen, d) {
        d.Field(&CastleHudScreen::uiFrame);
        d.Field(&CastleHudScreen::playerModel);
        d.Field(&CastleHudScreen::buildingConfig);
        d.Field(&CastleHudScreen::leagueModel);
        d.Field(&CastleHudScreen::playerProfileData);
        d.Field(&CastleHudScreen::raidConfigData);
    }

public:
    static constexpr int kDooberProviderPriority = 1;
    Qor::Event<> OnRaid;

    Corvane::UIFramework::UIFrame* uiFrame = nullptr;
    PlayerModel* playerModel = nullptr;
    BuildingConfigData* buildingConfig = nullptr;
    League::LeagueModel* leagueModel = nullptr;
    Data::PlayerProfileData* playerProfileData = nullptr;
    Raid::RaidConfigData* raidConfigData = nullptr;

    platform::Handle<platform::ui::Button> raidButton, leaderboardButton;
    platform::Handle<platform::ui::Text> raidButtonText, trophyCountText, castleLevelText;
    const Data::CurrencyData* stolenCurrency = nullptr;
    std::vector<platform::Handle<platform::Object>> raidGroup;
    Project::Screens::CurrencyInfo unitsCurrencyInfo;
    platform::Handle<platform::ui::Image> avatarImage;

    CastleHudScreen();
    ~CastleHudScreen() override;
    // The model's listeners live while the screen is shown: dropped on disable, before the
    // scopes that own the model are torn down.
    void OnDisable() override;
    void RefreshUnits();
    void RefreshRaidEnabled();
    void RefreshCastleLevel();
    void RefreshAvatar();
    void RaidClicked();

protected:
    void OnCreated() override;
    void OnOpening() override;
    void OnOpened() override;
    void OnClosing() override;

private:
    void Subscribe();
    void Unsubscribe();
    std::unique_ptr<Qor::UI::IDooberPositionProviderOf<Project::Screens::CurrencyKey>> m_Provider;
    int m_CurrencyToken = 0, m_UpgradeToken = 0, m_ProfileToken = 0;
};

} // namespace Castle
