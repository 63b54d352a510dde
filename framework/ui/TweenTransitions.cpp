/*
 * Plays the scale, slide and fade transitions as tweens. The AnimateOpen and AnimateClose methods
 * choose the start, end, duration and ease, and one of three helpers starts the tween. The tween's
 * complete and kill callbacks share one TransitionCompletion state, so whichever comes first
 * reports the end and the other does nothing. Tweens are keyed by what they move: scale and slide
 * by the rectangle, fade by the canvas group, so a fade can run beside either of them.
 */
#include "framework/ui/TweenTransitions.h"

#include "framework/ui/TransitionCompletion.h"

#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

#include <utility>

namespace Corvane::UIFramework {

namespace {

using platform::Vec2;
using platform::Vec3;
using platform::tween::Ease;
using platform::tween::TweenEngine;
using platform::ui::CanvasGroup;
using platform::ui::RectTransform;

// Scale and position tweens share the rectangle as their key, so that one kind stops the other.
void TweenScale(RectTransform& target, float from, float to, float duration, Ease ease,
                std::function<void()> callback) {
    // Has to come before the start scale is set: killing a running scale transition puts its end
    // scale on the object, which would overwrite `from`.
    TweenEngine::Get().Kill(&target);
    platform::Object& object = target.GetObject();
    object.GetTransform().SetLocalScale({from, from, from});
    TransitionCompletion done(std::move(callback));
    // The tween's callbacks hold a handle, not a pointer, and test it on each use, so a step after
    // the object is gone does nothing.
    platform::Handle<platform::Object> node(&object);
    TweenEngine::Get()
        .To(
            &target, [node] { return node ? node->GetTransform().LocalScale() : Vec3{}; },
            [node](Vec3 s) {
                if (node) node->GetTransform().SetLocalScale(s);
            },
            Vec3{to, to, to}, duration)
        .SetLink(&object)
        .SetEase(ease)
        .SetUpdate(true)
        .OnComplete(done.Finisher())
        .OnKill(done.Finisher([node, to] {
            // A killed tween stops somewhere in between, so the end scale is set before the
            // completion runs. A finished one is there already, which is why OnComplete gets no
            // such step.
            if (node) node->GetTransform().SetLocalScale({to, to, to});
        }));
}

// `settle` puts the rectangle where the run leaves it; it runs at the end, or at once when the
// tween is killed from outside.
void TweenAnchored(RectTransform& target, Vec2 to, float duration, Ease ease,
                   const TransitionCompletion& done, std::function<void()> settle) {
    // Kills no older tween itself; both callers do that first. `settle` goes to both finishers,
    // unlike in TweenScale, because a close must end at the screen's place and not where the tween
    // arrives.
    platform::Handle<RectTransform> rect(&target);
    TweenEngine::Get()
        .To(
            &target, [rect] { return rect ? rect->AnchoredPosition() : Vec2{}; },
            [rect](Vec2 p) {
                if (rect) rect->SetAnchoredPosition(p);
            },
            to, duration)
        .SetLink(&target.GetObject())
        .SetEase(ease)
        .SetUpdate(true)
        .OnComplete(done.Finisher(settle))
        .OnKill(done.Finisher(settle));
}

void TweenAlpha(RectTransform& target, float from, float to, float duration, Ease ease,
                std::function<void()> callback) {
    auto* group = target.GetObject().GetComponent<CanvasGroup>();
    // With nothing to fade the completion still has to run, or the screen would wait in Opening or
    // Closing.
    if (!group) {
        if (callback) callback();
        return;
    }
    TweenEngine::Get().Kill(group);
    group->SetAlpha(from);
    TransitionCompletion done(std::move(callback));
    platform::Handle<CanvasGroup> handle(group);
    TweenEngine::Get()
        .To(
            group, [handle] { return handle ? handle->Alpha() : 0.0f; },
            [handle](float a) {
                if (handle) handle->SetAlpha(a);
            },
            to, duration)
        .SetLink(&target.GetObject())
        .SetEase(ease)
        .SetUpdate(true)
        .OnComplete(done.Finisher())
        .OnKill(done.Finisher([handle, to] {
            if (handle) handle->SetAlpha(to);
        }));
}

} // namespace

void SimpleScaleTransition::AnimateOpen(RectTransform& target,
                                        std::function<void()> onTransitionCompleteCallback) {
    TweenScale(target, 0, 1, openDuration, openEase, std::move(onTransitionCompleteCallback));
}

void SimpleScaleTransition::AnimateClose(RectTransform& target,
                                         std::function<void()> onTransitionCompleteCallback) {
    TweenScale(target, 1, 0, closeDuration, closeEase, std::move(onTransitionCompleteCallback));
}

// Positive y is up: for a target of 800 by 600, Left gives (-800, 0) and Top gives (0, 600).
// Direction has no enumerator for 0, so that value falls through to no offset and the slide covers
// no distance.
Vec2 ScreenSlideTransition::Offset(const RectTransform& target, Direction direction) {
    Vec2 size = target.Size();
    switch (direction) {
    case Direction::Left:
        return {-size.x, 0};
    case Direction::Right:
        return {size.x, 0};
    case Direction::Top:
        return {0, size.y};
    case Direction::Bottom:
        return {0, -size.y};
    }
    return {};
}

void ScreenSlideTransition::AnimateOpen(RectTransform& target,
                                        std::function<void()> onTransitionCompleteCallback) {
    Vec2 end = target.AnchoredPosition();
    TweenEngine::Get().Kill(&target);
    // With an end of (0, 0), a width of 800 and Left, the rectangle starts at (-800, 0) and runs
    // right to (0, 0).
    target.SetAnchoredPosition(end + Offset(target, openDirection));
    platform::Handle<RectTransform> rect(&target);
    TweenAnchored(target, end, openDuration, openEase,
                  TransitionCompletion(std::move(onTransitionCompleteCallback)), [rect, end] {
                      if (rect) rect->SetAnchoredPosition(end);
                  });
}

void ScreenSlideTransition::AnimateClose(RectTransform& target,
                                         std::function<void()> onTransitionCompleteCallback) {
    Vec2 place = target.AnchoredPosition();
    TweenEngine::Get().Kill(&target);
    // With a place of (0, 0), a height of 600 and Bottom, the run goes to (0, -600). `settle` then
    // returns the rectangle to (0, 0) before the completion is called, so the screen is back in
    // place when it hears of the close.
    platform::Handle<RectTransform> rect(&target);
    // Out of view and about to be switched off: back in its place for the next open.
    TweenAnchored(target, place + Offset(target, closeDirection), closeDuration, closeEase,
                  TransitionCompletion(std::move(onTransitionCompleteCallback)), [rect, place] {
                      if (rect) rect->SetAnchoredPosition(place);
                  });
}

void SimpleFadeTransition::AnimateOpen(RectTransform& target,
                                       std::function<void()> onTransitionCompleteCallback) {
    TweenAlpha(target, 0, 1, openDuration, openEase, std::move(onTransitionCompleteCallback));
}

void SimpleFadeTransition::AnimateClose(RectTransform& target,
                                        std::function<void()> onTransitionCompleteCallback) {
    TweenAlpha(target, 1, 0, closeDuration, closeEase, std::move(onTransitionCompleteCallback));
}

} // namespace Corvane::UIFramework
