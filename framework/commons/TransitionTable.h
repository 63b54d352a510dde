#pragma once
// The transition function: for each source state, its transitions in declaration order.
#include "framework/commons/Transition.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace LudrekVantorel::Commons::PushdownAutomaton {

class TransitionTable final : public ITransitionFunction {
public:
    class Builder {
    public:
        TransitionCollection& From(IState& source);
        template <class... S> TransitionCollection& From(IState& source, S&... sources) {
            TransitionCollection& c = From(source);
            (c.AddSource(sources), ...);
            return c;
        }
        // Applies to every state that any declaration with transitions mentions, known only
        // when the table is built, minus `except`.
        template <class... S> TransitionCollection& FromAny(S&... except) {
            StateSet exclude;
            (exclude.Add(&except), ...);
            return AddAny(std::move(exclude));
        }
        std::shared_ptr<TransitionTable> Build();

    private:
        TransitionCollection& AddAny(StateSet exclude);

        std::vector<std::unique_ptr<TransitionCollection>> _collections;
        std::shared_ptr<StateSet> _allStates = std::make_shared<StateSet>();
    };

    bool TryGetTransitions(const IState* source, TransitionList& transitions) const override;

private:
    std::unordered_map<const IState*, std::vector<std::shared_ptr<ITransition>>> _transitions;
};

} // namespace LudrekVantorel::Commons::PushdownAutomaton
