#pragma once
// The original game's upgrade screen between classic levels: the level label and progress bar,
// the unit upgrade buttons, the preview unit, and the play button that rebuilds the level and
// goes back to its start screen. Digging is off while it shows.
#include "framework/di/InjectDescriptor.h"
#include "level/hud/ViewScript.h"
#include "shell/flow/GameFSM.h"

#include <string>

namespace platform::ui {
class Text;
}

namespace Original {

class UpgradeUnitsButtons;
namespace Widgets {
class LevelProgressScript;
}

class UpgradeScreen final : public Level::Hud::ViewScript, public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(UpgradeScreen, d) { d.Field(&UpgradeScreen::_gameFsm); }

public:
    static UpgradeScreen* view() { return s_view.Get(); }

    platform::Handle<UpgradeUnitsButtons> _upgradesClassic;
    platform::Handle<UpgradeUnitsButtons> _upgradesZun;
    // A second copy of the screen (false) switches itself off.
    bool mainUpgradeScreen = true;
    platform::Handle<platform::Object> UpgradeFX;
    platform::Handle<platform::Object> closeButton;
    platform::Handle<platform::Object> settingsButton;
    platform::Handle<platform::Object> menuButton;
    platform::Handle<platform::ui::Text> levelLabel;
    platform::Handle<Widgets::LevelProgressScript> levelProgress;

    // The set of the active mode, for icon look-ups.
    UpgradeUnitsButtons* upgrades() const;
    const std::string& LevelText() const { return m_LevelText; }
    int Shows() const { return m_Shows; }

    void Show() override;
    void Hide() override;
    void ShowUpgraded(bool success);
    void CloseButtonTapped();
    void CloseTapped() override { CloseButtonTapped(); }
    void SettingsButtonTapped();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline platform::Handle<UpgradeScreen> s_view;
    Game::Flow::GameFSM* _gameFsm = nullptr;
    int m_UpgradedToken = 0;
    bool m_Listening = false;
    int m_Shows = 0;
    std::string m_LevelText;
};

} // namespace Original
