/*
 * Checks named events and appends each accepted one as a JSON line through m_Out. A refused id or
 * value returns before the count or the file is touched. The path is fixed at the first accepted
 * event after the start or after SetFolder.
 */
#include "platform/services/DesignAnalytics.h"

#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace platform::services {

DesignAnalytics& DesignAnalytics::Get() {
    return Engine::Get().Service<DesignAnalytics>();
}

// Once a path is fixed the log's own answer wins; before that, this works out where the next event
// would go.
std::filesystem::path DesignAnalytics::File() const {
    if (!m_Out.File().empty()) return m_Out.File();
    return (m_Folder.empty() ? storage::DataFolder::Path() : m_Folder) / "design_events.jsonl";
}

std::optional<std::string_view> DesignAnalytics::ProblemWithId(std::string_view id) {
    if (id.empty()) return "it is empty";
    int parts = 0;
    size_t start = 0;
    while (true) {
        size_t end = id.find(':', start);
        // "level:3:win" is cut into "level", "3" and "win". "level:" leaves an empty last part and
        // is refused.
        std::string_view part =
            id.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty()) return "it has an empty part";
        if (part.size() > 64) return "a part is longer than 64 characters";
        for (char c : part) {
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      std::strchr(" -_.()!?", c) != nullptr;
            // strchr also finds the terminating zero, so a zero character in the id needs its own
            // test.
            if (!ok || c == '\0')
                return "a part has a character other than letters, digits, spaces and -_.()!?";
        }
        if (++parts > 5) return "it has more than five parts";
        if (end == std::string_view::npos) return std::nullopt;
        start = end + 1;
    }
}

bool DesignAnalytics::Event(std::string_view eventId, std::optional<double> value) {
    if (auto problem = ProblemWithId(eventId)) {
        log::Errorf("DesignAnalytics: event id '{}' is refused: {}", eventId, *problem);
        return false;
    }
    // JSON has no form for NaN or infinity.
    if (value && !std::isfinite(*value)) {
        log::Errorf("DesignAnalytics: event '{}' has a value that is not a number", eventId);
        return false;
    }
    // The count lives in memory, so seq starts from 1 again with each new service object.
    nlohmann::json line{{"seq", m_Count + 1},
                        {"timeMs", std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count()},
                        {"event", eventId}};
    if (value) line["value"] = *value;
    if (m_Out.File().empty()) m_Out.SetFile(File());
    ++m_Count;
    // Append gets steady-clock seconds, which do not jump when the system clock is set; timeMs in
    // the line is wall-clock time.
    m_Out.Append(line.dump(),
                 std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
    log::Debug(Format("Design event: {}", eventId));
    return true;
}

} // namespace platform::services
