#pragma once
// The local override of remote records, for testers: a JSON file
//
//   {"Enabled": true, "items": {"QvGameManager.GameGlobalsRemote": {"preserveOriginalGame": false}}}
//
// whose items use the publisher's record keys (as in settings/RemoteItems.json). Only the
// records below can be overridden; each one the file names answers in place of the publisher's,
// those it leaves out still come from the publisher. A missing member keeps the record's
// default. Unknown keys are logged and ignored; an item that does not fit its record is logged
// and not held.
#include "platform/sdk/RemoteItems.h"
#include "shell/config/RemoteRecords.h"
#include "shell/monetization/GameGlobalsRemote.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

template <class T>
inline constexpr bool kOverridableRecord =
    std::is_same_v<T, GameGlobalsRemote> || std::is_same_v<T, AdsFrequencyRemote> ||
    std::is_same_v<T, AdditionalUnitsRVSettings> || std::is_same_v<T, LevelProgressionSettings> ||
    std::is_same_v<T, UnitsWithGemsSettings> || std::is_same_v<T, LevelDatabaseSettings> ||
    std::is_same_v<T, PowerSettings> || std::is_same_v<T, CastleSettings>;

class DebugRemoteConfigSettings {
public:
    static constexpr std::string_view kDefaultFileName = "remote_config_override.json";

    // The keys of the records the override can hold, in the asset's field order.
    static std::span<const std::string_view> OverridableKeys();

    // Replaces what is held; `source` names the document in messages. A document that is not
    // an object is logged and leaves the override disabled and empty.
    void Load(const nlohmann::json& document, std::string source);
    // Null, with a logged error naming the file, when it cannot be read or is not JSON.
    static std::shared_ptr<DebugRemoteConfigSettings> LoadFile(const std::filesystem::path& file);

    bool Enabled = false;

    // The held record of exactly type T (the same object on every call), or null.
    template <platform::sdk::RemoteRecord T> std::shared_ptr<T> GetConfig() {
        if constexpr (kOverridableRecord<T>)
            return m_Items.Get<T>();
        else
            return nullptr;
    }
    const std::string& Source() const { return m_Items.Source(); }

private:
    platform::sdk::RemoteItems m_Items;
};
