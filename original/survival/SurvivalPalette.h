#pragma once
// The boosts' looks: this build draws each kind as a colour (the power and gems variants as
// their own shades) in place of the editor's sprites.
#include "original/survival/SurvivalBoost.h"

namespace Original::SurvivalPalette {

platform::Color Icon(SurvivalBoostType type, int index);
platform::Color Illustration(SurvivalBoostType type, int index);

} // namespace Original::SurvivalPalette
