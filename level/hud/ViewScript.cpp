/*
 * Switches a container child on and off for a view. Show and Hide change the container, the
 * optional layout group and the active flag together, while ShowFade touches only the dimming
 * image and sets the flag at its end. Derived views obtain missing parts through Part and pair
 * ConnectClick with DisconnectClick by token.
 */
#include "level/hud/ViewScript.h"

#include "framework/util/QvLerp.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

namespace Level::Hud {

void ViewScript::Awake() {
    // Views start hidden; the run loop and the flow show them.
    Container().SetActive(false);
    m_Active = false;
}

platform::Object& ViewScript::Container() {
    // Made on first use, so Awake can hide the container even when no reference was set.
    if (!container.Get()) container = GetEngine().CreateObject("Container", &GetObject());
    return *container.Get();
}

platform::Object& ViewScript::Part(platform::Handle<platform::Object>& part, std::string_view name) {
    // The handle is the caller's own, so the new object is stored there and the next call finds
    // it.
    if (!part.Get()) part = GetEngine().CreateObject(std::string(name), &Container());
    return *part.Get();
}

void ViewScript::SetShown(platform::Handle<platform::Object>& part, bool shown) {
    if (platform::Object* o = part.Get()) o->SetActive(shown);
}

bool ViewScript::Shown(const platform::Handle<platform::Object>& part) {
    const platform::Object* o = part.Get();
    return o && o->ActiveSelf();
}

int ViewScript::ConnectClick(const platform::Handle<platform::Object>& part, std::function<void()> onClick) {
    const platform::Object* o = part.Get();
    platform::ui::Button* button = o ? o->GetComponent<platform::ui::Button>() : nullptr;
    return button ? button->OnClick().AddListener(std::move(onClick)) : 0;
}

void ViewScript::DisconnectClick(const platform::Handle<platform::Object>& part, int token) {
    const platform::Object* o = part.Get();
    // Token 0 is ConnectClick's answer for no listener, so nothing is looked up for it.
    if (platform::ui::Button* button = o && token ? o->GetComponent<platform::ui::Button>() : nullptr)
        button->OnClick().RemoveListener(token);
}

void ViewScript::Show() {
    Container().SetActive(true);
    if (platform::ui::LayoutGroup* group = layout.Get()) group->SetEnabled(true);
    m_Active = true;
}

void ViewScript::Hide() {
    Container().SetActive(false);
    if (platform::ui::LayoutGroup* group = layout.Get()) group->SetEnabled(false);
    m_Active = false;
}

platform::Routine ViewScript::ShowFade() {
    auto setOpacity = [this](float opacity) {
        if (platform::ui::Image* image = fade.Get()) {
            platform::Color color = image->GetColor();
            color.a = opacity;
            image->SetColor(color);
        }
    };
    setOpacity(0);
    for (float elapsed = 0; elapsed < kFadeSeconds;) {
        co_await platform::WaitForEndOfFrame{};
        // Unscaled time lets the dimming go on while the game's time scale is 0.
        elapsed += GetEngine().GetTime().UnscaledDeltaTime();
        // The last step can overshoot, for example from 0.99 s to 1.02 s; the cap keeps the
        // opacity at kFadeOpacity or below, and the line after the loop sets the exact end value.
        setOpacity(std::min(kFadeOpacity, QvLerp::EaseInOut(0, kFadeOpacity, elapsed, kFadeSeconds)));
    }
    setOpacity(kFadeOpacity);
    m_Active = true;
}

} // namespace Level::Hud
