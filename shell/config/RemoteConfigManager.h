#pragma once
// Hands out remote tuning records by type once the publisher SDK is ready: the local override's
// record when the override is enabled and holds one of exactly that type, else the publisher's
// (through Brindle), else a record with its defaults. Records are shared, never copied: a value
// written into one is what every later reader of that record sees.
//
// Some readers ask Brindle directly and so ignore the override (the mode switch read by the
// configuration installer among them).
//
// Main thread only.
#include "shell/config/DebugRemoteConfigSettings.h"
#include "shell/monetization/Brindle.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Project {

class RemoteConfigManager {
public:
    static constexpr std::string_view kNotReadyMessage =
        "Brindle is not ready yet, subscribe to `RemoteConfigManager.OnReady` to be notified";
    using Token = int;

    // Ready: runs the handler inside this call and returns 0. Otherwise queues it for Initialize.
    Token AddOnReady(std::function<void()> handler);
    void RemoveOnReady(Token token);
    bool IsReady() const { return m_IsReady; }

    // The override file for Initialize(); without one, the data folder's
    // remote_config_override.json is used when it exists.
    void SetOverrideFile(std::filesystem::path path) { m_OverrideFile = std::move(path); }
    // Once, when the publisher SDK has finished initialising: keeps the override (may be null),
    // becomes ready and runs the queued handlers in the order they were added.
    void Initialize(std::shared_ptr<DebugRemoteConfigSettings> debugSettings);
    // The same with the override read from the file above (none when there is no file).
    void Initialize();
    // Turns the override off for the rest of the run. The game's mode (preserveOriginalGame) is
    // resolved once, at Initialize, and holds for the whole run: when the override chose it,
    // the publisher's record takes that value on as the override goes off, so no reader sees
    // the mode change under a running game.
    void ForceDebugDisabled();
    // The mode resolved at Initialize (the record's default before).
    bool PreserveOriginalGame() const { return m_PreserveOriginalGame; }
    const DebugRemoteConfigSettings* DebugSettings() const { return m_DebugSettings.get(); }

    // Null (and the error above logged) before Initialize.
    template <platform::sdk::RemoteRecord T> std::shared_ptr<T> GetConfig() {
        if (!m_IsReady) {
            LogNotReady();
            return nullptr;
        }
        if (m_DebugSettings && m_DebugSettings->Enabled)
            if (std::shared_ptr<T> record = m_DebugSettings->GetConfig<T>()) return record;
        return Brindle::GetItemOrDefault<T>();
    }

private:
    static void LogNotReady();
    std::shared_ptr<DebugRemoteConfigSettings> LoadOverride() const;

    std::vector<std::pair<Token, std::function<void()>>> m_OnReady;
    Token m_NextToken = 0;
    std::shared_ptr<DebugRemoteConfigSettings> m_DebugSettings;
    bool m_IsReady = false;
    bool m_PreserveOriginalGame = GameGlobalsRemote{}.preserveOriginalGame;
    std::optional<std::filesystem::path> m_OverrideFile;
};

} // namespace Project
