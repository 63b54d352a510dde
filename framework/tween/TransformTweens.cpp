/*
 * Moves, scales and turns a node by blending a start and an end value with a factor that is not
 * clamped, so an overshooting ease carries past the end. Awake settles the target before calling
 * the base Awake, which may write a value immediately. The static helpers find or add a tween on
 * the node, take its present value as the start, set the target and call SetEndState last, once
 * the fields it may read are in place.
 */
#include "framework/tween/TransformTweens.h"

#include <cmath>

namespace MBTweens {

using platform::Handle;
using platform::Object;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

namespace {

// Reusing the component keeps repeated calls from stacking tweens that write the same value;
// settings such as easing and looping carry over from the earlier use.
template <class T> T& TweenOn(Object& node) {
    if (T* tween = node.GetComponent<T>()) return *tween;
    return *node.AddComponent<T>();
}

// Brings an angle into [0, 360): -90 becomes 270 and 725 becomes 5. The last check is for tiny
// negatives such as -0.000001, where adding 360 rounds to 360 itself and 0 is returned.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}

Vec3 Wrap360(Vec3 v) {
    return {Wrap360(v.x), Wrap360(v.y), Wrap360(v.z)};
}

Vec3 Anchored3(const platform::ui::RectTransform& rect) {
    Vec2 p = rect.AnchoredPosition();
    return {p.x, p.y, 0};
}

} // namespace

Quat NlerpUnclamped(Quat a, Quat b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation, so flipping b when the dot product is
    // negative picks the shorter arc.
    if (dot < 0) b = {-b.x, -b.y, -b.z, -b.w};
    // Between its ends the straight blend is shorter than unit length, so it is normalised:
    // halfway from no turn to 90 degrees its length is about 0.92.
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

// Scale ---------------------------------------------------------------------------------------

void MBTweenScale::Awake() {
    if (!target) target = &GetObject();
    MBTweenBase::Awake();
}

Vec3 MBTweenScale::Scale() const {
    Object* node = target.Get();
    return node ? node->GetTransform().LocalScale() : Vec3{};
}

void MBTweenScale::SetScale(Vec3 scale) {
    if (Object* node = target.Get())
        node->GetTransform().SetLocalScale(scale);
    else
        ReportMissingTarget("MBTweenScale");
}

float MBTweenScale::GetFactor(int startFactor) const {
    // With smooth, the distance already covered sets the start: from 0 to 2 on each axis, a
    // present scale of 0.5 gives 0.25. Without a target there is nothing to measure, so the plain
    // start factor is used.
    if (!smooth || !target) return static_cast<float>(startFactor);
    return SmoothFactor(Vec3::Distance(startScale, Scale()), Vec3::Distance(startScale, endScale));
}

void MBTweenScale::UpdateTweenWithFactor(float factor) {
    // Goes through the virtual SetScale, so MBTweenBatchScale writes its other nodes too.
    SetScale(startScale + (endScale - startScale) * factor);
}

MBTweenScale& MBTweenScale::ScaleTo(Object& node, Vec3 scale, float duration) {
    MBTweenScale& tween = TweenOn<MBTweenScale>(node);
    tween.startScale = node.GetTransform().LocalScale();
    tween.endScale = scale;
    tween.target = &node;
    // Handlers left by an earlier use of this tween are dropped, so they do not fire for this run.
    // OnCompleteAction and the two Started events are kept.
    tween.OnEndStateSet.Clear();
    tween.OnBeginStateSet.Clear();
    tween.SetEndState(0, duration);
    return tween;
}

MBTweenScale& MBTweenScale::ScaleTo(Object& node, Vec3 scale, float duration, float delay) {
    MBTweenScale& tween = TweenOn<MBTweenScale>(node);
    tween.startScale = node.GetTransform().LocalScale();
    tween.endScale = scale;
    tween.target = &node;
    tween.OnEndStateSet.Clear();
    tween.OnBeginStateSet.Clear();
    // Stored as well as passed on, because a looping tween takes its later delays from this field;
    // the overload without a delay leaves it as it was.
    tween.delay = delay;
    tween.SetEndState(delay, duration);
    return tween;
}

void MBTweenBatchScale::SetScale(Vec3 scale) {
    MBTweenScale::SetScale(scale);
    for (const Handle<Object>& other : otherTarget)
        if (Object* node = other.Get()) node->GetTransform().SetLocalScale(scale);
}

// Position ------------------------------------------------------------------------------------

void MBTweenPosition::Awake() {
    if (!target) target = &GetObject();
    // A RectTransform on the target selects anchored over local position. This is settled before
    // the base Awake, since UpdateTweenWithFactor and Present both branch on it.
    anchorTarget = target->GetComponent<platform::ui::RectTransform>();
    useAnchorTarget = static_cast<bool>(anchorTarget);
    MBTweenBase::Awake();
}

Vec3 MBTweenPosition::Present() const {
    if (useAnchorTarget) {
        const platform::ui::RectTransform* rect = anchorTarget.Get();
        return rect ? Anchored3(*rect) : Vec3{};
    }
    const Object* node = target.Get();
    return node ? node->GetTransform().LocalPosition() : Vec3{};
}

float MBTweenPosition::GetFactor(int startFactor) const {
    if (!smooth) return static_cast<float>(startFactor);
    return SmoothFactor(Vec3::Distance(startPosition, Present()), Vec3::Distance(startPosition, endPosition));
}

void MBTweenPosition::UpdateTweenWithFactor(float factor) {
    if (useAnchorTarget) {
        // The z of both positions is ignored here. If the rect is gone, control falls to the
        // report below rather than moving the node's local position.
        if (platform::ui::RectTransform* rect = anchorTarget.Get()) {
            Vec2 start{startPosition.x, startPosition.y};
            Vec2 end{endPosition.x, endPosition.y};
            rect->SetAnchoredPosition(start + (end - start) * factor);
            return;
        }
    } else if (Object* node = target.Get()) {
        node->GetTransform().SetLocalPosition(startPosition + (endPosition - startPosition) * factor);
        return;
    }
    ReportMissingTarget("MBTweenPosition");
}

MBTweenPosition& MBTweenPosition::MoveTo(Object& node, Vec3 targetPos, float duration, float delay) {
    MBTweenPosition& tween = TweenOn<MBTweenPosition>(node);
    tween.startPosition = node.GetTransform().LocalPosition();
    tween.endPosition = targetPos;
    tween.target = &node;
    // Awake may have chosen the anchored position for a UI node, while the start and end given
    // here are local positions.
    tween.useAnchorTarget = false;
    tween.OnEndStateSet.Clear();
    tween.OnBeginStateSet.Clear();
    tween.SetEndState(delay, duration);
    return tween;
}

MBTweenPosition& MBTweenPosition::MoveToUI(platform::ui::RectTransform& rect, Vec3 targetPos, float duration,
                                           float delay) {
    MBTweenPosition& tween = TweenOn<MBTweenPosition>(rect.GetObject());
    tween.startPosition = Anchored3(rect);
    tween.endPosition = targetPos;
    tween.target = &rect.GetObject();
    tween.anchorTarget = &rect;
    tween.useAnchorTarget = true;
    tween.OnEndStateSet.Clear();
    tween.OnBeginStateSet.Clear();
    tween.SetEndState(delay, duration);
    return tween;
}

// World position ------------------------------------------------------------------------------

void MBTweenPositionGlobal::Awake() {
    if (!target) target = &GetObject();
    MBTweenBase::Awake();
}

void MBTweenPositionGlobal::UpdateTweenWithFactor(float factor) {
    Object* node = target.Get();
    if (!node) return; // a world tween without a target is allowed to be idle
    Vec3 position = startPosition + (endPosition - startPosition) * factor;
    node->GetTransform().SetPosition(position);
    if (OnUpdateValue) OnUpdateValue(node->GetTransform().Position());
}

MBTweenPositionGlobal& MBTweenPositionGlobal::MoveTo(Object& node, Vec3 targetPos, float duration) {
    MBTweenPositionGlobal& tween = TweenOn<MBTweenPositionGlobal>(node);
    tween.startPosition = node.GetTransform().Position();
    tween.endPosition = targetPos;
    tween.target = &node;
    tween.SetEndState(tween.delay, duration);
    return tween;
}

// Rotations -----------------------------------------------------------------------------------

void MBTweenRotation::Awake() {
    if (!target) target = &GetObject();
    MBTweenBase::Awake();
}

void MBTweenRotation::UpdateTweenWithFactor(float factor) {
    // The turn takes the shorter way: from 350 to 10 degrees it passes through 0 and covers 20.
    if (Object* node = target.Get())
        node->GetTransform().SetLocalRotation(
            NlerpUnclamped(Quat::Euler(startRotation), Quat::Euler(endRotation), factor));
    else
        ReportMissingTarget("MBTweenRotation");
}

MBTweenRotation& MBTweenRotation::RotateTo(Object& node, Vec3 rotation, float duration) {
    MBTweenRotation& tween = TweenOn<MBTweenRotation>(node);
    tween.startRotation = Wrap360(node.GetTransform().LocalEulerAngles());
    tween.endRotation = rotation;
    tween.target = &node;
    tween.SetEndState(0, duration);
    return tween;
}

void MBTweenRotationEulers::Awake() {
    if (!target) target = &GetObject();
    MBTweenBase::Awake();
}

void MBTweenRotationEulers::UpdateTweenWithFactor(float factor) {
    // Each angle runs straight from start to end, so 350 to 10 turns back through 340 degrees.
    if (Object* node = target.Get())
        node->GetTransform().SetLocalEulerAngles(startRotation + (endRotation - startRotation) * factor);
    else
        ReportMissingTarget("MBTweenRotationEulers");
}

MBTweenRotationEulers& MBTweenRotationEulers::RotateTo(Object& node, Vec3 rotation, float duration) {
    MBTweenRotationEulers& tween = TweenOn<MBTweenRotationEulers>(node);
    // Only the start is wrapped; the end is used as given and so sets the direction. From 270, an
    // end of 360 turns 90 degrees up and an end of 0 turns 270 down.
    tween.startRotation = Wrap360(node.GetTransform().LocalEulerAngles());
    tween.endRotation = rotation;
    tween.target = &node;
    tween.SetEndState(0, duration);
    return tween;
}

} // namespace MBTweens
