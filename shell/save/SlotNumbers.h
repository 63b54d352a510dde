#pragma once
// Numbers of slot texts read without wrapping: a whole number is read at 64 bits (or as the
// double it was written as) and held to the record's range, a value outside it clamped with an
// error naming the slot, the member and the value. A member that is no number at all throws
// nlohmann::json::type_error: the slot is damaged.
#include <nlohmann/json.hpp>

#include <climits>
#include <string_view>

namespace Pelquor::Core::Save {

int ReadWholeNumber(const nlohmann::json& value, std::string_view slot, std::string_view member,
                    int lo = INT_MIN, int hi = INT_MAX);

// A fraction in lo..hi: outside it is clamped; null or not finite (an older writer's NaN) reads
// as `fallback`; each with an error naming it.
float ReadFraction(const nlohmann::json& value, std::string_view slot, std::string_view member,
                   float fallback, float lo, float hi);

} // namespace Pelquor::Core::Save
