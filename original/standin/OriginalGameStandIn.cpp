#include "original/standin/OriginalGameStandIn.h"

#include "level/run/RunViews.h"
#include "original/upgrades/UpgradeScreen.h"
#include "platform/log/Log.h"
#include "shell/flow/FlowStates.h"
#include "shell/player/QvPlayerData.h"

namespace Original {

namespace {
const char* StatusName(GameStatus status) {
    switch (status) {
    case GameStatus::fail:
        return "fail";
    case GameStatus::quit:
        return "quit";
    case GameStatus::skip:
        return "skip";
    case GameStatus::complete:
        return "complete";
    case GameStatus::rv:
        return "rv";
    }
    return "?";
}
} // namespace

void OriginalGameStandIn::Awake() {
    IOriginalGame::SetInstance(this);
}

void OriginalGameStandIn::OnDestroy() {
    if (IOriginalGame::Instance() == this) IOriginalGame::SetInstance(nullptr);
}

void OriginalGameStandIn::HideUpgradeScreenView() {
    if (UpgradeScreen* screen = UpgradeScreen::view()) screen->Hide();
}

void OriginalGameStandIn::ShowSurvivalScreen() {
    platform::log::Info("Original: survival mode has no screen in this build");
}

void OriginalGameStandIn::ShowChestRoom() {
    // No chest room to show: the keys are spent and the player is back in the menu, as when the
    // chest room closes.
    m_Keys = 0;
    platform::log::Info("Original: the chest room has no screen in this build; back to the menu");
    if (_gameFsm) _gameFsm->ChangeState<Game::Flow::MainMenuState>();
}

void OriginalGameStandIn::FadeOutDangerScreen() {
    Level::IRunViews::Get().DangerDone();
}

void OriginalGameStandIn::LevelFinished(GameStatus status) {
    platform::log::Infof("Original: level {} finished: {}", QvPlayerData::levelNumber(), StatusName(status));
}

void OriginalGameStandIn::Raid(const RaidReport& report) {
    platform::log::Infof("Original: raid units={} left={} stars={} gold={} buildings={}", report.startUnits,
                         report.unitsLeft, report.stars, report.goldStolen, report.buildingsDestroyed);
}

} // namespace Original
