#pragma once
// A text label: font size, alignment, wrapping, overflow and optional rich-text tags. Layout is
// cached until the text, its style or the rect's size changes, so an unchanged label costs
// only its quads each frame.
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::ui {

class Font;

class Text final : public Graphic {
public:
    const std::string& GetText() const { return m_Text; }
    void SetText(std::string_view text);
    float FontSize() const { return m_FontSize; }
    void SetFontSize(float size);
    bool Bold() const { return m_Bold; }
    void SetBold(bool bold) { Change(m_Bold, bold); }
    TextAnchor Alignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor alignment) { Change(m_Alignment, alignment); }
    bool Wrap() const { return m_Wrap; }
    void SetWrap(bool wrap) { Change(m_Wrap, wrap); }
    TextOverflow Overflow() const { return m_Overflow; }
    void SetOverflow(TextOverflow overflow) { Change(m_Overflow, overflow); }
    bool RichTextEnabled() const { return m_RichText; }
    void SetRichTextEnabled(bool on) { Change(m_RichText, on); }
    float LineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { Change(m_LineSpacing, spacing); }
    // Null: the UI service's default font. A font set here must outlive the label.
    void SetFont(Font* font);
    Font& GetFont();

    // Measurements in canvas units.
    float PreferredWidth();
    float PreferredHeight(float width);
    // The layout for the rect of the last layout pass.
    const TextLayout& CurrentLayout();
    const RichText& Parsed();

    void Emit(DrawContext& ctx, const RectTransform& rect, Color color) override;
    bool PreferredSize(int axis, float& out) override;

private:
    template <class T> void Change(T& field, T value) {
        if (field == value) return;
        field = value;
        ++m_Version;
    }
    struct Cache {
        TextLayout layout;
        uint32_t version = 0;
        float width = -1, height = -1;
    };
    const TextLayout& LayoutFor(Cache& cache, float width, float height, bool wrap);

    std::string m_Text;
    float m_FontSize = 36;
    bool m_Bold = false;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    bool m_Wrap = true;
    TextOverflow m_Overflow = TextOverflow::Overflow;
    bool m_RichText = true;
    float m_LineSpacing = 1;
    Font* m_Font = nullptr;

    uint32_t m_Version = 1;
    uint32_t m_ParsedVersion = 0;
    RichText m_Parsed;
    Cache m_Shown, m_Unwrapped, m_Measured;
};

} // namespace platform::ui
