/*
 * Wires up the home scene: Setup binds the manager and the notification service, and PostSetup
 * then starts the notification manager, logging an error if none is assigned. HomeManager listens
 * on the hub between Open and Close.
 */
#include "meta/home/HomeScope.h"

#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "shell/feedback/MobileNotificationManager.h"
#include "shell/feedback/QvNotificationManager.h"
#include "shell/flow/FlowSignals.h"

namespace Home {

void HomeManager::Open() {
    if (!signalHub) return;
    signalHub->Get<Signals::GameModeUnlockedSignal>().AddListener(this, [](Signals::GameMode mode) {
        if (mode == Signals::GameMode::Survival) platform::log::Error(kSurvivalUnlockedMessage);
    });
}

// Listeners were added with this object as their owner, so one call drops them all before it is
// destroyed.
void HomeManager::Close() {
    if (signalHub) signalHub->RemoveAllListeners(this);
}

void HomeInstaller::Setup() {
    if (HomeManager* manager = _homeManager.Get()) BindObject(*manager);
    FromNew<MobileNotificationManager>();
}

void HomeInstaller::PostSetup() {
    QvNotificationManager* notifications = notificationManager.Get();
    if (!notifications) {
        platform::log::Errorf("Home.HomeInstaller on '{}': no notificationManager to set up",
                              GetObject().Name());
        return;
    }
    notifications->SetUp();
}

// A missing showcase is skipped and the other still switches.
void HomeScene::Show(bool home) {
    if (platform::Object* o = homeShowcase.Get()) o->SetActive(home);
    if (platform::Object* o = heroShowcase.Get()) o->SetActive(!home);
}

} // namespace Home
