#pragma once
// Lays styled runs out in a box: lines broken at newlines and, when wrapping, at the last space
// that fits (inside a word when none does), then aligned. Positions are in the box's units with
// the origin at its top-left corner and y down; drawing maps them onto the node.
#include "platform/ui/RichText.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::ui {

class Font;
class SpriteAtlas;

enum class TextOverflow : uint8_t {
    Overflow, // lines past the bottom of the box still show
    Truncate  // only whole lines that fit show
};

struct TextSettings {
    float width = 0;  // the box; 0 with no wrapping: as wide as the text
    float height = 0; // 0: as tall as the text
    bool wrap = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    TextOverflow overflow = TextOverflow::Overflow;
    float lineSpacing = 1;
};

struct LaidGlyph {
    float x = 0, baseline = 0; // pen position
    float scale = 1;           // text size over the font's raster size
    float advance = 0;
    int glyph = -1;  // a font glyph, or
    int sprite = -1; // a sprite of the atlas
    float spriteWidth = 0, spriteHeight = 0;
    bool space = false;
    bool colored = false; // colour from a tag, replacing the label's
    Color color;
};

class TextLayout {
public:
    void Build(const RichText& text, Font& font, const SpriteAtlas* sprites, const TextSettings& settings);

    std::span<const LaidGlyph> Glyphs() const { return m_Glyphs; }
    // Widest line and total height of the lines shown.
    Vec2 Size() const { return m_Size; }
    int LineCount() const { return static_cast<int>(m_Lines.size()); }
    // Width of one line, for tests and carets.
    float LineWidth(int line) const { return m_Lines[static_cast<size_t>(line)].width; }

private:
    struct Line {
        size_t first = 0, count = 0;
        float width = 0, ascent = 0, height = 0;
    };
    void FinishLine(size_t end, const Font& font, float emptyScale);

    std::vector<LaidGlyph> m_Glyphs;
    std::vector<Line> m_Lines;
    size_t m_LineStart = 0;
    Vec2 m_Size;
};

} // namespace platform::ui
