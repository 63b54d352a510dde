#pragma once
// A state machine with a history stack. Each Tick takes the first valid transition out of the
// current state (remembering the state it leaves, or going back to the remembered one), then
// ticks the state it is in. Single-threaded: the owner ticks it from its own loop.
#include "framework/commons/AutomatonInterfaces.h"
#include "framework/commons/TransitionTable.h"
#include "framework/util/Event.h"

#include <memory>

namespace LudrekVantorel::Commons::PushdownAutomaton {

class Automaton {
public:
    // Each argument is required: a missing one throws std::invalid_argument. Starts in the
    // initial state without calling its entry hook.
    Automaton(IState* initialState, std::shared_ptr<const ITransitionFunction> transitionFunction,
              std::unique_ptr<IStateStack> stack);

    // Back to the initial state with an empty history; no hooks are called.
    void Reset();
    void Tick();
    // The state a back transition would return to, left on the stack.
    bool TryGetPreviousState(IState*& state) const;

    IState* InitialState() const { return _initialState; }
    IState* CurrentState() const { return _currentState; }
    const IStateStack& Stack() const { return *_stack; }

    Qor::Event<> OnTransitioning;
    Qor::Event<> OnTransitioned;

private:
    bool FindTransition(IState*& target);

    IState* _initialState;
    IState* _currentState;
    std::shared_ptr<const ITransitionFunction> _table;
    std::unique_ptr<IStateStack> _stack;
};

class AutomatonBuilder {
public:
    template <class... S> TransitionCollection& From(IState& source, S&... sources) {
        return _tableBuilder.From(source, sources...);
    }
    template <class... S> TransitionCollection& FromAny(S&... except) {
        return _tableBuilder.FromAny(except...);
    }

    // With an unlimited history.
    std::unique_ptr<Automaton> Build(IState& initialState);
    // With a history that keeps only the last `stackCapacity` states.
    std::unique_ptr<Automaton> Build(IState& initialState, int stackCapacity);

private:
    TransitionTable::Builder _tableBuilder;
};

} // namespace LudrekVantorel::Commons::PushdownAutomaton
