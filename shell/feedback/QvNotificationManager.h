#pragma once
// Keeps one local notification pending that invites the player back: each home set-up cancels
// every pending notification and schedules the daily one again, 20 hours ahead, its text by
// whether the player has reached the castle's unlock level.
#include "framework/di/InjectDescriptor.h"
#include "platform/core/Component.h"

#include <string>

#include "shell/config/RemoteConfigManager.h"
#include "shell/feedback/MobileNotificationManager.h"

class QvNotificationManager final : public platform::Component,
                                    public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(QvNotificationManager, d) {
        d.Field(&QvNotificationManager::_notificationManager);
        d.Field(&QvNotificationManager::_remoteConfigManager);
    }

public:
    static constexpr int kDelayHours = 20;

    void SetUp();
    void ScheduleDailyNotification();

private:
    MobileNotificationManager* _notificationManager = nullptr;
    Project::RemoteConfigManager* _remoteConfigManager = nullptr;
    std::string _dailyNotifId = "daily";
};
