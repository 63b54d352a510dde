#pragma once
// Rich-text markup for labels, parsed into styled runs before any font is involved.
//   <b>…</b>                 bold
//   <size=N>…</size>          N pixels (canvas units); N% of the base size; +N / -N relative
//   <color=#RGB[A]|#RRGGBB[AA]|name>…</color>
//   <sprite=N>, <sprite name="x">   an inline image from the sprite atlas, by index or name
// Tags nest; a closer ends the innermost open tag of its kind. Anything in angle brackets that
// is not one of these, has a bad value, or closes nothing stays in the text as written.
#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

struct TextStyle {
    float size = 36;
    Color color{1, 1, 1, 1};
    bool colored = false; // colour set by a tag: it replaces the label's own colour
    bool bold = false;
    bool operator==(const TextStyle&) const = default;
};

struct RichRun {
    uint32_t begin = 0, end = 0; // bytes of RichText::text; empty for sprites
    TextStyle style;
    int spriteIndex = -1;   // a sprite run names its sprite by index
    std::string spriteName; // or by name
    bool IsSprite() const { return spriteIndex >= 0 || !spriteName.empty(); }
};

struct RichText {
    std::string text; // the visible characters, tags removed
    std::vector<RichRun> runs;

    std::string_view RunText(const RichRun& run) const {
        return std::string_view(text).substr(run.begin, run.end - run.begin);
    }
};

void ParseRichText(std::string_view source, const TextStyle& base, RichText& out);
// The whole source as one run of the base style, tags and all.
void SetPlainText(std::string_view source, const TextStyle& base, RichText& out);

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a few names (white, black, red, green, blue,
// yellow, orange, purple, grey). False for anything else.
bool ParseColor(std::string_view text, Color& out);

} // namespace platform::ui
