/*
 * Renews the daily reminder on set-up. SetUp clears first and schedules second, since the reverse
 * order would cancel the new reminder. The text is fixed at scheduling time, so levels gained
 * afterwards do not change it.
 */
#include "shell/feedback/QvNotificationManager.h"

#include "platform/log/Log.h"
#include "platform/services/Localization.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/config/RemoteRecords.h"
#include "shell/feedback/MobileNotificationManager.h"
#include "shell/player/QvPlayerData.h"

void QvNotificationManager::SetUp() {
    if (!_notificationManager) {
        platform::log::Error("QvNotificationManager: no notification service in the home scope");
        return;
    }
    _notificationManager->ClearNotifications();
    ScheduleDailyNotification();
}

// Needs _notificationManager to be set; SetUp checks that before calling.
void QvNotificationManager::ScheduleDailyNotification() {
    auto& texts = platform::services::Localization::Get();
    std::shared_ptr<CastleSettings> castle =
        _remoteConfigManager ? _remoteConfigManager->GetConfig<CastleSettings>() : nullptr;
    // Without a config the default of CastleSettings is the threshold. A level equal to it already
    // gets the raid text.
    const int unlock = castle ? castle->unlocksAfterLevel : CastleSettings{}.unlocksAfterLevel;
    const std::string title = texts.Translate("notification-daily-title");
    const std::string text =
        texts.Translate(QvPlayerData::level() < unlock ? "notification-default-description"
                                                       : "notification-raid-description");
    _notificationManager->CreateNotification(_dailyNotifId, title, text, kDelayHours, 0, 0);
}
