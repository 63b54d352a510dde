/*
 * Runs a state machine whose history lives in a replaceable stack. A tick asks the table for the
 * current state's transitions, takes the first usable one, and then ticks whichever state is
 * current. Forward moves push the state being left, while back moves pop their target. The builder
 * chooses between an unbounded stack and one of fixed capacity.
 */
#include "framework/commons/Automaton.h"

#include "framework/commons/StateStacks.h"

#include <stdexcept>

namespace LudrekVantorel::Commons::PushdownAutomaton {

Automaton::Automaton(IState* initialState, std::shared_ptr<const ITransitionFunction> transitionFunction,
                     std::unique_ptr<IStateStack> stack)
    : _initialState(initialState), _currentState(initialState), _table(std::move(transitionFunction)),
      _stack(std::move(stack)) {
    if (!_initialState) throw std::invalid_argument("Invalid initialState reference.");
    // Tests the members because the table and stack parameters have already been moved from.
    if (!_table) throw std::invalid_argument("Invalid transitionTable reference.");
    if (!_stack) throw std::invalid_argument("Invalid stack reference.");
    Reset();
}

void Automaton::Reset() {
    _currentState = _initialState;
    _stack->Clear();
}

void Automaton::Tick() {
    IState* target = nullptr;
    if (FindTransition(target)) {
        // The exit hook and the first event still see the old state as current; the second event
        // and the entry hook see the new one.
        _currentState->OnExit();
        OnTransitioning.Raise();
        _currentState = target;
        OnTransitioned.Raise();
        _currentState->OnEntry();
    }
    // Runs after a transition too, so a state is entered and ticked within the same call.
    _currentState->OnTick();
}

bool Automaton::FindTransition(IState*& target) {
    TransitionList transitions;
    if (!_table->TryGetTransitions(_currentState, transitions)) return false;
    for (const auto& transition : transitions) {
        if (!transition->IsValid()) continue;
        if (transition->TryGetTarget(target)) {
            _stack->Push(_currentState);
            return true;
        }
        if (_stack->Count() == 0) continue; // nothing to go back to: the next one gets its chance
        // The state being left is not pushed, so going from A to B and back leaves the history as
        // it was before.
        target = _stack->Pop();
        return true;
    }
    return false;
}

bool Automaton::TryGetPreviousState(IState*& state) const {
    state = _stack->Count() > 0 ? _stack->Peek() : nullptr;
    return state != nullptr;
}

std::unique_ptr<Automaton> AutomatonBuilder::Build(IState& initialState) {
    return std::make_unique<Automaton>(&initialState, _tableBuilder.Build(),
                                       std::make_unique<UnlimitedStack>());
}

std::unique_ptr<Automaton> AutomatonBuilder::Build(IState& initialState, int stackCapacity) {
    return std::make_unique<Automaton>(&initialState, _tableBuilder.Build(),
                                       std::make_unique<DropOutStack>(stackCapacity));
}

} // namespace LudrekVantorel::Commons::PushdownAutomaton
