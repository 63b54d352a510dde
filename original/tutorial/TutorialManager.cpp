/*
 * Leads the player through a list of dig paths, one current step at a time. Update waits for the
 * level to be in play and then starts the teaching, through the hand if there is one. Touches go
 * to the current step; when it reports its path complete, stepDone blocks further digging until
 * TouchEnded clears it, moves to the next step and resumes the physics the step paused. Awake
 * registers the manager as the touch tutorial, so it has to run before touches can be routed here.
 */
#include "original/tutorial/TutorialManager.h"

#include "level/hud/GameScreen.h"
#include "level/hud/TutorialHand.h"
#include "level/run/QvGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace Original {

namespace {
// Null without a game screen or without a hand on it, so callers must check.
Level::Hud::TutorialHand* Hand() {
    Level::Hud::GameScreen* screen = Level::Hud::GameScreen::view();
    return screen ? screen->tutHand.Get() : nullptr;
}
} // namespace

void TutorialManager::Awake() {
    s_instance = this;
    Delvo::ITouchTutorial::SetInstance(this);
    for (auto& step : steps)
        if (TutorialStep* s = step.Get()) s->GetObject().SetActive(false);
}

void TutorialManager::OnDestroy() {
    // Each registration is cleared only if it still points here, so a manager destroyed late does
    // not unregister its successor.
    if (Delvo::ITouchTutorial::Instance() == this) Delvo::ITouchTutorial::SetInstance(nullptr);
    if (s_instance.Get() == this) s_instance.Reset();
}

void TutorialManager::Update() {
    // Taught once the level is in play: before that a swipe starts the level, as anywhere.
    if (!m_Started) {
        const QvGameManager* run = QvGameManager::Instance();
        if (run && run->state == GameState::game) StartWithHand();
    }
    // Repeated each frame because the step's startPos moves forward as its path is dug.
    if (currentStep.Get()) ShowStep();
    offsetX += GetEngine().GetTime().DeltaTime();
}

void TutorialManager::StartWithHand() {
    // Set before the hand starts, so Update does not start it again while the hand has yet to call
    // StartTutorial.
    m_Started = true;
    Level::Hud::TutorialHand* hand = Hand();
    if (!hand) {
        StartTutorial();
        return;
    }
    // The start screen hid the hand when play began.
    if (Level::Hud::GameScreen* screen = Level::Hud::GameScreen::view()) screen->SetTutorialHandShown(true);
    hand->StartTutorial();
}

void TutorialManager::StartTutorial() {
    m_Started = true;
    if (steps.empty()) {
        platform::log::Error("TutorialManager: no steps to teach");
        return;
    }
    // Needs the empty check above: with no steps the upper bound would be -1, below the lower one,
    // which std::clamp does not allow. With 3 steps an index of 7 becomes 2.
    index = std::clamp(index, 0, static_cast<int>(steps.size()) - 1);
    currentStep = steps[static_cast<size_t>(index)];
    if (TutorialStep* step = currentStep.Get()) {
        step->GetObject().SetActive(true);
        step->Init();
    }
}

bool TutorialManager::HandleTouch(const platform::Vec3& touchPos, platform::input::TouchPhase phase,
                                  platform::Vec3& newPos) {
    TutorialStep* step = currentStep.Get();
    if (stepDone || !step) {
        newPos = touchPos;
        return false;
    }
    bool completed = false;
    const bool dig = step->HandleTouch(touchPos, phase, newPos, completed);
    // Only noted here, as the finger is still down; the switch to the next step waits for
    // TouchEnded.
    if (completed) stepDone = true;
    return dig;
}

void TutorialManager::TouchEnded() {
    // A finger lifted in mid-path changes nothing: the step keeps its progress, physics is not
    // resumed here, and a later touch goes on from the same point.
    if (!stepDone) return;
    stepDone = false;
    NextStep();
    if (QvGameManager* run = QvGameManager::Instance()) run->ResumePhysics();
}

void TutorialManager::NextStep() {
    if (steps.empty()) return;
    index = std::min(index + 1, static_cast<int>(steps.size()) - 1);
    // Hiding must come before showing. On the last step the index stays put (0, 1, 2, 2 with 3
    // steps), so both are the same object, and the reverse order would leave it hidden. Init then
    // resets its progress.
    if (TutorialStep* step = currentStep.Get()) step->Hide();
    currentStep = steps[static_cast<size_t>(index)];
    if (TutorialStep* step = currentStep.Get()) {
        step->GetObject().SetActive(true);
        step->Init();
    }
    RestartTutorialStep();
    ShowStep();
}

void TutorialManager::RestartTutorialStep() {
    if (Level::Hud::TutorialHand* hand = Hand()) hand->RestartTutorialStep();
}

void TutorialManager::ShowStep() {
    const TutorialStep* step = currentStep.Get();
    Level::Hud::TutorialHand* hand = Hand();
    if (step && hand) hand->ShowStep(step->startPos, step->endPos);
}

} // namespace Original
