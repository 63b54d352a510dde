/*
 * Turns a JSON override file into a set of held records plus an on/off flag. LoadFile reads and
 * parses the text, then hands the document to Load, which checks the two known members, drops
 * items outside the key list and passes the rest to RemoteItems. A bad member or item is logged
 * and skipped, leaving the others in effect.
 */
#include "shell/config/DebugRemoteConfigSettings.h"

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"

#include <algorithm>
#include <array>

namespace {

// Must list the same records as kOverridableRecord in the header: a key found only here would be
// loaded, but GetConfig would still answer null for its type.
constexpr std::array<std::string_view, 8> kKeys{
    GameGlobalsRemote::kRemoteKey,
    AdsFrequencyRemote::kRemoteKey,
    AdditionalUnitsRVSettings::kRemoteKey,
    LevelProgressionSettings::kRemoteKey,
    UnitsWithGemsSettings::kRemoteKey,
    LevelDatabaseSettings::kRemoteKey,
    PowerSettings::kRemoteKey,
    CastleSettings::kRemoteKey,
};

} // namespace

std::span<const std::string_view> DebugRemoteConfigSettings::OverridableKeys() {
    return kKeys;
}

void DebugRemoteConfigSettings::Load(const nlohmann::json& document, std::string source) {
    // The flag and the items both start empty, so a reload whose document lacks one, or has the
    // wrong type for it, does not keep the earlier value.
    Enabled = false;
    nlohmann::json items = nlohmann::json::object();
    if (!document.is_object()) {
        platform::log::Errorf(
            "Remote config override '{}' must be a JSON object with \"Enabled\" and \"items\"; override off",
            source);
        m_Items.Load(nlohmann::json::object(), std::move(source));
        return;
    }
    for (const auto& [key, value] : document.items()) {
        if (key == "Enabled") {
            if (value.is_boolean())
                Enabled = value.get<bool>();
            else
                platform::log::Errorf("Remote config override '{}': \"Enabled\" must be true or false; "
                                      "override off",
                                      source);
        } else if (key == "items") {
            if (value.is_object())
                items = value;
            else
                platform::log::Errorf("Remote config override '{}': \"items\" must be an object of records",
                                      source);
        } else {
            platform::log::Warningf("Remote config override '{}': unknown member \"{}\" ignored", source,
                                    key);
        }
    }
    // erase already returns the next position, so only the kept branch advances; the key is logged
    // before its entry goes.
    for (auto it = items.begin(); it != items.end();) {
        if (std::ranges::find(kKeys, it.key()) != kKeys.end()) {
            ++it;
            continue;
        }
        platform::log::Errorf("Remote config override '{}': \"{}\" cannot be overridden locally; ignored",
                              source, it.key());
        it = items.erase(it);
    }
    m_Items.Load(nlohmann::json{{"items", std::move(items)}}, std::move(source));
}

std::shared_ptr<DebugRemoteConfigSettings>
DebugRemoteConfigSettings::LoadFile(const std::filesystem::path& file) {
    std::error_code error;
    // Only a regular file, and not a huge one: --config may name anything (a FIFO, /dev/zero).
    constexpr std::size_t limit = platform::sdk::RemoteItems::kReadLimit;
    std::optional<std::string> text = platform::storage::ReadFile(file, error, limit);
    if (!text) {
        platform::log::Errorf("Remote config override '{}' cannot be read ({}); no override", file.string(),
                              error ? platform::storage::DescribeReadError(error, limit) : "no such file");
        return nullptr;
    }
    // With exceptions off, broken JSON comes back as a discarded value instead of a throw. Valid
    // JSON that is no object, such as [1], passes and gives a non-null but disabled override.
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded()) {
        platform::log::Errorf("Remote config override '{}' is not valid JSON; no override", file.string());
        return nullptr;
    }
    auto settings = std::make_shared<DebugRemoteConfigSettings>();
    settings->Load(document, file.string());
    return settings;
}
