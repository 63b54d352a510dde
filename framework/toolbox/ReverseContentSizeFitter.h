#pragma once
// Fits its node with the ContentSizeFitter beside it and then refits every fitted parent above
// it, nearest first, so a child that grows resizes the fitted boxes around it in the same pass.
// One guard shared by all instances keeps a parent's refit from starting another walk.
#include "platform/ui/UiComponent.h"

namespace Qor::UI {

class ReverseContentSizeFitter final : public platform::ui::UiComponent {
public:
    // ContentSizeFitter sizes both axes in one call, so the two passes do the same work; both
    // are kept for callers that lay out one axis at a time.
    void SetLayoutHorizontal() { ApplyLayout(); }
    void SetLayoutVertical() { ApplyLayout(); }
    static bool ApplyingLayout() { return _applyingLayout; }

private:
    void ApplyLayout();
    static inline bool _applyingLayout = false;
};

} // namespace Qor::UI
