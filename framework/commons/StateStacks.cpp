/*
 * Backs both histories with a vector: one grows and shrinks at its end, the other moves an index
 * round a fixed set of slots. Peek and Pop throw on an empty stack, so callers check Count first.
 * Neither stack owns the states it points to.
 */
#include "framework/commons/StateStacks.h"

#include <algorithm>
#include <stdexcept>

namespace LudrekVantorel::Commons::PushdownAutomaton {

namespace {
[[noreturn]] void ThrowEmpty(const char* what) {
    throw std::out_of_range(std::string(what) + ": the state stack is empty");
}
} // namespace

IState* UnlimitedStack::Peek() const {
    if (_states.empty()) ThrowEmpty("Peek");
    return _states.back();
}

IState* UnlimitedStack::Pop() {
    if (_states.empty()) ThrowEmpty("Pop");
    IState* top = _states.back();
    _states.pop_back();
    return top;
}

DropOutStack::DropOutStack(int capacity) : _states(static_cast<size_t>(std::max(capacity, 0)), nullptr) {}

void DropOutStack::Push(IState* state) {
    const int n = Capacity();
    if (n == 0) return;
    _states[static_cast<size_t>(_topIndex)] = state;
    // With capacity 3, a fourth push writes slot 0 over the first state, leaves the count at 3 and
    // moves the index to 1.
    _topIndex = (_topIndex + 1) % n;
    if (_count < n) ++_count; // else the oldest entry was just overwritten
}

IState* DropOutStack::Pop() {
    if (_count == 0) ThrowEmpty("Pop");
    const int n = Capacity();
    // Adding n first keeps the remainder from going negative: index 0 with n = 3 steps back to
    // slot 2.
    _topIndex = (_topIndex + n - 1) % n;
    --_count;
    return _states[static_cast<size_t>(_topIndex)];
}

IState* DropOutStack::Peek() const {
    if (_count == 0) ThrowEmpty("Peek");
    const int n = Capacity();
    return _states[static_cast<size_t>((_topIndex + n - 1) % n)];
}

void DropOutStack::Clear() {
    // The slots keep their old pointers, but a count of 0 puts them out of reach.
    _count = 0;
    _topIndex = 0;
}

} // namespace LudrekVantorel::Commons::PushdownAutomaton
