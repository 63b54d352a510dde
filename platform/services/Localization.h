#pragma once
// Text by key from per-language tables. A key missing from the current language falls back to
// the fallback language ("en"), then to the key itself, logged once per key and language so
// that missing text shows in the log without flooding it.
#include "platform/core/Engine.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace platform::services {

class Localization final : public EngineService {
public:
    explicit Localization(Engine&) {}
    static Localization& Get();

    using Table = std::map<std::string, std::string, std::less<>>;
    void SetTable(std::string language, Table table);
    // A JSON object of key to text. On bad input nothing changes and an error names `source`
    // and, for a bad entry, its key.
    bool LoadJson(std::string language, std::string_view json, std::string_view source);
    bool LoadFile(std::string language, const std::filesystem::path& path);

    void SetLanguage(std::string language) { m_Language = std::move(language); }
    const std::string& Language() const { return m_Language; }
    void SetFallbackLanguage(std::string language) { m_Fallback = std::move(language); }

    // Valid until the tables change.
    const std::string& Translate(std::string_view key);
    bool Has(std::string_view key) const;

private:
    const std::string* Lookup(std::string_view language, std::string_view key) const;

    std::map<std::string, Table, std::less<>> m_Tables;
    std::string m_Language = "en";
    std::string m_Fallback = "en";
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> m_Missing; // logged, by language
    std::map<std::string, std::string, std::less<>> m_Echo; // missing keys, answered as themselves
};

} // namespace platform::services
