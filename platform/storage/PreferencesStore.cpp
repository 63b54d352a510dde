/*
 * Keeps typed values in a sorted map and mirrors them to one JSON file. The constructor loads the
 * file; after that the map is the truth and the file is only written. Setters go through Put, and
 * Put and the deletes call Changed, which marks the store dirty and writes at once unless an
 * earlier failure is still waiting out its delay. m_Dirty is cleared only by a write that worked,
 * and m_Blocked, set while loading, stops writes for the rest of the store's life.
 */
#include "platform/storage/PreferencesStore.h"

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace platform::storage {
namespace {

using nlohmann::json;
using StoredValue = std::variant<int, float, std::string>;
using Values = std::map<std::string, StoredValue, std::less<>>;

// Parse accepts exactly this number, so after a change here, files written with the old number are
// set aside as damaged.
constexpr int kFormatVersion = 1;

// A string as a JSON literal: quoted and escaped, safe to put in a log line.
std::string Quote(std::string_view text) {
    // The replace handler matters because refused keys are quoted too: the default handler would
    // throw on their invalid bytes.
    return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

bool IsUtf8(std::string_view text) {
    try {
        (void)json(std::string(text)).dump();
        // dump checks strictly by default and throws type_error on invalid UTF-8. Keys and strings
        // that pass here therefore cannot make Serialize throw for that reason.
        return true;
    } catch (const json::type_error&) {
        return false;
    }
}

bool Same(const StoredValue& a, const StoredValue& b) {
    // A change of type counts as a change, so int 1 and float 1.0 differ. It also ensures that b
    // holds a float when a does, which std::get below needs.
    if (a.index() != b.index()) return false;
    // Floats compare by bits: -0 differs from 0, and setting NaN again is no change.
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

// Written in insertion order, so that "version" comes first.
using ordered_json = nlohmann::ordered_json;

ordered_json ToJson(const StoredValue& value) {
    if (const int* i = std::get_if<int>(&value)) return ordered_json{{"int", *i}};
    if (const std::string* s = std::get_if<std::string>(&value)) return ordered_json{{"string", *s}};
    float f = std::get<float>(value);
    // JSON has no NaN or infinity, and the library would write null for them. FromJson refuses
    // null, so the whole file would be set aside at the next start.
    if (std::isnan(f)) return ordered_json{{"float", "NaN"}};
    if (std::isinf(f)) return ordered_json{{"float", f > 0 ? "Infinity" : "-Infinity"}};
    // The double holds the float exactly and is written with enough digits to read back exactly.
    return ordered_json{{"float", static_cast<double>(f)}};
}

// Reads one {"<type>": value} entry; gives the problem when it is not one.
std::optional<std::string> FromJson(const json& entry, StoredValue& out) {
    // The size check also makes begin() below valid, since an empty object has no first entry.
    if (!entry.is_object() || entry.size() != 1)
        return "is not an object with exactly one of \"int\", \"float\" or \"string\"";
    const std::string& type = entry.begin().key();
    const json& value = entry.begin().value();
    if (type == "int") {
        constexpr auto lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        // The parser stores non-negative integers as unsigned, and is_number_integer is true for
        // those as well, so this test comes first. 3 is taken here and -3 in the next branch; 3.0
        // is a floating-point number and is refused.
        if (value.is_number_unsigned()) {
            auto u = value.get<std::uint64_t>();
            // Compared as 64-bit before the cast, so 2147483648 is refused instead of wrapping to
            // a negative int.
            if (u > static_cast<std::uint64_t>(hi)) return "has an int out of range: " + value.dump();
            out = static_cast<int>(u);
        } else if (value.is_number_integer()) {
            auto i = value.get<std::int64_t>();
            if (i < lo || i > hi) return "has an int out of range: " + value.dump();
            out = static_cast<int>(i);
        } else {
            return "has an \"int\" that is not an integer: " + value.dump();
        }
    } else if (type == "float") {
        if (value.is_string()) {
            const auto& s = value.get_ref<const std::string&>();
            if (s == "NaN")
                out = std::numeric_limits<float>::quiet_NaN();
            else if (s == "Infinity")
                out = std::numeric_limits<float>::infinity();
            else if (s == "-Infinity")
                out = -std::numeric_limits<float>::infinity();
            else
                return "has a \"float\" string that is not NaN, Infinity or -Infinity: " + value.dump();
        } else if (value.is_number()) {
            // The narrowing undoes the widening in ToJson exactly. A number beyond float's range,
            // such as 1e39, turns into infinity and is refused; real infinities come only through
            // the strings above.
            auto f = static_cast<float>(value.get<double>());
            if (std::isinf(f)) return "has a float out of range: " + value.dump();
            out = f;
        } else {
            return "has a \"float\" that is not a number: " + value.dump();
        }
    } else if (type == "string") {
        if (!value.is_string()) return "has a \"string\" that is not a string: " + value.dump();
        out = value.get<std::string>();
    } else {
        return "has an unknown type " + Quote(type);
    }
    return std::nullopt;
}

// Reads the whole document; gives the problem when it is damaged.
std::optional<std::string> Parse(const std::string& text, Values& values) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // Catches the base class because parsing can throw more than syntax errors: a number too
        // large for a double is an out_of_range.
        return std::string("bad JSON: ") + e.what();
    }
    if (!doc.is_object()) return "the document is not a JSON object";
    auto version = doc.find("version");
    if (version == doc.end()) return "there is no \"version\"";
    if (!version->is_number_integer() || version->get<std::int64_t>() != kFormatVersion)
        return "unsupported version " + version->dump();
    auto entries = doc.find("values");
    if (entries == doc.end() || !entries->is_object()) return "\"values\" is missing or not an object";
    // Stops at the first bad entry, with the earlier ones already in `values`; the caller must
    // discard them, as Load does.
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        StoredValue value;
        if (auto problem = FromJson(it.value(), value))
            return "the value of key " + Quote(it.key()) + " " + *problem;
        values.emplace(it.key(), std::move(value));
    }
    return std::nullopt;
}

// "<name>.corrupt-<UTC time>", with "-2", "-3"... when that is taken.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string base = file.filename().string() + ".corrupt-" + stamp;
    auto candidate = file.parent_path() / base;
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link also counts as taken and the
    // rename does not replace it.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate, error)); ++n)
        candidate = file.parent_path() / (base + "-" + std::to_string(n));
    return candidate;
}

} // namespace

PreferencesStore::PreferencesStore(std::filesystem::path file) : m_File(std::move(file)) {
    Load();
}

void PreferencesStore::Load() {
    if (int removed = RemoveLeftoverTemps(m_File); removed > 0)
        log::Infof("Removed {} temp file(s) that an interrupted write of '{}' left", removed,
                   m_File.string());
    std::error_code error;
    auto text = ReadFile(m_File, error, kReadLimit);
    if (!text) {
        // A first run: the store stays empty and clean, and no file appears until something
        // changes.
        if (error == std::errc::no_such_file_or_directory) return;
        // What stands at the path, or above it, is not a damaged preferences file, so nothing is
        // renamed; blocking writes leaves it alone.
        if (error == std::errc::is_a_directory || error == std::errc::not_a_directory) {
            m_Blocked = true;
            log::Errorf("Cannot read the preferences file '{}': {}; changes will be kept in memory only",
                        m_File.string(), error.message());
            return;
        }
        SetAside("it cannot be read: " + DescribeReadError(error, kReadLimit));
        return;
    }
    if (auto problem = Parse(*text, m_Values)) {
        // Drops the entries read before the problem was found, so a damaged file never loads in
        // part.
        m_Values.clear();
        SetAside(*problem);
    }
}

void PreferencesStore::SetAside(std::string_view problem) {
    auto aside = AsideName(m_File);
    std::error_code error;
    // Once this succeeds the path is free, and m_Dirty is still false, so the next write waits for
    // a real change.
    std::filesystem::rename(m_File, aside, error);
    if (error) {
        m_Blocked = true;
        log::Errorf(
            "The preferences file '{}' is damaged ({}) and cannot be set aside as '{}': {}; it is left "
            "as it is and changes will be kept in memory only",
            m_File.string(), problem, aside.string(), error.message());
        return;
    }
    log::Errorf(
        "The preferences file '{}' is damaged ({}); it was moved to '{}' and the preferences start empty",
        m_File.string(), problem, aside.string());
}

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = m_Values.find(key);
    if (it == m_Values.end()) return defaultValue;
    // get_if gives null when the key holds another type, which leads to the default just like a
    // missing key.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = m_Values.find(key);
    if (it == m_Values.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = m_Values.find(key);
    if (it == m_Values.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void PreferencesStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}
void PreferencesStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

void PreferencesStore::SetString(std::string_view key, std::string_view value) {
    if (!IsUtf8(value)) {
        log::Errorf("Preferences '{}': refused the value of key {}: it is not valid UTF-8", m_File.string(),
                    Quote(key));
        return;
    }
    Put(key, std::string(value));
}

void PreferencesStore::Put(std::string_view key, Value value) {
    if (!IsUtf8(key)) {
        log::Errorf("Preferences '{}': refused the key {}: it is not valid UTF-8", m_File.string(),
                    Quote(key));
        return;
    }
    // The map's transparent comparator lets find take the string_view directly; a string is built
    // only when a new key is inserted.
    auto it = m_Values.find(key);
    if (it == m_Values.end()) {
        m_Values.emplace(std::string(key), std::move(value));
    } else {
        // Returning before Changed means that setting an equal value neither writes the file nor
        // prompts a retry of an earlier failure.
        if (Same(it->second, value)) return;
        it->second = std::move(value);
    }
    Changed();
}

bool PreferencesStore::HasKey(std::string_view key) const {
    return m_Values.find(key) != m_Values.end();
}

void PreferencesStore::DeleteKey(std::string_view key) {
    auto it = m_Values.find(key);
    if (it == m_Values.end()) return;
    m_Values.erase(it);
    Changed();
}

void PreferencesStore::DeleteAll() {
    if (m_Values.empty()) return;
    m_Values.clear();
    Changed();
}

bool PreferencesStore::Save() {
    // Tested before m_Blocked, so a blocked store without changes still reports success.
    if (!m_Dirty) return true;
    if (m_Blocked) {
        log::Errorf("Preferences '{}' are not saved: the file there could be neither read nor set aside",
                    m_File.string());
        return false;
    }
    // Due is not asked here, but a failure still counts in m_Retry and pushes the next automatic
    // attempt further away.
    return Write();
}

bool PreferencesStore::RetryIfDue() {
    if (!m_Dirty) return true;
    // Silent when blocked, unlike Save, because a call on each frame would flood the log.
    if (m_Blocked || !m_Retry.Due(Now())) return false;
    return Write();
}

void PreferencesStore::Changed() {
    m_Dirty = true;
    // While writes fail, a change waits for the retry delay rather than failing again at once.
    if (m_Retry.Due(Now())) Write();
}

bool PreferencesStore::Write() {
    // Changed calls Write without looking at m_Blocked, so this test is what protects the file
    // there.
    if (m_Blocked) return false;
    std::string failure;
    if (!WriteFileAtomically(m_File, Serialize(), failure)) {
        // Failed is true only for the first failure of a run, hence one log line. Failing at 0 s
        // puts the next try at 1 s; failing again at 1 s and 3 s moves it to 3 s and 7 s. m_Dirty
        // stays set, which keeps the retries going.
        if (m_Retry.Failed(Now()))
            log::Errorf("{}; the preferences are kept in memory and saving them is retried", failure);
        return false;
    }
    ++m_WriteCount;
    m_Dirty = false;
    // Zero after an ordinary write, so the recovery is reported only when a run of failures ends.
    if (int failures = m_Retry.Succeeded())
        log::Warningf("The preferences are saved to '{}' again, after {} failed attempt(s)", m_File.string(),
                      failures);
    return true;
}

double PreferencesStore::Now() const {
    // Failed and Due must be given times from the same clock, since m_Retry compares them. The
    // steady clock keeps changes to the system time from stretching or cutting a delay.
    if (m_Clock) return m_Clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string PreferencesStore::Serialize() const {
    ordered_json values = ordered_json::object();
    for (const auto& [key, value] : m_Values)
        values[key] = ToJson(value); // the map's (sorted) order
    ordered_json doc = ordered_json::object();
    doc["version"] = kFormatVersion;
    doc["values"] = std::move(values);
    return doc.dump(2) + "\n";
}

} // namespace platform::storage
