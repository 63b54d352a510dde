/*
 * Runs a screen's state machine: BeginOpen and Close check the state, raise the starting event and
 * hook, and hand the second half to RunTransition as a callback. That callback sets the final
 * state, raises the final event and hook, and calls the layer's completion last. It runs at once
 * without an animation, otherwise when the transition calls back.
 */
#include "framework/ui/UIScreenBase.h"

#include "framework/log/GameLog.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace Corvane::UIFramework {

using Utility::LogWrapper::GameLog;

ScreenType UIScreenBase::GetScreenType() const {
    // On a polymorphic object typeid gives the class of the whole object, so each derived screen
    // gets its own type; inside a base constructor it would give the base.
    return InjectionFramework::InternType(typeid(*this));
}

void UIScreenBase::InitScreen() {
    OnCreated();
}

void UIScreenBase::LogWrongProperties(const IScreenProperties& given, ScreenType expected) const {
    GameLog::LogError(kUiLogTag,
                      "Properties passed have wrong type! (" +
                          InjectionFramework::InternType(typeid(given))->fullName + " instead of " +
                          expected->fullName + ")",
                      &GetObject());
}

void UIScreenBase::BeginOpen(std::function<void()> onTransitionCompleteCallback) {
    if (_screenState != ScreenState::Closed) {
        GameLog::LogWarning(
            kUiLogTag, "Screen is already visible, can not open: " + GetScreenType()->fullName, &GetObject());
        return;
    }
    // Activated first, so that handlers of Opening and the OnOpening hook find the object active.
    GetObject().SetActive(true);
    _screenState = ScreenState::Opening;
    Raise(OnScreenEvent::Opening);
    OnOpening();
    RunTransition(true, [this, done = std::move(onTransitionCompleteCallback)] {
        _screenState = ScreenState::Opened;
        Raise(OnScreenEvent::Opened);
        OnOpened();
        if (done) done();
    });
}

void UIScreenBase::Close(std::function<void()> onTransitionCompleteCallback) {
    if (_screenState != ScreenState::Opened) {
        GameLog::LogWarning(kUiLogTag, "Screen is not visible, can not close: " + GetScreenType()->fullName,
                            &GetObject());
        return;
    }
    _screenState = ScreenState::Closing;
    Raise(OnScreenEvent::Closing);
    OnClosing();
    // The completion comes after Closed is set: the layer's FinishClose then finds this screen no
    // longer visible when it places the backdrop.
    RunTransition(false, [this, done = std::move(onTransitionCompleteCallback)] {
        GetObject().SetActive(false);
        _screenState = ScreenState::Closed;
        Raise(OnScreenEvent::Closed);
        OnClosed();
        if (done) done();
    });
}

void UIScreenBase::RunTransition(bool opening, std::function<void()> callWhenFinished) {
    UITransition* animation = transition.Get();
    auto* rect = GetObject().GetComponent<platform::ui::RectTransform>();
    if (!animation || animation->IsDestroyed() || !rect) {
        GetObject().SetActive(opening);
        callWhenFinished();
        return;
    }
    // Called at most once, and never on a screen that is gone. A transition that drops the
    // callback instead frees what it holds, the layer's block among it.
    auto pending = std::make_shared<std::function<void()>>(std::move(callWhenFinished));
    platform::Handle<UIScreenBase> self(this);
    auto finish = [pending, self] {
        // The callback is moved out before it runs, and pending is cleared because a moved-from
        // std::function has no guaranteed state; a second or nested call then finds nothing.
        std::function<void()> once = std::move(*pending);
        *pending = nullptr;
        if (once && self && !self->IsDestroyed()) once();
    };
    if (opening)
        animation->AnimateOpen(*rect, std::move(finish));
    else
        animation->AnimateClose(*rect, std::move(finish));
}

void UIScreenBase::UI_Close() {
    // The handler connected in AdoptScreen turns this into CloseScreen, which refuses with an
    // error unless the screen is Opened.
    CloseRequest.Raise(GetScreenType());
}

void UIScreenBase::OnDestroy() {
    Raise(OnScreenEvent::Destoryed);
    OnDestroyed();
}

} // namespace Corvane::UIFramework
