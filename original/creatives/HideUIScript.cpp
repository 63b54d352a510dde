/*
 * Switches UI groups between transparent and opaque, using a shared list of handles that instances
 * join when enabled and leave when destroyed.
 */
#include "original/creatives/HideUIScript.h"

#include "original/creatives/AdminSettingsView.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace Original {

void HideUIScript::UpdateUI() {
    if (!AdminSettingsView::view()) return;
    if (platform::ui::CanvasGroup* group = canvasGroup.Get())
        group->SetAlpha(AdminSettingsView::ChangedNow(&AdminSettingsView::UIButton) ? 0.0f : 1.0f);
}

void HideUIScript::UpdateAll() {
    // Dead handles go first, so the loop can dereference each remaining one.
    std::erase_if(s_live, [](const platform::Handle<HideUIScript>& h) { return !h.Get(); });
    for (const auto& h : s_live)
        h.Get()->UpdateUI();
}

void HideUIScript::OnEnable() {
    // Enabling can happen repeatedly; the check keeps one entry per instance.
    if (std::none_of(s_live.begin(), s_live.end(), [this](const auto& h) { return h.Get() == this; }))
        s_live.emplace_back(this);
    UpdateUI();
}

void HideUIScript::OnDestroy() {
    std::erase_if(s_live,
                  [this](const platform::Handle<HideUIScript>& h) { return !h.Get() || h.Get() == this; });
}

} // namespace Original
