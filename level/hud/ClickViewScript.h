#pragma once
// The full-screen tap surface of the in-level screens. Only a drag counts (a press, release or
// enter does nothing): the drag past the UI's threshold is the level's start tap.
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiComponent.h"

namespace Level::Hud {

class ClickViewScript final : public platform::ui::UiComponent, public platform::ui::IDragHandler {
public:
    void OnDrag(const platform::ui::PointerEventData& data) override;
};

} // namespace Level::Hud
