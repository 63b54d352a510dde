/*
 * Keeps the one-time survival notice and the menu button that leads into survival. Showing the
 * popup stores its displayed flag at once, while the menu button tests the unlock conditions on
 * every update and once more on a tap before it hands over to SurvivalScreen.
 */
#include "original/survival/SurvivalPopup.h"

#include "level/hud/HudServices.h"
#include "original/survival/SurvivalScreen.h"
#include "platform/core/Object.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/player/QvCohorts.h"
#include "shell/player/QvPlayerData.h"

namespace Original {

using platform::storage::PlayerPrefs;

bool SurvivalPopup::PopupDisplayed() {
    return PlayerPrefs::GetInt(kDisplayedKey, 0) == 1;
}

void SurvivalPopup::SetPopupDisplayed(bool displayed) {
    PlayerPrefs::SetInt(kDisplayedKey, displayed ? 1 : 0);
    PlayerPrefs::Save();
}

void SurvivalPopup::Awake() {
    s_view = this;
    ViewScript::Awake();
    // The listeners hold a handle and resolve it on each click, so a click after the popup is gone
    // does nothing.
    auto self = platform::Handle<SurvivalPopup>(this);
    ConnectClick(okButton, [self] {
        if (SurvivalPopup* s = self.Get()) s->OKButtonTapped();
    });
    ConnectClick(closeButton, [self] {
        if (SurvivalPopup* s = self.Get()) s->CloseButtonTapped();
    });
}

void SurvivalPopup::OnDestroy() {
    // A newer popup may have taken s_view; only the current one clears it.
    if (s_view.Get() == this) s_view.Reset();
}

void SurvivalPopup::Show() {
    ViewScript::Show();
    // Stored on showing, not on closing, so leaving without a tap still counts as displayed.
    SetPopupDisplayed(true);
    m_Label = Level::Hud::HudServices::Text("survival-unlocked");
    if (platform::ui::Text* t = label.Get()) t->SetText(m_Label);
}

// The menu's entry.

void SurvivalMenuButton::Awake() {
    platform::Object* target = button.Get() ? button.Get() : &GetObject();
    if (auto* b = target->GetComponent<platform::ui::Button>())
        b->OnClick().AddListener([self = platform::Handle<SurvivalMenuButton>(this)] {
            if (SurvivalMenuButton* me = self.Get()) me->Tapped();
        });
}

bool SurvivalMenuButton::Unlocked() const {
    return QvCohorts::SurvivalAvailable() &&
           QvPlayerData::levelIndex() >= SurvivalScreen::remoteTune().unlocksAtLevel;
}

void SurvivalMenuButton::Update() {
    // A live SurvivalScreen is needed as well, since a tap has nothing to enter without one.
    const bool shown = Unlocked() && SurvivalScreen::view();
    if (platform::Object* b = button.Get(); b && b->ActiveSelf() != shown) b->SetActive(shown);
}

void SurvivalMenuButton::Tapped() {
    if (!Unlocked()) return;
    if (SurvivalScreen* screen = SurvivalScreen::view()) screen->EnterFromMenu();
}

} // namespace Original
