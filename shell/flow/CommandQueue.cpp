/*
 * Runs queued commands in order as one coroutine pass, with a version counter to detect additions
 * and a removal sweep at the end.
 */
#include "shell/flow/CommandQueue.h"

#include <stdexcept>

namespace Zun::Command {

void CommandQueue::AddCommand(std::unique_ptr<Command> command) {
    if (!command) return;
    // Injected before it is queued, so a command whose injection throws never enters the list.
    command->InjectWith(*_container);
    _commands.push_back(std::move(command));
    ++m_Version;
}

void CommandQueue::ExecuteCommands(platform::async::CancellationToken token) {
    // Dropping the task detaches it: the pass runs on by itself, failures are logged.
    (void)RunPass(token);
}

platform::async::Task<> CommandQueue::RunPass(platform::async::CancellationToken token) {
    m_Running = true;
    // Clears the flag on every way out, including an exception from a command.
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{m_Running};
    const size_t version = m_Version;
    for (size_t i = 0; i < _commands.size(); ++i) {
        if (m_Version != version) throw std::logic_error("CommandQueue: a command was added during a pass");
        if (token.IsCancellationRequested()) break;
        Command& command = *_commands[i];
        if (!command.CanExecute()) continue;
        co_await command.Execute(token);
    }
    if (m_Version != version) throw std::logic_error("CommandQueue: a command was added during a pass");
    // Walks backwards so an erase shifts only entries already checked. Commands skipped by
    // CanExecute are asked too.
    for (size_t i = _commands.size(); i-- > 0;)
        if (_commands[i]->CanBeRemoved()) _commands.erase(_commands.begin() + static_cast<std::ptrdiff_t>(i));
}

} // namespace Zun::Command
