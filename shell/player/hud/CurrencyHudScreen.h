#pragma once
// The strips of balance counters above the menus: the original game's jumps to each new balance,
// the newer meta's counts up to it and carries the settings, no-ads and league buttons. Between
// opening and closing each listens to the player model and tells the doober screen where its
// counters are.
#include "framework/di/InjectDescriptor.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UIScreen.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/flow/DooberSignals.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/hud/CurrencyInfo.h"

#include <memory>
#include <vector>

namespace platform::ui {
class Button;
}

namespace Project::Screens {

class CurrencyHudScreen : public Corvane::UIFramework::UIScreen<>,
                          public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(CurrencyHudScreen, d) {
        d.Field(&CurrencyHudScreen::_playerModel);
        d.Field(&CurrencyHudScreen::_uiFrame);
    }

public:
    CurrencyHudScreen();
    std::vector<CurrencyInfo> _currencyInfos;
    const CurrencyInfo* CounterOf(const Data::CurrencyData& currency);

protected:
    void OnOpening() override;
    void OnOpened() override;
    void OnClosing() override;
    void OnClosed() override;
    virtual void ShowChange(CurrencyInfo& counter);
    virtual void ShowAll();
    virtual void RegisterProviders(bool on);

    PlayerModel* _playerModel = nullptr;
    Corvane::UIFramework::UIFrame* _uiFrame = nullptr;

private:
    std::unique_ptr<CurrencyTargetProvider> m_Provider;
    int m_CurrencyToken = 0;
};

class CurrencyHudScreenZun final : public CurrencyHudScreen {
    CORVANE_INJECTABLE(CurrencyHudScreenZun, d) {
        d.Base<CurrencyHudScreen>();
        d.Field(&CurrencyHudScreenZun::_remoteConfigManager);
    }

public:
    static constexpr float kCountUpDelay = 0.3f;
    static constexpr float kCountUpDuration = 0.5f;

    CurrencyHudScreenZun();
    platform::Handle<platform::ui::Button> _noAdsButton;
    platform::Handle<platform::ui::Button> _settingsButton;
    platform::Handle<platform::ui::Button> _leaderboardButton;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnOpening() override;
    void ShowChange(CurrencyInfo& counter) override;
    void RegisterProviders(bool on) override;

private:
    platform::Routine CountUp(CurrencyInfo* counter);
    Project::RemoteConfigManager* _remoteConfigManager = nullptr; // held, not read
    std::unique_ptr<Qor::UI::IDooberPositionProviderOf<Home::CurrencyHudZunKey>> m_StarProvider;
};

} // namespace Project::Screens
