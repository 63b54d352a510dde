/*
 * Passes the game flow's calls on to the survival, upgrade, chest-room and analytics objects of
 * the current scene. Awake puts this component up as the IOriginalGame instance and OnDestroy
 * takes it down again. Each target is looked up at the moment of the call and nothing is kept but
 * the injected state machine, so a scene may lack a screen or manager: the call then does nothing,
 * logs, or gives a default answer. ShowChestRoom is the exception, as it must still move the
 * player on.
 */
#include "original/standin/OriginalGameStandIn.h"

#include "level/run/RunViews.h"
#include "original/analytics/QvAnalyticsManager.h"
#include "original/chestroom/ChestRoomAdapter.h"
#include "original/chestroom/ChestRoomKeysManager.h"
#include "original/survival/SurvivalPopup.h"
#include "original/survival/SurvivalScreen.h"
#include "original/upgrades/UpgradeScreen.h"
#include "platform/log/Log.h"
#include "shell/flow/FlowStates.h"
#include "shell/player/QvPlayerData.h"

namespace Original {

void OriginalGameStandIn::Awake() {
    IOriginalGame::SetInstance(this);
}

void OriginalGameStandIn::OnDestroy() {
    // Cleared only if this component is still the registered one; otherwise a replacement that has
    // already set itself in Awake would be wiped out by the old one's end.
    if (IOriginalGame::Instance() == this) IOriginalGame::SetInstance(nullptr);
}

void OriginalGameStandIn::HideUpgradeScreenView() {
    if (UpgradeScreen* screen = UpgradeScreen::view()) screen->Hide();
}

void OriginalGameStandIn::InitSurvivalScreen() {
    if (SurvivalScreen* screen = SurvivalScreen::view()) screen->Init();
}

void OriginalGameStandIn::ShowSurvivalScreen() {
    if (SurvivalScreen* screen = SurvivalScreen::view())
        screen->Show();
    else
        platform::log::Info("Original: survival mode has no screen in this scene");
}

void OriginalGameStandIn::HideSurvivalScreen() {
    if (SurvivalScreen* screen = SurvivalScreen::view()) screen->Hide();
}

// Read from the shared remote record and not from a screen, so it has an answer in scenes without
// one; the record's default is 30.
int OriginalGameStandIn::SurvivalUnlocksAtLevel() const {
    return SurvivalScreen::remoteTune().unlocksAtLevel;
}

bool OriginalGameStandIn::SurvivalPopupDisplayed() const {
    // With no popup in the scene there is nothing to show.
    return !SurvivalPopup::view() || SurvivalPopup::PopupDisplayed();
}

void OriginalGameStandIn::ShowSurvivalPopup() {
    if (SurvivalPopup* popup = SurvivalPopup::view()) popup->Show();
}

bool OriginalGameStandIn::CanOpenChestRoom() const {
    const ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance();
    return keys && keys->CanOpenChestRoom();
}

void OriginalGameStandIn::ResetChestRoomKeys() {
    if (ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance()) keys->ResetKeys();
}

void OriginalGameStandIn::ShowChestRoom() {
    ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance();
    // Null covers both a scene without a keys manager and a manager without a room, and both take
    // the way back to the menu.
    if (ChestRoomAdapter* room = keys ? keys->Panel() : nullptr) {
        room->Show();
        return;
    }
    // Without a room the player goes back to the menu, as when the room closes.
    platform::log::Warning("Original: no chest room in this scene; back to the menu");
    if (_gameFsm) _gameFsm->ChangeState<Game::Flow::MainMenuState>();
}

void OriginalGameStandIn::FillChestRoomKeys() {
    if (ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance()) keys->FillKeys();
}

void OriginalGameStandIn::FadeOutDangerScreen() {
    Level::IRunViews::Get().DangerDone();
}

void OriginalGameStandIn::LevelStart() {
    if (QvAnalyticsManager* analytics = QvAnalyticsManager::instance()) analytics->LevelStart();
}

void OriginalGameStandIn::LevelFinished(GameStatus status) {
    // Logged before the analytics check, so the result appears in the log even in a scene without
    // analytics.
    platform::log::Infof("Original: level {} finished: {}", QvPlayerData::levelNumber(), Name(status));
    if (QvAnalyticsManager* analytics = QvAnalyticsManager::instance()) analytics->LevelFinished(status);
}

void OriginalGameStandIn::SurvivalModeEnd(int maxLevel) {
    if (QvAnalyticsManager* analytics = QvAnalyticsManager::instance()) analytics->SurvivalModeEnd(maxLevel);
}

void OriginalGameStandIn::Raid(const RaidReport& report) {
    if (QvAnalyticsManager* analytics = QvAnalyticsManager::instance()) analytics->Raid(report);
}

} // namespace Original
