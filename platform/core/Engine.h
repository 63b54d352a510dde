#pragma once
// The engine: scenes, the frame loop, time, routines and the systems other platform services
// plug into its phases. One engine exists at a time; Engine::Get() reaches it.
#include "platform/core/AppInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/ComponentList.h"
#include "platform/core/FramePhases.h"
#include "platform/core/Handle.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

namespace platform {

class Object;
class Component;

// Services are per-engine singletons of the layers above the core (physics world, renderer,
// async scheduler...). They are destroyed after every scene, in the reverse order of adding.
class EngineService {
public:
    virtual ~EngineService() = default;
};

class Engine {
public:
    explicit Engine(std::unique_ptr<Clock> clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* TryGet();

    Time& GetTime() { return m_Time; }
    const Time& GetTime() const { return m_Time; }
    Clock& GetClock() { return *m_Clock; }
    SceneManager& Scenes() { return m_Scenes; }
    RoutineScheduler& Routines() { return m_Routines; }
    AppInfo& App() { return m_App; }

    // One frame: every phase of FramePhases.h in order.
    void Step();
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            Step();
    }
    FramePhase CurrentPhase() const { return m_Phase; }

    // Objects. A new object goes to the parent's scene, else the active scene.
    Object* CreateObject(std::string name, Object* parent = nullptr);
    // A tree built while held gets no callbacks until Release: templates build this way so
    // that every component sees the whole tree in Awake.
    Object* CreateHeldObject(std::string name, Object* parent = nullptr);
    void Release(Object& held);
    // Destruction happens at the end of the frame; until then the object stays usable.
    void Destroy(Object* object);
    void Destroy(Component* component);
    void DestroyImmediate(Object* object);

    // Systems run in their phase after that phase's component callbacks, in the order added.
    using SystemId = int;
    SystemId AddSystem(FramePhase phase, std::function<void()> system);
    void RemoveSystem(SystemId id);

    // The low-memory event (the platform raises it; tests may too).
    int AddLowMemoryListener(std::function<void()> listener);
    void RemoveLowMemoryListener(int id);
    void RaiseLowMemory();

    // The thread that made the engine: all game code runs on it.
    std::thread::id MainThreadId() const { return m_MainThread; }
    bool IsMainThread() const { return std::this_thread::get_id() == m_MainThread; }

    // The application is about to quit (or go to the background): listeners flush what they
    // hold. The app raises it once before the engine goes.
    int AddQuitListener(std::function<void()> listener);
    void RemoveQuitListener(int id);
    void RaiseQuitting();

    int TargetFrameRate() const { return m_TargetFrameRate; }
    void SetTargetFrameRate(int fps) { m_TargetFrameRate = fps; }
    bool QuitRequested() const { return m_QuitRequested; }
    void Quit() { m_QuitRequested = true; }

    // The service of type T, made with T(Engine&) on first use.
    template <class T> T& Service() {
        if (T* found = FindService<T>()) return *found;
        if (m_ClosingServices) throw std::logic_error("a service was asked for while the engine shuts down");
        return AddService(std::make_unique<T>(*this));
    }
    template <class T> T* FindService() const {
        for (const auto& [type, service] : m_Services)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(service.get());
        return nullptr;
    }
    template <class T> T& AddService(std::unique_ptr<T> service) {
        static_assert(std::is_base_of_v<EngineService, T>);
        T& ref = *service;
        m_Services.emplace_back(std::type_index(typeid(T)), std::move(service));
        return ref;
    }

    // Counts for tests and benchmarks.
    size_t UpdateListSize() const { return m_UpdateList.Size(); }

private:
    friend class Object;
    friend class Component;
    friend class SceneManager;

    void RunPhase(FramePhase phase);
    void RunSystems(FramePhase phase);
    void RunPendingStarts();
    void ProcessDestroys();
    void DestroyNow(Object& object);
    void DestroyComponentNow(Component& component);

    // Called by objects as components come and go.
    void OnComponentEnabled(Component& c);
    void OnComponentDisabled(Component& c);

    struct System {
        SystemId id;
        std::function<void()> fn;
    };

    std::unique_ptr<Clock> m_Clock;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> m_Services;
    Time m_Time;
    AppInfo m_App;
    RoutineScheduler m_Routines{m_Time};
    SceneManager m_Scenes{*this};
    ComponentList m_UpdateList{0};
    ComponentList m_FixedList{1};
    ComponentList m_LateList{2};
    std::vector<Handle<Component>> m_PendingStart;
    std::vector<Handle<Component>> m_StartBatch;
    std::vector<Handle<Object>> m_DestroyQueue;
    std::vector<Handle<Component>> m_ComponentDestroyQueue;
    // Deques: a system may add another to its own phase while it runs.
    std::array<std::deque<System>, static_cast<size_t>(FramePhase::Count)> m_Systems;
    std::vector<std::pair<int, std::function<void()>>> m_LowMemory;
    std::vector<std::pair<int, std::function<void()>>> m_Quitting;
    SystemId m_NextSystemId = 1;
    int m_NextListenerId = 1;
    int m_TargetFrameRate = -1;
    bool m_QuitRequested = false;
    bool m_FirstTick = true;
    double m_LastClock = 0;
    FramePhase m_Phase = FramePhase::EndOfFrame;
    Object* m_ConstructionParent = nullptr;
    std::thread::id m_MainThread = std::this_thread::get_id();
    bool m_ClosingServices = false; // where parentless objects go while a scene builds
};

} // namespace platform
