#pragma once
// The home scope's local notifications, over the platform's notifications service (on the
// desktop a recorder writing what would be shown, and when, to the data folder).
#include <string>
#include <string_view>

class MobileNotificationManager {
public:
    static constexpr std::string_view TAG = "MobileNotificationManager";
    static constexpr std::string_view kChannelId = "Default_Channel";
    static constexpr std::string_view kChannelDescription = "Generic notifications";

    // Logs the notification the app was last opened from, then cancels every pending one.
    void ClearNotifications();
    // Due hours x 3600 + mins x 60 + seconds seconds from now, on the default channel; one of
    // the same id is replaced.
    void CreateNotification(std::string_view id, std::string_view title, std::string_view content, int hours,
                            int mins, int seconds);
};
