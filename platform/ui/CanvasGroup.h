#pragma once
// Settings shared by a whole subtree: alpha multiplies down the tree, interactable=false turns
// every selectable below it off, blocksRaycasts=false lets pointers pass through it.
// ignoreParentGroups starts a fresh chain here.
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponent.h"

#include <algorithm>

namespace platform::ui {

class CanvasGroup final : public UiComponent {
public:
    float Alpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = std::clamp(alpha, 0.0f, 1.0f); }
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool on) { m_Interactable = on; }
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool on) { m_BlocksRaycasts = on; }
    bool IgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { m_IgnoreParentGroups = on; }

    void Awake() override { Rect().Parts().group = this; }
    void OnDestroy() override {
        if (RectTransform* rect = RectIfAny(); rect && rect->Parts().group == this)
            rect->Parts().group = nullptr;
    }

private:
    float m_Alpha = 1;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

} // namespace platform::ui
