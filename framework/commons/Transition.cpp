/*
 * Holds guarded transitions and the ordered state sets they are declared over. A collection
 * gathers transitions through chained calls, then reports the states it mentions so that the table
 * builder can learn the whole set. States are held by plain pointer and compared by address, so
 * they must outlive whatever refers to them.
 */
#include "framework/commons/Transition.h"

#include <algorithm>

namespace LudrekVantorel::Commons::PushdownAutomaton {

Transition::Transition(IState* target, std::vector<Guard> conditions, std::string_view description)
    : _conditionDescrip(description), _hasTarget(target != nullptr), _target(target),
      _conditions(std::move(conditions)) {}

bool Transition::IsValid() const {
    // A transition without guards is valid at once.
    for (const Guard& condition : _conditions)
        if (condition && !condition()) return false;
    return true;
}

bool Transition::TryGetTarget(IState*& target) const {
    target = _hasTarget ? _target : nullptr;
    return _hasTarget;
}

void StateSet::Add(IState* state) {
    // Null is dropped here because a transition back to the previous state passes a null target,
    // and that names no state to put in the table.
    if (state && !Contains(state)) _items.push_back(state);
}

bool StateSet::Contains(const IState* state) const {
    return std::find(_items.begin(), _items.end(), state) != _items.end();
}

TransitionCollection::TransitionCollection(std::shared_ptr<StateSet> sources, StateSet exclude)
    : _exclude(std::move(exclude)), _sources(std::move(sources)) {}

TransitionCollection& TransitionCollection::Add(IState* target, std::string_view name,
                                                std::vector<Guard> guards) {
    _transitions.push_back(std::make_shared<Transition>(target, std::move(guards), name));
    _targets.Add(target);
    return *this;
}

void TransitionCollection::CollectStates(StateSet& into) const {
    if (Empty()) return;
    // When both are one set, the walk would only find states already present.
    if (_sources.get() != &into) // a FromAny declaration's sources are that very set
        for (IState* s : _sources->Items())
            into.Add(s);
    // Excluded states are reported too: this declaration skips them as sources, but another
    // FromAny may still apply to them.
    for (IState* s : _exclude.Items())
        into.Add(s);
    for (IState* s : _targets.Items())
        into.Add(s);
}

} // namespace LudrekVantorel::Commons::PushdownAutomaton
