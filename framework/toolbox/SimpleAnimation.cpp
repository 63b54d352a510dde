/*
 * Tracks one current clip handle per component: Play stops the old handle, starts a new one and
 * stores it until its end handler clears it or another Play replaces it. The old clip is stopped
 * before the animator and the new clip are checked, so a failed Play still ends it.
 */
#include "framework/toolbox/SimpleAnimation.h"

#include "platform/core/Object.h"
#include "platform/log/Log.h"

namespace Qor::SimpleAnimation {

void SimpleAnimation::Awake() {
    if (_playOnAwake) Play(_animationClip);
}

std::shared_ptr<PlayingClip> SimpleAnimation::Play(std::shared_ptr<const AnimationClip> clip) {
    if (m_PlayingClip) {
        // Cleared first, so that a stop handler that plays again is not undone here.
        std::shared_ptr<PlayingClip> previous = std::move(m_PlayingClip);
        m_PlayingClip = nullptr;
        previous->Stop();
    }
    platform::tween::Animator* animator = _animator.Get();
    if (!animator) {
        platform::log::Errorf("SimpleAnimation on '{}' has no animator", GetObject().Path());
        return nullptr;
    }
    std::shared_ptr<PlayingClip> handle = AnimatorExtensions::PlayClipSimple(*animator, std::move(clip));
    if (!handle || handle->IsFinished()) return handle; // an empty clip ends at once
    m_PlayingClip = handle;
    platform::Handle<SimpleAnimation> self(this);
    // The handler is stored inside the handle, so capturing a shared pointer would make the handle
    // keep itself alive.
    std::weak_ptr<PlayingClip> weak = handle;
    handle->OnClipEnded.Add([self, weak] {
        SimpleAnimation* owner = self.Get();
        // An ending clip clears the field only while it is still the current one, not after a
        // newer clip took its place.
        if (owner && owner->m_PlayingClip && owner->m_PlayingClip == weak.lock())
            owner->m_PlayingClip = nullptr;
    });
    return handle;
}

void SimpleAnimation::GetAnimationClips(std::vector<std::shared_ptr<const AnimationClip>>& out) const {
    out.clear();
    if (_animationClip) out.push_back(_animationClip);
}

} // namespace Qor::SimpleAnimation
