#pragma once
// What sits on a navigation tab besides its button: a lock until a level (castle, heroes,
// survival), a badge (castle: enough units to raid; heroes: a power unlocked), the heroes tab's
// presence switch, and a click sound for any button.
#include "framework/di/InjectDescriptor.h"
#include "framework/signals/SignalHub.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shell/config/RemoteRecords.h"
#include "shell/monetization/Brindle.h"
#include "shell/player/PlayerModel.h"

#include <optional>

namespace platform {
class Object;
}
namespace platform::ui {
class Button;
}
namespace Data {
class CurrencyData;
}
namespace Raid {
class RaidConfigData;
}
class FeedbackData;

namespace Home {

class NavBarButton;

// Locks its tab while the saved level index is below the requirement; never for the base (−1).
class NavBarButtonLock : public platform::Component {
public:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void RefreshLock();
    virtual int GetLevelRequirement() const { return -1; }

protected:
    virtual void OnAwake() {}
    virtual void OnStart() {}
    // OnStart of the locks that wait for the publisher SDK: refresh once it has initialised.
    void RefreshWhenSdkReady(bool rereadRecord);
    virtual void ReadRecord() {}

    NavBarButton* _navBarButton = nullptr;

private:
    Brindle::Token m_InitToken = 0;
};

class NavBarButtonLockCity final : public NavBarButtonLock {
public:
    int GetLevelRequirement() const override { return _castleSettings.unlocksAfterLevel; }

protected:
    void OnAwake() override { ReadRecord(); }
    void OnStart() override { RefreshWhenSdkReady(true); }
    void ReadRecord() override;

private:
    CastleSettings _castleSettings;
};

class NavBarButtonLockHeroes final : public NavBarButtonLock {
public:
    int GetLevelRequirement() const override;

protected:
    void OnStart() override { RefreshWhenSdkReady(false); }
};

class NavBarButtonLockSurvival final : public NavBarButtonLock {
public:
    int GetLevelRequirement() const override { return _unlocksAtLevel; }

protected:
    void OnAwake() override { ReadRecord(); }
    void OnStart() override { RefreshWhenSdkReady(true); }
    void ReadRecord() override;

private:
    int _unlocksAtLevel = 0;
};

class NavBarButtonBadgeController : public platform::Component {
public:
    platform::Handle<platform::Object> badge;
    platform::Handle<NavBarButton> button;

    void ShowBadge(bool show);
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual void OnStart() {}
    virtual void OnOnDestroy() {}
    virtual void OnNavButtonClicked() { ShowBadge(false); }
    // The models and the hub of the project scope go before the screens at shutdown, while
    // every object is disabled before anything is destroyed: listeners follow enable.
    virtual void Listen(bool on) { static_cast<void>(on); }
    bool Started() const { return m_Started; }

private:
    int m_ClickToken = 0;
    bool m_Subscribed = false;
    bool m_Started = false;
};

// Shown while the units would pay for a raid, unless the castle tab is the one shown.
class BadgeControllerCastle final : public NavBarButtonBadgeController,
                                    public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(BadgeControllerCastle, d) { d.Field(&BadgeControllerCastle::_playerModel); }

public:
    const Data::CurrencyData* unitCurrency = nullptr;
    const Raid::RaidConfigData* raidConfigData = nullptr;
    PlayerModel* _playerModel = nullptr;

    void Evaluate();

protected:
    void OnStart() override;
    void OnOnDestroy() override;
    void Listen(bool on) override;

private:
    Brindle::Token m_InitToken = 0;
    int m_ChangedToken = 0;
    bool m_Listening = false;
    bool m_SdkReady = false;
};

// Shown when a power is unlocked at or past the heroes' level; only a tap hides it.
class BadgeControllerHeroes final : public NavBarButtonBadgeController,
                                    public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(BadgeControllerHeroes, d) { d.Field(&BadgeControllerHeroes::_signalHub); }

public:
    Corvane::SignalHub::SignalHub* _signalHub = nullptr;

protected:
    void Listen(bool on) override;
};

// The heroes tab exists only while heroes are switched on.
class HeroNavBarButtonValidation final : public platform::Component {
public:
    void Start() override;
    void OnDestroy() override;

private:
    Brindle::Token m_InitToken = 0;
};

class ButtonFeedback final : public platform::Component {
public:
    FeedbackData* onClickFeedback = nullptr;
    platform::Handle<platform::ui::Button> button;

    void OnEnable() override;
    void OnDisable() override;

private:
    int m_Listener = -1;
};

} // namespace Home
