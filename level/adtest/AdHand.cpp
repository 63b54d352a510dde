/*
 * Keeps a hand image in step with the touch manager's events: down and move both show and place
 * it, up hides it. Awake chooses the manager and stores a handle to it with three tokens, which
 * Unsubscribe uses to detach on destruction and before any new subscription. Placing turns a
 * screen pixel into the parent rectangle's space and then into an anchored position, which needs a
 * parent that is already laid out.
 */
#include "level/adtest/AdHand.h"

#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"

namespace lg = platform::log;

namespace Level::AdTest {

void AdHand::Awake() {
    Unsubscribe();
    TouchManager* input = _input.Get();
    if (!input) input = TouchManager::instance;
    if (!input) {
        lg::Errorf("AdHand on '{}': no TouchManager to follow; the hand stays hidden", GetObject().Path());
    } else {
        m_Subscribed = input;
        // The handlers capture this component, so they must be removed before it goes away;
        // OnDestroy does that.
        m_DownToken = input->OnTouchDown.Add([this] { OnDown(); });
        m_MovedToken = input->OnTouchMoved.Add([this] { OnDown(); });
        m_UpToken = input->OnTouchUp.Add([this] { OnUp(); });
    }
    if (!_hand) lg::Errorf("AdHand on '{}': _hand is not set; there is no hand to show", GetObject().Path());
    Show(false);
}

void AdHand::OnDestroy() {
    Unsubscribe();
}

void AdHand::Unsubscribe() {
    // A manager that is already gone gives null here, and its tokens are simply dropped.
    if (TouchManager* input = m_Subscribed.Get()) {
        input->OnTouchDown.Remove(m_DownToken);
        input->OnTouchMoved.Remove(m_MovedToken);
        input->OnTouchUp.Remove(m_UpToken);
    }
    m_Subscribed.Reset();
}

void AdHand::OnDown() {
    Show(true);
    if (TouchManager* input = m_Subscribed.Get()) MoveTo(input->CurrentPixelPosition);
}

void AdHand::OnUp() {
    Show(false);
}

void AdHand::Show(bool shown) {
    if (platform::ui::RectTransform* hand = _hand.Get()) hand->GetObject().SetActive(shown);
}

// Puts the hand's pivot on the screen point: the point in the parent's rectangle, less the
// anchors' reference point that the layout adds back.
void AdHand::MoveTo(platform::Vec2 screenPixels) {
    platform::ui::RectTransform* hand = _hand.Get();
    if (!hand) return;
    // Found through the object, not the last layout: a hand hidden since it was made has none.
    platform::Object* parentObject = hand->GetObject().Parent();
    platform::ui::RectTransform* parent =
        parentObject ? parentObject->GetComponent<platform::ui::RectTransform>() : nullptr;
    platform::Vec2 local;
    // Without a usable parent the hand stays where it was, and the next move event tries again.
    if (!parent || !parent->IsLaidOut() || !parent->ScreenToLocal(screenPixels, local)) return;
    const platform::render::Rect rect = parent->LocalRect();
    const platform::Vec2 size{rect.w, rect.h};
    const platform::Vec2 span = platform::ui::Mul(hand->AnchorMax() - hand->AnchorMin(), size);
    // For a parent 100 wide starting at x = -50, with both anchors at 0, the reference is -50, so
    // a local x of 20 becomes 70 when the hand's own local position is 0.
    const platform::Vec2 reference = platform::Vec2{rect.x, rect.y} +
                                     platform::ui::Mul(hand->AnchorMin(), size) +
                                     platform::ui::Mul(span, hand->Pivot());
    hand->SetAnchoredPosition(local - reference - hand->GetTransform().LocalPosition().xy());
}

} // namespace Level::AdTest
