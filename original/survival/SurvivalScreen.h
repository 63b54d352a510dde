#pragma once
// The survival screen between survival levels: it starts a run, draws two boosts of different
// kinds (or both at once for a video), applies the chosen ones to the run, and starts the level
// with the extra soldiers and knights the run holds. In battle it hands out the run's shields;
// the power manager reads the run's power from here. It also holds the retry that spends a
// revive charge or ends the run.
#include "framework/di/InjectDescriptor.h"
#include "framework/signals/SignalHub.h"
#include "level/hud/ViewScript.h"
#include "original/survival/SurvivalRun.h"
#include "shell/flow/CrowdContracts.h"
#include "shell/flow/GameFSM.h"
#include "shell/monetization/Brindle.h"

#include <string>
#include <vector>

namespace platform::ui {
class Text;
}

namespace Original {

class SurvivalBoostButton;
class SurvivalBoostScript;

class SurvivalScreen final : public Level::Hud::ViewScript, public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(SurvivalScreen, d) {
        d.Field(&SurvivalScreen::_signalHub);
        d.Field(&SurvivalScreen::_gameFsm);
    }

public:
    using SurvivalManagerRemote = Original::SurvivalManagerRemote;
    static constexpr std::string_view kDelayedPlayRoutine = "DelayedPlay_CR";
    static constexpr std::string_view kMagicShieldCall = "MagicShield";
    static constexpr float kFirstBoostDelay = 0.25f;
    static constexpr float kSecondBoostDelay = 0.5f;
    static constexpr float kPlayButtonDelay = 1;
    static constexpr float kSpawnWait = 0.1f;
    static constexpr float kSpawnGap = 0.015f;

    static SurvivalScreen* view() { return s_view.Get(); }
    // The record with its defaults until the publisher facade has its configuration.
    static SurvivalManagerRemote& remoteTune() { return s_remoteTune; }

    platform::Handle<platform::Object> tapLabel;
    platform::Handle<platform::Object> levelInfoBanner;
    platform::Handle<SurvivalBoostButton> boost1Button;
    platform::Handle<SurvivalBoostButton> boost2Button;
    platform::Handle<SurvivalBoostButton> comboButton;
    platform::Handle<SurvivalBoostButton> selectedBoostButton;
    platform::Handle<platform::Object> playButton;
    platform::Handle<platform::Object> quitButton;
    platform::Handle<platform::ui::Text> levelInfoLabel;
    platform::Handle<platform::ui::Text> bestLevelLabel;
    platform::Handle<platform::Object> upgradeFX;
    // The boost bar, one entry per kind (matched by the entry's own kind).
    std::vector<platform::Handle<SurvivalBoostScript>> boosts;

    SurvivalRun run;

    // The run's level theme, drawn again every five survival levels by the theme manager.
    static int themeID();
    Powers::PowerType power() const { return run.power; }

    void Init();
    void Show() override;
    void Hide() override;
    void CloseTapped() override { PlayButtonTapped(); }

    void BoostButtonTapped(SurvivalBoostButton& button);
    void PlayButtonTapped();
    void AddBoost(const SurvivalBoost& boost, SurvivalBoostButton* button, float delay);
    SurvivalBoost GetRandomBoost() const;
    SurvivalBoost GetRandomBoost(SurvivalBoostType skipBoostType) const;
    // Fills what the button shows of the boost (its step, heading, look).
    SurvivalBoost GetBoostData(SurvivalBoost boost) const;
    void InitBoosts();
    void ResetBoosts();
    void BattleInit(int enemyCount);
    void MagicShield();
    void MainMenuButtonTapped();
    void OnQuitButtonTapped();
    // The retry of a lost level or the in-level quit: spends a held revive charge and plays the
    // level again, else ends the run.
    void RestartSurvivalLevelButtonTapped();
    // The menu's survival entry: the flow's survival menu state starts the run.
    void EnterFromMenu();

    SurvivalBoostScript* Entry(SurvivalBoostType type) const;
    bool PlayShown() const { return Shown(playButton); }
    bool QuitShown() const { return Shown(quitButton); }
    const std::string& LevelInfoText() const { return m_LevelInfo; }
    int ShieldsGiven() const { return m_ShieldsGiven; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    platform::Routine DelayedPlay();
    platform::Routine Spawn(Crowd::GoodGuyType type);
    void SetInteractable(bool on);
    void EndRun();
    void SelfPlay();

    static inline platform::Handle<SurvivalScreen> s_view;
    static inline SurvivalManagerRemote s_remoteTune;
    Corvane::SignalHub::SignalHub* _signalHub = nullptr;
    Game::Flow::GameFSM* _gameFsm = nullptr;
    Brindle::Token m_InitToken{};
    std::string m_LevelInfo;
    int m_ShieldsGiven = 0;
    int m_SelfPlayFrames = 0;
};

} // namespace Original
