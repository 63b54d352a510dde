#pragma once
// Selectables react to the pointer and tint a target graphic (by default the graphic on their
// own object) for their state: normal, pressed or disabled. A Button adds onClick.
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiComponent.h"
#include "platform/ui/UiEvent.h"

namespace platform::ui {

class Graphic;

struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float multiplier = 1;
};

class Selectable : public UiComponent, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool on);
    // Its own flag, and every canvas group above it allows interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return m_Pressed; }

    const ColorBlock& Colors() const { return m_Colors; }
    void SetColors(const ColorBlock& colors) { m_Colors = colors; }
    Graphic* TargetGraphic() const { return m_Target.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    // The tint for the current state.
    Color CurrentTint() const;

    void Awake() override;
    void OnDisable() override { m_Pressed = false; }
    void OnDestroy() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

private:
    bool m_Interactable = true;
    bool m_Pressed = false;
    ColorBlock m_Colors;
    Handle<Graphic> m_Target;
};

class Button final : public Selectable, public IPointerClickHandler {
public:
    UiEvent& OnClick() { return m_OnClick; }
    void OnPointerClick(const PointerEventData& data) override;

private:
    UiEvent m_OnClick;
};

} // namespace platform::ui
