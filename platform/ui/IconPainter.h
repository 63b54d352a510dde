#pragma once
// Icons drawn in code: white shapes on transparent pixels, anti-aliased, to be tinted by the
// image that shows them. The game needs no art files for its basic symbols.
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::ui {

class SpriteAtlas;

enum class Icon : uint8_t { Circle, Ring, RoundedSquare, Triangle, Star, Check, Cross, Plus, Count };

// "circle", "ring", "rounded", "triangle", "star", "check", "cross", "plus".
std::string_view IconName(Icon icon);
bool IsIconName(std::string_view name);
// size x size RGBA pixels, top row first.
std::vector<uint8_t> PaintIcon(Icon icon, int size);
// Adds every icon under its name; names already in the atlas are left as they are.
void AddDefaultIcons(SpriteAtlas& atlas, int size = 64);

} // namespace platform::ui
