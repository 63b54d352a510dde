/*
 * Drives a level through its states: SetupLevel builds it and waits in mainMenu, a tap leads to
 * StartLevel, and Update then tests for loss and victory until GameOver or LevelCompleted changes
 * `state`. ClickScreen picks the next step from that same `state`, and ResetLevel leads back to
 * SetupLevel through a routine that clears, waits for the frame's end and builds. The scene's
 * managers are looked up at the time of use and skipped when absent. Awake makes the player data
 * if it does not exist yet, before Start builds the first level from it.
 */
#include "level/run/QvGameManager.h"

#include "framework/commons/TouchManager.h"
#include "framework/di/ProjectContext.h"
#include "framework/signals/SignalHub.h"
#include "framework/util/QvRandom.h"
#include "level/build/AreaSpawner.h"
#include "level/build/ThemeManager.h"
#include "level/course/CoinManager.h"
#include "level/run/CrowdVisibilityManager.h"
#include "level/run/IdleTimer.h"
#include "level/run/LevelEndManager.h"
#include "level/run/RunLevel.h"
#include "level/run/RunServices.h"
#include "level/run/RunViews.h"
#include "level/terrain/RuntimeCircleClipper.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "shell/boot/MetaServices.h"
#include "shell/boot/SingletonBridge.h"
#include "shell/feedback/SoundManager.h"
#include "shell/flow/FlowSignals.h"
#include "shell/flow/FlowStates.h"
#include "shell/flow/GameFSM.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/QvPlayerData.h"
#include "shell/save/SaveManager.h"

using Level::IRunServices;
using Level::IRunViews;
using Level::RunView;
using LudrekVantorel::Commons::Controls::TouchManager;

namespace {

// Falls back to the default record when there is no bridge or no remote manager. The result can
// still be null, so callers test it.
template <platform::sdk::RemoteRecord T> std::shared_ptr<T> Remote() {
    SingletonBridge* bridge = SingletonBridge::Instance();
    if (bridge && bridge->RemoteConfigManager())
        return bridge->RemoteConfigManager()->template GetConfig<T>();
    return Brindle::GetItemOrDefault<T>();
}

void SetTouchEnabled(bool enabled) {
    if (TouchManager::instance) TouchManager::instance->SetEnabled(enabled);
}

// The original game's views and analytics front, when the scene has them.
void ReportLevelFinished(Original::GameStatus status) {
    if (Original::IOriginalGame* original = Original::IOriginalGame::Instance())
        original->LevelFinished(status);
}

// The project's save slots, which hold the gem balance the player data imports into.
platform::Handle<Pelquor::Core::Save::SaveManager> FindSaveManager(platform::Engine& engine) {
    for (platform::Object* root : engine.Scenes().PersistentScene().RootObjects())
        if (auto* found = root->GetComponentInChildren<Pelquor::Core::Save::SaveManager>(true)) return found;
    return {};
}

SoundManager* Sound() {
    return SoundManager::Instance();
}

} // namespace

// Defined here because the header only declares QvPlayerData, and the unique_ptr that holds it
// needs the full type to destroy it.
QvGameManager::QvGameManager() = default;
QvGameManager::~QvGameManager() = default;

std::shared_ptr<GameGlobalsRemote> QvGameManager::gameGlobalsRemoteTune() {
    return Remote<GameGlobalsRemote>();
}
std::shared_ptr<AdsFrequencyRemote> QvGameManager::adsFrequencyRemoteTune() {
    return Remote<AdsFrequencyRemote>();
}
std::shared_ptr<AdditionalUnitsRVSettings> QvGameManager::AdditionalUnitsRvSettings() {
    return Remote<AdditionalUnitsRVSettings>();
}
std::shared_ptr<LevelProgressionSettings> QvGameManager::LevelProgressionSettings() {
    // The leading `::` is needed: inside the class, the plain name means this method and not the
    // global record type.
    return Remote<::LevelProgressionSettings>();
}
std::shared_ptr<UnitsWithGemsSettings> QvGameManager::UnitsWithGemsSettings() {
    return Remote<::UnitsWithGemsSettings>();
}
std::shared_ptr<LevelDatabaseSettings> QvGameManager::LevelDatabaseSettings() {
    return Remote<::LevelDatabaseSettings>();
}
std::shared_ptr<PowerSettings> QvGameManager::PowerSettings() {
    return Remote<::PowerSettings>();
}

// Without a record the answer comes from a freshly built GameGlobalsRemote, so the default lives
// with the record type and not here.
bool QvGameManager::PreserveOriginalGame() {
    auto record = gameGlobalsRemoteTune();
    return record ? record->preserveOriginalGame : GameGlobalsRemote{}.preserveOriginalGame;
}

bool QvGameManager::FreezeTimeDuringAds() {
    auto record = gameGlobalsRemoteTune();
    return record ? record->freezeTimeDuringAds : GameGlobalsRemote{}.freezeTimeDuringAds;
}

float QvGameManager::LevelTime() const {
    return static_cast<float>(GetEngine().GetTime().TimeSinceStart());
}

// Creation and scene start.

void QvGameManager::Awake() {
    s_instance = this;
    Game::IRunLoop::SetInstance(this);
    // Subscribed before the early return below, so remote settings are applied even when the
    // player data already exists. The callback holds a handle, not `this`, and does nothing if the
    // component is gone by then.
    if (Brindle::IsIAPEnabled())
        m_InitToken = Brindle::SubscribeOnInitFinishedEvent([handle = platform::Handle<QvGameManager>(this)] {
            if (QvGameManager* self = handle.Get()) self->InitializeRemoteSettings();
        });
    // The game scene's placeholder may already have made the player data; it is made once.
    if (QvPlayerData::instance) return;
    auto& container = Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
    if (!container.Has<PlayerModel>() || !container.Has<Data::CrossVersionData>()) {
        platform::log::Warning("QvGameManager: no project scope (player model, cross-version data); the "
                               "player data keeps its stored values without a gem balance");
        return;
    }
    // Both container entries were checked above, yet the gem currency inside can still be null and
    // is tested apart. The save callback reaches its manager through a handle on each call.
    if (const Data::CurrencyData* gem = container.Get<Data::CrossVersionData>().GemCurrency)
        m_PlayerData = std::make_unique<QvPlayerData>(container.Get<PlayerModel>(), *gem,
                                                      [saves = FindSaveManager(GetEngine())] {
                                                          if (auto* s = saves.Get()) s->SaveDirty();
                                                      });
    else
        platform::log::Error(
            "QvGameManager: the cross-version data names no gem currency; no player data made");
}

void QvGameManager::InitializeRemoteSettings() {
    if (SingletonBridge* bridge = SingletonBridge::Instance(); bridge && bridge->RemoteConfigManager())
        bridge->RemoteConfigManager()->ForceDebugDisabled();
    if (auto ads = adsFrequencyRemoteTune())
        Brindle::SetInterstitialAdsDisplayConditions(
            ads->delayBeforeFirstInterstitialAd, ads->delayBetweenInterstitialAds,
            ads->maxGamesBetweenInterstitialAds, ads->delayBetweenRewardedVideoAndInterstitial);
    if (Level::IRunLevel* level = Level::IRunLevel::Get()) level->Init();
}

void QvGameManager::Start() {
    GetEngine().SetTargetFrameRate(60);
    if (Level::IRunLevel* level = Level::IRunLevel::Get()) level->ClearLevel();
    SetupLevel();
}

void QvGameManager::OnDestroy() {
    if (m_InitToken) Brindle::UnSubscribeOnInitFinishedEvent(m_InitToken);
    // Each pointer is cleared only if it still names this component, so a successor that has
    // registered in its own Awake stays in place.
    if (Game::IRunLoop::Instance() == this) Game::IRunLoop::SetInstance(nullptr);
    if (s_instance.Get() == this) s_instance.Reset();
}

// Set-up.

void QvGameManager::SetupLevel() {
    IRunViews& views = IRunViews::Get();
    IRunServices& services = IRunServices::Get();
    views.SetReviveAlreadyUsed(false);
    views.Hide(RunView::GameScreen);
    state = GameState::mainMenu;
    if (SoundManager* sound = Sound()) sound->Reset();
    // An override is stored first, because the seed and the level number below are read from the
    // player data it changes.
    if (QvOverride level = services.LevelOverride(); level.changed) QvPlayerData::set_levelIndex(level.index);
    // In the main game the seed is the level number, so a retry of level 12 starts the same random
    // sequence; survival seeds with the frame count and varies from run to run. It has to be set
    // before the build draws any numbers.
    QvRandom::SetSeed(isSurvival ? static_cast<int>(GetEngine().GetTime().FrameCount())
                                 : QvPlayerData::level());
    SetTouchEnabled(true);
    services.SetHapticsEnabled(true);
    QvPlayerData::LevelStart();
    services.QualityStartLevel();
    // Survival numbers are shifted down by one: survival level 1 is built as number 0, while main
    // level 1 is built as 1.
    const int levelNumber = isSurvival ? QvPlayerData::survivalLevel() - 1 : QvPlayerData::level();
    if (ThemeManager* theme = ThemeManager::Instance()) theme->SetTheme(levelNumber, isSurvival);
    if (Level::IRunLevel* level = Level::IRunLevel::Get()) level->BuildLevel(levelNumber);
    // Init forgets the units registered in the previous level, whose pointers must not outlast it.
    // The managers below are re-armed in turn, and onLevelLoaded is raised after them so that
    // listeners find them ready.
    if (LevelEndManager* end = LevelEndManager::Instance()) end->Init();
    if (AreaSpawner* spawner = AreaSpawner::Instance()) spawner->Spawn();
    if (Crowd::ICrowdFollow* camera = Crowd::ICrowdFollow::Instance()) camera->Init();
    if (CoinManager* coins = CoinManager::Instance()) coins->Init();
    if (IdleTimer* idle = IdleTimer::Instance()) idle->Init();
    if (Powers::IPowerManager* powers = Powers::IPowerManager::Instance()) powers->StartLevel();
    onLevelLoaded.Raise();
    views.StopTutorialHand();
    if (Brindle::IsPremium() && !QvPlayerData::no_ads()) {
        QvPlayerData::set_no_ads(true);
        Brindle::HideBanner();
    }
}

// The tap.

void QvGameManager::StartLevel() {
    state = GameState::game;
    // Update measures the empty-crowd grace from here, so the time is taken in the same call that
    // sets the state; an old value would end the grace at once.
    startTime = LevelTime();
    IRunViews& views = IRunViews::Get();
    views.Hide(RunView::ClassicScreen);
    views.Hide(RunView::UpgradeScreen);
    views.Show(RunView::GameScreen);
    IRunServices& services = IRunServices::Get();
    services.AnalyticsLevelStart();
    if (CrowdVisibilityManager* visibility = CrowdVisibilityManager::Instance()) visibility->ResetTimer();
    if (IdleTimer* idle = IdleTimer::Instance()) idle->StartCountdown();
    Delvo::RuntimeCircleClipper::SetDiggingEnabled(true);
    SetTouchEnabled(true);
    if (SoundManager* sound = Sound()) sound->PlayGameMusic();
    services.ClearRevives();
    if (isSurvival) views.Show(RunView::DangerScreen);
}

// Lost.

void QvGameManager::GameOver() {
    IRunViews& views = IRunViews::Get();
    IRunServices& services = IRunServices::Get();
    state = GameState::gameover;
    onGameOver.Raise();
    views.DangerDone();
    // While a revive is offered, nothing below has run: the loss is not yet reported, and touch
    // and digging are left as they were. The second call gets past this test once the revive
    // counts as used or no video is available any more.
    if (Brindle::IsRewardedVideoAvailable() && !views.ReviveAlreadyUsed() && !isSurvival) {
        // The revive screen either sets the state back to game or calls GameOver again.
        views.Show(RunView::ReviveScreen);
        return;
    }
    Delvo::RuntimeCircleClipper::SetDiggingEnabled(false);
    SetTouchEnabled(false);
    services.SetHapticsEnabled(false);
    if (SoundManager* sound = Sound()) sound->PlayLoseMusic();
    ReportLevelFinished(Original::GameStatus::fail);
    QvPlayerData::LevelFailed();
    if (isSurvival) {
        views.Show(RunView::SurvivalGameOverScreen);
        return;
    }
    views.Show(RunView::GameOverScreen);
    // An available ad is shown with no follow-up, as the game-over screen is already up. If none
    // is available, only a player without the ad-free flag and without premium gets the offline
    // window.
    if (Brindle::IsInterstitialAvailable()) {
        views.SetOfflinePopupLastTime(LevelTime());
        ShowInterstitial({});
    } else if (!QvPlayerData::no_ads() && !Brindle::IsPremium()) {
        views.ShowOffline({});
    }
}

// Won.

void QvGameManager::LevelCompleted() {
    platform::log::Info("LevelCompleted()");
    state = GameState::levelCompleted;
    onLevelCompleted.Raise();
    RunView result = RunView::LevelCompletedScreen;
    if (isSurvival) {
        // The record only rises: with a best of 4, winning level 5 stores 5 and winning level 3
        // changes nothing. It is compared before LevelWon updates the player data.
        if (QvPlayerData::bestSurvivalLevel() < QvPlayerData::survivalLevel())
            QvPlayerData::set_bestSurvivalLevel(QvPlayerData::survivalLevel());
        result = RunView::SurvivalLevelCompletedScreen;
    } else if (gameInfo) {
        // The surviving units are counted now, before the result screen is shown or a reset clears
        // the level.
        Level::IRunLevel* level = Level::IRunLevel::Get();
        gameInfo->RemainingUnitCount = level ? static_cast<int>(level->GoodGuys().size()) : 0;
    }
    IRunViews& views = IRunViews::Get();
    views.Show(result);
    ReportLevelFinished(Original::GameStatus::complete);
    QvPlayerData::LevelWon();
    views.DangerDone();
}

void QvGameManager::EndLevelRaidStarted() {
    state = GameState::raiding;
    IRunViews::Get().Hide(RunView::GameScreen);
    IRunViews::Get().HideGemCounter();
}

void QvGameManager::FinalBattleStarts() {
    onFinalBattleStart.Raise();
    if (IdleTimer* idle = IdleTimer::Instance()) idle->StopCountdown();
    if (Crowd::ICrowdFollow* camera = Crowd::ICrowdFollow::Instance()) camera->SetFinalBattleStarted(true);
}

void QvGameManager::DispatchGameModeEnd() {
    if (signalHub)
        signalHub->Get<Signals::GameModeEndSignal>().Dispatch(isSurvival ? Signals::GameMode::Survival
                                                                         : Signals::GameMode::Main);
}

// Taps.

void QvGameManager::ClickScreen() {
    IRunViews& views = IRunViews::Get();
    switch (state) {
    case GameState::mainMenu:
        if (views.TapLabelShown()) StartLevel();
        break;
    case GameState::gameover:
        // Sent on every such tap, also while the retry button is still hidden. A swipe over the
        // shown retry button retries as the button does, through the flow to the start screen.
        if (views.RetryButtonShown()) {
            RestartButtonTapped();
            break;
        }
        DispatchGameModeEnd();
        break;
    case GameState::levelCompleted:
        if (!views.LevelCompletedTapShown()) break;
        views.Hide(RunView::LevelCompletedScreen);
        views.Hide(RunView::SurvivalLevelCompletedScreen);
        // Survival rebuilds at once and offers its own screen, while the main game leaves the next
        // step to the flow state and does not reset here.
        if (isSurvival) {
            ResetLevel();
            views.Show(RunView::SurvivalScreen);
        } else {
            ChangeFlowState<Game::Flow::CheckChestOpenState>();
        }
        break;
    case GameState::upgrade:
        ResetLevel();
        break;
    case GameState::game:
    case GameState::loading:
    case GameState::raiding:
        break;
    }
}

// Clear and rebuild.

void QvGameManager::ClearLevel() {
    // Unlike ResetLevel this starts no build: the level is cleared, the state goes to mainMenu,
    // and survival mode is switched off.
    QvPlayerData::ResetLevel();
    isSurvival = false;
    IRunViews& views = IRunViews::Get();
    views.Hide(RunView::GameScreen);
    if (Level::IRunLevel* level = Level::IRunLevel::Get()) level->ClearLevel();
    state = GameState::mainMenu;
    views.Hide(RunView::DangerScreen);
}

void QvGameManager::ResetLevel() {
    QvPlayerData::ResetLevel();
    // A pending build is dropped, so several resets in one frame build once.
    StopRoutine(kClearAndSetupRoutine);
    StartRoutine(kClearAndSetupRoutine, ClearAndSetupLevel());
    IRunViews& views = IRunViews::Get();
    views.Hide(RunView::GameOverScreen);
    views.Hide(RunView::SurvivalGameOverScreen);
    views.Hide(RunView::LevelCompletedScreen);
    views.Hide(RunView::SurvivalLevelCompletedScreen);
    state = GameState::mainMenu;
    views.Hide(RunView::DangerScreen);
}

platform::Routine QvGameManager::ClearAndSetupLevel() {
    state = GameState::loading;
    if (Level::IRunLevel* level = Level::IRunLevel::Get()) level->ClearLevel();
    // The build waits until the frame that cleared the old level has ended. Meanwhile `state` is
    // not game, so Update does not judge the missing crowd as a loss.
    co_await platform::WaitForEndOfFrame{};
    SetupLevel();
}

void QvGameManager::ShowUpgradeScreen() {
    state = GameState::upgrade;
    IRunViews& views = IRunViews::Get();
    for (RunView view : {RunView::SurvivalGameOverScreen, RunView::ClassicScreen, RunView::GameOverScreen,
                         RunView::LevelCompletedScreen, RunView::SurvivalLevelCompletedScreen})
        views.Hide(view);
    views.Show(RunView::UpgradeScreen);
}

void QvGameManager::HideUpgradeScreen() {
    // The count from the last win is dropped here, so it is not carried into the level built next.
    if (gameInfo) gameInfo->RemainingUnitCount = 0;
    state = GameState::mainMenu;
    IRunViews& views = IRunViews::Get();
    views.Show(RunView::ClassicScreen);
    views.Show(RunView::GameScreen);
    views.Hide(RunView::UpgradeScreen);
    StopRoutine(kClearAndSetupRoutine);
    StartRoutine(kClearAndSetupRoutine, ClearAndSetupLevel());
}

// Each frame.

void QvGameManager::Update() {
    if (state == GameState::game) {
        Level::IRunLevel* level = Level::IRunLevel::Get();
        // An empty crowd is excused for the first second: with the tap at 20.0, no unit at 20.5 is
        // no loss, but at 21.1 it is. A visibility time-out has no such grace here.
        const bool crowdGone =
            (!level || level->GoodGuys().empty()) && LevelTime() - startTime > kEmptyCrowdGraceSeconds;
        CrowdVisibilityManager* visibility = CrowdVisibilityManager::Instance();
        if (crowdGone || (visibility && visibility->HasTimedOut())) GameOver();
        // Only a level still running can be won: lose and win in one frame give one outcome.
        LevelEndManager* end = LevelEndManager::Instance();
        // Outside survival and the preserved original game, the level end does not complete the
        // level here, even when its flag is set.
        if (state == GameState::game && end && end->levelCompleted() &&
            (isSurvival || PreserveOriginalGame()))
            LevelCompleted();
    }
    // Runs in every state, after the tests, so self-play acts on the state they have just set.
    if (QvPlayerDataHost::Get().SelfPlaying()) HandleSelfPlaying();
}
