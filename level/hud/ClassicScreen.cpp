/*
 * Fills the start screen, decides which offers it shows and adds bonus units ahead of the run.
 * Show derives texts and visibility from player data and remote settings, while the button
 * handlers pass control to the run loop or the game flow. Both bonus offers add units one at a
 * time through AddBonusGuy. They differ in the start tap: the video path sends it right after
 * launching its routine, the gem path after its last unit.
 */
#include "level/hud/ClassicScreen.h"

#include "level/build/LevelManager.h"
#include "level/hud/GameScreen.h"
#include "level/hud/HudServices.h"
#include "level/run/QvGameManager.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"
#include "shell/flow/GameFSM.h"
#include "shell/flow/MenuStates.h"
#include "shell/monetization/Brindle.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"

#include <cmath>

namespace Level::Hud {

namespace {
constexpr float kFirstBonusWait = 0.1f;
constexpr float kBonusSpacing = 0.01f;
constexpr float kBonusMinDrop = 5.0f;
constexpr float kBonusMaxDrop = 10.0f;
} // namespace

void ClassicScreen::Awake() {
    s_view = this;
    ViewScript::Awake();
    Part(tapLabel, "TapLabel");
    Part(upgradeButton, "UpgradeButton");
    Part(levelInfoBanner, "LevelInfoBanner");
    Part(boostButton, "BoostButton");
    Part(boostButtonWithGems, "BoostButtonWithGems");
    Part(heroesButton, "HeroesButton");
    // The click callbacks hold a handle instead of the bare pointer, so a click that arrives after
    // the screen is destroyed does nothing.
    ConnectClick(upgradeButton, [self = platform::Handle<ClassicScreen>(this)] {
        if (ClassicScreen* screen = self.Get()) screen->UpgradeButtonTapped();
    });
    ConnectClick(settingsButton, [self = platform::Handle<ClassicScreen>(this)] {
        if (ClassicScreen* screen = self.Get()) screen->SettingsButtonTapped();
    });
    ConnectClick(heroesButton, [self = platform::Handle<ClassicScreen>(this)] {
        if (ClassicScreen* screen = self.Get()) screen->HeroesButtonTapped();
    });
}

void ClassicScreen::OnDestroy() {
    // Cleared only while it still points here, so a newer screen that has registered itself keeps
    // its place.
    if (s_view.Get() == this) s_view.Reset();
}

void ClassicScreen::SetLabel(platform::Handle<platform::ui::Text>& label, std::string& mirror,
                             std::string text) {
    mirror = std::move(text);
    if (platform::ui::Text* t = label.Get()) t->SetText(mirror);
}

// With 10 levels per theme, index 9 gives "boss-level", index 10 gives world 2 and "world-x" when
// the original game is preserved, and index 14 gives "bonus-level". Index 4 gives no key because
// the bonus rule starts at the 11th level. The world number is written in every case.
std::string_view ClassicScreen::BannerKey(int levelIndex, bool preserveOriginalGame, int& world) {
    // A zero or negative setting falls back to 10, which also keeps the division and remainder
    // below valid.
    const int themeLevels = QvGameGlobals::themeLevels > 0 ? QvGameGlobals::themeLevels : 10;
    world = levelIndex / themeLevels + 1;
    const int inTheme = (levelIndex + 1) % themeLevels;
    std::string_view key;
    if (world >= 2 && inTheme == 1 && preserveOriginalGame) key = "world-x";
    if (inTheme == 0) key = "boss-level";
    if (inTheme == 5 && levelIndex + 1 >= 11) key = "bonus-level";
    return key;
}

void ClassicScreen::Show() {
    SetLabel(levelLabel, m_LevelText, HudServices::Text("level-x", QvPlayerData::levelNumber()));
    int world = 0;
    const std::string_view key =
        BannerKey(QvPlayerData::levelIndex(), QvGameManager::PreserveOriginalGame(), world);
    SetLabel(levelInfoLabel, m_LevelInfoText,
             key.empty()        ? std::string()
             : key == "world-x" ? HudServices::Text(key, world)
                                : HudServices::Text(key));
    // Depends on the resolved text and not on the key, so a key whose text comes back empty shows
    // no banner.
    SetShown(levelInfoBanner, !m_LevelInfoText.empty());
    Brindle::ShowGDPRBanner();
    ViewScript::Show();
    m_RibbonState = m_LevelInfoText.empty() ? std::string() : std::string("BigBounce");
    SetShown(boostButton, HudServices::RewardedVideoAvailable());
    SetShown(heroesButton, HeroesUnlocked(QvPlayerData::levelIndex()));
    auto gems = QvGameManager::UnitsWithGemsSettings();
    SetShown(boostButtonWithGems, gems && gems->enabled);
    if (GameScreen* game = GameScreen::view()) game->ShowStartControls();
    bonusGuysGiven = 0;
}

void ClassicScreen::Hide() {
    ViewScript::Hide();
    if (GameScreen* game = GameScreen::view()) game->SetTutorialHandShown(false);
}

void ClassicScreen::ShowRV(int bonus) {
    // Stored in a field because the answer comes through a callback and Spawn_CR reads the number
    // from there.
    bonusGuys = bonus;
    HudServices::RequestRewarded(
        [self = platform::Handle<ClassicScreen>(this)](bool success) {
            ClassicScreen* screen = self.Get();
            if (!screen) return;
            // Ends a spawn still running from an earlier request, so two routines do not add units
            // side by side.
            screen->StopRoutine(kSpawnRoutine);
            if (success) {
                screen->bonusGuysGiven = screen->bonusGuys;
                screen->StartRoutine(kSpawnRoutine, screen->Spawn_CR());
            }
            // The level starts whether or not the video succeeded. After a success, units are
            // still arriving at that moment: 20 of them need nominally 0.1 + 20 * 0.01 = 0.3
            // seconds.
            if (QvGameManager* run = QvGameManager::Instance()) run->ClickScreen();
        },
        kBonusPlacement, boostButton.Get());
}

void ClassicScreen::AddBonusGuy() {
    LevelManager* level = LevelManager::instance;
    if (!level) return;
    // A uniform point of the unit disc, dropped 5 to 10 units below the crowd's start.
    float ux = 0, uy = 0;
    // Points in the corners of the square are drawn again, for example (0.9, 0.9) with a squared
    // length of 1.62. This keeps the density even, without a bias toward the centre.
    do {
        ux = platform::Random::Range(-1.0f, 1.0f);
        uy = platform::Random::Range(-1.0f, 1.0f);
    } while (ux * ux + uy * uy > 1.0f);
    const float drop = platform::Random::Range(kBonusMinDrop, kBonusMaxDrop);
    // The height ends up between -11 and -4. AddGoodGuy may return null, and then there are no
    // levels to set.
    if (Crowd::IGuyController* guy = level->AddGoodGuy({ux, uy - drop, 0}, Crowd::GoodGuyType::GoodGuy))
        guy->SetLevels();
}

platform::Routine ClassicScreen::Spawn_CR() {
    co_await platform::WaitForSeconds{kFirstBonusWait};
    // The field is read on each pass, so changing bonusGuys during the routine changes how many
    // units it makes.
    for (int i = 0; i < bonusGuys; ++i) {
        AddBonusGuy();
        co_await platform::WaitForSeconds{kBonusSpacing};
    }
}

// An amount of 0 or less adds nothing and goes straight to the start tap.
platform::Routine ClassicScreen::Spawn_Units_CR(int amount) {
    for (int i = 0; i < amount; ++i) {
        AddBonusGuy();
        co_await platform::WaitForSeconds{kBonusSpacing};
    }
    if (QvGameManager* run = QvGameManager::Instance()) run->ClickScreen();
}

void ClassicScreen::UpgradeButtonTapped() {
    if (QvGameManager* run = QvGameManager::Instance()) run->ShowUpgradeScreen();
}

bool ClassicScreen::HeroesUnlocked(int levelIndex) {
    const std::shared_ptr<PowerSettings> remote = QvGameManager::PowerSettings();
    // Without remote settings the defaults of PowerSettings decide. The unlock comparison is
    // inclusive: an unlock level of 5 opens the heroes at level index 5.
    const PowerSettings settings = remote ? *remote : PowerSettings{};
    return settings.heroEnabled && levelIndex >= settings.unlockAtLevel;
}

void ClassicScreen::HeroesButtonTapped() {
    // The pointer is filled by injection and stays null without it; the tap then only logs a
    // warning.
    if (_gameFsm)
        _gameFsm->ChangeState<Game::Flow::MenuHeroesTabState>();
    else
        platform::log::Warning("ClassicScreen: no game flow to open the heroes with");
}

void ClassicScreen::SettingsButtonTapped() {
    if (QvGameManager* run = QvGameManager::Instance()) run->SettingsButtonTapped();
}

} // namespace Level::Hud
