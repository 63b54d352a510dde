#include "platform/sdk/AnalyticsLog.h"

#include "platform/storage/DataFolder.h"

namespace platform::sdk {

void AnalyticsLog::SetFolder(std::filesystem::path folder) {
    m_Folder = std::move(folder);
    m_Out.SetFile({}); // chosen again at the next event
}

std::filesystem::path AnalyticsLog::File() const {
    if (!m_Out.File().empty()) return m_Out.File();
    return (m_Folder.empty() ? storage::DataFolder::Path() : m_Folder) / kFileName;
}

void AnalyticsLog::Append(std::string_view event, nlohmann::json params, int64_t frame, double time) {
    if (m_Out.File().empty()) m_Out.SetFile(File());
    nlohmann::json line = {{"seq", m_Count + 1}, {"frame", frame}, {"time", time}, {"event", event}};
    if (!params.is_null()) line["params"] = std::move(params);
    ++m_Count;
    // Invalid UTF-8 in a game string is replaced rather than losing the whole event.
    m_Out.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), time);
}

} // namespace platform::sdk
