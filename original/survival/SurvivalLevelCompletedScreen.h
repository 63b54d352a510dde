#pragma once
// The won survival level: the soldiers left are added to the run's score, an interstitial (or
// the offline promotion) plays, the survival level rises and the leaderboard climbs from the
// old score to the new one; the next button leads back to the survival screen.
#include "level/hud/ViewScript.h"

#include <string>

namespace platform::ui {
class Text;
}
namespace Level::Hud {
class ALeaderBoard;
}

namespace Original {

class SurvivalLevelCompletedScreen final : public Level::Hud::ViewScript {
public:
    static SurvivalLevelCompletedScreen* view() { return s_view.Get(); }

    platform::Handle<platform::Object> tapObject;
    float delay = 1.2f;
    platform::Handle<platform::Object> confetti;
    platform::Handle<platform::ui::Text> levelText;
    platform::Handle<platform::Object> ribbon;
    platform::Handle<Level::Hud::ALeaderBoard> leaderBoard;
    platform::Handle<platform::ui::Text> _collectedGuysText;
    int fromScore = 0;
    int toScore = 0;

    // The view itself stays hidden until the interstitial is done.
    void Show() override;
    void Hide() override;
    bool GoOnShown() const override { return active() && Shown(tapObject); }
    void DelayedShow();
    void InterstitialDone();
    void SaveCoins();
    void ShowLeaderboard();
    void ShowNextButton();
    void NextButtonTapped();

    const std::string& LevelText() const { return m_LevelText; }
    const std::string& SavedText() const { return m_SavedText; }
    bool LeaderboardShown() const { return m_LeaderboardShown; }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline platform::Handle<SurvivalLevelCompletedScreen> s_view;
    std::string m_LevelText;
    std::string m_SavedText;
    bool m_LeaderboardShown = false;
};

} // namespace Original
