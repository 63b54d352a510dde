/*
 * Holds ready callbacks until Initialize, which stores the override, marks the manager ready,
 * fixes the game mode and then runs the queue. Later subscribers run at once, and later Initialize
 * calls change nothing. ForceDebugDisabled can switch the override off afterwards without altering
 * that mode.
 */
#include "shell/config/RemoteConfigManager.h"

#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"

#include <algorithm>

namespace Project {

// Tokens count up from 1, so 0 can mean that nothing was queued, whether the handler was empty or
// has already run.
RemoteConfigManager::Token RemoteConfigManager::AddOnReady(std::function<void()> handler) {
    if (!handler) return 0;
    if (m_IsReady) {
        handler();
        return 0;
    }
    m_OnReady.emplace_back(++m_NextToken, std::move(handler));
    return m_NextToken;
}

void RemoteConfigManager::RemoveOnReady(Token token) {
    std::erase_if(m_OnReady, [token](const auto& entry) { return entry.first == token; });
}

void RemoteConfigManager::Initialize(std::shared_ptr<DebugRemoteConfigSettings> debugSettings) {
    if (m_IsReady) {
        platform::log::Error("RemoteConfigManager.Initialize called again; the first configuration stays");
        return;
    }
    m_DebugSettings = std::move(debugSettings);
    if (m_DebugSettings && m_DebugSettings->Enabled)
        platform::log::Infof("Remote config override '{}' is enabled", m_DebugSettings->Source());
    // Must precede GetConfig, which answers null until the manager is ready and would leave the
    // mode at its default.
    m_IsReady = true;
    if (std::shared_ptr<GameGlobalsRemote> globals = GetConfig<GameGlobalsRemote>())
        m_PreserveOriginalGame = globals->preserveOriginalGame;
    // Taken first: a handler added while these run is run at once, since the manager is ready.
    auto handlers = std::move(m_OnReady);
    // The handlers now run from a local list, so RemoveOnReady called by one of them no longer
    // stops the rest.
    m_OnReady.clear();
    for (auto& [token, handler] : handlers)
        handler();
}

void RemoteConfigManager::Initialize() {
    Initialize(m_IsReady ? nullptr : LoadOverride());
}

std::shared_ptr<DebugRemoteConfigSettings> RemoteConfigManager::LoadOverride() const {
    // A file set explicitly is tried without an existence check, so its absence gets logged; a
    // missing default file just means no override.
    if (m_OverrideFile) return DebugRemoteConfigSettings::LoadFile(*m_OverrideFile);
    std::optional<std::filesystem::path> file =
        platform::storage::DataFolder::FilePath(DebugRemoteConfigSettings::kDefaultFileName);
    std::error_code error;
    if (!file || !std::filesystem::exists(*file, error)) return nullptr;
    return DebugRemoteConfigSettings::LoadFile(*file);
}

void RemoteConfigManager::ForceDebugDisabled() {
    if (!m_DebugSettings || !m_DebugSettings->Enabled) return;
    m_DebugSettings->Enabled = false;
    if (!m_IsReady) return;
    std::shared_ptr<GameGlobalsRemote> publisher = Brindle::GetItemOrDefault<GameGlobalsRemote>();
    // For example, with the override's true against the publisher's false, true is written into
    // the shared publisher record.
    if (publisher->preserveOriginalGame != m_PreserveOriginalGame) {
        platform::log::Infof("Remote config override off; the run keeps preserveOriginalGame {}",
                             m_PreserveOriginalGame ? "true" : "false");
        publisher->preserveOriginalGame = m_PreserveOriginalGame;
    }
}

void RemoteConfigManager::LogNotReady() {
    platform::log::Error(kNotReadyMessage);
}

} // namespace Project
