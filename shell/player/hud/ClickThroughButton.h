#pragma once
// An overlay that lets a click through to the button under it; and the badge marker.
#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"

class ClickThroughButton final : public platform::Component, public platform::ui::IPointerClickHandler {
public:
    // The deepest hit under the pointer other than this overlay (and what it holds) is clicked,
    // when it carries an interactable button.
    void OnPointerClick(const platform::ui::PointerEventData& data) override;
};

// Marks a badge in the editor; it has no behaviour of its own.
class BadgeController final : public platform::Component {};
