/*
 * Runs the menu tabs and the level end of the newer meta. A tab opens its screens on entry and
 * closes them on exit, and some also open or close the level world. The castle tabs start a
 * routine that waits for the castle manager to be bound, then checks that the tab is still
 * current, since leaving a tab does not stop the wait. The level end settles rewards at once and
 * leaves its screen to a delayed routine.
 */
#include "shell/flow/MenuStates.h"

#include "platform/core/Component.h"
#include "platform/log/Log.h"
#include "shell/config/RemoteRecords.h"
#include "shell/feedback/SoundManager.h"
#include "shell/flow/FlowSignals.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/TransactionInfo.h"

namespace Game::Flow {

namespace {
// Follows the published record without the local override, so it can differ from what
// FlowConfig::PreserveOriginalGame returns.
FlowScreen ActiveCurrencyHud() {
    return FlowConfig::FacadePreserveOriginalGame() ? FlowScreen::CurrencyHudScreen
                                                    : FlowScreen::CurrencyHudScreenZun;
}
} // namespace

void MenuShopState::OnEnter() {
    Open(FlowScreen::ShopScreen);
    Open(ActiveCurrencyHud());
}

void MenuShopState::OnExit() {
    Close(FlowScreen::ShopScreen);
    // Both are closed because the choice is made at entry and not remembered.
    Close(FlowScreen::CurrencyHudScreenZun);
    Close(FlowScreen::CurrencyHudScreen);
}

void MenuHeroesTabState::OnEnter() {
    Open(FlowScreen::HeroesScreen);
    Open(ActiveCurrencyHud());
    // The handler is added only if the screen did open, since one that never opened has no closing
    // to report.
    if (_screens && _screens->IsOpen(FlowScreen::HeroesScreen))
        m_ClosingToken =
            _screens->AddClosingHandler(FlowScreen::HeroesScreen, [this] { GoTo<MainMenuState>(); });
}

void MenuHeroesTabState::OnExit() {
    // Removed before the screen is closed below; otherwise that close could call the handler and
    // start a change to the main menu in the middle of this exit.
    if (m_ClosingToken >= 0 && _screens)
        _screens->RemoveClosingHandler(FlowScreen::HeroesScreen, m_ClosingToken);
    m_ClosingToken = -1;
    Close(FlowScreen::HeroesScreen);
    Close(FlowScreen::CurrencyHudScreenZun);
    Close(FlowScreen::CurrencyHudScreen);
}

void MenuOriginalCastleState::OnEnter() {
    Open(FlowScreen::CastleScreen);
    Open(FlowScreen::CurrencyHudScreen);
    if (platform::Component* host = _parentFSM->RoutineHost()) host->StartRoutine(OpenCastleWhenBound());
}

// Checks once a frame, with no time limit; without a container it ends at once.
platform::Routine MenuOriginalCastleState::OpenCastleWhenBound() {
    while (_diContainer && !_diContainer->Has<Castle::ICastleManager>())
        co_await platform::WaitForNextFrame{};
    if (_diContainer && _parentFSM->CurrentState() == this)
        _diContainer->Get<Castle::ICastleManager>().Open();
}

void MenuOriginalCastleState::OnExit() {
    // The tab can be left before the castle is bound, so there may be nothing to close.
    if (_diContainer && _diContainer->Has<Castle::ICastleManager>())
        _diContainer->Get<Castle::ICastleManager>().Close();
    Close(FlowScreen::CastleScreen);
    Close(FlowScreen::CurrencyHudScreen);
}

void MenuOriginalGameTabState::OnEnter() {
    // With the castle unlocking at 5, 12 units left at level 3 are dropped to 0, while at level 5
    // they are kept and the overflow screen opens. A negative count becomes 0.
    if (gameInfo->RemainingUnitCount <= 0)
        gameInfo->RemainingUnitCount = 0;
    else if (QvPlayerData::levelIndex() < FlowConfig::CastleUnlockLevel(_remoteConfigManager))
        gameInfo->RemainingUnitCount = 0;
    else
        Open(FlowScreen::UnitOverflowScreen); // the units left over are offered to the castle
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMenuMusic();
    _gameManager->Open();
    _runLoop->ShowUpgradeScreen();
}

// Runs before the next state's OnEnter, so a state that needs the world, such as GamePlayState,
// opens it again afterwards.
void MenuOriginalGameTabState::OnExit() {
    _originalGame->HideUpgradeScreenView();
    _gameManager->Close();
}

void MenuSurvivalState::OnEnter() {
    // The same state object serves every visit, so the last visit's value has to be cleared.
    _isSurvivalStarted = false;
    _gameManager->Open();
    _originalGame->HideUpgradeScreenView();
    _runLoop->SetSurvival(true);
    _originalGame->InitSurvivalScreen();
    _originalGame->ShowSurvivalScreen();
    _signalHub->Get<Signals::GameModeStartSignal>().AddListener(this, [this](Signals::GameMode mode) {
        if (mode == Signals::GameMode::Survival) _isSurvivalStarted = true;
    });
}

void MenuSurvivalState::OnExit() {
    // Once survival has started, the world, the mode and the screen are left as they are for the
    // play that follows.
    if (!_isSurvivalStarted) { // left the tab without starting
        _gameManager->Close();
        _runLoop->SetSurvival(false);
        _originalGame->HideSurvivalScreen();
    }
    // Without this, each visit would add another listener for the same object.
    _signalHub->RemoveAllListeners(this);
}

void MenuZunMetaState::OnEnter() {
    Open(FlowScreen::HomeScreen);
    Open(FlowScreen::CurrencyHudScreenZun);
    if (platform::Component* host = _parentFSM->RoutineHost()) host->StartRoutine(OpenCastleWhenBound());
}

platform::Routine MenuZunMetaState::OpenCastleWhenBound() {
    // The castle scene may compose after the game scene.
    while (!_diContainer->Has<Castle::ICastleManager>())
        co_await platform::WaitForNextFrame{};
    if (_parentFSM->CurrentState() != this) co_return;
    // Closed only now, so the level world is not taken away while the castle is still missing.
    _gameManager->Close();
    _diContainer->Get<Castle::ICastleManager>().Open();
    // Each opening gets a new source, because the one from an earlier visit was cancelled on exit.
    _queueCancellationTokenSource.emplace();
    MetaStateCommandQueue().ExecuteCommands(_queueCancellationTokenSource->Token());
}

// Made on first use and kept between visits; leaving the tab cancels the running commands through
// their token and does not destroy the queue.
Zun::Command::CommandQueue& MenuZunMetaState::MetaStateCommandQueue() {
    if (!_metaStateCommandQueue)
        _metaStateCommandQueue = std::make_unique<Zun::Command::CommandQueue>(*_diContainer);
    return *_metaStateCommandQueue;
}

void MenuZunMetaState::OnExit() {
    // The source exists only if the routine got as far as starting the commands. They are
    // cancelled before the castle and the screens close under them.
    if (_queueCancellationTokenSource) {
        _queueCancellationTokenSource->Cancel();
        _queueCancellationTokenSource.reset();
    }
    if (_diContainer->Has<Castle::ICastleManager>()) _diContainer->Get<Castle::ICastleManager>().Close();
    Close(FlowScreen::HomeScreen);
    Close(FlowScreen::CurrencyHudScreenZun);
}

// The star count is worked out once and feeds the run record, the league, the star currency and
// the raid report, so all four agree.
void LevelFinishedStateZun::OnEnter() {
    const int stars = Stars(_raidInfo->TotalBuildingsDestroyed, _raidInfo->TotalBuildings);
    _gameInfo->StarsEarned = stars;

    std::vector<Qor::Leaderboard::LeaderboardEntry> entries = _leagueManager->GetLeaderboardEntries();
    const int index = _leagueModel->League().PlayerEntryIndex;
    // A row index outside the list skips only the league climb; the other rewards are still given.
    if (index >= 0 && index < static_cast<int>(entries.size())) {
        // With 3 stars, rank 5 and score 40 become rank 2 and score 43; rank 2 would give -1 and
        // is held at 1.
        const Qor::Leaderboard::LeaderboardEntry& row = entries[static_cast<size_t>(index)];
        // Rank 1 is the top: a climb never goes past it.
        _leagueManager->ClimbLeague(std::max(1, row.Rank - stars), stars + row.Score);
    } else
        platform::log::Errorf("LevelFinishedStateZun: the player's league row {} is not among {} rows", index,
                              entries.size());

    TransactionInfo info(TransactionPlacement::level_end, TransactionSubPlacement::Null);
    _playerModel->ChangeCurrency(_currencyConfigData->GetCurrencyById("star"), stars, info);
    _powerManager->OnLevelCompleted();
    QvPlayerData::LevelWon();
    _originalGame->FadeOutDangerScreen();

    // Counted before LevelFinished and LevelUp, so the report gets the units as the level ended.
    const int alive = _levelManager->GoodGuyCount();
    _originalGame->LevelFinished(Original::GameStatus::complete);
    // The first figure leaves out the additional units, which are passed separately: 20 spent, 5
    // alive and 3 additional give 22, then 3.
    _originalGame->Raid({_raidInfo->SpentUnit + alive - _raidInfo->AdditionalUnits,
                         _raidInfo->AdditionalUnits, alive, 0, stars,
                         static_cast<int>(_raidInfo->StolenCurrency), _raidInfo->TotalBuildingsDestroyed});
    // Both level advances come after the rewards and reports, which therefore run before the level
    // moves on.
    QvPlayerData::LevelUp();
    _levelManager->LevelUp();
    if (platform::Component* host = _parentFSM->RoutineHost()) host->StartRoutine(ShowScreenLater());
}

platform::Routine LevelFinishedStateZun::ShowScreenLater() {
    co_await platform::WaitForSeconds{1.5f};
    Open(FlowScreen::LevelFinishedScreenZun);
    Close(FlowScreen::LevelEndRaidProgressBar);
    // Read after OnEnter has called LevelUp: an index of 1 shows no interstitial, 2 does.
    if (QvPlayerData::levelIndex() > 1 && _ads) _ads->ShowInterstitial("LevelFinished");
}

} // namespace Game::Flow
