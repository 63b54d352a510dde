/*
 * Ties three handler lists to an engine's frame phases through one engine service, which adds its
 * systems when built and removes them when destroyed. The systems call the static Process steps,
 * and these raise the static lists that all engines share, while the whole-second counter belongs
 * to the service and is passed in by reference. The one-shot list is emptied under its mutex
 * before its handlers run.
 */
#include "framework/toolbox/Lifecycle.h"

#include "platform/log/Log.h"

namespace Qor::Toolbox {

namespace {

// The hooks of one engine: their systems and the whole-second counter, which lives as long as
// the engine (that is, the application).
class LifecycleHooks : public platform::EngineService {
public:
    explicit LifecycleHooks(platform::Engine& engine) : m_Engine(engine) {
        using platform::FramePhase;
        m_Systems[0] = engine.AddSystem(FramePhase::SecondHook, [this] {
            Lifecycle::SecondPassed::Process(m_Engine.GetTime().RealtimeSinceStartup(), m_LastTime);
        });
        Announce(Lifecycle::SecondPassed::kName, "TimeUpdate", nullptr);
        m_Systems[1] = engine.AddSystem(FramePhase::Update, [] { Lifecycle::Update::Process(); });
        Announce(Lifecycle::Update::kName, "ComponentUpdate", "Update");
        m_Systems[2] =
            engine.AddSystem(FramePhase::NextFrameHook, [] { Lifecycle::DelayedFrame::Process(); });
        Announce(Lifecycle::DelayedFrame::kName, "PreUpdate", nullptr);
    }
    ~LifecycleHooks() override {
        // The second-counting system captures this service, so it must not outlive it.
        for (platform::Engine::SystemId id : m_Systems)
            m_Engine.RemoveSystem(id);
    }
    LifecycleHooks(const LifecycleHooks&) = delete;
    LifecycleHooks& operator=(const LifecycleHooks&) = delete;

private:
    static void Announce(const char* system, const char* after, const char* parent) {
        if (parent)
            platform::log::Infof("[Qor.Toolbox] Injecting '{}' subsystem after '{}' in '{}'", system, after,
                                 parent);
        else
            platform::log::Infof("[Qor.Toolbox] Injecting '{}' subsystem after '{}' in Root System List",
                                 system, after);
    }

    platform::Engine& m_Engine;
    platform::Engine::SystemId m_Systems[3] = {};
    int64_t m_LastTime = 0;
};

} // namespace

bool Lifecycle::ModifyPlayerLoop(platform::Engine& engine) {
    // The service itself marks an engine as wired; a second set of systems would raise each event
    // twice a frame.
    if (engine.FindService<LifecycleHooks>()) return false;
    engine.AddService(std::make_unique<LifecycleHooks>(engine));
    return true;
}

void Lifecycle::SecondPassed::Process(double realtimeSinceStart, int64_t& lastTime) {
    auto now = static_cast<int64_t>(realtimeSinceStart); // toward zero
    // A long frame from 2.9 to 5.1 seconds takes the counter from 2 to 5 and calls the handlers
    // once. The counter moves on without handlers too, so one added later is not called for a
    // second already under way.
    if (now != lastTime && OnSecondPassed.HasHandlers()) ActionExtensions::SafeInvoke(OnSecondPassed);
    lastTime = now;
}

void Lifecycle::Update::Process() {
    if (OnUpdate.HasHandlers()) ActionExtensions::SafeInvoke(OnUpdate);
}

void Lifecycle::DelayedFrame::Process() {
    // The lock is released before the handlers run, so a handler may call Add again without
    // deadlocking on the mutex.
    std::shared_ptr<const Action::List> handlers = OnNextFrame.TakeAll();
    if (handlers) ActionExtensions::SafeInvoke(*handlers);
}

Action::Token Lifecycle::NextFrameEvent::Add(Action::Handler handler) {
    std::lock_guard lock(m_Mutex);
    return m_Handlers.Add(std::move(handler));
}

void Lifecycle::NextFrameEvent::Remove(Action::Token token) {
    std::lock_guard lock(m_Mutex);
    m_Handlers.Remove(token);
}

size_t Lifecycle::NextFrameEvent::Count() const {
    std::lock_guard lock(m_Mutex);
    return m_Handlers.Count();
}

void Lifecycle::NextFrameEvent::Clear() {
    std::lock_guard lock(m_Mutex);
    m_Handlers.Clear();
}

std::shared_ptr<const Action::List> Lifecycle::NextFrameEvent::TakeAll() {
    std::lock_guard lock(m_Mutex);
    // Reading and clearing share one lock, so a handler added from another thread lands in this
    // batch or the next and is not lost between the two.
    std::shared_ptr<const Action::List> handlers = m_Handlers.Handlers();
    m_Handlers.Clear();
    return handlers;
}

} // namespace Qor::Toolbox
