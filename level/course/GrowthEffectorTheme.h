#pragma once
// The colour table of growth gates, also read by coin multiplier bands and the end pyramid.
#include "platform/core/Math.h"

#include <vector>

enum class GrowthOperation { Multiply = 0, Subtract = 1 };

class GrowthEffectorTheme {
public:
    struct MultiplierColor {
        int multiplier = 1;
        platform::Color color{};
    };

    std::vector<MultiplierColor> colors;
    platform::Color subtractColor{1, 0, 0, 1};
    // The colour of a multiplier value with no entry.
    platform::Color fallback{1, 1, 1, 1};
    // Every colour the theme answers carries this alpha.
    float alpha = 1;

    // Subtract: the subtract colour; Multiply: the first entry for `value`, else the fallback.
    platform::Color Get(GrowthOperation operation, int value) const;
};
