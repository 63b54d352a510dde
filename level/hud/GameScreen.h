#pragma once
// The in-level screen: the overlay of unit-following markers, the restart button (quit in
// survival), the resume button of the idle window and the tutorial hand.
#include "level/hud/ViewScript.h"

#include <functional>

namespace platform::ui {
class RectTransform;
class Text;
} // namespace platform::ui

namespace Level::Hud {

class TutorialHand;

class GameScreen final : public ViewScript {
public:
    static GameScreen* view() { return s_view.Get(); }

    platform::Handle<platform::Object> overlay;
    platform::Handle<platform::ui::RectTransform> canvas;
    platform::Handle<platform::ui::Text> levelLabel;
    platform::Handle<TutorialHand> tutHand;
    platform::Handle<platform::Object> restartButton;
    platform::Handle<platform::Object> quitButton;
    // The survival screen's retry, set while that screen exists: the quit spends a held revive
    // charge and plays the level again, else ends the run.
    static inline std::function<void()> survivalQuit;

    bool RestartShown() const { return Shown(restartButton); }
    bool QuitShown() const { return Shown(quitButton); }
    bool TutorialHandShown() const;

    void Show() override;
    void Hide() override;
    // The start screen's controls: no restart or quit, the tutorial hand shown.
    void ShowStartControls();
    void SetTutorialHandShown(bool shown);

    void RestartButtonTapped();
    void QuitButtonTapped();
    void ContinueButtonTapped();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline platform::Handle<GameScreen> s_view;
};

} // namespace Level::Hud
