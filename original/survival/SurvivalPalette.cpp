/*
 * Turns a boost's kind and variant into the flat colour drawn for it. Icon picks the base colour,
 * from the power shades for a power and from the kind table for the rest; Illustration starts from
 * Icon and brightens some variants.
 */
#include "original/survival/SurvivalPalette.h"

#include <algorithm>
#include <array>

namespace Original::SurvivalPalette {

namespace {

// Indexed by the enum's value, so the rows must stay in the enum's order.
constexpr std::array<platform::Color, kSurvivalBoostTypeCount> kKinds{{
    {0.90f, 0.30f, 0.25f, 1}, // attack
    {0.30f, 0.55f, 0.95f, 1}, // defense
    {0.45f, 0.75f, 0.35f, 1}, // army
    {0.75f, 0.55f, 0.25f, 1}, // knight
    {0.70f, 0.40f, 0.90f, 1}, // power
    {0.95f, 0.45f, 0.65f, 1}, // revive
    {0.95f, 0.85f, 0.35f, 1}, // shield
    {0.35f, 0.85f, 0.95f, 1}, // gems
}};

constexpr std::array<platform::Color, 8> kPowers{{
    {0.6f, 0.6f, 0.6f, 1}, // none
    {0.55f, 0.40f, 0.25f, 1},
    {0.75f, 0.90f, 0.95f, 1},
    {0.95f, 0.45f, 0.15f, 1},
    {0.55f, 0.85f, 1.00f, 1},
    {1.00f, 0.95f, 0.40f, 1},
    {0.25f, 0.50f, 0.95f, 1},
    {0.80f, 0.25f, 0.35f, 1},
}};

platform::Color Kind(SurvivalBoostType type) {
    const auto at = static_cast<size_t>(type);
    return at < kKinds.size() ? kKinds[at] : platform::Color{1, 1, 1, 1};
}

} // namespace

platform::Color Icon(SurvivalBoostType type, int index) {
    // A power index outside 0 to 7 is clamped to the nearest end of the table.
    if (type == SurvivalBoostType::power) return kPowers[static_cast<size_t>(std::clamp(index, 0, 7))];
    return Kind(type);
}

platform::Color Illustration(SurvivalBoostType type, int index) {
    platform::Color c = Icon(type, index);
    // A bigger gems variant and the +3 upgrades read brighter.
    if (type == SurvivalBoostType::gems ||
        ((type == SurvivalBoostType::attack || type == SurvivalBoostType::defense) && index == 2)) {
        // Gems variant 3 lifts each channel by 0.18, so (0.35, 0.85, 0.95) becomes (0.53, 1, 1)
        // after the cap at 1.
        const float lift =
            type == SurvivalBoostType::gems ? 0.06f * static_cast<float>(std::clamp(index, 1, 4)) : 0.12f;
        c = {std::min(1.0f, c.r + lift), std::min(1.0f, c.g + lift), std::min(1.0f, c.b + lift), 1};
    }
    return c;
}

} // namespace Original::SurvivalPalette
