#pragma once
// Marks the renderers that a coin multiplier band colours step by step.
#include "platform/core/Component.h"

class ColoredMultiplier final : public platform::Component {};
