/*
 * Keeps a locked and a selected flag and pushes both to the visuals through UpdateState, which
 * Awake and the two setters call. Start routes the button's tap to OnButtonClicked.
 */
#include "meta/home/NavBarButton.h"

#include "platform/core/Object.h"
#include "platform/log/Format.h"
#include "platform/tween/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/monetization/Brindle.h"

namespace Home {

// Adds one because levelReq counts from zero: 4 reads "关卡 5".
std::string NavBarButton::LockText(int levelReq) {
    return platform::Format("关卡 {}", levelReq + 1);
}

void NavBarButton::Awake() {
    UpdateState();
}

void NavBarButton::Start() {
    if (platform::ui::Button* b = button.Get()) b->OnClick().AddListener([this] { OnButtonClicked(); });
}

void NavBarButton::OnDestroy() {
    if (platform::ui::Button* b = button.Get()) b->OnClick().RemoveAllListeners();
}

void NavBarButton::OnButtonClicked() {
    if (IsLocked) return;
    // Raised first, so the listeners, among them the bar's tab switch, have run before the
    // interstitial is requested.
    OnClick.Raise();
    Brindle::ShowInterstitial({});
}

void NavBarButton::SetLocked(bool value, int levelReq) {
    IsLocked = value;
    // The text is written only when locking; unlocking leaves it as it was, and UpdateState hides
    // it.
    if (IsLocked)
        if (platform::ui::Text* text = lockText.Get()) text->SetText(LockText(levelReq));
    UpdateState();
}

void NavBarButton::SetSelected(bool value) {
    IsSelected = value;
    UpdateState();
}

void NavBarButton::UpdateState() {
    if (platform::ui::Button* b = button.Get()) b->SetInteractable(!IsLocked);
    if (platform::tween::Animator* a = animator.Get()) {
        a->SetBool(Locked, IsLocked);
        a->SetBool(Selected, IsSelected);
    }
    if (platform::Object* mark = selectedMark.Get()) mark->SetActive(IsSelected);
    if (platform::Object* mark = lockedMark.Get()) mark->SetActive(IsLocked);
    if (platform::ui::Text* text = lockText.Get()) text->GetObject().SetActive(IsLocked);
}

} // namespace Home
