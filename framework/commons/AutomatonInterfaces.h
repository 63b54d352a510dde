#pragma once
// The pieces a pushdown automaton is made of. States are owned by whoever builds the automaton;
// the automaton and its table only point at them.
#include <memory>
#include <span>

namespace LudrekVantorel::Commons::PushdownAutomaton {

class IState {
public:
    virtual ~IState() = default;
    virtual void OnEntry() = 0;
    virtual void OnExit() = 0;
    virtual void OnTick() = 0;
};

class ITransition {
public:
    virtual ~ITransition() = default;
    virtual bool IsValid() const = 0;
    // False for a transition back to the previous state, which has no fixed target.
    virtual bool TryGetTarget(IState*& target) const = 0;
};

using TransitionList = std::span<const std::shared_ptr<ITransition>>;

class ITransitionFunction {
public:
    virtual ~ITransitionFunction() = default;
    virtual bool TryGetTransitions(const IState* source, TransitionList& transitions) const = 0;
};

class IStateStack {
public:
    virtual ~IStateStack() = default;
    virtual int Count() const = 0;
    // Peek and Pop of an empty stack throw std::out_of_range.
    virtual IState* Peek() const = 0;
    virtual IState* Pop() = 0;
    virtual void Push(IState* state) = 0;
    virtual void Clear() = 0;
};

} // namespace LudrekVantorel::Commons::PushdownAutomaton
