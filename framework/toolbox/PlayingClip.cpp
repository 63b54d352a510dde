/*
 * Plays a clip with two objects: a component on the animator's object that advances the time and
 * samples the pose, and a shared handle whose watcher routine notices the end. Neither owns the
 * other: the node keeps a weak pointer to the handle, and the handle reaches the node through an
 * engine Handle. The finished flag is set before teardown and before an event is raised, so calls
 * that come back in meanwhile return at once.
 */
#include "framework/toolbox/PlayingClip.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace Qor::SimpleAnimation {

using Qor::Toolbox::ActionExtensions;

// ClipPlayable --------------------------------------------------------------------------------

ClipPlayable::ClipPlayable(std::shared_ptr<const AnimationClip> clip, platform::tween::Animator& animator)
    : m_Clip(std::move(clip)), m_Animator(&animator) {}

void ClipPlayable::TearDown() {
    if (m_TornDown) return;
    // Set before Destroy, so that the OnDisable or OnDestroy that follows finds the flag and does
    // not interrupt again.
    m_TornDown = true;
    GetEngine().Destroy(this);
}

void ClipPlayable::Sample() {
    if (!m_Clip->sample) return;
    double length = m_Clip->length;
    // With length 2 and 5 seconds played, a looping clip is sampled at 1 and any other is held at
    // 2. The length test keeps fmod from dividing by zero.
    double at = m_Clip->loop && length > 0 ? std::fmod(m_Time, length) : std::min(m_Time, length);
    m_Clip->sample(GetObject(), static_cast<float>(at));
}

void ClipPlayable::LateUpdate() {
    // Late, so that the pose written here wins over the animator's own.
    if (m_TornDown) return;
    const platform::tween::Animator* animator = m_Animator.Get();
    if (!animator) return;
    const platform::Time& time = GetEngine().GetTime();
    float dt = animator->GetUpdateMode() == platform::tween::Animator::UpdateMode::UnscaledTime
                   ? time.UnscaledDeltaTime()
                   : time.DeltaTime();
    m_Time += static_cast<double>(dt) * animator->Speed();
    Sample();
}

void ClipPlayable::Interrupt() {
    if (m_TornDown) return;
    // Going through the handle lets its listeners hear OnClipStopped; without a handle only the
    // node is left to remove.
    if (std::shared_ptr<PlayingClip> owner = m_Owner.lock())
        owner->Stop(); // tears this down
    else
        TearDown();
}

// PlayingClip ---------------------------------------------------------------------------------

PlayingClip::PlayingClip(Token, platform::tween::Animator& animator, ClipPlayable& playable)
    : m_Clip(playable.m_Clip), m_Animator(&animator), m_Graph(&playable) {}

PlayingClip::~PlayingClip() {
    // Does nothing after a normal end. It matters when the watcher is dropped early, since the
    // node would otherwise go on posing.
    Stop();
}

std::shared_ptr<PlayingClip> PlayingClip::Start(platform::tween::Animator& animator,
                                                std::shared_ptr<const AnimationClip> clip) {
    auto* playable = animator.GetObject().AddComponent<ClipPlayable>(std::move(clip), animator);
    auto handle = std::make_shared<PlayingClip>(Token{}, animator, *playable);
    // The owner is set before the first sample and the watcher, so an interruption during either
    // already reaches the handle.
    playable->m_Owner = handle;
    playable->Sample();
    playable->StartRoutine(Watch(handle));
    return handle;
}

platform::Routine PlayingClip::Watch(std::shared_ptr<PlayingClip> self) {
    // A clip of length 0 that does not loop skips this loop and ends on the routine's first run.
    while (self->IsPlaying()) {
        co_await platform::WaitForNextFrame{};
        // Without this check a stopped clip would leave the loop and raise OnClipEnded as well.
        if (self->m_Finished) co_return; // stopped meanwhile
    }
    self->m_Finished = true;
    self->TearDownGraph();
    ActionExtensions::SafeInvoke(self->OnClipEnded);
}

double PlayingClip::PlaybackTime() const {
    const ClipPlayable* graph = m_Graph.Get();
    return graph && !graph->IsTornDown() ? graph->Time() : m_LastTime;
}

bool PlayingClip::IsPlaying() const {
    if (m_Finished) return false;
    if (m_Clip->loop) return true;
    return PlaybackTime() < m_Clip->length;
}

void PlayingClip::TearDownGraph() {
    // Read before the teardown, because PlaybackTime turns to this saved value once the node is
    // torn down.
    m_LastTime = PlaybackTime();
    if (ClipPlayable* graph = m_Graph.Get(); graph && !graph->IsTornDown()) graph->TearDown();
}

void PlayingClip::Stop() {
    if (m_Finished) return;
    m_Finished = true;
    TearDownGraph();
    ActionExtensions::SafeInvoke(OnClipStopped);
}

platform::WaitWhile PlayingClip::Wait() const {
    // A weak capture keeps the waiter from holding the handle alive; a handle that is gone ends
    // the wait.
    return platform::WaitWhile{[weak = weak_from_this()] {
        std::shared_ptr<const PlayingClip> self = weak.lock();
        return self && !self->m_Finished;
    }};
}

std::shared_ptr<PlayingClip> AnimatorExtensions::PlayClipSimple(platform::tween::Animator& animator,
                                                                std::shared_ptr<const AnimationClip> clip) {
    if (!clip) {
        platform::log::Errorf("PlayClipSimple on '{}': no clip to play", animator.GetObject().Path());
        return nullptr;
    }
    return PlayingClip::Start(animator, std::move(clip));
}

platform::Routine AnimatorExtensions::PlayClip(platform::tween::Animator& animator,
                                               std::shared_ptr<const AnimationClip> clip) {
    if (!clip) platform::log::Errorf("PlayClip on '{}': no clip to play", animator.GetObject().Path());
    // The coroutine receives a Handle instead of a reference, so it can tell when the animator has
    // gone before it starts.
    return PlayClipRoutine(&animator, std::move(clip));
}

platform::Routine AnimatorExtensions::PlayClipRoutine(platform::Handle<platform::tween::Animator> animator,
                                                      std::shared_ptr<const AnimationClip> clip) {
    if (!clip || !animator) co_return;
    std::shared_ptr<PlayingClip> playing = PlayingClip::Start(*animator.Get(), clip);
    // Compares the time itself, since IsPlaying stays true for a looping clip.
    while (!playing->IsFinished() && playing->PlaybackTime() < clip->length)
        co_await platform::WaitForNextFrame{};
    playing->Stop(); // a looping clip's node is still up after its pass
}

} // namespace Qor::SimpleAnimation
