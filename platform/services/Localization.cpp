/*
 * Finds text by key in per-language tables, trying the current language and then the fallback.
 * Tables arrive whole, directly or through LoadFile and LoadJson, which both end in SetTable.
 * Translate also remembers which missing keys it has logged and keeps copies of them to return.
 */
#include "platform/services/Localization.h"

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"

#include <nlohmann/json.hpp>

namespace platform::services {

Localization& Localization::Get() {
    return Engine::Get().Service<Localization>();
}

void Localization::SetTable(std::string language, Table table) {
    // The language's whole table is replaced, not merged, so keys absent from the new one are
    // gone.
    m_Tables[std::move(language)] = std::move(table);
}

bool Localization::LoadJson(std::string language, std::string_view json, std::string_view source) {
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        log::Errorf("Localization '{}': not a JSON object of key to text", source);
        return false;
    }
    // Filled aside and handed over only after every entry has passed, so a bad entry leaves the
    // old table in use.
    Table table;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            log::Errorf("Localization '{}': the text of '{}' is not a string", source, key);
            return false;
        }
        table.emplace(key, value.get<std::string>());
    }
    SetTable(std::move(language), std::move(table));
    return true;
}

bool Localization::LoadFile(std::string language, const std::filesystem::path& path) {
    std::error_code error;
    std::optional<std::string> text = storage::ReadFile(path, error);
    if (!text) {
        log::Errorf("Localization '{}': cannot read it{}{}", path.string(), error ? ": " : "",
                    error.message());
        return false;
    }
    return LoadJson(std::move(language), *text, path.string());
}

// Null means the key is absent. An empty text counts as found, so it stops the fallback.
const std::string* Localization::Lookup(std::string_view language, std::string_view key) const {
    auto table = m_Tables.find(language);
    if (table == m_Tables.end()) return nullptr;
    auto text = table->second.find(key);
    return text == table->second.end() ? nullptr : &text->second;
}

const std::string& Localization::Translate(std::string_view key) {
    if (const std::string* text = Lookup(m_Language, key)) return *text;
    if (const std::string* text = Lookup(m_Fallback, key)) return *text;
    // The set belongs to the current language, so the same key is logged again after a switch to
    // another one.
    auto& logged = m_Missing[m_Language];
    if (logged.find(key) == logged.end()) {
        logged.emplace(key);
        log::Warningf("Localization: no text for '{}' in '{}'", key, m_Language);
    }
    auto echo = m_Echo.find(key);
    // The answer is a reference, so the key needs a stored copy that outlives the caller's view.
    // Map entries do not move, so later missing keys leave earlier answers valid.
    if (echo == m_Echo.end()) echo = m_Echo.emplace(std::string(key), std::string(key)).first;
    return echo->second;
}

// Unlike Translate, asking here logs nothing and stores nothing.
bool Localization::Has(std::string_view key) const {
    return Lookup(m_Language, key) || Lookup(m_Fallback, key);
}

} // namespace platform::services
