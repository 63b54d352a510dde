#pragma once
// One multiplier label of the bonus wheel: reads "x" and its multiplier, in its normal colour or
// highlighted while the wheel's arrow is over it.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <string>

namespace platform::ui {
class RectTransform;
class Text;
} // namespace platform::ui

namespace Original {

class BonusRVLabelScript final : public platform::Component {
public:
    float multiplier = 1;
    platform::Handle<platform::ui::Text> label;
    platform::Handle<platform::ui::RectTransform> rectTRN;
    platform::Color normal{1, 1, 1, 1};
    platform::Color hilite{1, 0.85f, 0.2f, 1};

    // "x" followed by the multiplier as a number ("x3", "x1.5").
    static std::string TextFor(float multiplier);

    void RefreshLabel();
    void Hilight(bool on);
    bool Hilighted() const { return m_Hilighted; }
    // Whether `point` (in the labels' parent space) lies in the label's rectangle, centred on its
    // anchored position; the border counts as inside.
    bool Holds(platform::Vec2 point) const;

    void Start() override { RefreshLabel(); }

private:
    bool m_Hilighted = false;
};

} // namespace Original
