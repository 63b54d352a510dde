#pragma once
// Measures how long none of the player's units has been on screen; the run loop loses the level
// once that passes `_maxOffscreenSeconds`. Counts in scaled time in every state, so the count
// stands still while an ad freezes play.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class CrowdVisibilityManager final : public platform::Component {
public:
    static CrowdVisibilityManager* Instance() { return s_instance.Get(); }

    float _maxOffscreenSeconds = 1.0f;

    bool HasTimedOut() const { return m_TimePassed > _maxOffscreenSeconds; }
    float TimePassed() const { return m_TimePassed; }
    void ResetTimer() { m_TimePassed = 0; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline platform::Handle<CrowdVisibilityManager> s_instance;
    float m_TimePassed = 0;
};
