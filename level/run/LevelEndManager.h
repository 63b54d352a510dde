#pragma once
// Decides when a level of the original game (and of survival) is won. Crossing the finish line
// registers each own unit; the level is completed when a unit crosses the final line, or when
// every registered unit still in play has stayed at rest, together, for longer than
// `_maxSleepSeconds`. The run loop polls `levelCompleted` every frame.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

class Trigger2DListener;
namespace platform::physics {
class Collider2D;
}
namespace Crowd {
class IGuyController;
}

class LevelEndManager final : public platform::Component {
public:
    // The scene's level end, or none.
    static LevelEndManager* Instance() { return s_instance.Get(); }

    // Editor data.
    float _maxSleepSeconds = 1.0f;
    platform::Handle<Trigger2DListener> _finishLine;
    platform::Handle<Trigger2DListener> _finalLine;

    bool levelCompleted() const { return m_LevelCompleted; }
    // An own unit has crossed the finish line (the idle timer stops counting).
    bool levelEndEntered() const { return m_LevelEndEntered; }
    float SecondsPassed() const { return m_SecondsPassed; }
    size_t RegisteredUnits() const { return m_Registered.size(); }

    // Re-arms the level end and its course objects for a new build.
    void Init();

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // The two line handlers (public so a scene without triggers can feed them).
    void OnFinishLine(platform::physics::Collider2D& other);
    void OnFinalLine(platform::physics::Collider2D& other);

private:
    struct Registered {
        platform::Handle<platform::Object> object;
        Crowd::IGuyController* guy = nullptr;
    };
    static Crowd::IGuyController* GuyFor(platform::physics::Collider2D& collider);
    void Listen(platform::Handle<Trigger2DListener>& line, int& token,
                void (LevelEndManager::*handler)(platform::physics::Collider2D&));
    void Unlisten(platform::Handle<Trigger2DListener>& line, int& token);

    static inline platform::Handle<LevelEndManager> s_instance;
    std::vector<Registered> m_Registered;
    std::vector<platform::Handle<platform::Component>> m_Inits;
    int m_FinishToken = 0;
    int m_FinalToken = 0;
    float m_SecondsPassed = 0;
    bool m_LevelCompleted = false;
    bool m_LevelEndEntered = false;
};
