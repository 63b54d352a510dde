#pragma once
// The second analytics service: named design events, appended one JSON object a line to
// design_events.jsonl in the folder (the data folder unless set). An event id is one to five
// parts joined by ':', each 1 to 64 of letters, digits, spaces and - _ . ( ) ! ? ; a bad id is
// an error naming it and nothing is written. Lines are written whole (storage::AppendLog): a line
// cut short by a crash is removed, and events wait in memory while the file cannot be written.
#include "platform/core/Engine.h"
#include "platform/storage/AppendLog.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform::services {

class DesignAnalytics final : public EngineService {
public:
    explicit DesignAnalytics(Engine&) {}
    static DesignAnalytics& Get();

    void SetFolder(std::filesystem::path folder) {
        m_Folder = std::move(folder);
        m_Out.SetFile({}); // chosen again at the next event
    }
    std::filesystem::path File() const;

    // True when the event is recorded (written, or waiting for the file to be writable).
    bool Event(std::string_view eventId, std::optional<double> value = std::nullopt);
    int EventCount() const { return m_Count; }

    // Why `eventId` is refused, or nothing when it is fine.
    static std::optional<std::string_view> ProblemWithId(std::string_view eventId);

private:
    std::filesystem::path m_Folder;
    int m_Count = 0;
    storage::AppendLog m_Out{"Design analytics"};
};

} // namespace platform::services
