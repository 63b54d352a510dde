/*
 * Turns a label's string into positioned glyphs and then into textured quads. A setter that really
 * changes something only raises m_Version; nothing is rebuilt at that point. Parsed and LayoutFor
 * compare their stored version with it when asked and redo stale work, in the order parse, layout,
 * draw. Separate layout caches serve drawing, preferred width and preferred height, so measuring a
 * label does not throw away the layout being shown.
 */
#include "platform/ui/Text.h"

#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiService.h"

namespace platform::ui {

void Text::SetText(std::string_view text) {
    if (m_Text == text) return;
    m_Text.assign(text);
    ++m_Version;
}

void Text::SetFontSize(float size) {
    // Written as a negation so that NaN, which fails every ordered comparison, is refused along
    // with zero and negatives; the old size stays.
    if (!(size > 0)) {
        log::Errorf("Text '{}': font size {} must be positive", GetObject().Path(), size);
        return;
    }
    Change(m_FontSize, size);
}

void Text::SetFont(Font* font) {
    Change(m_Font, font);
}

Font& Text::GetFont() {
    return m_Font ? *m_Font : Service().DefaultFont();
}

const RichText& Text::Parsed() {
    // m_ParsedVersion starts at 0 and m_Version at 1, so the first call parses.
    if (m_ParsedVersion != m_Version) {
        TextStyle base;
        base.size = m_FontSize;
        base.bold = m_Bold;
        if (m_RichText)
            ParseRichText(m_Text, base, m_Parsed);
        else
            SetPlainText(m_Text, base, m_Parsed);
        m_ParsedVersion = m_Version;
    }
    return m_Parsed;
}

// The wrap flag is not part of the cache key: changing it goes through Change, which raises
// m_Version, and each cache has a single caller that passes it by the same rule.
const TextLayout& Text::LayoutFor(Cache& cache, float width, float height, bool wrap) {
    if (cache.version == m_Version && cache.width == width && cache.height == height) return cache.layout;
    TextSettings settings;
    settings.width = width;
    settings.height = height;
    settings.wrap = wrap;
    settings.alignment = m_Alignment;
    settings.overflow = m_Overflow;
    settings.lineSpacing = m_LineSpacing;
    const RichText& parsed = Parsed();
    cache.layout.Build(parsed, GetFont(), &Service().Sprites(), settings);
    cache.version = m_Version;
    cache.width = width;
    cache.height = height;
    return cache.layout;
}

float Text::PreferredWidth() {
    return LayoutFor(m_Unwrapped, 0, 0, false).Size().x;
}

float Text::PreferredHeight(float width) {
    // Without wrapping the width cannot change the height, so it is passed as 0 and calls with
    // different widths share one cached result.
    return LayoutFor(m_Measured, m_Wrap ? width : 0, 0, m_Wrap).Size().y;
}

const TextLayout& Text::CurrentLayout() {
    Vec2 size = Rect().Size();
    return LayoutFor(m_Shown, size.x, size.y, m_Wrap);
}

bool Text::PreferredSize(int axis, float& out) {
    if (axis == 0) {
        out = PreferredWidth();
        return true;
    }
    // A layout group may have just set the width: read it from the rect's own values when its
    // anchors do not span the parent.
    const RectTransform& rect = Rect();
    float width = rect.AnchorMin().x == rect.AnchorMax().x ? rect.SizeDelta().x : rect.Size().x;
    out = PreferredHeight(width);
    return true;
}

void Text::Emit(DrawContext& ctx, const RectTransform& rect, Color color) {
    const TextLayout& layout = CurrentLayout();
    if (layout.Glyphs().empty()) return;
    Font& font = GetFont();
    const SpriteAtlas& sprites = Service().Sprites();
    render::Rect box = rect.LocalRect();
    // The layout measures down from the box's top while the rect measures up, so layout heights
    // are subtracted from this edge: with box.y -20 and height 40, top is 20 and a baseline of 30
    // lands at -10.
    float top = box.y + box.h;
    const Affine2& toScreen = rect.LocalToScreen();
    QuadStyle style;
    for (const LaidGlyph& g : layout.Glyphs()) {
        if (g.sprite >= 0) {
            std::optional<Sprite> sprite = sprites.At(g.sprite);
            if (!sprite || !sprite->Texture()) continue;
            style.texture = sprite->Texture();
            style.alphaTexture = false;
            style.uv = sprite->uv;
            // Sprites keep their own colours and take only the alphas, so they fade with the
            // label.
            style.color = {1, 1, 1, color.a * g.color.a};
            float x = box.x + g.x;
            float yTop = top - (g.baseline - g.spriteHeight);
            EmitQuad(ctx, toScreen, {x, yTop - g.spriteHeight, g.spriteWidth, g.spriteHeight}, style);
            continue;
        }
        if (g.space) continue;
        const Font::Bitmap& bitmap = font.Raster(g.glyph);
        if (bitmap.page < 0) continue;
        style.texture = font.PageTexture(bitmap.page);
        if (!style.texture) continue;
        style.alphaTexture = true;
        style.uv = bitmap.uv;
        style.color = g.colored ? Color{g.color.r, g.color.g, g.color.b, g.color.a * color.a}
                                : MultiplyColor(color, g.color);
        float w = bitmap.width * g.scale, h = bitmap.height * g.scale;
        float x = box.x + g.x + bitmap.left * g.scale;
        float yTop = top - (g.baseline + bitmap.top * g.scale);
        EmitQuad(ctx, toScreen, {x, yTop - h, w, h}, style);
    }
}

} // namespace platform::ui
