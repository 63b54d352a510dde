/*
 * Looks up a gate's colour by linear search; subtracting gates ignore the value, and an entry's
 * own alpha is always replaced.
 */
#include "level/course/GrowthEffectorTheme.h"

platform::Color GrowthEffectorTheme::Get(GrowthOperation operation, int value) const {
    platform::Color result = fallback;
    if (operation == GrowthOperation::Subtract) {
        result = subtractColor;
    } else {
        for (const MultiplierColor& entry : colors)
            if (entry.multiplier == value) {
                result = entry.color;
                break;
            }
    }
    result.a = alpha;
    return result;
}
