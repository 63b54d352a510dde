#pragma once
// The run loop of the game scene: builds the level when the scene starts and after every reset,
// waits for the start tap, tests every frame in state `game` whether the level is lost or won,
// hands the level end to the screens and the game flow, dispatches taps by state and pauses play
// around the ads it requests. Other parts reach it through the static Instance() (or as
// Game::IRunLoop); that reads as none once the component is gone.
#include "framework/di/InjectDescriptor.h"
#include "framework/signals/SignalHub.h"
#include "framework/ui/UIFrame.h"
#include "framework/util/Event.h"
#include "level/run/GameState.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "shell/config/RemoteRecords.h"
#include "shell/flow/FlowContracts.h"
#include "shell/flow/GameFSM.h"
#include "shell/flow/GameScope.h"
#include "shell/monetization/Brindle.h"
#include "shell/monetization/GameGlobalsRemote.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QvPlayerData;

class QvGameManager final : public platform::Component,
                            public Game::IRunLoop,
                            public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(QvGameManager, d) {
        d.Implements<Game::IRunLoop>();
        d.Field(&QvGameManager::gameInfo);
        d.Field(&QvGameManager::uiFrame);
        d.Field(&QvGameManager::signalHub);
        d.Field(&QvGameManager::_gameFsm);
    }

public:
    static constexpr std::string_view kClearAndSetupRoutine = "ClearAndSetupLevel";
    // Lose test: an empty crowd loses only once this much level time has passed since the tap.
    static constexpr float kEmptyCrowdGraceSeconds = 1.0f;
    // Self-play acts on frames that are multiples of these.
    static constexpr int kSelfPlayEvery = 10;
    static constexpr int kSelfPlayStartEvery = 240;
    static constexpr int kSelfPlayEndScreenEvery = 120;
    static constexpr float kSelfPlayDigRadius = 0.6f;
    // Self-play restarts a level that has run this long without a result: a crowd pinned where
    // digging cannot free it (the idle timer is off once the final battle starts) would otherwise
    // hold the run for good.
    static constexpr float kSelfPlayGiveUpSeconds = 300.0f;

    QvGameManager();
    ~QvGameManager() override;

    // The scene's run loop, or none.
    static QvGameManager* Instance() { return s_instance.Get(); }

    GameState state = GameState::mainMenu;
    // An ad requested here is showing: units skip their steering.
    bool paused = false;
    Game::GameInfo* gameInfo = nullptr;
    Corvane::UIFramework::UIFrame* uiFrame = nullptr;
    Corvane::SignalHub::SignalHub* signalHub = nullptr;

    Qor::Event<> onFinalBattleStart;
    Qor::Event<> onGameOver;
    Qor::Event<> onLevelCompleted;
    Qor::Event<> onLevelLoaded;

    // The follow-ups of the latest requests (each completion runs its own request's follow-up).
    std::function<void()> InterstitialDone;
    std::function<void(bool)> RewardedVideoDone;

    static inline bool isSurvival = false;
    // Self-play has already declined the bonus wheel on this level-completed screen.
    bool cancelButtonTapped = false;
    // Level time at the tap that started the level.
    float startTime = 0;

    // Remote records, fetched afresh on every read (null before remote configuration is ready).
    static std::shared_ptr<GameGlobalsRemote> gameGlobalsRemoteTune();
    static std::shared_ptr<AdsFrequencyRemote> adsFrequencyRemoteTune();
    static std::shared_ptr<AdditionalUnitsRVSettings> AdditionalUnitsRvSettings();
    static std::shared_ptr<::LevelProgressionSettings> LevelProgressionSettings();
    static std::shared_ptr<::UnitsWithGemsSettings> UnitsWithGemsSettings();
    static std::shared_ptr<::LevelDatabaseSettings> LevelDatabaseSettings();
    static std::shared_ptr<::PowerSettings> PowerSettings();
    // The run loop's switches with their defaults when no record is ready.
    static bool PreserveOriginalGame();
    static bool FreezeTimeDuringAds();

    void SetupLevel();
    // The start tap: state game.
    void StartLevel();
    void GameOver() override;
    void LevelCompleted() override;
    void EndLevelRaidStarted();
    void FinalBattleStarts();
    void ClickScreen();
    void ClearLevel() override;
    void ResetLevel() override;
    void ShowUpgradeScreen() override;
    void HideUpgradeScreen() override;
    void ShowInterstitial(std::function<void()> done);
    void ShowRewardedVideo(std::function<void(bool)> done, std::string_view rvType);
    static bool IsRewardedVideoAvailable();
    // Stop and resume the bodies of every unit of the level.
    void PausePhysics();
    void ResumePhysics();
    void RestartButtonTapped();
    void RestartSurvivalButtonTapped();
    void RestartSurvivalLevelButtonTapped();
    void RestartAfterInterstitial();
    void ContinueButtonTapped();
    void SettingsButtonTapped();
    void SetPlayerLevelCheat(int levelIndex) override;
    bool IsSurvival() const override { return isSurvival; }
    void SetSurvival(bool survival) override { isSurvival = survival; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Ads in progress that paused play.
    int PausingAds() const { return m_PausingAds; }

private:
    platform::Routine ClearAndSetupLevel();
    void InitializeRemoteSettings();
    void HandleSelfPlaying();
    void SelfPlayDig();
    void PausePlay();
    void ResumePlay();
    void DispatchGameModeEnd();
    template <class State> void ChangeFlowState() {
        if (_gameFsm) _gameFsm->ChangeState<State>();
    }
    float LevelTime() const;

    static inline platform::Handle<QvGameManager> s_instance;
    Game::Flow::GameFSM* _gameFsm = nullptr;
    std::unique_ptr<QvPlayerData> m_PlayerData;
    Brindle::Token m_InitToken{};
    int m_PausingAds = 0;
    // Self-play reports a state it cannot play once per stay in it, not every tenth frame.
    std::optional<GameState> m_UnhandledLogged;
    // The start time of the level self-play last gave up on.
    float m_SelfPlayGaveUpFor = -1;
};
