/*
 * Shows a multiplier, switches its colour and tests whether a point is over it; the caller decides
 * which label is highlighted.
 */
#include "original/offers/BonusRVLabelScript.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <sstream>

namespace Original {

std::string BonusRVLabelScript::TextFor(float value) {
    std::ostringstream out;
    // A stream drops trailing zeros, where std::to_string would give "3.000000".
    out << 'x' << value;
    return out.str();
}

void BonusRVLabelScript::RefreshLabel() {
    if (platform::ui::Text* text = label.Get()) text->SetText(TextFor(multiplier));
}

void BonusRVLabelScript::Hilight(bool on) {
    m_Hilighted = on;
    if (platform::ui::Text* text = label.Get()) text->SetColor(on ? hilite : normal);
}

bool BonusRVLabelScript::Holds(platform::Vec2 point) const {
    const platform::ui::RectTransform* rect = rectTRN.Get();
    if (!rect) return false;
    const platform::Vec2 centre = rect->AnchoredPosition();
    // Half sizes around the centre: a label 100 wide at x 50 covers 0 to 100.
    const platform::Vec2 half = rect->SizeDelta() * 0.5f;
    return std::abs(point.x - centre.x) <= half.x && std::abs(point.y - centre.y) <= half.y;
}

} // namespace Original
