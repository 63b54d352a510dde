#pragma once
// Plain tab screens of the home scene. PlayScreen shows the level world with the original game's
// start view (or its upgrade view, once the first levels are behind the player) and the menu
// music; the powers and upgrade screens switch to the menu music; the others only open and close.
#include "framework/di/InjectDescriptor.h"
#include "framework/signals/SignalHub.h"
#include "framework/ui/UIScreen.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/flow/GameScope.h"

namespace Home {

class PlayScreen final : public Corvane::UIFramework::UIScreen<>,
                         public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(PlayScreen, d) {
        d.Field(&PlayScreen::_gameManager);
        d.Field(&PlayScreen::_remoteConfigManager);
        d.Field(&PlayScreen::_signalHub);
    }

public:
    // Below this saved level index the original game starts from its start view, not the upgrades.
    static constexpr int kUpgradeViewFromLevel = 2;

    Game::GameManager* _gameManager = nullptr;
    Project::RemoteConfigManager* _remoteConfigManager = nullptr;
    Corvane::SignalHub::SignalHub* _signalHub = nullptr;

protected:
    void OnOpening() override;
    void OnClosing() override;
};

class PowersScreen final : public Corvane::UIFramework::UIScreen<> {
protected:
    void OnOpening() override;
};

class UpgradeScreen final : public Corvane::UIFramework::UIScreen<> {
protected:
    void OnOpening() override;
};

class RaidScreen final : public Corvane::UIFramework::UIScreen<> {};
class HomeHudScreen final : public Corvane::UIFramework::UIScreen<> {};

} // namespace Home

class QuestsScreen final : public Corvane::UIFramework::UIScreen<> {};
