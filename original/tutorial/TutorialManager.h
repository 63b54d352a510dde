#pragma once
// The digging tutorial of a tutorial level: teaches its steps in order once the level is in
// play. The finger digger asks it for every touch whether and where to dig; a step's path is
// dug point by point with the crowd paused, and when the finger lifts after the last point the
// crowd moves again and the next step is taught (the last one again once all are done).
#include "level/terrain/TouchTutorial.h"
#include "original/tutorial/TutorialStep.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace Original {

class TutorialManager final : public platform::Component, public Delvo::ITouchTutorial {
public:
    static TutorialManager* instance() { return s_instance.Get(); }

    std::vector<platform::Handle<TutorialStep>> steps; // in teaching order
    platform::Handle<TutorialStep> currentStep;
    int index = 0;
    bool stepDone = false; // the path is dug and the finger is still down
    float offsetX = 0;     // the outline's scroll, one texture width a second

    void StartTutorial() override;
    bool HandleTouch(const platform::Vec3& touchPos, platform::input::TouchPhase phase,
                     platform::Vec3& newPos) override;
    void TouchEnded() override;
    void RestartTutorialStep() override;
    bool Teaching() const override { return currentStep.Get() != nullptr; }
    void ShowStep();
    void NextStep();
    void StopTutorial() { currentStep.Reset(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Shows the in-level hand and starts it, which starts the tutorial.
    void StartWithHand();

    static inline platform::Handle<TutorialManager> s_instance;
    bool m_Started = false;
};

} // namespace Original
