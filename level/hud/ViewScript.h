#pragma once
// The original game's view: a component on an always-active host whose container child is shown
// and hidden. Keeping the host active lets a hidden view's routines and deferred calls run on.
// A view built in code gets its container and named parts as children made on demand; a view
// from a template has them set by reference.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform::ui {
class Image;
class LayoutGroup;
} // namespace platform::ui

namespace Level::Hud {

class ViewScript : public platform::Component {
public:
    static constexpr float kFadeSeconds = 1;
    static constexpr float kFadeOpacity = 0.5f;

    platform::Handle<platform::Object> container;
    // Enabled while the view shows; may be none.
    platform::Handle<platform::ui::LayoutGroup> layout;
    // The dimming image of ShowFade.
    platform::Handle<platform::ui::Image> fade;

    bool active() const { return m_Active; }
    virtual void Show();
    virtual void Hide();
    // What the view's own close or play button does; by default it hides.
    virtual void CloseTapped() { Hide(); }
    // The view's control that goes on (a next button) shows: the run loop's screen tap waits for it.
    virtual bool GoOnShown() const { return m_Active; }

    void Awake() override;

    // Dims with `fade`: its opacity from 0 to kFadeOpacity over kFadeSeconds of unscaled time
    // (eased in and out), a step after each frame's rendering; then the view counts as shown.
    platform::Routine ShowFade();

protected:
    platform::Object& Container();
    // The part set by reference, else a child of the container made under that name.
    platform::Object& Part(platform::Handle<platform::Object>& part, std::string_view name);
    static void SetShown(platform::Handle<platform::Object>& part, bool shown);
    static bool Shown(const platform::Handle<platform::Object>& part);
    // A click of the button on `part` (when it has one) calls `onClick`; answers the listener's
    // token (0 for none) for DisconnectClick.
    static int ConnectClick(const platform::Handle<platform::Object>& part, std::function<void()> onClick);
    static void DisconnectClick(const platform::Handle<platform::Object>& part, int token);

private:
    bool m_Active = false;
};

} // namespace Level::Hud
