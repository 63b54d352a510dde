#pragma once
// Local notifications, recorded instead of shown: each schedule, cancel or channel registration
// rewrites the channels and the pending notifications to notifications.json in the folder (the
// data folder unless set), and is logged. The file is this run's view; nothing is read back.
#include "platform/core/Engine.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::services {

struct LocalNotification {
    std::string id;
    std::string channel;
    std::string title;
    std::string body;
    double delaySeconds = 0;
    int badgeNumber = 0;
};

// A channel as the phone's notification settings show it.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3; // 4 is high
    bool canBypassDnd = false;
    bool canShowBadge = true;
    bool enableLights = false;
    bool enableVibration = false;
    bool operator==(const NotificationChannel&) const = default;
};

// The notification the app was launched from.
struct OpenedNotification {
    int number = 0;
    std::string channel;
    std::string title;
};

class Notifications final : public EngineService {
public:
    explicit Notifications(Engine&) {}
    static Notifications& Get();

    void SetFolder(std::filesystem::path folder) { m_Folder = std::move(folder); }
    std::filesystem::path File() const;

    struct Pending {
        LocalNotification notification;
        int64_t scheduledAtUnix = 0;
        int64_t fireAtUnix = 0;
        int number = 0; // the platform's own id, new for each schedule
    };

    // Registers or replaces the channel of that id.
    void RegisterChannel(NotificationChannel channel);
    const NotificationChannel* Channel(std::string_view id) const;

    // Replaces a pending notification with the same id. An error, and nothing scheduled, for
    // an empty id or channel or a negative or non-finite delay.
    bool Schedule(LocalNotification notification);
    bool Cancel(std::string_view id);
    int CancelChannel(std::string_view channel);
    int CancelAll();
    // Removes what the phone shows; nothing is shown on the desktop, so this only logs.
    void CancelAllDisplayed();
    std::span<const Pending> PendingNotifications() const { return m_Pending; }
    // A desktop launch never comes from a notification; tests set one to stand for it.
    const std::optional<OpenedNotification>& LastOpened() const { return m_LastOpened; }
    void SetLastOpened(std::optional<OpenedNotification> opened) { m_LastOpened = std::move(opened); }

private:
    void Record();

    std::filesystem::path m_Folder;
    std::vector<Pending> m_Pending;
    std::vector<NotificationChannel> m_Channels;
    std::optional<OpenedNotification> m_LastOpened;
    int m_NextNumber = 1;
};

} // namespace platform::services
