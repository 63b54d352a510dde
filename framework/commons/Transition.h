#pragma once
// One guarded transition, and one From/FromAny declaration holding the transitions it adds.
#include "framework/commons/AutomatonInterfaces.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace LudrekVantorel::Commons::PushdownAutomaton {

using Guard = std::function<bool()>;

class Transition final : public ITransition {
public:
    static constexpr std::string_view DEFAULT_NAME = "Empty description";

    // A null target makes a transition back to the previous state.
    Transition(IState* target, std::vector<Guard> conditions, std::string_view description = DEFAULT_NAME);

    // Guards run in order; empty ones are skipped and the first false one ends the test.
    bool IsValid() const override;
    bool TryGetTarget(IState*& target) const override;
    const std::string& Description() const { return _conditionDescrip; }

private:
    std::string _conditionDescrip;
    bool _hasTarget;
    IState* _target;
    std::vector<Guard> _conditions;
};

// States in the order first added, each once: the table is built in that order.
class StateSet {
public:
    void Add(IState* state);
    bool Contains(const IState* state) const;
    const std::vector<IState*>& Items() const { return _items; }

private:
    std::vector<IState*> _items;
};

class TransitionCollection {
public:
    // `sources` may be shared with the builder (FromAny), which fills it only when it builds.
    TransitionCollection(std::shared_ptr<StateSet> sources, StateSet exclude);

    template <class... G> TransitionCollection& To(IState& target, Guard guard, G&&... guards) {
        return Add(&target, Transition::DEFAULT_NAME, Guards(std::move(guard), std::forward<G>(guards)...));
    }
    template <class... G>
    TransitionCollection& To(std::string_view transitionName, IState& target, Guard guard, G&&... guards) {
        return Add(&target, transitionName, Guards(std::move(guard), std::forward<G>(guards)...));
    }
    template <class... G> TransitionCollection& ToPrevious(Guard guard, G&&... guards) {
        return Add(nullptr, Transition::DEFAULT_NAME, Guards(std::move(guard), std::forward<G>(guards)...));
    }
    template <class... G>
    TransitionCollection& ToPrevious(std::string_view transitionName, Guard guard, G&&... guards) {
        return Add(nullptr, transitionName, Guards(std::move(guard), std::forward<G>(guards)...));
    }

    // For a From declaration with several sources.
    void AddSource(IState& source) { _sources->Add(&source); }
    bool Empty() const { return _transitions.empty(); }
    // Sources, exclusions and targets: what this declaration tells the builder about states.
    void CollectStates(StateSet& into) const;
    // Every (source, transition) pair: sources in set order minus the excluded, transitions in
    // the order added.
    template <class F> void ForEachPair(F&& visit) const {
        for (IState* source : _sources->Items()) {
            if (_exclude.Contains(source)) continue;
            for (const auto& transition : _transitions)
                visit(source, transition);
        }
    }

private:
    template <class... G> static std::vector<Guard> Guards(Guard first, G&&... rest) {
        std::vector<Guard> all;
        all.reserve(1 + sizeof...(rest));
        all.push_back(std::move(first));
        (all.push_back(Guard(std::forward<G>(rest))), ...);
        return all;
    }
    TransitionCollection& Add(IState* target, std::string_view name, std::vector<Guard> guards);

    std::vector<std::shared_ptr<ITransition>> _transitions;
    StateSet _targets;
    StateSet _exclude;
    std::shared_ptr<StateSet> _sources;
};

} // namespace LudrekVantorel::Commons::PushdownAutomaton
