/*
 * Turns raid notices into looks on the building's template objects, then raises the matching
 * event. The visual handles may be empty, in which case the look is skipped and the event still
 * goes out.
 */
#include "meta/raid/RaidBuildingView.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenEngine.h"

namespace Raid {

void RaidBuildingView::Awake() {
    if (platform::Object* down = downVisual.Get()) down->SetActive(false);
    if (platform::Object* avatar = avatarGroup.Get()) avatar->SetActive(false);
}

platform::Object* RaidBuildingView::HpAnchor() const {
    platform::Object* anchor = hpAnchor.Get();
    return anchor ? anchor : &GetObject();
}

void RaidBuildingView::NotifyDamage() {
    if (platform::Object* full = fullVisual.Get()) {
        auto& tweens = platform::tween::TweenEngine::Get();
        // Finishing a running pulse first brings back the resting scale; otherwise quick hits
        // would build on each other, 1.0 to 1.1 to 1.21.
        tweens.Complete(full);
        const platform::Vec3 scale = full->GetTransform().LocalScale();
        full->GetTransform().SetLocalScale(scale * 1.1f);
        tweens.Scale(*full, scale, 0.2f);
    }
    m_OnDamaged.Raise(*this);
}

void RaidBuildingView::NotifyDestroyed() {
    m_OnDestroyed.Raise(*this);
}

void RaidBuildingView::NotifyDown() {
    if (platform::Object* full = fullVisual.Get()) {
        platform::tween::TweenEngine::Get().Complete(full);
        full->SetActive(false);
    }
    if (platform::Object* down = downVisual.Get()) down->SetActive(true);
    m_OnDown.Raise(*this);
}

} // namespace Raid
