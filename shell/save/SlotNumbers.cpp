/*
 * Reads numbers out of slot JSON and brings them into the caller's range. Values that can be bent
 * to fit are logged and corrected; values of the wrong type throw a type_error, which
 * SaveManager::Load treats as a damaged slot when it escapes FillFromJson.
 */
#include "shell/save/SlotNumbers.h"

#include "platform/log/Log.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace Pelquor::Core::Save {
namespace {

[[noreturn]] void NotANumber(const nlohmann::json& value, std::string_view slot, std::string_view member,
                             std::string_view kind) {
    throw nlohmann::json::type_error::create(302,
                                             "save slot '" + std::string(slot) + "': " + std::string(member) +
                                                 " must be " + std::string(kind),
                                             &value);
}

} // namespace

int ReadWholeNumber(const nlohmann::json& value, std::string_view slot, std::string_view member, int lo,
                    int hi) {
    int result = 0;
    bool exact = true;
    // Unsigned comes first because is_number_integer is true for unsigned values too, and a huge
    // one would not fit std::int64_t.
    if (value.is_number_unsigned()) {
        std::uint64_t u = value.get<std::uint64_t>();
        // A negative lo would turn into a huge unsigned number, so it is compared only when
        // positive.
        exact = u <= static_cast<std::uint64_t>(hi) && (lo <= 0 || u >= static_cast<std::uint64_t>(lo));
        result = u > static_cast<std::uint64_t>(hi)
                     ? hi
                     : (lo > 0 && u < static_cast<std::uint64_t>(lo) ? lo : static_cast<int>(u));
    } else if (value.is_number_integer()) {
        std::int64_t i = value.get<std::int64_t>();
        exact = i >= lo && i <= hi;
        result = i < lo ? lo : (i > hi ? hi : static_cast<int>(i));
    } else if (value.is_number_float()) {
        double d = value.get<double>();
        if (!std::isfinite(d)) NotANumber(value, slot, member, "a whole number");
        // With a range of 0 to 10, 3.7 reads as 3 and 12.0 as 10, both logged. Clamping comes
        // before the cast, since casting a double that int cannot hold is undefined.
        double whole = std::trunc(d);
        exact = whole == d && whole >= lo && whole <= hi;
        result = whole < lo ? lo : (whole > hi ? hi : static_cast<int>(whole));
    } else {
        NotANumber(value, slot, member, "a whole number");
    }
    if (!exact)
        platform::log::Errorf("Save slot '{}': {} is {}, not a whole number from {} to {}; read as {}", slot,
                              member, value.dump(), lo, hi, result);
    return result;
}

float ReadFraction(const nlohmann::json& value, std::string_view slot, std::string_view member,
                   float fallback, float lo, float hi) {
    // The library writes a non-finite number as null, so null is met with the fallback here and
    // not with a type error.
    if (value.is_null()) {
        platform::log::Errorf("Save slot '{}': {} is null; read as {}", slot, member, fallback);
        return fallback;
    }
    if (!value.is_number()) NotANumber(value, slot, member, "a number");
    double d = value.get<double>();
    if (!std::isfinite(d)) {
        platform::log::Errorf("Save slot '{}': {} is not a finite number; read as {}", slot, member,
                              fallback);
        return fallback;
    }
    // Compared as double, before narrowing, and the limits themselves are accepted: with 0 to 1,
    // 1.5 reads as 1.
    if (d < lo || d > hi) {
        float clamped = d < lo ? lo : hi;
        platform::log::Errorf("Save slot '{}': {} is {}, outside {} to {}; read as {}", slot, member,
                              value.dump(), lo, hi, clamped);
        return clamped;
    }
    return static_cast<float>(d);
}

} // namespace Pelquor::Core::Save
