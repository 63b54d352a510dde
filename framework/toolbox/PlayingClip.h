#pragma once
// One clip playing on an animator, outside the animator's state machine, and the handle that
// reports its end. The clip's node (ClipPlayable) sits on the animator's object and poses it
// after the animator each frame, so it overrides the animator while it exists.
//
// The handle's end watcher checks once a frame: when the clip has played to its end it raises
// OnClipEnded; Stop() before that raises OnClipStopped instead. Either way the node is torn down
// and the handle is finished; the two events are exclusive and each is raised at most once. A
// looping clip plays until it is stopped. The watcher keeps the handle alive until then, so a
// caller may drop it.
#include "framework/toolbox/Action.h"
#include "framework/toolbox/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/tween/Animator.h"

#include <memory>

namespace Qor::SimpleAnimation {

class PlayingClip;

// The playback node: moves its clip's time on with the animator's clock and speed.
class ClipPlayable final : public platform::Component {
public:
    ClipPlayable(std::shared_ptr<const AnimationClip> clip, platform::tween::Animator& animator);

    const AnimationClip& Clip() const { return *m_Clip; }
    double Time() const { return m_Time; }
    bool IsTornDown() const { return m_TornDown; }
    // Stops posing at once; the component goes at the end of the frame.
    void TearDown();

    void LateUpdate() override;
    // Switched off or destroyed with its object: that stops the clip.
    void OnDisable() override { Interrupt(); }
    void OnDestroy() override { Interrupt(); }

private:
    friend class PlayingClip;
    void Sample();
    void Interrupt();

    std::shared_ptr<const AnimationClip> m_Clip;
    platform::Handle<platform::tween::Animator> m_Animator;
    std::weak_ptr<PlayingClip> m_Owner;
    double m_Time = 0;
    bool m_TornDown = false;
};

class PlayingClip : public std::enable_shared_from_this<PlayingClip> {
public:
    // Builds the node on the animator's object, poses the clip's start and starts the watcher.
    static std::shared_ptr<PlayingClip> Start(platform::tween::Animator& animator,
                                              std::shared_ptr<const AnimationClip> clip);
    ~PlayingClip();
    PlayingClip(const PlayingClip&) = delete;
    PlayingClip& operator=(const PlayingClip&) = delete;

    Qor::Toolbox::Action OnClipEnded;
    Qor::Toolbox::Action OnClipStopped;

    const AnimationClip& Clip() const { return *m_Clip; }
    platform::tween::Animator* Animator() const { return m_Animator.Get(); }
    // Seconds played (not wrapped for a looping clip); the last value once finished.
    double PlaybackTime() const;
    bool IsPlaying() const;
    bool IsFinished() const { return m_Finished; }
    // When not yet finished: finish, tear the node down and raise OnClipStopped.
    void Stop();

    // co_await handle->Wait() in a routine lasts while the clip is neither ended nor stopped.
    platform::WaitWhile Wait() const;

private:
    struct Token {};

public:
    PlayingClip(Token, platform::tween::Animator& animator, ClipPlayable& playable);

private:
    static platform::Routine Watch(std::shared_ptr<PlayingClip> self);
    void TearDownGraph();

    std::shared_ptr<const AnimationClip> m_Clip;
    platform::Handle<platform::tween::Animator> m_Animator;
    platform::Handle<ClipPlayable> m_Graph;
    double m_LastTime = 0;
    bool m_Finished = false;
};

struct AnimatorExtensions {
    // Plays `clip` on `animator` and answers its handle; null (logged) without a clip.
    static std::shared_ptr<PlayingClip> PlayClipSimple(platform::tween::Animator& animator,
                                                       std::shared_ptr<const AnimationClip> clip);
    // The routine form: plays `clip` once over the animator's own state and ends once it has
    // played to its end (a looping clip after one pass), taking its node down. A clip of length
    // 0 ends without waiting a frame; no clip, or an animator gone meanwhile, ends it too.
    //   co_await AnimatorExtensions::PlayClip(*animator, clip);
    static platform::Routine PlayClip(platform::tween::Animator& animator,
                                      std::shared_ptr<const AnimationClip> clip);

private:
    static platform::Routine PlayClipRoutine(platform::Handle<platform::tween::Animator> animator,
                                             std::shared_ptr<const AnimationClip> clip);
};

} // namespace Qor::SimpleAnimation
