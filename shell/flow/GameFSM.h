#pragma once
// The flat game-flow machine: one current state, no stack, no history. States are filed by
// their concrete class when the scope's injection completes; changing to a class that was never
// filed is a programming error and throws before the current state is left. Changing to the
// current class exits and enters it again; a GoTo inside OnEnter nests a whole change.
#include "framework/di/InjectDescriptor.h"
#include "framework/di/Interfaces.h"
#include "framework/di/TypeInfo.h"
#include "shell/flow/FlowContracts.h"

#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {
class Component;
}

namespace Game::Flow {

class GameFSM;

class IFSMState {
public:
    virtual ~IFSMState() = default;
    virtual void SetParent(GameFSM& fsm, IFlowScreens* screens) = 0;
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;
};

// Base of every flow state: each overrides what it needs of OnEnter and OnExit.
class FSMState : public IFSMState, public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(FSMState, d) { d.Implements<IFSMState>(); }

    void SetParent(GameFSM& fsm, IFlowScreens* screens) override {
        _parentFSM = &fsm;
        _screens = screens;
    }
    void OnEnter() override {}
    void OnExit() override {}

protected:
    template <class T> void GoTo();
    // Null-safe screen calls: without a screens service the flow still moves.
    void Open(FlowScreen screen) {
        if (_screens) _screens->Open(screen);
    }
    void Close(FlowScreen screen) {
        if (_screens) _screens->Close(screen);
    }
    void CloseNavBars() {
        Close(FlowScreen::NavBarScreen);
        Close(FlowScreen::NavBarScreenZun);
    }

    GameFSM* _parentFSM = nullptr;
    IFlowScreens* _screens = nullptr;
};

class GameFSM : public Corvane::InjectionFramework::IInjectable,
                public Corvane::InjectionFramework::IInjected {
    CORVANE_INJECTABLE(GameFSM, d) {
        d.Field(&GameFSM::states);
        d.Field(&GameFSM::screens);
    }

    // Hands every state the machine and the screens, then files it; a second state of one
    // class throws std::logic_error.
    void OnInjected() override;

    template <class T> void ChangeState() { ChangeState(typeid(T)); }
    // Exits the current state (if any), then enters the one filed for `type`; std::out_of_range,
    // and no exit, when none is.
    void ChangeState(const std::type_info& type);

    // The first filed state that is a T, in filing order, or null.
    template <class T> T* GetState() const {
        for (IFSMState* state : m_Order)
            if (auto* typed = dynamic_cast<T*>(state)) return typed;
        return nullptr;
    }
    IFSMState* CurrentState() const { return _currentState; }

    // Where states host their routines (the game installer); null outside a scene.
    void SetRoutineHost(platform::Component* host) { m_RoutineHost = host; }
    platform::Component* RoutineHost() const { return m_RoutineHost; }

protected:
    void RegisterState(IFSMState& state);

private:
    std::vector<IFSMState*> states;
    IFlowScreens* screens = nullptr;
    IFSMState* _currentState = nullptr;
    std::unordered_map<std::type_index, IFSMState*> _fsmStates;
    std::vector<IFSMState*> m_Order;
    platform::Component* m_RoutineHost = nullptr;
};

template <class T> void FSMState::GoTo() {
    _parentFSM->ChangeState<T>();
}

} // namespace Game::Flow
