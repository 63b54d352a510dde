/*
 * Builds digit strings with thousands commas by hand; ToRank and ToScore differ only in how they
 * treat zero and in the trailing space.
 */
#include "original/localdb/MyExtensions.h"

namespace Original {

std::string MyExtensions::Grouped(long long value) {
    if (value == 0) return {};
    // Through the unsigned magnitude, so the smallest value negates safely.
    unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0) out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes wherever a multiple of three digits remains: 1234567 gets one before index
        // 1 and index 4.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string MyExtensions::ToRank(long long value) {
    return Grouped(value) + " ";
}

std::string MyExtensions::ToScore(long long value) {
    return value == 0 ? std::string("0") : Grouped(value);
}

} // namespace Original
