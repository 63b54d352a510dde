#pragma once
// A UI group the creatives panel can hide: fully transparent while the panel's UI entry is on.
// Each live group follows the panel whenever it refreshes, and again when it is enabled.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace platform::ui {
class CanvasGroup;
}

namespace Original {

class HideUIScript final : public platform::Component {
public:
    platform::Handle<platform::ui::CanvasGroup> canvasGroup;

    // Leaves the group as it is without a panel.
    void UpdateUI();
    static void UpdateAll();

    void OnEnable() override;
    void OnDestroy() override;

private:
    static inline std::vector<platform::Handle<HideUIScript>> s_live;
};

} // namespace Original
