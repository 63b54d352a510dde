/*
 * Keeps notification channels and pending notifications in memory and mirrors both to
 * notifications.json. Changes to either list end in Record, which writes the file anew from
 * memory. Ids are the keys: registering or scheduling with a known id replaces the old entry in
 * its place, and the cancel methods remove pending entries by id, by channel or all together.
 */
#include "platform/services/Notifications.h"

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>

namespace platform::services {
namespace {
int64_t NowUnix() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
// Falls back to the plain number when the time cannot be converted or formatted. With a four-digit
// year the text takes 19 characters, well within the buffer.
std::string LocalTime(int64_t unix) {
    const std::time_t t = static_cast<std::time_t>(unix);
    std::tm local{};
    if (!localtime_r(&t, &local)) return std::to_string(unix);
    char text[32];
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) ? std::string(text)
                                                                         : std::to_string(unix);
}
} // namespace

void Notifications::RegisterChannel(NotificationChannel channel) {
    if (channel.id.empty()) {
        log::Error("Notifications.RegisterChannel: a channel needs an id");
        return;
    }
    // Logged before the channel is moved into the list, since the move may empty its strings.
    log::Infof("Notification channel registered: '{}' ({}, importance {})", channel.id, channel.name,
               channel.importance);
    auto same = std::find_if(m_Channels.begin(), m_Channels.end(),
                             [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (same != m_Channels.end())
        *same = std::move(channel);
    else
        m_Channels.push_back(std::move(channel));
    Record();
}

// The pointer leads into m_Channels, so registering another channel may leave it dangling.
const NotificationChannel* Notifications::Channel(std::string_view id) const {
    auto it = std::find_if(m_Channels.begin(), m_Channels.end(),
                           [&](const NotificationChannel& c) { return c.id == id; });
    return it == m_Channels.end() ? nullptr : &*it;
}

// Only logs; the pending notifications stay scheduled.
void Notifications::CancelAllDisplayed() {
    log::Info("Notifications cancelled: all shown (none on the desktop)");
}

Notifications& Notifications::Get() {
    return Engine::Get().Service<Notifications>();
}

std::filesystem::path Notifications::File() const {
    return (m_Folder.empty() ? storage::DataFolder::Path() : m_Folder) / "notifications.json";
}

bool Notifications::Schedule(LocalNotification n) {
    // The channel must be named but need not be registered.
    if (n.id.empty() || n.channel.empty()) {
        log::Errorf(
            "Notifications.Schedule: a notification needs an id and a channel (id '{}', channel '{}')", n.id,
            n.channel);
        return false;
    }
    // NaN and infinity have to be stopped here because llround gives no meaningful result for
    // them. A delay of zero is accepted.
    if (!std::isfinite(n.delaySeconds) || n.delaySeconds < 0) {
        log::Errorf("Notifications.Schedule '{}': the delay {} is not a time from now", n.id, n.delaySeconds);
        return false;
    }
    int64_t now = NowUnix();
    // Rounded to whole seconds, halves away from zero: a delay of 90.5 at time 1000 fires at 1091.
    int64_t fireAt = now + static_cast<int64_t>(std::llround(n.delaySeconds));
    // The notification moves into p here, so the lines below read it from p and not from n. A
    // replacement also takes a new number, although it keeps the old entry's place in the list.
    Pending p{std::move(n), now, fireAt, m_NextNumber++};
    log::Infof("Notification scheduled: '{}' on '{}' in {} s (at {} local time, badge {}): {}",
               p.notification.id, p.notification.channel, p.notification.delaySeconds, LocalTime(fireAt),
               p.notification.badgeNumber, p.notification.title);
    auto same = std::find_if(m_Pending.begin(), m_Pending.end(),
                             [&](const Pending& q) { return q.notification.id == p.notification.id; });
    if (same != m_Pending.end())
        *same = std::move(p);
    else
        m_Pending.push_back(std::move(p));
    Record();
    return true;
}

bool Notifications::Cancel(std::string_view id) {
    size_t removed = std::erase_if(m_Pending, [&](const Pending& p) { return p.notification.id == id; });
    // With no match the file is left as it is.
    if (removed == 0) return false;
    log::Infof("Notification cancelled: '{}'", id);
    Record();
    return true;
}

// Answers how many were removed; the log and the file are touched only when that is more than
// zero.
int Notifications::CancelChannel(std::string_view channel) {
    size_t removed =
        std::erase_if(m_Pending, [&](const Pending& p) { return p.notification.channel == channel; });
    if (removed > 0) {
        log::Infof("Notifications cancelled on '{}': {}", channel, removed);
        Record();
    }
    return static_cast<int>(removed);
}

int Notifications::CancelAll() {
    int removed = static_cast<int>(m_Pending.size());
    // The size is taken before clearing. Unlike the other cancels, this one logs and writes the
    // file even when nothing was pending.
    m_Pending.clear();
    log::Infof("Notifications cancelled: all ({})", removed);
    Record();
    return removed;
}

void Notifications::Record() {
    // Started as an explicit array so that an empty list is written as [] and not as null; the
    // same goes for the channels below. fireAt holds the exact second, and fireAtLocal repeats it
    // as readable text in the machine's time zone.
    nlohmann::json list = nlohmann::json::array();
    for (const Pending& p : m_Pending)
        list.push_back({{"id", p.notification.id},
                        {"number", p.number},
                        {"channel", p.notification.channel},
                        {"title", p.notification.title},
                        {"body", p.notification.body},
                        {"delaySeconds", p.notification.delaySeconds},
                        {"badgeNumber", p.notification.badgeNumber},
                        {"scheduledAt", p.scheduledAtUnix},
                        {"fireAt", p.fireAtUnix},
                        {"fireAtLocal", LocalTime(p.fireAtUnix)}});
    nlohmann::json channels = nlohmann::json::array();
    for (const NotificationChannel& c : m_Channels)
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"description", c.description},
                            {"importance", c.importance},
                            {"canBypassDnd", c.canBypassDnd},
                            {"canShowBadge", c.canShowBadge},
                            {"enableLights", c.enableLights},
                            {"enableVibration", c.enableVibration}});
    // The outer braces hold pairs that begin with a string, which the JSON library turns into an
    // object with two keys. Since the text is built from the full lists, a cancelled entry
    // disappears from the file at this write.
    storage::WriteFileAtomically(
        File(), nlohmann::json{{"channels", channels}, {"notifications", list}}.dump(2) + "\n");
}

} // namespace platform::services
