#pragma once
// Plays its one clip on an animator on request, or when it wakes. Playing a clip stops the one
// playing before (which raises that handle's OnClipStopped); the handle is let go when its
// clip ends.
#include "framework/toolbox/AnimationClip.h"
#include "framework/toolbox/PlayingClip.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/tween/Animator.h"

#include <memory>
#include <vector>

namespace Qor::SimpleAnimation {

class SimpleAnimation final : public platform::Component {
public:
    std::shared_ptr<const AnimationClip> _animationClip;
    bool _playOnAwake = false;
    platform::Handle<platform::tween::Animator> _animator;

    std::shared_ptr<PlayingClip> Play() { return Play(_animationClip); }
    // Null (logged) without an animator or a clip.
    std::shared_ptr<PlayingClip> Play(std::shared_ptr<const AnimationClip> clip);

    // The handle of the clip now playing, or null.
    const std::shared_ptr<PlayingClip>& GetPlayingClip() const { return m_PlayingClip; }
    bool IsPlayingClip() const { return m_PlayingClip != nullptr; }

    // The clips this component plays, for listings: the list is emptied first.
    void GetAnimationClips(std::vector<std::shared_ptr<const AnimationClip>>& out) const;

    void Awake() override;

private:
    std::shared_ptr<PlayingClip> m_PlayingClip;
};

} // namespace Qor::SimpleAnimation
