/*
 * Turns a request into a registered channel and a scheduled notification through the platform's
 * service singleton, and clears whatever that service holds. No state is kept here. The id serves
 * as both notification id and channel id, which ties the two together.
 */
#include "shell/feedback/MobileNotificationManager.h"

#include "framework/log/GameLog.h"

#include <string>

using Corvane::Utility::LogWrapper::GameLog;

platform::services::NotificationChannel MobileNotificationManager::ChannelFor(std::string_view id) {
    platform::services::NotificationChannel channel;
    channel.id = std::string(id);
    channel.name = std::string(kChannelName);
    channel.description = std::string(kChannelDescription);
    channel.importance = kImportanceHigh;
    channel.canBypassDnd = false;
    channel.canShowBadge = true;
    channel.enableLights = true;
    channel.enableVibration = true;
    return channel;
}

void MobileNotificationManager::ClearNotifications() {
    auto& notifications = platform::services::Notifications::Get();
    // With no opened notification only the log line is skipped; both cancels still run.
    if (const auto& opened = notifications.LastOpened())
        GameLog::Log(TAG, "AndroidNotification id: " + std::to_string(opened->number) +
                              " Channel: " + opened->channel + " Notification Title: " + opened->title);
    notifications.CancelAll();
    notifications.CancelAllDisplayed();
}

void MobileNotificationManager::CreateNotification(std::string_view id, std::string_view title,
                                                   std::string_view content, int hours, int mins,
                                                   int seconds) {
    auto& notifications = platform::services::Notifications::Get();
    // Registered before scheduling, because the notification names this channel by id and Android
    // 8 and later does not show one whose channel is missing.
    notifications.RegisterChannel(ChannelFor(id));
    platform::services::LocalNotification notification;
    notification.id = std::string(id);
    notification.channel = std::string(id);
    notification.title = std::string(title);
    notification.body = std::string(content);
    // Hours and minutes become double before multiplying, so large values cannot overflow int.
    // Arguments 20, 0, 0 give 72000.
    notification.delaySeconds = static_cast<double>(hours) * 3600 + static_cast<double>(mins) * 60 + seconds;
    notification.badgeNumber = 1;
    notifications.Schedule(std::move(notification));
}
