/*
 * Takes the player from start-up through the menu and matchmaking into play, and handles the
 * detours for chests, restarts, raids and survival. Branches rest on the player's level index and
 * on remote records read afresh at each entry, with default values when a record is absent.
 * Several states only route: they call GoTo inside OnEnter, which completes the whole change
 * before it returns, so statements after it run while another state is current. The states share
 * RaidInfo, the run loop and the level world, which they open or close as they take over.
 */
#include "shell/flow/FlowStates.h"

#include "shell/boot/MetaServices.h"
#include "shell/config/RemoteRecords.h"
#include "shell/flow/FlowSignals.h"
#include "shell/flow/MenuStates.h"
#include "shell/monetization/Brindle.h"
#include "shell/monetization/GameGlobalsRemote.h"
#include "shell/player/QvCohorts.h"
#include "shell/player/QvPlayerData.h"

#include <algorithm>

namespace Game::Flow {

namespace {
// Returns a copy, so callers hold no reference into the manager; a null manager or an absent
// record gives the type's default values.
template <class T> T Read(Project::RemoteConfigManager* manager) {
    if (manager)
        if (std::shared_ptr<T> record = manager->GetConfig<T>()) return *record;
    return T{};
}
} // namespace

bool FlowConfig::PreserveOriginalGame(Project::RemoteConfigManager* manager) {
    return Read<GameGlobalsRemote>(manager).preserveOriginalGame;
}

int FlowConfig::CastleUnlockLevel(Project::RemoteConfigManager* manager) {
    return Read<CastleSettings>(manager).unlocksAfterLevel;
}

bool FlowConfig::FacadePreserveOriginalGame() {
    return Brindle::GetItemOrDefault<GameGlobalsRemote>()->preserveOriginalGame;
}

bool FlowConfig::ShowBanner() {
    return Brindle::GetItemOrDefault<AdsFrequencyRemote>()->showBanner;
}

// The screen is opened first because either GoTo below has already entered the next state by the
// time it returns.
void GameLoadedState::OnEnter() {
    Open(FlowScreen::DooberScreen);
    if (QvPlayerData::levelIndex() > 0)
        GoTo<MainMenuState>();
    else
        GoTo<MatchmakingState>(); // a first run starts straight in a level
}

void MainMenuState::OnEnter() {
    const int level = QvPlayerData::levelIndex();
    const int castleUnlock = FlowConfig::CastleUnlockLevel(_remoteConfigManager);
    // With the castle unlocking at 5, level 1 goes straight to a level and level 2 stays for the
    // menu; with it unlocking at 1, level 1 stays too.
    if (level <= 1 && level < castleUnlock) {
        GoTo<MatchmakingState>();
        return;
    }
    if (_screens && !_screens->WasDisplayed(FlowScreen::CastleUnlockScreen) && level >= castleUnlock)
        Open(FlowScreen::CastleUnlockScreen);
    // Independent of the castle popup: a level past both thresholds opens both screens in one
    // pass, the castle's first. WasDisplayed keeps each from opening again.
    const PowerSettings powers = Read<PowerSettings>(_remoteConfigManager);
    if (powers.heroEnabled && level >= powers.unlockAtLevel && _screens &&
        !_screens->WasDisplayed(FlowScreen::HeroesUnlockScreen))
        Open(FlowScreen::HeroesUnlockScreen);
    const bool original = FlowConfig::PreserveOriginalGame(_remoteConfigManager);
    // The mode is tested first, so the original game is not asked about survival in the other
    // mode.
    if (original && QvCohorts::SurvivalAvailable() && level >= _originalGame->SurvivalUnlocksAtLevel() &&
        !_originalGame->SurvivalPopupDisplayed()) {
        _signalHub->Get<Signals::GameModeUnlockedSignal>().Dispatch(Signals::GameMode::Survival);
        _originalGame->ShowSurvivalPopup();
    }
    // Opening the bar selects its default tab, which enters that tab's state inside this call:
    // the rest below runs while the tab is current.
    if (original) {
        Open(FlowScreen::NavBarScreen);
        // No bar to show, or only its stand-in, which selects no tab: on to the tab the bar opens
        // on, the play tab, so that the player reaches the start screen and its upgrades and heroes.
        if (_screens &&
            !(_screens->IsOpen(FlowScreen::NavBarScreen) && _screens->IsBuilt(FlowScreen::NavBarScreen)))
            GoTo<MenuOriginalGameTabState>();
        _runLoop->ResetLevel();
    } else {
        _runLoop->ClearLevel();
        Open(FlowScreen::NavBarScreenZun);
    }
    if (FlowConfig::ShowBanner() && _ads) _ads->HideBanner();
}

void MatchmakingState::OnEnter() {
    PrepareOpponent();
    CloseNavBars();
    // At level index 0 the screen is skipped even when the setting forces it, and play starts
    // inside this call.
    if (!Read<NewMetaSettings>(_remoteConfigManager).ForceMatchmakingScreen ||
        QvPlayerData::levelIndex() <= 0 || !_screens) {
        GoTo<GamePlayState>();
        return;
    }
    _screens->Open(FlowScreen::MatchMakingScreen);
    // The handler captures this state, so OnExit has to take it back.
    m_ClosingToken =
        _screens->AddClosingHandler(FlowScreen::MatchMakingScreen, [this] { GoTo<GamePlayState>(); });
}

void MatchmakingState::OnExit() {
    // When the screen's closing caused the change, this runs inside that handler's GoTo, so the
    // handler is removed while it is being called.
    if (m_ClosingToken >= 0 && _screens)
        _screens->RemoveClosingHandler(FlowScreen::MatchMakingScreen, m_ClosingToken);
    m_ClosingToken = -1;
}

void MatchmakingState::PrepareOpponent() {
    Data::PlayerProfileInfo profile = _playerProfileData->GetRandom();
    _raidInfo->ResetOpponentData();
    _raidInfo->SetOpponentProfile(std::move(profile));
    int opponent = _levelManager->GetOpponentLevel(QvPlayerData::levelIndex());
    // Without a positive level from the level manager, the town hall's level plus a draw is used:
    // 3 plus a draw of 2 gives 5, while no town hall and no loot service give 0, which is stored
    // as 1.
    if (opponent <= 0) {
        const Castle::BuildingData* townhall =
            _buildingConfigData->GetBuildingByType(Castle::BuildingType::Townhall);
        const int townhallLevel = townhall ? _playerModel->GetBuildingLevel(*townhall) : 0;
        opponent = townhallLevel + (_loot ? _loot->DrawMatchmakingLevel() : 0);
        if (opponent < 2) opponent = 1;
    }
    _raidInfo->OpponentLevel = opponent;
}

void GamePlayState::OnEnter() {
    CloseNavBars();
    // Cleared before the world is switched on, so that whatever wakes with it reads the fresh
    // record.
    _raidInfo->Reset();
    _gameManager->Open();
    _runLoop->HideUpgradeScreen();
    if (FlowConfig::ShowBanner() && _ads) _ads->ShowBanner();
}

void CheckChestOpenState::OnEnter() {
    if (_originalGame->CanOpenChestRoom())
        GoTo<OpenChestState>();
    else
        GoTo<MainMenuState>();
}

void OpenChestState::OnEnter() {
    CloseNavBars();
    _gameManager->Open();
    _originalGame->ResetChestRoomKeys();
    _originalGame->ShowChestRoom();
}

void OpenChestState::OnExit() {
    _gameManager->Close();
}

void RestartLevelState::OnEnter() {
    if (FlowConfig::PreserveOriginalGame(_remoteConfigManager)) {
        GoTo<MainMenuState>();
        return;
    }
    // Cleared before play is entered, because GoTo opens the level world inside the call.
    if (_buildingManager) _buildingManager->ClearBuildings();
    GoTo<GamePlayState>();
}

void RaidState::OnEnter() {
    CloseNavBars(); // the stand-alone raid scene takes over
    // The level's world and its tap surface would take the raid's taps.
    if (_gameManager) _gameManager->Close();
}

// Runs before the next state's OnEnter, so a next state that wants the world closed still has the
// last word.
void RaidState::OnExit() {
    if (_gameManager) _gameManager->Open();
}

void SurvivalGameplayState::OnEnter() {
    _gameManager->Open();
    _runLoop->SetSurvival(true);
    CloseNavBars();
    if (FlowConfig::ShowBanner() && _ads) _ads->ShowBanner();
}

} // namespace Game::Flow
