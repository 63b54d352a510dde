#include "platform/sdk/AnalyticsLog.h"

#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"

#include <cerrno>
#include <cstring>

namespace platform::sdk {

void AnalyticsLog::SetFolder(std::filesystem::path folder) {
    m_Folder = std::move(folder);
    m_Out.close();
    m_OpenedFile.clear();
    m_Failed = false;
}

std::filesystem::path AnalyticsLog::File() const {
    if (!m_OpenedFile.empty()) return m_OpenedFile;
    return (m_Folder.empty() ? storage::DataFolder::Path() : m_Folder) / kFileName;
}

bool AnalyticsLog::Open() {
    if (m_Out.is_open()) return true;
    if (m_Failed) return false;
    std::filesystem::path file = File();
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    m_Out.open(file, std::ios::binary | std::ios::app);
    if (!m_Out) {
        log::Errorf("Analytics cannot be written to '{}' ({}); events are dropped", file.string(),
                    std::strerror(errno));
        m_Failed = true;
        return false;
    }
    m_OpenedFile = file;
    return true;
}

void AnalyticsLog::Append(std::string_view event, nlohmann::json params, int64_t frame, double time) {
    if (!Open()) return;
    nlohmann::json line = {{"seq", m_Written + 1}, {"frame", frame}, {"time", time}, {"event", event}};
    if (!params.is_null()) line["params"] = std::move(params);
    // Invalid UTF-8 in a game string is replaced rather than losing the whole event.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    m_Out.write(text.data(), static_cast<std::streamsize>(text.size()));
    m_Out.flush();
    if (!m_Out) {
        log::Errorf("Analytics write to '{}' failed ({}); events are dropped", m_OpenedFile.string(),
                    std::strerror(errno));
        m_Out.close();
        m_Failed = true;
        return;
    }
    ++m_Written;
}

} // namespace platform::sdk
