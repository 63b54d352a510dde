/*
 * Turns catalogue JSON into LevelData and answers whether a level has a section of its own.
 * Parsing is all or nothing: the first member of a wrong kind ends it with a reason that gives its
 * place, while absent members keep their defaults. An entry without a path is valid, and
 * TryGetLevel treats it as no entry, so the generator fills that level.
 */
#include "level/build/LevelData.h"

#include "platform/log/Format.h"

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Reads an optional member of the expected kind; false (with the reason) on a wrong kind.
bool ReadEntry(const json& node, size_t index, LevelResourceInfo& out, std::string& error) {
    // Needed because find() on a value that is not an object just returns end(): a stray number in
    // the list would otherwise pass as an entry made of defaults.
    if (!node.is_object()) {
        error = platform::Format("levels[{}] is not an object", index);
        return false;
    }
    auto wrong = [&](std::string_view member, std::string_view kind) {
        error = platform::Format("levels[{}].{} is not {}", index, member, kind);
        return false;
    };
    // A null path counts as absent; for the other members null is a wrong kind and fails the
    // parse.
    if (auto it = node.find("resourcePath"); it != node.end() && !it->is_null()) {
        if (!it->is_string()) return wrong("resourcePath", "a string");
        out.resourcePath = it->get<std::string>();
    }
    if (auto it = node.find("overrideInitialSection"); it != node.end()) {
        if (!it->is_boolean()) return wrong("overrideInitialSection", "a boolean");
        out.overrideInitialSection = it->get<bool>();
    }
    // Read wide and checked: a plain int conversion would wrap 4294967297 to 1.
    auto fitsInt = [](const json& v) {
        // Unsigned values are tested first: 18446744073709551615 read as a signed 64-bit number
        // would become -1 and pass the range test below.
        if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::uint64_t{INT_MAX};
        return v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX;
    };
    if (auto it = node.find("RaidLevel"); it != node.end()) {
        // The kind test has to come first, because fitsInt reads the value as a number and would
        // throw on a string. A value written as 1.0 is not an integer and is refused.
        if (!it->is_number_integer() || !fitsInt(*it))
            return wrong("RaidLevel", "an integer in the int range");
        out.RaidLevel = it->get<int>();
    }
    if (auto it = node.find("startType"); it != node.end()) {
        if (!it->is_number_integer()) return wrong("startType", "an integer");
        if (!fitsInt(*it)) return wrong("startType", "a StartType value (0..3)");
        std::optional<StartType> type = StartTypeFromInt(it->get<int>());
        if (!type) return wrong("startType", "a StartType value (0..3)");
        out.startType = *type;
    }
    return true;
}

} // namespace

std::optional<LevelData> LevelData::Parse(std::string_view text, std::string& error) {
    // The `false` turns exceptions off, so broken text comes back as a discarded value.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    LevelData data;
    if (auto it = root.find("levels"); it != root.end()) {
        if (!it->is_array()) {
            error = "levels is not an array";
            return std::nullopt;
        }
        // Sized up front so that entry i lands at level index i; leaving an entry out would shift
        // all the levels after it.
        data.levels.resize(it->size());
        for (size_t i = 0; i < it->size(); ++i)
            if (!ReadEntry((*it)[i], i, data.levels[i], error)) return std::nullopt;
    }
    if (auto it = root.find("randomLevels"); it != root.end()) {
        if (!it->is_array()) {
            error = "randomLevels is not an array";
            return std::nullopt;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const json& path = (*it)[i];
            // get_ref throws on a wrong type, so is_string guards it. Unlike in `levels`, an empty
            // path is an error here.
            if (!path.is_string() || path.get_ref<const std::string&>().empty()) {
                error = platform::Format("randomLevels[{}] is not a section path", i);
                return std::nullopt;
            }
            data.randomLevels.push_back(path.get<std::string>());
        }
    }
    return data;
}

const LevelResourceInfo* LevelData::TryGetLevel(int levelIndex) const {
    // Indexes start at 0: with 40 entries, 39 is the last and 40 gives null. The pointer refers
    // into `levels` and lasts only as long as that vector is unchanged.
    if (levelIndex < 0 || levelIndex >= StandardLevelCount()) return nullptr;
    const LevelResourceInfo& info = levels[static_cast<size_t>(levelIndex)];
    return info.resourcePath.empty() ? nullptr : &info;
}
