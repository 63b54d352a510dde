/*
 * Turns a JSON document from memory, a file or a packaged asset into a cohort and a table of raw
 * items, from which the header's Resolve builds typed records on first request. LoadFile and
 * LoadAsset both end in Load, which empties the old state first, so a failed read discards the
 * earlier configuration too. Resolve fetches an item, fits its numbers before converting it, and
 * then warns of members the record lacks.
 */
#include "platform/sdk/RemoteItems.h"

#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/PackagedAssets.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace platform::sdk {
namespace {

// Keeps the parser's exceptions from reaching the callers, which pass Load an empty object when
// they get nullopt.
std::optional<nlohmann::json> Parse(const std::string& text, const std::string& source) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) { // a syntax error, or a number that overflows
        log::Errorf("Remote configuration '{}' is not valid JSON ({}); using none", source, e.what());
        return std::nullopt;
    }
}

} // namespace

void RemoteItems::Load(const nlohmann::json& document, std::string source) {
    m_Source = std::move(source);
    // Dropping the records makes the next Get or GetOrDefault build from the new items. A reader
    // still holding an old shared_ptr keeps that old object alive, cut off from the new
    // configuration.
    m_Records.clear();
    m_Items = nlohmann::json::object();
    m_Cohort.reset();
    if (!document.is_object()) {
        log::Errorf(
            "Remote configuration '{}' must be a JSON object with \"cohort\" and \"items\"; using none",
            m_Source);
        return;
    }
    for (const auto& [key, value] : document.items())
        if (key != "cohort" && key != "items")
            log::Warningf("Remote configuration '{}': unknown member \"{}\" ignored", m_Source, key);
    // A null cohort means the same as an absent one and is not logged. Clearing m_Cohort above
    // also discards one given through SetCohort.
    if (auto cohort = document.find("cohort"); cohort != document.end()) {
        if (cohort->is_string())
            m_Cohort = cohort->get<std::string>();
        else if (!cohort->is_null())
            log::Errorf(
                "Remote configuration '{}': \"cohort\" must be a string or null; the player is in none",
                m_Source);
    }
    if (auto items = document.find("items"); items != document.end()) {
        if (items->is_object())
            m_Items = *items;
        else
            log::Errorf("Remote configuration '{}': \"items\" must be an object of records; using none",
                        m_Source);
    }
}

bool RemoteItems::LoadFile(const std::filesystem::path& file) {
    std::error_code error;
    auto text = storage::ReadFile(file, error, kReadLimit);
    if (!text) {
        log::Errorf("Remote configuration '{}' cannot be read ({}); using none", file.string(),
                    error ? storage::DescribeReadError(error, kReadLimit) : "no such file");
        // Loading an empty object, rather than just returning, clears the earlier items and makes
        // Source name the file that failed.
        Load(nlohmann::json::object(), file.string());
        return false;
    }
    auto document = Parse(*text, file.string());
    Load(document ? *document : nlohmann::json::object(), file.string());
    // Valid JSON such as [1] parses but is no object, so the result is false. An object whose
    // "items" has the wrong type still gives true, with an empty table.
    return document.has_value() && document->is_object();
}

bool RemoteItems::LoadAsset(std::string_view assetPath) {
    std::string source(assetPath);
    auto text = storage::PackagedAssets::ReadText(assetPath); // logs a missing asset
    auto document = text ? Parse(*text, source) : std::nullopt;
    Load(document ? *document : nlohmann::json::object(), std::move(source));
    return document.has_value() && document->is_object();
}

bool RemoteItems::Has(std::string_view key) const {
    return Item(key) != nullptr;
}

// The pointer leads into m_Items, so it must not be kept past the next Load.
const nlohmann::json* RemoteItems::Item(std::string_view key) const {
    auto it = m_Items.find(key);
    return it == m_Items.end() ? nullptr : &*it;
}

void RemoteItems::ReportBadItem(std::string_view key, std::string_view what) const {
    log::Errorf("Remote item \"{}\" in '{}' does not fit its record ({}); using the defaults", key, m_Source,
                what);
}

// Uses the default record's JSON as a model of what each member holds, going down into nested
// objects. Numbers inside arrays, and members the model lacks, pass through as they are. A
// non-object is returned unchanged for the conversion to judge.
nlohmann::json RemoteItems::FitNumbers(std::string_view key, const nlohmann::json& item,
                                       const nlohmann::json& known) const {
    if (!item.is_object() || !known.is_object()) return item;
    nlohmann::json fitted = item;
    for (auto& [member, value] : fitted.items()) {
        auto model = known.find(member);
        if (model == known.end() || !value.is_number()) {
            if (model != known.end() && model->is_object()) value = FitNumbers(key, value, *model);
            continue;
        }
        nlohmann::json fit = value;
        // For an int member 4294967296 becomes 2147483647, and 2.9 is cut to 2.
        if (model->is_number_integer()) {
            // Read wide, then held to an int: a plain conversion would wrap (or be undefined).
            double wide = value.is_number_unsigned()  ? static_cast<double>(value.get<std::uint64_t>())
                          : value.is_number_integer() ? static_cast<double>(value.get<std::int64_t>())
                                                      : std::trunc(value.get<double>());
            if (wide < INT_MIN)
                fit = INT_MIN;
            else if (wide > INT_MAX)
                fit = INT_MAX;
            else if (!value.is_number_integer())
                fit = static_cast<int>(wide);
        } else if (model->is_number_float()) {
            // Converting a double beyond a float's range is undefined, so 1e39 is held to FLT_MAX,
            // about 3.4e38, beforehand.
            double d = value.get<double>();
            if (d < -FLT_MAX)
                fit = -FLT_MAX;
            else if (d > FLT_MAX)
                fit = FLT_MAX;
        }
        // JSON numbers compare by value across integer and float, so 3.0 for an int member equals
        // its fit 3 and is neither logged nor replaced.
        if (fit != value) {
            log::Errorf("Remote item \"{}\" in '{}': {} is {}, outside what the member holds; read as {}",
                        key, m_Source, member, value.dump(), fit.dump());
            value = std::move(fit);
        }
    }
    return fitted;
}

// Looks at the top level of the item, not into nested objects. Resolve calls it when it first
// builds a record, so a warning comes once per type and configuration.
void RemoteItems::WarnUnknownMembers(std::string_view key, const nlohmann::json& item,
                                     const nlohmann::json& known) const {
    for (const auto& [member, value] : item.items())
        if (!known.contains(member))
            log::Warningf("Remote item \"{}\" in '{}': unknown member \"{}\" ignored", key, m_Source, member);
}

} // namespace platform::sdk
