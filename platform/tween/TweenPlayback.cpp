// Playing tweens: capturing start values, going to a time, sequences, completion and rewinding.
#include "platform/core/Object.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>

namespace platform::tween {
namespace {

using detail::Property;
using detail::TweenSlot;

// Frames add float deltas: a tween is at its end when within this of it.
constexpr double kEndTolerance = 1e-6;

// These two are blended as quaternions by Slerp; the Euler properties are blended as plain angles,
// component by component.
bool IsQuat(Property p) {
    return p == Property::LocalRotation || p == Property::Rotation;
}

Quat ToQuat(const TweenValue& v) {
    return {v.v[0], v.v[1], v.v[2], v.v[3]};
}
TweenValue FromQuat(Quat q) {
    return {{q.x, q.y, q.z, q.w}};
}

Quat Slerp(Quat a, Quat b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation, so flipping one end when the dot
    // product is negative selects the shorter arc.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa, wb;
    // Near-equal rotations make sin(theta) almost 0, and dividing by it would be unstable. Linear
    // weights are close enough there, and Normalized restores the unit length.
    if (dot > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        float theta = std::acos(std::min(dot, 1.0f));
        float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

// The link can still yield an object that is already marked destroyed, so both conditions are
// tested.
Object* LiveObject(const TweenSlot& slot) {
    Object* object = slot.link.Get();
    return object && !object->IsDestroyed() ? object : nullptr;
}

} // namespace

// Answers false only when the tween needs an object and that object is gone. Capture passes this
// on, and Update then kills the tween.
bool TweenEngine::Read(Slot& slot, TweenValue& out) const {
    if (slot.property == Property::None) return true;
    if (slot.property == Property::Custom) {
        if (slot.get) slot.get(out);
        return true;
    }
    Object* object = LiveObject(slot);
    if (!object) return false;
    Transform& t = object->GetTransform();
    switch (slot.property) {
    case Property::LocalPosition:
        ValueTraits<Vec3>::Pack(t.LocalPosition(), out);
        break;
    case Property::Position:
        ValueTraits<Vec3>::Pack(t.Position(), out);
        break;
    case Property::LocalScale:
        ValueTraits<Vec3>::Pack(t.LocalScale(), out);
        break;
    case Property::LocalRotation:
        out = FromQuat(t.LocalRotation());
        break;
    case Property::Rotation:
        out = FromQuat(t.Rotation());
        break;
    case Property::LocalEuler:
        ValueTraits<Vec3>::Pack(t.LocalEulerAngles(), out);
        break;
    case Property::Euler:
        ValueTraits<Vec3>::Pack(t.EulerAngles(), out);
        break;
    case Property::None:
    case Property::Custom:
        break;
    }
    return true;
}

void TweenEngine::Write(Slot& slot, const TweenValue& value) const {
    if (slot.property == Property::None) return;
    if (slot.property == Property::Custom) {
        if (slot.set) slot.set(value);
        return;
    }
    Object* object = LiveObject(slot);
    if (!object) return; // inside a sequence; a top-level tween is killed before it gets here
    Transform& t = object->GetTransform();
    Vec3 v = ValueTraits<Vec3>::Unpack(value);
    switch (slot.property) {
    case Property::LocalPosition:
        t.SetLocalPosition(v);
        break;
    case Property::Position:
        t.SetPosition(v);
        break;
    case Property::LocalScale:
        t.SetLocalScale(v);
        break;
    case Property::LocalRotation:
        t.SetLocalRotation(ToQuat(value));
        break;
    case Property::Rotation:
        t.SetRotation(ToQuat(value));
        break;
    case Property::LocalEuler:
        t.SetLocalEulerAngles(v);
        break;
    case Property::Euler:
        t.SetEulerAngles(v);
        break;
    case Property::None:
    case Property::Custom:
        break;
    }
}

// Fixes start, end and change once, when the tween first plays, so a delayed tween starts from the
// value found after its delay. On failure captured stays false and nothing is stored.
bool TweenEngine::Capture(uint32_t index) {
    Slot& slot = m_Slots[index];
    if (slot.captured) return true;
    if (slot.isSequence || slot.property == Property::None) return slot.captured = true;
    TweenValue current;
    if (!Read(slot, current)) return false;
    if (IsQuat(slot.property)) {
        Quat now = ToQuat(current);
        Quat given = Quat::Euler(ValueTraits<Vec3>::Unpack(slot.given));
        Quat target = slot.relative ? (now * given).Normalized() : given;
        slot.start = FromQuat(slot.from ? target : now);
        slot.end = FromQuat(slot.from ? now : target);
    } else {
        TweenValue target = slot.given;
        // With a current value of 2 and a given value of 5, a relative tween runs from 2 to 7;
        // with from set as well, it runs from 7 to 2.
        if (slot.relative)
            for (int c = 0; c < slot.count; ++c)
                target.v[c] += current.v[c];
        slot.start = slot.from ? target : current;
        slot.end = slot.from ? current : target;
    }
    for (int c = 0; c < 4; ++c)
        slot.change.v[c] = slot.end.v[c] - slot.start.v[c];
    return slot.captured = true;
}

// Turns a loop number and a time within that loop into a value and writes it. It keeps no playback
// state, so Rewind can call it directly.
void TweenEngine::ApplyTweener(Slot& slot, int64_t loop, double local) const {
    if (slot.property == Property::None) return;
    float u = slot.duration > 0 ? static_cast<float>(local / slot.duration) : 1.0f;
    // Odd loops run backwards. Reversing u before the ease makes the way back mirror the way out,
    // instead of easing afresh.
    if (slot.loopType == LoopType::Yoyo && (loop & 1)) u = 1 - u;
    float e;
    if (slot.curve) {
        // The curve may cover any time range, so u is stretched over it: for keys from 0 to 2, u =
        // 0.25 reads the curve at 0.5.
        float span = slot.curve->EndTime() - slot.curve->StartTime();
        e = slot.curve->Evaluate(slot.curve->StartTime() + u * span);
    } else {
        e = Evaluate(slot.ease, u);
    }
    TweenValue out;
    if (IsQuat(slot.property)) {
        out = FromQuat(Slerp(ToQuat(slot.start), ToQuat(slot.end), e));
    } else {
        // Incremental adds one whole change per finished loop: start 0, change 10, loop 2 and e =
        // 0.5 give 25.
        float steps = slot.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
        for (int c = 0; c < slot.count; ++c)
            out.v[c] = slot.start.v[c] + slot.change.v[c] * (steps + e);
    }
    Write(slot, out);
}

// The time a child takes up in its sequence: delay 0.5, duration 2 and 3 loops give 6.5. A
// negative loop count is taken as one pass, which keeps the span finite.
double TweenEngine::ChildSpan(const Slot& child) const {
    return child.delay + static_cast<double>(child.duration) * std::max(1, child.loops);
}

// Moves a tween or sequence to a time counted from the end of its delay, and answers whether it
// has reached its end. It also answers false when a callback killed the record, so callers check
// killed separately. The record stays readable after a kill because its slot is not freed until
// Update ends.
bool TweenEngine::GotoPosition(uint32_t index, double position, bool callbacks) {
    Slot& slot = m_Slots[index];
    const bool infinite = slot.loops < 0;
    const int64_t loops = infinite ? 0 : std::max(1, slot.loops);
    const double duration = slot.duration;
    int64_t loop;
    double local;
    bool done;
    if (duration <= 0) {
        loop = infinite ? 0 : loops - 1;
        local = 0;
        done = true; // an instant tween ends at once, even when told to loop forever
    } else if (!infinite && position >= duration * static_cast<double>(loops) - kEndTolerance) {
        // The end belongs to the last loop at full duration. With duration 2 and 3 loops, position
        // 6 gives loop 2 at time 2, not loop 3 at time 0, which would show the start value.
        loop = loops - 1;
        local = duration;
        done = true;
    } else {
        // With duration 2, position 5 gives loop 2 and local time 1. The clamp below absorbs
        // rounding in the subtraction.
        loop = static_cast<int64_t>(std::floor(std::max(0.0, position) / duration));
        local = std::clamp(position - static_cast<double>(loop) * duration, 0.0, duration);
        done = false;
    }
    int64_t previousLoop = slot.loopIndex;
    slot.loopIndex = loop;
    slot.position = position;

    if (slot.isSequence)
        PlaySequenceTo(index, previousLoop, loop, local, callbacks);
    else
        ApplyTweener(slot, loop, local);
    if (slot.killed) return false;

    int64_t steps = done ? (infinite ? loop + 1 : loops) : loop;
    // Going back, moving silently or having no callback just brings the count into line, so those
    // steps are not fired later.
    if (steps < slot.stepsDone || !callbacks || !slot.onStepComplete) slot.stepsDone = steps;
    // At most 1000 calls are made: a jump to step 5000 from 0 continues from 4000.
    slot.stepsDone = std::max(slot.stepsDone, steps - 1000); // a huge jump fires a bounded number
    while (slot.stepsDone < steps) {
        ++slot.stepsDone;
        slot.onStepComplete();
        if (slot.killed) return false;
    }
    if (callbacks && slot.onUpdate) {
        slot.onUpdate();
        if (slot.killed) return false;
    }
    return done;
}

// Carries a sequence from its last time to the new one, across a loop boundary if needed. seqTime
// is -1 until the first play, which puts time 0 inside the first stretch. A jump over several
// loops finishes the loop it left and enters the new one; the loops between are not played.
void TweenEngine::PlaySequenceTo(uint32_t index, int64_t previousLoop, int64_t loop, double local,
                                 bool callbacks) {
    Slot& seq = m_Slots[index];
    const bool yoyo = seq.loopType == LoopType::Yoyo;
    const double duration = seq.duration;
    // With duration 2, going from 1.5 in loop 0 to 0.3 in loop 1 plays 1.5 to 2, silently rewinds
    // 2 to 0, then plays -1 to 0.3. With Yoyo it plays 1.5 to 2, then 2 back to 1.7.
    if (seq.seqTime >= 0 && loop > previousLoop) {
        // Finish the loop just left, then start the new one where it begins.
        double endOfPrevious = yoyo && (previousLoop & 1) ? 0 : duration;
        ApplySequence(index, seq.seqTime, endOfPrevious, callbacks);
        if (seq.killed) return;
        if (yoyo) {
            seq.seqTime = endOfPrevious;
        } else {
            ApplySequence(index, duration, 0, false); // rewind the children, last first
            seq.seqTime = -1;                         // so that callbacks at 0 fire again
        }
    }
    double target = yoyo && (loop & 1) ? duration - local : local;
    ApplySequence(index, seq.seqTime, target, callbacks);
    if (!seq.killed) seq.seqTime = target;
}

// Plays the items touched by the stretch between two sequence times. Any callback may kill the
// sequence, so killed is tested after each one before going on.
void TweenEngine::ApplySequence(uint32_t index, double from, double to, bool callbacks) {
    Slot& seq = m_Slots[index];
    if (from == to) return;
    const bool backwards = to < from;
    const double lo = std::min(from, to), hi = std::max(from, to);
    // Forwards in order, backwards in reverse, so that of two children on one target the one
    // later in time has the last word going forwards and the earlier one going back.
    const size_t n = seq.items.size();
    for (size_t k = 0; k < n; ++k) {
        const detail::SequenceItem& item = seq.items[backwards ? n - 1 - k : k];
        if (item.child == detail::kNoSlot) {
            // The starting time is left out and the arrival time included, so adjoining frames do
            // not fire a callback twice. One at time 1 fires going from 0.5 to 1, but not from 1
            // to 1.5.
            bool crossed = backwards ? (item.at >= to && item.at < from) : (item.at > from && item.at <= to);
            if (callbacks && crossed && item.callback) {
                item.callback();
                if (seq.killed) return;
            }
            continue;
        }
        Slot& child = m_Slots[item.child];
        if (backwards && !child.captured) continue; // going back never starts a child
        double span = ChildSpan(child);
        // A child wholly outside the stretch is not written again, so a finished child does not
        // overwrite a later one on the same target.
        if (hi < item.at || lo > item.at + span) continue;
        // For a child at 1 with delay 0.5 and duration 2, sequence time 2 gives position 0.5.
        // Clamping to the span lets a large step that passes the child still bring it to its end.
        double childPosition = std::clamp(to - item.at, 0.0, span) - child.delay;
        if (childPosition < 0) {
            // Within its delay, a child that has not started is left alone, while one being played
            // back is put at its start value.
            if (!child.captured) continue;
            childPosition = 0;
        }
        if (!child.captured && !Capture(item.child)) continue; // its object is gone
        if (!child.startFired) {
            // Set even when callbacks are off, so a silent pass uses up OnStart.
            child.startFired = true;
            if (callbacks && child.onStart) child.onStart();
            if (seq.killed) return;
        }
        bool done = GotoPosition(item.child, childPosition, callbacks);
        if (seq.killed) return;
        if (done && !child.completed) {
            child.completed = true;
            if (callbacks && child.onComplete) child.onComplete();
            if (seq.killed) return;
        } else if (!done) {
            // A child moved back from its end may complete again, for instance in the sequence's
            // next loop.
            child.completed = false;
        }
    }
}

// Without autoKill the record stays in m_Active as completed, and Update passes over it. killed is
// tested because OnComplete may already have killed the tween.
void TweenEngine::Finish(uint32_t index) {
    Slot& slot = m_Slots[index];
    slot.completed = true;
    if (slot.onComplete) slot.onComplete();
    if (!slot.killed && slot.autoKill) KillSlot(index, false);
}

// Writes the final value without firing callbacks; KillSlot and Finish fire OnComplete themselves.
// If the object is gone, nothing is written.
void TweenEngine::JumpToEnd(uint32_t index) {
    Slot& slot = m_Slots[index];
    if (!Capture(index)) return;
    // Looping forever, the end is the end of the loop playing now.
    int loops = slot.loops;
    // For loopIndex 2 the count becomes 3 for this one call, so GotoPosition sees a finite end at
    // three durations. The cap keeps the value within an int, and the old count is restored
    // afterwards.
    if (loops < 0) slot.loops = static_cast<int>(std::min<int64_t>(slot.loopIndex + 1, 1 << 30));
    GotoPosition(index, slot.duration * static_cast<double>(std::max(1, slot.loops)), false);
    slot.loops = loops;
}

void TweenEngine::Rewind(uint32_t index) {
    Slot& slot = m_Slots[index];
    if (slot.isSequence) {
        // Walks back from the full duration, whatever the present time, with callbacks off.
        // Children that never captured a start are skipped.
        if (slot.seqTime >= 0) ApplySequence(index, slot.duration, 0, false);
    } else if (slot.captured) {
        ApplyTweener(slot, 0, 0);
    }
    ResetPlayback(index);
}

// Clears the progress of a record and, for a sequence, of its children. captured and startFired
// are left alone, so a replay uses the same start and end values and does not fire OnStart again.
void TweenEngine::ResetPlayback(uint32_t index) {
    Slot& slot = m_Slots[index];
    for (const auto& item : slot.items)
        if (item.child != detail::kNoSlot) ResetPlayback(item.child);
    slot.elapsed = 0;
    // -1 differs from every position Update can compute, so a replay at position 0 is not mistaken
    // for time standing still.
    slot.position = -1;
    slot.loopIndex = 0;
    slot.stepsDone = 0;
    slot.seqTime = -1;
    slot.completed = false;
}

void TweenEngine::Update(float deltaTime, float unscaledDeltaTime) {
    // Tweens made by callbacks during this pass wait for the next one.
    for (size_t i = 0, n = m_Active.size(); i < n; ++i) {
        uint32_t index = m_Active[i];
        Slot& slot = m_Slots[index];
        if (slot.killed || slot.parent != detail::kNoSlot) continue;
        // Tested before paused and completed, so a tween that is not advancing still dies with its
        // object.
        if (slot.linked && !LiveObject(slot)) {
            KillSlot(index, false);
            continue;
        }
        if (slot.paused || slot.completed) continue;
        slot.elapsed += slot.unscaled ? unscaledDeltaTime : deltaTime;
        if (slot.elapsed + kEndTolerance < slot.delay) continue;
        if (!Capture(index)) {
            KillSlot(index, false);
            continue;
        }
        if (!slot.startFired) {
            slot.startFired = true;
            if (slot.onStart) slot.onStart();
            if (slot.killed) continue;
        }
        // Time past the delay is kept: elapsed 0.52 with delay 0.5 starts at 0.02. The floor of 0
        // covers a delay accepted just short of its end by the tolerance.
        double position = std::max(0.0, slot.elapsed - slot.delay);
        if (position == slot.position) continue; // time stood still
        if (GotoPosition(index, position, true) && !slot.killed) Finish(index);
    }
    // This must come before FreePending. If a freed index were still listed, Allocate could add it
    // a second time and its tween would be stepped twice per pass.
    std::erase_if(m_Active, [this](uint32_t index) {
        const Slot& slot = m_Slots[index];
        return slot.killed || slot.parent != detail::kNoSlot;
    });
    FreePending();
}

} // namespace platform::tween
