#pragma once
// The publisher SDK's analytics transport, here a JSON-lines file: one event per line,
//
//   {"seq": 3, "frame": 120, "time": 2.0, "event": "game_started", "params": {...}}
//
// `seq` counts the events of this run and `time` is unscaled seconds since start, so headless
// runs write the same lines every time. Lines are written whole (storage::AppendLog): a line cut
// short by a crash is removed when the file is next opened, and while the file cannot be written
// (a full disk, a read-only folder) the events wait in memory and are retried, with one error
// when that starts and one warning when it ends.
#include "platform/storage/AppendLog.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace platform::sdk {

class AnalyticsLog {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    // The folder the file goes in; empty means the data folder, looked up at the first event.
    void SetFolder(std::filesystem::path folder);
    std::filesystem::path File() const;

    void Append(std::string_view event, nlohmann::json params, int64_t frame, double time);
    // Events recorded this run, written or waiting.
    int Written() const { return m_Count; }
    // Events that wait for the file to be writable again.
    size_t Pending() const { return m_Out.Pending(); }

private:
    std::filesystem::path m_Folder;
    storage::AppendLog m_Out{"Analytics"};
    int m_Count = 0;
};

} // namespace platform::sdk
