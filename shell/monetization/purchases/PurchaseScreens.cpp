/*
 * Wires the buttons of the purchase screens to close them and fills in the message text; unset
 * handles are skipped.
 */
#include "shell/monetization/purchases/PurchaseScreens.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void MessageBoxPopUp::OnCreated() {
    if (platform::ui::Button* ok = okButton.Get()) ok->OnClick().AddListener([this] { UI_Close(); });
}

void MessageBoxPopUp::OnOpening() {
    if (platform::ui::Text* text = contentText.Get()) text->SetText(Properties ? Properties->Content : "");
}

void NoAdsPopupZun::OnEnable() {
    for (auto* button : {buyButton.Get(), closeButton.Get()})
        if (button) button->OnClick().AddListener([this] { UI_Close(); });
}

// Undoes OnEnable, so that showing the popup again does not stack a second listener on each
// button.
void NoAdsPopupZun::OnDisable() {
    for (auto* button : {buyButton.Get(), closeButton.Get()})
        if (button) button->OnClick().RemoveAllListeners();
}
