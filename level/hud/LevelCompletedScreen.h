#pragma once
// The level-completed view and its reward timeline: after `delay` an interstitial (or the offline
// popup), then the gems of the level banked (multiplied by the bonus wheel when the player takes
// its video), the leaderboard climb and at last the tap target that leads on. The level index
// rises exactly once on each road: no video, the wheel's video, or the wheel declined.
#include "level/hud/ABonusWheel.h"
#include "level/hud/ALeaderBoard.h"
#include "level/hud/ViewScript.h"

#include <string>
#include <string_view>

namespace platform::ui {
class Text;
}

namespace Level::Hud {

class LevelCompletedScreen final : public ViewScript {
public:
    static constexpr std::string_view kMultiplierPlacement = "Multiplier";
    static constexpr std::string_view kTroopsBoardOffCohort = "Counter188";
    static constexpr float kSaveCoinsAfterNoVideo = 1.0f;
    static constexpr float kSaveCoinsAfterVideo = 0.05f;
    static constexpr float kLeaderboardAfter = 0.2f;
    static constexpr float kNextButtonAfter = 2.0f;

    static LevelCompletedScreen* view() { return s_view.Get(); }
    // QvPlayerData.LevelUp, then the builder's LevelUp.
    static void RaiseLevel();

    platform::Handle<platform::Object> tapObject;
    float delay = 1.2f;
    platform::Handle<platform::Object> restartButton;
    platform::Handle<platform::ui::Text> levelText;
    // The bonus wheel; with none the level banks as if no video were offered.
    platform::Handle<ABonusWheel> bonusRV;
    platform::Handle<platform::Object> totalGems;
    platform::Handle<platform::Object> fakeCP;
    platform::Handle<ALeaderBoard> leaderBoard;
    float bonusMultiplier = 1;
    platform::Handle<platform::ui::Text> _collectedCoinsText;
    platform::Handle<platform::ui::Text> _collectedGuysText;
    int fromScore = 0;
    int toScore = 0;
    bool isTroopsLeaderBoard = true;

    bool TapShown() const { return Shown(tapObject); }
    bool TotalGemsShown() const { return Shown(totalGems); }
    const std::string& GemsText() const { return m_GemsText; }
    const std::string& GuysText() const { return m_GuysText; }
    const std::string& LevelText() const { return m_LevelText; }
    bool GemsTextShown() const { return m_GemsTextShown; }
    bool GuysTextShown() const { return m_GuysTextShown; }
    bool LevelTextShown() const { return m_LevelTextShown; }
    int ConfettiPlays() const { return m_ConfettiPlays; }

    void Show() override;
    void Hide() override;
    void NextButtonTapped();
    void ShowRV(float multiplier);
    void CancelRV();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void DelayedShow();
    void InterstitialDone();
    void OnMultiplierVideo(bool success);
    void SaveCoins();
    void ShowLeaderboard();
    void ShowNextButton();
    void SetText(platform::Handle<platform::ui::Text>& label, std::string& mirror, std::string text);
    void SetWheelShown(bool shown);

    static inline platform::Handle<LevelCompletedScreen> s_view;
    std::string m_GemsText;
    std::string m_GuysText;
    std::string m_LevelText;
    bool m_GemsTextShown = false;
    bool m_GuysTextShown = false;
    bool m_LevelTextShown = false;
    int m_ConfettiPlays = 0;
};

} // namespace Level::Hud
