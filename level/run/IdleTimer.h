#pragma once
// Measures how long the player has neither touched the screen nor moved the camera rig while the
// level runs. Past `maxIdleSeconds` in state game it stops the input and shows the time-out
// window (every frame until the countdown is restarted or stopped); in self-play it restarts the
// level instead. Never fires in survival or once a unit has crossed the finish line.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class IdleTimer final : public platform::Component {
public:
    static IdleTimer* Instance() { return s_instance.Get(); }

    float maxIdleSeconds = 15.0f;

    float timePassed() const { return m_TimePassed; }
    bool counting() const { return m_Counting; }
    bool touchingScreen() const { return m_TouchingScreen; }
    bool HasTimedOut() const { return m_TimePassed > maxIdleSeconds; }

    // A new level: input on, window hidden, not counting.
    void Init();
    // The tap (or the window's continue): input and digging on, window hidden, counting from 0.
    void StartCountdown();
    // An ad or the final battle: window hidden, not counting.
    void StopCountdown();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline platform::Handle<IdleTimer> s_instance;
    platform::Handle<platform::Component> m_Touch;
    int m_DownToken = 0;
    int m_UpToken = 0;
    float m_TimePassed = 0;
    bool m_Counting = false;
    bool m_TouchingScreen = false;
};
