#pragma once
// The start screen of a level: the level label and its world, boss or bonus banner, the tap
// hint, the two bonus-unit offers (a rewarded video, or gems) whose units are spawned below
// the crowd before the level starts, and the way to the heroes once they are unlocked.
#include "framework/di/InjectDescriptor.h"
#include "level/hud/ViewScript.h"
#include "platform/core/Routine.h"
#include "shell/flow/GameFSM.h"

#include <string>
#include <string_view>

namespace platform::ui {
class Text;
}

namespace Level::Hud {

class ClassicScreen final : public ViewScript, public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(ClassicScreen, d) { d.Field(&ClassicScreen::_gameFsm); }

public:
    static constexpr std::string_view kBonusPlacement = "LevelBonusUnits";
    static constexpr std::string_view kSpawnRoutine = "Spawn_CR";

    static ClassicScreen* view() { return s_view.Get(); }

    platform::Handle<platform::Object> tapLabel;
    platform::Handle<platform::Object> upgradeButton;
    platform::Handle<platform::Object> heroesButton;
    // May be none.
    platform::Handle<platform::Object> settingsButton;
    platform::Handle<platform::Object> levelInfoBanner;
    platform::Handle<platform::Object> boostButton;
    platform::Handle<platform::Object> boostButtonWithGems;
    platform::Handle<platform::ui::Text> levelInfoLabel;
    platform::Handle<platform::ui::Text> levelLabel;
    int bonusGuys = 0;
    int bonusGuysGiven = 0;
    int BonusGuysGiven() const { return bonusGuysGiven; }

    // The texts as last set (also when the labels are missing).
    const std::string& LevelText() const { return m_LevelText; }
    const std::string& LevelInfoText() const { return m_LevelInfoText; }
    // The ribbon's last animation state ("BigBounce"), empty when none played.
    const std::string& RibbonState() const { return m_RibbonState; }

    // Only on the start screen itself: a swipe under another screen does not start the level.
    bool TapLabelShown() const { return active() && Shown(tapLabel); }
    bool BoostShown() const { return Shown(boostButton); }
    bool BoostWithGemsShown() const { return Shown(boostButtonWithGems); }
    bool BannerShown() const { return Shown(levelInfoBanner); }
    bool HeroesShown() const { return Shown(heroesButton); }
    // Heroes are enabled remotely and the player has reached their unlock level.
    static bool HeroesUnlocked(int levelIndex);

    // The banner key for a level index (empty for none): a later rule replaces an earlier one.
    static std::string_view BannerKey(int levelIndex, bool preserveOriginalGame, int& world);

    void Show() override;
    void Hide() override;
    void ShowRV(int bonus);
    // The gem-paid offer: `amount` units 0.01 s apart, then the start tap.
    platform::Routine Spawn_Units_CR(int amount);
    void UpgradeButtonTapped();
    // The heroes tab of the game flow.
    void HeroesButtonTapped();
    void SettingsButtonTapped();

    void Awake() override;
    void OnDestroy() override;

private:
    platform::Routine Spawn_CR();
    static void AddBonusGuy();
    void SetLabel(platform::Handle<platform::ui::Text>& label, std::string& mirror, std::string text);

    static inline platform::Handle<ClassicScreen> s_view;
    Game::Flow::GameFSM* _gameFsm = nullptr;
    std::string m_LevelText;
    std::string m_LevelInfoText;
    std::string m_RibbonState;
};

} // namespace Level::Hud
