#pragma once
// The currencies' and buildings' pictures, drawn in code into the UI atlas: a currency's icon
// ("Icons/<id>", reward rows and counters), its flying picture ("Doobers/<id>") and its inline
// text sprite ("<id>"). Each currency has its own shape and colour, so a gem row reads apart
// from a coin row. Names already in the atlas are left as they are.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform::ui {
class SpriteAtlas;
}

namespace Home {

// The pictures drawn, by the name after "Icons/".
std::span<const std::string_view> CurrencyArtNames();
// size x size RGBA pixels, top row first; empty for a name that is not drawn.
std::vector<uint8_t> PaintCurrencyArt(std::string_view name, int size);
// The picture and its size in pixels for a sprite name ("Icons/gem", "Doobers/gem", "gem").
struct CurrencyArtSprite {
    std::string_view art;
    int size = 0;
};
std::optional<CurrencyArtSprite> CurrencyArtFor(std::string_view spriteName);
// Draws every picture now; names already in the atlas are left as they are.
void AddCurrencyArt(platform::ui::SpriteAtlas& atlas);
// Lets every atlas draw these pictures the first time they are asked for by name.
void InstallCurrencyArt();

} // namespace Home
