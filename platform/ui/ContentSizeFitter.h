#pragma once
// Sizes its node to what the node's content measures (its layout group, its text or sprite),
// before the node is laid out: a list that grows with its rows, a label that fits its text.
#include "platform/core/Math.h"
#include "platform/ui/UiComponent.h"

#include <cstdint>

namespace platform::ui {

class ContentSizeFitter final : public UiComponent {
public:
    enum class FitMode : uint8_t { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return m_Fit[0]; }
    FitMode VerticalFit() const { return m_Fit[1]; }
    void SetHorizontalFit(FitMode mode) { m_Fit[0] = mode; }
    void SetVerticalFit(FitMode mode) { m_Fit[1] = mode; }

    // Sets the rect's sizeDelta so that its size is the fitted one under a parent of this size.
    void Fit(RectTransform& rect, Vec2 parentSize);

    void Awake() override;
    void OnDestroy() override;

private:
    FitMode m_Fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

} // namespace platform::ui
