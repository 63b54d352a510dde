#pragma once
// Local notifications, recorded instead of shown: each schedule or cancel rewrites the list of
// pending notifications to notifications.json in the folder (the data folder unless set), and
// is logged. The file is this run's view; nothing is read back.
#include "platform/core/Engine.h"

#include <filesystem>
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
    };

    // Replaces a pending notification with the same id. An error, and nothing scheduled, for
    // an empty id or channel or a negative or non-finite delay.
    bool Schedule(LocalNotification notification);
    bool Cancel(std::string_view id);
    int CancelChannel(std::string_view channel);
    int CancelAll();
    std::span<const Pending> PendingNotifications() const { return m_Pending; }

private:
    void Record();

    std::filesystem::path m_Folder;
    std::vector<Pending> m_Pending;
};

} // namespace platform::services
