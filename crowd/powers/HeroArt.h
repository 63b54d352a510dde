#pragma once
// The heroes screen's pictures, drawn in code like the UI's basic icons: a round badge per power
// in its colour with its emblem ("Heroes/earth", and a grey "Heroes/earth-locked"), and the
// inline icons of its texts ("gem", "attack", "defense"). Names already in the atlas are kept.
#include "crowd/powers/PowerTypes.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::ui {
class SpriteAtlas;
}

namespace Powers {

inline constexpr int kPortraitSize = 96;
inline constexpr int kInlineIconSize = 64;

std::string PortraitSpriteName(PowerType type, bool locked);
platform::Color PowerColor(PowerType type);
// size x size RGBA pixels, top row first.
std::vector<uint8_t> PaintPortrait(PowerType type, bool locked, int size);
void AddHeroArt(platform::ui::SpriteAtlas& atlas);
// Into the running engine's UI atlas; nothing without an engine.
void AddHeroArt();

} // namespace Powers
