/*
 * Collects declarations and expands them at build time into a list of transitions per source
 * state. FromAny declarations share one set of states with the builder, which stays empty until
 * Build fills it. The references handed out for chaining stay valid as more declarations are
 * added, because each collection has its own allocation, but they end with the builder.
 */
#include "framework/commons/TransitionTable.h"

namespace LudrekVantorel::Commons::PushdownAutomaton {

TransitionCollection& TransitionTable::Builder::From(IState& source) {
    auto sources = std::make_shared<StateSet>();
    sources->Add(&source);
    _collections.push_back(std::make_unique<TransitionCollection>(std::move(sources), StateSet{}));
    return *_collections.back();
}

TransitionCollection& TransitionTable::Builder::AddAny(StateSet exclude) {
    _collections.push_back(std::make_unique<TransitionCollection>(_allStates, std::move(exclude)));
    return *_collections.back();
}

std::shared_ptr<TransitionTable> TransitionTable::Builder::Build() {
    // This pass must finish before the next begins, or a FromAny would miss states named by later
    // declarations. From(A) to B, then FromAny to C, collects A, B and C; A then gets B and C,
    // while B and C each get C.
    for (const auto& collection : _collections)
        collection->CollectStates(*_allStates);
    auto table = std::make_shared<TransitionTable>();
    for (const auto& collection : _collections)
        collection->ForEachPair([&](IState* source, const std::shared_ptr<ITransition>& transition) {
            table->_transitions[source].push_back(transition);
        });
    return table;
}

bool TransitionTable::TryGetTransitions(const IState* source, TransitionList& transitions) const {
    auto found = _transitions.find(source);
    if (found == _transitions.end()) {
        transitions = {};
        return false;
    }
    transitions = found->second;
    return true;
}

} // namespace LudrekVantorel::Commons::PushdownAutomaton
