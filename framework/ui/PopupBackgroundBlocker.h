#pragma once
// The darkening backdrop of a popup layer: a stretched image that takes presses. A press
// (the pointer going down, not its release) raises OnBackgroundBlockerClick.
#include "framework/util/Event.h"
#include "platform/core/Math.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiComponent.h"

namespace Corvane::UIFramework {

class PopupBackgroundBlocker final : public platform::ui::UiComponent,
                                     public platform::ui::IPointerDownHandler {
public:
    Qor::Event<> OnBackgroundBlockerClick;

    // Puts the backdrop under `parent`, stretched over it, in `color`, switched off.
    void Init(platform::Object& parent, platform::Color color);

    void OnPointerDown(const platform::ui::PointerEventData& data) override;
};

} // namespace Corvane::UIFramework
