#pragma once
// Presentation steps the newer meta's home tab runs each time it opens (stars earned elsewhere
// flying to the currency bar, say). Commands run one after another, each possibly over several
// frames; a pass stops early when the tab's token is cancelled, and then drops the commands that
// say they are finished.
#include "framework/di/DiContainer.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

#include <memory>
#include <vector>

namespace Zun::Command {

class Command {
public:
    virtual ~Command() = default;
    // The command may leave the queue after a pass.
    virtual bool CanBeRemoved() const = 0;
    // The command runs in this pass.
    virtual bool CanExecute() const = 0;
    virtual platform::async::Task<> Execute(platform::async::CancellationToken token) = 0;
    // Fills the command's dependency fields.
    virtual void InjectWith(Corvane::InjectionFramework::DiContainer& container) = 0;
};

class CommandQueue {
public:
    explicit CommandQueue(Corvane::InjectionFramework::DiContainer& container) : _container(&container) {}

    // Fills the command's dependencies (with OnInjected raised) and appends it. Adding during a
    // pass is a programming error: the pass fails when it moves on.
    void AddCommand(std::unique_ptr<Command> command);
    // Starts a pass; it runs on across frames by itself.
    void ExecuteCommands(platform::async::CancellationToken token);

    size_t Count() const { return _commands.size(); }
    bool Running() const { return m_Running; }

private:
    platform::async::Task<> RunPass(platform::async::CancellationToken token);

    Corvane::InjectionFramework::DiContainer* _container;
    std::vector<std::unique_ptr<Command>> _commands;
    bool m_Running = false;
    size_t m_Version = 0; // bumped by every add, so a pass notices the list changing under it
};

// A command that fills its own fields: derive and name the class once.
template <class Derived> class InjectedCommand : public Command {
public:
    void InjectWith(Corvane::InjectionFramework::DiContainer& container) override {
        container.Inject(static_cast<Derived&>(*this), true);
    }
};

} // namespace Zun::Command
