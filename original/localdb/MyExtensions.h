#pragma once
// Rank and score texts: digits grouped by thousands with commas, whatever the player's locale.
#include <string>

namespace Original {

class MyExtensions {
public:
    // "1,234 " for 1234; a single space for 0 (the group pattern writes nothing for zero).
    static std::string ToRank(long long value);
    // "0" for 0, else "1,234,567"; a negative value keeps its sign first ("-1,500").
    static std::string ToScore(long long value);
    // The group pattern itself: "" for 0.
    static std::string Grouped(long long value);
};

} // namespace Original
