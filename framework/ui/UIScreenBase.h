#pragma once
// The base of every screen. A layer drives it: InitScreen once after the instance is made,
// then Open and Close; the screen moves Closed -> Opening -> Opened -> Closing -> Closed,
// reports each step through ScreenEvent and calls the matching hook. Without a transition
// Opening and Closing pass within the call, so the whole sequence (hooks, events, completion)
// has run before Open or Close returns. The object is active from the start of Opening to the
// end of Closing. A screen asks to be closed with UI_Close; it never closes itself.
#include "framework/ui/ScreenTypes.h"
#include "framework/ui/UITransition.h"
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <functional>
#include <memory>

namespace Corvane::UIFramework {

class UIScreenBase : public platform::Component {
public:
    // Optional; the screen's object usually carries it. Null: shown and hidden at once.
    platform::Handle<UITransition> transition;
    // The owning layer connects the frame's event router and its close operation here.
    Qor::Event<OnScreenEvent, UIScreenBase&> ScreenEvent;
    Qor::Event<ScreenType> CloseRequest;

    // For the layer: called once, right after the instance is made and reported Created.
    void InitScreen();
    // For the layer. The completion runs once the transition has finished; when the screen
    // refuses (wrong properties, not Closed) it is dropped uncalled.
    virtual void Open(std::shared_ptr<IScreenProperties> properties,
                      std::function<void()> onTransitionCompleteCallback) = 0;
    void Close(std::function<void()> onTransitionCompleteCallback);
    ScreenState GetState() const { return _screenState; }
    // The concrete class: what the frame files and finds this screen under.
    ScreenType GetScreenType() const;

    // Button handler for close buttons: asks the owning layer to close this screen.
    void UI_Close();

    // Reports Destoryed, then calls OnDestroyed: screens override the hook.
    void OnDestroy() final;

protected:
    virtual void OnCreated() {}
    virtual void OnOpening() {}
    virtual void OnOpened() {}
    virtual void OnClosing() {}
    virtual void OnClosed() {}
    virtual void OnDestroyed() {}

    // The open sequence, once the properties have been accepted.
    void BeginOpen(std::function<void()> onTransitionCompleteCallback);
    void LogWrongProperties(const IScreenProperties& given, ScreenType expected) const;

private:
    void Raise(OnScreenEvent event) { ScreenEvent.Raise(event, *this); }
    void RunTransition(bool opening, std::function<void()> callWhenFinished);

    ScreenState _screenState = ScreenState::Closed;
};

} // namespace Corvane::UIFramework
