#pragma once
// The home scene's scope: its installer binds the home manager and the notification service and,
// once composed, has the daily reminder scheduled again; the home manager, which only listens to
// mode unlocks; and the scene's two showcases.
#include "framework/di/InjectDescriptor.h"
#include "framework/di/Installer.h"
#include "framework/signals/SignalHub.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string_view>

class QvNotificationManager;
namespace platform {
class Object;
}

namespace Home {

class HomeManager final : public platform::Component, public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(HomeManager, d) { d.Field(&HomeManager::signalHub); }

public:
    static constexpr std::string_view kSurvivalUnlockedMessage = "SURVIVAL UNLOCKED. DO SOMETHING!!";

    Corvane::SignalHub::SignalHub* signalHub = nullptr;

    void Open();
    void Close();
    void OnDestroy() override { Close(); }
};

class HomeInstaller final : public Corvane::InjectionFramework::Installer {
public:
    platform::Handle<HomeManager> _homeManager;
    platform::Handle<QvNotificationManager> notificationManager;

protected:
    void Setup() override;
    void PostSetup() override;
};

// Shows one of the home scene's two showcases.
class HomeScene final : public platform::Component {
public:
    platform::Handle<platform::Object> homeShowcase, heroShowcase;

    void ShowHomeShowcase() { Show(true); }
    void ShowHeroShowcase() { Show(false); }

private:
    void Show(bool home);
};

} // namespace Home
