#pragma once
// The popup that tells once that survival is open: the main menu shows it from the unlock level
// on until it has been displayed, which the preferences keep.
#include "level/hud/ViewScript.h"

#include <string>

namespace platform::ui {
class Text;
}

namespace Original {

class SurvivalPopup final : public Level::Hud::ViewScript {
public:
    static constexpr std::string_view kDisplayedKey = "mainSurvivalUnlocked";

    static SurvivalPopup* view() { return s_view.Get(); }
    static bool PopupDisplayed();
    static void SetPopupDisplayed(bool displayed);

    platform::Handle<platform::ui::Text> label;
    platform::Handle<platform::Object> okButton;
    platform::Handle<platform::Object> closeButton;

    void Show() override;
    void OKButtonTapped() { Hide(); }
    void CloseButtonTapped() { Hide(); }
    const std::string& Label() const { return m_Label; }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline platform::Handle<SurvivalPopup> s_view;
    std::string m_Label;
};

// The menu's survival entry, on the start screen of the main game: shown once survival is offered
// and the player has reached its unlock level; a tap opens the survival menu.
class SurvivalMenuButton final : public platform::Component {
public:
    platform::Handle<platform::Object> button;

    bool Unlocked() const;
    void Tapped();

    void Awake() override;
    void Update() override;
};

} // namespace Original
