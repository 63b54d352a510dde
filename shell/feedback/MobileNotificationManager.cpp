#include "shell/feedback/MobileNotificationManager.h"

#include "framework/log/GameLog.h"
#include "platform/services/Notifications.h"

using Corvane::Utility::LogWrapper::GameLog;

void MobileNotificationManager::ClearNotifications() {
    // A desktop launch never comes from a notification.
    GameLog::Log(TAG, "App not opened from a notification");
    platform::services::Notifications::Get().CancelAll();
}

void MobileNotificationManager::CreateNotification(std::string_view id, std::string_view title,
                                                   std::string_view content, int hours, int mins,
                                                   int seconds) {
    platform::services::LocalNotification notification;
    notification.id = std::string(id);
    notification.channel = std::string(kChannelId);
    notification.title = std::string(title);
    notification.body = std::string(content);
    notification.delaySeconds = static_cast<double>(hours) * 3600 + static_cast<double>(mins) * 60 + seconds;
    platform::services::Notifications::Get().Schedule(std::move(notification));
}
