#include "shell/flow/GameFSM.h"

#include "platform/log/Format.h"
#include "platform/log/Log.h"

#include <stdexcept>

namespace Game::Flow {

namespace {
std::string NameOf(const std::type_info& type) {
    return Corvane::InjectionFramework::InternType(type)->shortName;
}
} // namespace

void GameFSM::OnInjected() {
    for (IFSMState* state : states) {
        state->SetParent(*this, screens);
        RegisterState(*state);
    }
}

void GameFSM::RegisterState(IFSMState& state) {
    const std::type_info& type = typeid(state);
    if (!_fsmStates.emplace(type, &state).second) {
        std::string message = platform::Format("GameFSM: state {} is registered twice", NameOf(type));
        platform::log::Error(message);
        throw std::logic_error(message);
    }
    m_Order.push_back(&state);
}

void GameFSM::ChangeState(const std::type_info& type) {
    // Looked up before the current state is left, so that a refused change leaves the machine
    // as it was rather than with a current state that has already exited.
    auto it = _fsmStates.find(type);
    if (it == _fsmStates.end()) {
        std::string message = platform::Format("GameFSM: state {} is not registered", NameOf(type));
        platform::log::Error(message);
        throw std::out_of_range(message);
    }
    if (_currentState) _currentState->OnExit();
    platform::log::Info(platform::Format("GameFSM: {} -> {}",
                                         _currentState ? NameOf(typeid(*_currentState)) : std::string("none"),
                                         NameOf(type)));
    _currentState = it->second;
    _currentState->OnEnter();
}

} // namespace Game::Flow
