#pragma once
// The lost survival level: a held revive charge is spent and the level is played again; else a
// video revive is offered once a run with a five-second countdown; else the run is over and the
// leaderboard shows its final score, with a retry that ends the run.
#include "level/hud/ViewScript.h"
#include "platform/core/Routine.h"

#include <string>

namespace platform::ui {
class Text;
}
namespace Level::Hud {
class ALeaderBoard;
}

namespace Original {

class SurvivalGameOverScreen final : public Level::Hud::ViewScript {
public:
    static constexpr std::string_view kExtraLifeRoutine = "GameOverExtraLife_CR";
    static constexpr std::string_view kVideoOfferRoutine = "GameOverBoostExtraLife_CR";
    static constexpr std::string_view kRevivePlacement = "SurvivalRevive";
    static constexpr float kCountdownSeconds = 5;
    // A failed video this soon after the tap is an ad that did not show: the offer stays.
    static constexpr float kFailSafeSeconds = 1.5f;
    static constexpr float kChargeWait = 0.25f;
    static constexpr float kChargeRestart = 1;

    static SurvivalGameOverScreen* view() { return s_view.Get(); }

    platform::Handle<Level::Hud::ALeaderBoard> leaderboard;
    platform::Handle<platform::Object> reviveButton;
    platform::Handle<platform::Object> retryButton;
    platform::Handle<platform::ui::Text> headingLabel;
    platform::Handle<platform::Object> reviveAnim;
    platform::Handle<platform::ui::Text> troopsLabel;
    platform::Handle<platform::ui::Text> bestLabel;
    platform::Handle<platform::ui::Text> countdownLabel;
    double reviveClickTime = 0;
    float lerpValue = 0;

    void Show() override;
    void Hide() override;
    bool GoOnShown() const override { return active() && Shown(retryButton); }
    void OnReviveClicked();
    void ShowRVResult(bool success);
    void ShowLeaderboard();
    void RestartButtonTapped();

    // The countdown's figure for a progress of 0..1: 5 − round(5 × progress), halves to even.
    static int CountdownFigure(float progress);
    bool ReviveShown() const { return Shown(reviveButton); }
    bool RetryShown() const { return Shown(retryButton); }
    bool ChargeShown() const { return Shown(reviveAnim); }
    bool VideoPending() const { return m_VideoPending; }
    const std::string& Heading() const { return m_Heading; }
    const std::string& Countdown() const { return m_Countdown; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    platform::Routine ExtraLife();
    platform::Routine VideoOffer();
    void SetHeading(std::string text);

    static inline platform::Handle<SurvivalGameOverScreen> s_view;
    bool m_VideoPending = false;
    bool m_Ended = false;
    std::string m_Heading;
    std::string m_Countdown;
    int m_SelfPlayFrames = 0;
};

} // namespace Original
