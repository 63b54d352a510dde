#pragma once
// The automaton's history: unbounded, or a ring of fixed capacity that forgets the oldest entry
// once full.
#include "framework/commons/AutomatonInterfaces.h"

#include <vector>

namespace LudrekVantorel::Commons::PushdownAutomaton {

class UnlimitedStack final : public IStateStack {
public:
    int Count() const override { return static_cast<int>(_states.size()); }
    IState* Peek() const override;
    IState* Pop() override;
    void Push(IState* state) override { _states.push_back(state); }
    void Clear() override { _states.clear(); }

private:
    std::vector<IState*> _states;
};

class DropOutStack final : public IStateStack {
public:
    // A negative capacity counts as 0: such a stack remembers nothing.
    explicit DropOutStack(int capacity);

    int Count() const override { return _count; }
    int Capacity() const { return static_cast<int>(_states.size()); }
    IState* Peek() const override;
    IState* Pop() override;
    void Push(IState* state) override;
    void Clear() override;

private:
    int _count = 0;
    std::vector<IState*> _states;
    int _topIndex = 0; // the slot the next push writes
};

} // namespace LudrekVantorel::Commons::PushdownAutomaton
