/*
 * Places glyphs and inline sprites in one pass along a moving pen, then stacks and aligns the
 * finished lines. Build feeds each glyph through a local helper that decides on wrapping, and
 * FinishLine closes a line by measuring the glyphs gathered since m_LineStart. Lines refer to
 * glyphs by index into one shared vector, so glyphs must stay in order. Baselines are filled in
 * only at the end, once the total height is known.
 */
#include "platform/ui/TextLayout.h"

#include "platform/ui/Font.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Utf8.h"

#include <algorithm>

namespace platform::ui {
namespace {
constexpr size_t kNoBreak = static_cast<size_t>(-1);
constexpr float kFit = 0.01f; // rounding slack when a line exactly fills the box
} // namespace

// Closes the line holding glyphs m_LineStart up to, but not including, end, and starts the next
// one there. emptyScale gives a line without glyphs its height, so blank lines still take room.
void TextLayout::FinishLine(size_t end, const Font& font, float emptyScale) {
    Line line;
    line.first = m_LineStart;
    line.count = end - m_LineStart;
    float scale = line.count ? 0 : emptyScale;
    float spriteTop = 0;
    for (size_t i = line.first; i < end; ++i) {
        const LaidGlyph& g = m_Glyphs[i];
        // Spaces do not widen the line, so trailing ones do not push centred or right-aligned text
        // off its place.
        if (!g.space) line.width = std::max(line.width, g.x + g.advance);
        if (g.sprite >= 0)
            spriteTop = std::max(spriteTop, g.spriteHeight);
        else
            scale = std::max(scale, g.scale);
    }
    // A line of sprites alone has found no text scale; the fallback still gives it the font's
    // ascent and descent.
    if (scale == 0) scale = emptyScale;
    float descent = -font.Descent() * scale;
    line.ascent = std::max(font.Ascent() * scale, spriteTop);
    line.height = std::max(font.LineHeight() * scale, line.ascent + descent);
    m_Lines.push_back(line);
    m_LineStart = end;
}

void TextLayout::Build(const RichText& text, Font& font, const SpriteAtlas* sprites, const TextSettings& s) {
    m_Glyphs.clear();
    m_Lines.clear();
    m_LineStart = 0;
    m_Size = {};
    const bool wrapping = s.wrap && s.width > 0;
    float penX = 0;
    int prevGlyph = -1;
    float prevScale = 0;
    size_t breakAt = kNoBreak;
    float lastScale = 1;

    auto place = [&](LaidGlyph g) {
        // Past the right edge: carry the words after the last space down, or break here.
        if (wrapping && !g.space && g.x + g.advance > s.width + kFit && m_Glyphs.size() > m_LineStart) {
            // Moves the unfinished word down whole: if it began at x 60 and the new glyph would
            // sit at 95, the word restarts at 0 and the glyph at 35. With no space on this line,
            // or nothing after it, the break comes right before the new glyph.
            if (breakAt != kNoBreak && breakAt > m_LineStart && breakAt < m_Glyphs.size()) {
                float shift = m_Glyphs[breakAt].x;
                FinishLine(breakAt, font, lastScale);
                for (size_t k = breakAt; k < m_Glyphs.size(); ++k)
                    m_Glyphs[k].x -= shift;
                g.x -= shift;
            } else {
                FinishLine(m_Glyphs.size(), font, lastScale);
                g.x = 0;
            }
            // The remembered break belongs to the line just closed and must not be used for the
            // new one.
            breakAt = kNoBreak;
        }
        penX = g.x + g.advance;
        m_Glyphs.push_back(g);
        if (g.space) breakAt = m_Glyphs.size();
    };

    for (const RichRun& run : text.runs) {
        float scale = run.style.size / font.RasterSize();
        lastScale = scale;
        if (run.IsSprite()) {
            std::optional<Sprite> sprite;
            int index = run.spriteIndex;
            if (sprites) {
                if (index < 0) index = sprites->IndexOf(run.spriteName);
                sprite = sprites->At(index);
            }
            if (!sprite) continue; // an unknown sprite takes no room
            LaidGlyph g;
            g.sprite = index;
            g.spriteHeight = font.Ascent() * scale;
            g.spriteWidth =
                sprite->size.y > 0 ? g.spriteHeight * sprite->size.x / sprite->size.y : g.spriteHeight;
            g.advance = g.spriteWidth + 0.1f * run.style.size;
            g.x = penX;
            g.scale = scale;
            g.color = run.style.color;
            place(g);
            prevGlyph = -1;
            continue;
        }
        std::string_view chars = text.RunText(run);
        for (size_t i = 0; i < chars.size();) {
            char32_t cp = DecodeUtf8(chars, i);
            if (cp == U'\r') continue;
            if (cp == U'\n') {
                // Uses this run's scale, so a blank line is as tall as the text around its
                // newline.
                FinishLine(m_Glyphs.size(), font, scale);
                penX = 0;
                prevGlyph = -1;
                breakAt = kNoBreak;
                continue;
            }
            bool tab = cp == U'\t';
            LaidGlyph g;
            g.glyph = font.Glyph(tab ? U' ' : cp, run.style.bold);
            g.advance = font.Advance(g.glyph) * scale * (tab ? 4.0f : 1.0f);
            // Kerning applies only between neighbouring font glyphs of equal scale; sprites and
            // newlines reset prevGlyph to break the pair.
            float kern = prevGlyph >= 0 && prevScale == scale ? font.Kerning(prevGlyph, g.glyph) * scale : 0;
            g.x = penX + kern;
            g.scale = scale;
            g.space = tab || cp == U' ' || cp == 0x3000;
            g.color = run.style.color;
            g.colored = run.style.colored;
            place(g);
            prevGlyph = g.glyph;
            prevScale = scale;
        }
    }
    if (!text.text.empty() || !m_Glyphs.empty()) FinishLine(m_Glyphs.size(), font, lastScale);

    // Stack the lines, dropping the ones that do not fit when truncating.
    float y = 0;
    size_t kept = 0;
    for (Line& line : m_Lines) {
        float bottom = y + line.height;
        if (s.overflow == TextOverflow::Truncate && s.height > 0 && bottom > s.height + kFit) break;
        line.ascent += y; // from here on: the line's baseline
        // Spacing separates lines and is not added below the last: two lines of height 40 at
        // spacing 1.5 start at 0 and 60 and total 100.
        y += line.height * (&line == &m_Lines.back() ? 1.0f : s.lineSpacing);
        ++kept;
    }
    if (kept < m_Lines.size()) {
        m_Glyphs.resize(kept ? m_Lines[kept - 1].first + m_Lines[kept - 1].count : 0);
        m_Lines.resize(kept);
        // The last kept line was counted with spacing below it, so the total is summed again. If
        // not even the first line fits, the layout ends up empty with size 0.
        y = 0;
        for (size_t i = 0; i < kept; ++i)
            y += m_Lines[i].height * (i + 1 == kept ? 1.0f : s.lineSpacing);
    }
    float width = 0;
    for (const Line& line : m_Lines)
        width = std::max(width, line.width);
    m_Size = {width, y};

    float boxW = s.width > 0 ? s.width : width;
    float boxH = s.height > 0 ? s.height : y;
    // Negative when the text is taller than the box: text of 100 in a box of 50 at a fraction of
    // 0.5 moves up by 25, spilling equally at both ends.
    float dy = (boxH - y) * VerticalFractionFromTop(s.alignment);
    float ax = HorizontalFraction(s.alignment);
    for (const Line& line : m_Lines) {
        float dx = (boxW - line.width) * ax;
        for (size_t i = line.first; i < line.first + line.count; ++i) {
            m_Glyphs[i].x += dx;
            m_Glyphs[i].baseline = line.ascent + dy;
        }
    }
}

} // namespace platform::ui
