#pragma once
// The publisher's remote configuration: the player's cohort and one item per record type. Here
// it comes from a local JSON document:
//
//   {"cohort": "Counter187" or null, "items": {"<record key>": {<fields>}, ...}}
//
// A record type names its key and converts to and from JSON with defaults for absent members:
//
//   struct CastleSettings {
//       static constexpr std::string_view kRemoteKey = "CastleSettings";
//       int unlocksAfterLevel = 0;
//       NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(CastleSettings, unlocksAfterLevel)
//   };
//
// A type's record is built once per configuration and shared: every reader gets the same object,
// so a field written through one result is read back through every later one until the
// configuration is replaced. A type the configuration lacks gets one shared default record.
// An item that does not convert is a logged error naming the key and the source, and reads as
// absent; members the record does not know are warned about and ignored. A number outside the
// range of its member's type (an int member given 4294967296 or 1e300) is clamped to it, with an
// error naming the key, the member and the value: it never wraps.
//
// A file is read only when it is a regular file of at most kReadLimit bytes.
#include <nlohmann/json.hpp>

#include <concepts>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace platform::sdk {

template <class T>
concept RemoteRecord = std::default_initializable<T> && requires {
    { T::kRemoteKey } -> std::convertible_to<std::string_view>;
};

class RemoteItems {
public:
    static constexpr std::size_t kReadLimit = std::size_t{4} << 20;

    // Replaces the configuration; `source` names it in messages. A document of the wrong shape
    // is logged and leaves an empty configuration.
    void Load(const nlohmann::json& document, std::string source);
    // Reads and loads a file; a missing or unreadable file or bad JSON is logged and leaves an
    // empty configuration. False in that case.
    bool LoadFile(const std::filesystem::path& file);
    // The same for a packaged asset ("settings/RemoteItems.json").
    bool LoadAsset(std::string_view assetPath);

    const std::optional<std::string>& Cohort() const { return m_Cohort; }
    void SetCohort(std::optional<std::string> cohort) { m_Cohort = std::move(cohort); }
    bool Has(std::string_view key) const;
    const std::string& Source() const { return m_Source; }

    // The configuration's record of type T, or null when it holds none.
    template <RemoteRecord T> std::shared_ptr<T> Get() {
        Entry& entry = Resolve<T>();
        return entry.fromConfig ? std::static_pointer_cast<T>(entry.record) : nullptr;
    }
    // The configuration's record of type T, or the shared default record; never null.
    template <RemoteRecord T> std::shared_ptr<T> GetOrDefault() {
        return std::static_pointer_cast<T>(Resolve<T>().record);
    }

private:
    struct Entry {
        std::shared_ptr<void> record;
        bool fromConfig = false;
    };

    template <RemoteRecord T> Entry& Resolve();
    const nlohmann::json* Item(std::string_view key) const;
    void ReportBadItem(std::string_view key, std::string_view what) const;
    void WarnUnknownMembers(std::string_view key, const nlohmann::json& item,
                            const nlohmann::json& known) const;
    // `item` with every number held to the range of its member in `known` (the defaults).
    nlohmann::json FitNumbers(std::string_view key, const nlohmann::json& item,
                              const nlohmann::json& known) const;

    nlohmann::json m_Items = nlohmann::json::object();
    std::optional<std::string> m_Cohort;
    std::string m_Source = "(no remote configuration)";
    std::map<std::type_index, Entry> m_Records;
};

template <RemoteRecord T> RemoteItems::Entry& RemoteItems::Resolve() {
    auto [it, inserted] = m_Records.try_emplace(std::type_index(typeid(T)));
    if (!inserted) return it->second;
    auto record = std::make_shared<T>();
    bool fromConfig = false;
    const std::string_view key = T::kRemoteKey;
    if (const nlohmann::json* item = Item(key)) {
        try {
            const nlohmann::json known = nlohmann::json(T{});
            *record = FitNumbers(key, *item, known).template get<T>();
            fromConfig = true;
            WarnUnknownMembers(key, *item, known);
        } catch (const nlohmann::json::exception& e) {
            ReportBadItem(key, e.what());
            *record = T{};
        }
    }
    it->second = Entry{std::move(record), fromConfig};
    return it->second;
}

} // namespace platform::sdk
