#pragma once
// The screens behind the navigation tabs and the home widgets: the newer meta's home screen
// (play through matchmaking, the upgrades, level progress and the avatar button), the castle tab
// (shows and hides the castle), the survival tab, the once-only heroes-unlocked popup, the level
// label and a HUD counter with an animated fill.
#include "framework/di/DiContainer.h"
#include "framework/di/InjectDescriptor.h"
#include "framework/signals/SignalHub.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UIScreen.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/flow/GameFSM.h"
#include "shell/flow/GameScope.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace platform::ui
namespace platform::tween {
class Animator;
}
namespace Original::Widgets {
class LevelProgressScript;
}
namespace Original {
class UpgradeUnitsButtons;
}
class PlayerAvatarButton;

class HomeScreen final : public Corvane::UIFramework::UIScreen<>,
                         public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(HomeScreen, d) { d.Field(&HomeScreen::_gameFsm); }

public:
    platform::Handle<platform::ui::Button> _playButton;
    platform::Handle<Original::Widgets::LevelProgressScript> _levelProgress;
    platform::Handle<Original::UpgradeUnitsButtons> _upgrades;
    platform::Handle<PlayerAvatarButton> _avatarButton;
    Game::Flow::GameFSM* _gameFsm = nullptr;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void StartPlayMode();
    // In self-play the next level starts a moment after the tab shows.
    static constexpr float kSelfPlayStartSeconds = 1;
    void Update() override;

protected:
    void OnOpening() override;

private:
    void HandleUnitsUpgrade(bool success);
    float m_ShownFor = 0;
    int m_UpgradeToken = 0;
    bool m_Subscribed = false;
};

namespace Home {

// Opens the castle while the tab is shown, and plays the game's music during a raid and the
// city's after it. The castle scene binds its manager when it has composed, which may be after
// the tab first opens: the screen waits for it.
class CastleScreen final : public Corvane::UIFramework::UIScreen<>,
                           public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(CastleScreen, d) {
        d.Field(&CastleScreen::_diContainer);
        d.Field(&CastleScreen::_signalHub);
    }

public:
    Corvane::InjectionFramework::DiContainer* _diContainer = nullptr;
    Corvane::SignalHub::SignalHub* _signalHub = nullptr;
    bool CastleOpen() const { return m_CastleOpen; }
    void Start() override;

protected:
    void OnOpening() override;
    void OnClosing() override;
    void OnDestroyed() override;

private:
    platform::Routine OpenCastleWhenBound();
    bool m_CastleOpen = false;
};

// The survival tab's screen: its state shows the survival view; the bar selects the tab by it.
class SurvivalHomeScreen final : public Corvane::UIFramework::UIScreen<>,
                                 public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(SurvivalHomeScreen, d) { d.Field(&SurvivalHomeScreen::_gameManager); }

public:
    Game::GameManager* _gameManager = nullptr;
};

} // namespace Home

namespace Heroes {

// Shown once per install when heroes unlock; continue leads to the heroes tab of the active bar.
class HeroesUnlockScreen final : public Corvane::UIFramework::UIScreen<>,
                                 public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(HeroesUnlockScreen, d) {
        d.Field(&HeroesUnlockScreen::_uiFrame);
        d.Field(&HeroesUnlockScreen::_remoteConfigManager);
    }

public:
    static constexpr std::string_view HeroesUnlockedPrefKey = "heroes_unlocked";

    platform::Handle<platform::ui::Button> continueButton;
    Corvane::UIFramework::UIFrame* _uiFrame = nullptr;
    Project::RemoteConfigManager* _remoteConfigManager = nullptr;

    static bool WasDisplayed();
    static void SetWasDisplayed(bool value);

protected:
    void OnCreated() override;
    void OnOpening() override;

private:
    void OnContinueClicked();
};

} // namespace Heroes

// "LEVEL n" with the level the player is on.
class LevelLabel final : public platform::Component {
public:
    platform::Handle<platform::ui::Text> _levelLabel;

    static std::string LevelText(std::string_view format, int levelNumber);
    void OnEnable() override;
};

namespace Home {

class HomeHudCounter final : public platform::Component {
public:
    std::vector<platform::Handle<platform::ui::Text>> texts;
    platform::Handle<platform::ui::Image> fillTarget;
    platform::Handle<platform::ui::RectTransform> dooberTarget;
    std::string updateClip;
    float fillTime = 0.3f;
    std::string newText;
    float newFill = 0;

    platform::ui::RectTransform* DooberTarget() const { return dooberTarget.Get(); }
    void UpdateCounter(const std::string& text, bool immediate) { UpdateCounter(text, 0, immediate); }
    void UpdateCounter(const std::string& text, float fill, bool immediate);
    // The clip's events: the labels take the new text; the fill runs to the new value.
    void UpdateText();
    void Fill();
    void Awake() override;

private:
    platform::Routine FillRoutine();
    platform::Handle<platform::tween::Animator> animator;
};

} // namespace Home
