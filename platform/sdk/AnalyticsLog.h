#pragma once
// The publisher SDK's analytics transport, here a JSON-lines file: one event per line,
//
//   {"seq": 3, "frame": 120, "time": 2.0, "event": "game_started", "params": {...}}
//
// `seq` counts the events of this run and `time` is unscaled seconds since start, so headless
// runs write the same lines every time. Each line is written whole and flushed, so a crash loses
// at most the line being written. The file is opened on the first event; when it cannot be, an
// error names it once and events are dropped.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace platform::sdk {

class AnalyticsLog {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    // The folder the file goes in; empty means the data folder, looked up at the first event.
    void SetFolder(std::filesystem::path folder);
    std::filesystem::path File() const;

    void Append(std::string_view event, nlohmann::json params, int64_t frame, double time);
    int Written() const { return m_Written; }

private:
    bool Open();

    std::filesystem::path m_Folder;
    std::filesystem::path m_OpenedFile;
    std::ofstream m_Out;
    bool m_Failed = false;
    int m_Written = 0;
};

} // namespace platform::sdk
