/*
 * Supplies the text names of the flow's screens and the storage behind two static instances, the
 * run loop and the original game. Neither instance is owned here: Instance returns what
 * SetInstance last stored, null at first, so callers check it before use.
 */
#include "shell/flow/FlowContracts.h"

namespace Game::Flow {

std::string_view ToString(FlowScreen screen) {
    switch (screen) {
    case FlowScreen::DooberScreen:
        return "Castle.DooberScreen";
    case FlowScreen::CastleUnlockScreen:
        return "Castle.CastleUnlockScreen";
    case FlowScreen::HeroesUnlockScreen:
        return "Heroes.HeroesUnlockScreen";
    case FlowScreen::NavBarScreen:
        return "Home.NavBarScreen";
    case FlowScreen::NavBarScreenZun:
        return "Home.NavBarScreenZun";
    case FlowScreen::MatchMakingScreen:
        return "Raid.MatchMakingScreen";
    case FlowScreen::LevelFinishedScreenZun:
        return "LevelFinishedScreenZun";
    case FlowScreen::LevelEndRaidProgressBar:
        return "LevelEndRaidProgressBar";
    case FlowScreen::ShopScreen:
        return "ShopScreen";
    case FlowScreen::HeroesScreen:
        return "HeroesScreen";
    case FlowScreen::CastleScreen:
        return "Home.CastleScreen";
    case FlowScreen::UnitOverflowScreen:
        return "Game.UnitOverflowScreen";
    case FlowScreen::HomeScreen:
        return "HomeScreen";
    case FlowScreen::CurrencyHudScreen:
        return "Project.Screens.CurrencyHudScreen";
    case FlowScreen::CurrencyHudScreenZun:
        return "Project.Screens.CurrencyHudScreenZun";
    case FlowScreen::SettingsScreenZun:
        return "SettingsScreenZun";
    case FlowScreen::SurvivalHomeScreen:
        return "Home.SurvivalHomeScreen";
    case FlowScreen::LeagueLeaderboardScreen:
        return "League.LeagueLeaderboardScreen";
    }
    // There is no default case, which lets a compiler warn about an enumerator without a name; a
    // value outside the enum ends here.
    return "unknown screen";
}

} // namespace Game::Flow

namespace Game {
namespace {
IRunLoop* g_RunLoop = nullptr;
}
IRunLoop* IRunLoop::Instance() {
    return g_RunLoop;
}
void IRunLoop::SetInstance(IRunLoop* instance) {
    g_RunLoop = instance;
}
} // namespace Game

namespace Original {
namespace {
IOriginalGame* g_OriginalGame = nullptr;
}
IOriginalGame* IOriginalGame::Instance() {
    return g_OriginalGame;
}
void IOriginalGame::SetInstance(IOriginalGame* instance) {
    g_OriginalGame = instance;
}
} // namespace Original
