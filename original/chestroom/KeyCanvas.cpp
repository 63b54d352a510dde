/*
 * Keeps the key counter hidden until the keys manager reports a pick-up, then redraws the slots,
 * shows it and starts a timer that hides it again. Start subscribes; OnDestroy undoes both
 * subscription and timer, whose callbacks hold a bare this.
 */
#include "original/chestroom/KeyCanvas.h"

#include "original/chestroom/ChestRoomKeysManager.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenEngine.h"

namespace Original {

namespace {
void SetShown(const platform::Handle<platform::Object>& part, bool shown) {
    if (platform::Object* o = part.Get()) o->SetActive(shown);
}
} // namespace

void KeyCanvas::Awake() {
    SetShown(Root, false);
}

// The manager wakes with the scene; by the first frame it is there to listen to.
void KeyCanvas::Start() {
    ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance();
    if (!keys) return;
    m_Keys = keys;
    m_Token = keys->OnKeyCollected.Add([this] { OnKeyCollected(); });
}

void KeyCanvas::OnDestroy() {
    if (ChestRoomKeysManager* keys = m_Keys.Get()) keys->OnKeyCollected.Remove(m_Token);
    if (m_Hide.IsActive()) m_Hide.Kill();
}

void KeyCanvas::OnKeyCollected() {
    const int held = ChestRoomKeysManager::CurrentKeys();
    // With 2 keys held, slots 0 and 1 are lit and slot 2 stays grey.
    for (size_t i = 0; i < DisabledKeys.size(); ++i)
        SetShown(DisabledKeys[i], static_cast<int>(i) >= held);
    for (size_t i = 0; i < EnableKeys.size(); ++i)
        SetShown(EnableKeys[i], static_cast<int>(i) < held);
    SetShown(Root, true);
    // A timer left from an earlier pick-up would hide the panel too soon.
    if (m_Hide.IsActive()) m_Hide.Kill();
    m_Hide = platform::tween::TweenEngine::Get().DelayedCall(
        kShowSeconds, [this] { SetShown(Root, false); }, true);
}

} // namespace Original
