#pragma once
// The home scope's local notifications, over the platform's notifications service (on the
// desktop a simulator logging what would be shown, and when, and recording it to the data
// folder). Each notification has a channel of its own id.
#include "framework/di/Interfaces.h"
#include "platform/services/Notifications.h"

#include <string>
#include <string_view>

class MobileNotificationManager final : public Corvane::InjectionFramework::IInjected {
public:
    static constexpr std::string_view TAG = "MobileNotificationManager";
    static constexpr std::string_view kChannelName = "Default_Channel";
    static constexpr std::string_view kChannelDescription = "Generic notifications";
    static constexpr int kImportanceHigh = 4;

    // The channel registered for a notification of that id.
    static platform::services::NotificationChannel ChannelFor(std::string_view id);

    // Logs the notification the app was opened from, if any, then cancels every scheduled and
    // every shown notification.
    void ClearNotifications();
    // Due hours x 3600 + mins x 60 + seconds seconds from now, with badge 1, on the channel of
    // its id; one of the same id is replaced.
    void CreateNotification(std::string_view id, std::string_view title, std::string_view content, int hours,
                            int mins, int seconds);
    void OnInjected() override {}
};
