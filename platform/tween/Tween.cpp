/*
 * Implements the tween and sequence handles as thin front ends to slots owned by the engine. Each
 * call looks its slot up afresh through Slot and does nothing when that gives null, so handles can
 * be copied and outlive their tweens. Option setters write straight into the slot, while
 * rewinding, finishing and killing are left to the engine. A sequence is itself a slot whose items
 * point to child slots by index; once a child has a parent, Restart, Kill and Complete refuse to
 * act on it.
 */
#include "platform/tween/Tween.h"

#include "platform/log/Log.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/TweenEngine.h"

#include <algorithm>

namespace platform::tween {

detail::TweenSlot* TweenRef::Slot() const {
    // This check must come first, because m_Engine may point to an engine that is gone; Resolve is
    // called on it only afterwards.
    if (!TweenEngine::IsLive(m_Engine, m_Serial)) return nullptr;
    return m_Engine->Resolve(m_Index, m_Generation);
}

bool TweenRef::IsPlaying() const {
    auto* s = Slot();
    return s && !s->paused && !s->completed;
}

bool TweenRef::IsComplete() const {
    auto* s = Slot();
    return s && s->completed;
}

float TweenRef::Elapsed() const {
    auto* s = Slot();
    // The position is negative before the first loop starts, which reads as 0 here.
    return s ? static_cast<float>(std::max(0.0, s->position)) : 0.0f;
}

float TweenRef::Duration(bool includeLoops) const {
    auto* s = Slot();
    if (!s) return 0;
    if (!includeLoops) return s->duration;
    return s->loops < 0 ? -1.0f : s->duration * static_cast<float>(std::max(1, s->loops));
}

int TweenRef::CompletedLoops() const {
    auto* s = Slot();
    return s ? static_cast<int>(s->stepsDone) : 0;
}

void TweenRef::Pause() {
    if (auto* s = Slot()) s->paused = true;
}

void TweenRef::Play() {
    if (auto* s = Slot()) s->paused = false;
}

void TweenRef::Restart() {
    auto* s = Slot();
    if (!s) return;
    if (s->parent != detail::kNoSlot) {
        log::Error("Tween.Restart: a tween inside a sequence plays with its sequence");
        return;
    }
    m_Engine->Rewind(m_Index);
    s->paused = false;
}

void TweenRef::Kill(bool complete) {
    auto* s = Slot();
    if (!s) return;
    if (s->parent != detail::kNoSlot) {
        log::Error("Tween.Kill: a tween inside a sequence ends with its sequence");
        return;
    }
    m_Engine->KillSlot(m_Index, complete);
}

void TweenRef::Complete() {
    auto* s = Slot();
    if (!s || s->completed || s->parent != detail::kNoSlot) return;
    // The jump comes before Finish, so the end values are in place when completion is handled.
    m_Engine->JumpToEnd(m_Index);
    m_Engine->Finish(m_Index);
}

void TweenRef::DoSetEase(Ease ease) {
    if (auto* s = Slot()) {
        s->ease = ease;
        // An ease and a curve can both sit in the slot, so an earlier curve is dropped to let the
        // new ease count.
        s->curve.reset();
    }
}

void TweenRef::DoSetEase(const AnimationCurve& curve) {
    // The slot shares ownership of its own copy, so the caller's curve may change or go away
    // afterwards.
    if (auto* s = Slot()) s->curve = std::make_shared<const AnimationCurve>(curve);
}

void TweenRef::DoSetDelay(float seconds) {
    if (auto* s = Slot()) s->delay = std::max(0.0f, seconds);
}

void TweenRef::DoSetLoops(int loops, LoopType type) {
    if (auto* s = Slot()) {
        // Zero loops become 1, and every negative count becomes -1, the one value for looping
        // forever.
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
}

void TweenRef::DoSetUpdate(bool unscaled) {
    if (auto* s = Slot()) s->unscaled = unscaled;
}

void TweenRef::DoSetAutoKill(bool autoKill) {
    if (auto* s = Slot()) s->autoKill = autoKill;
}

void TweenRef::DoSetTarget(TargetKey target) {
    if (auto* s = Slot()) s->target = target;
}

void TweenRef::DoSetLink(Object* object) {
    if (auto* s = Slot()) {
        s->link = object;
        s->linked = object != nullptr;
    }
}

void TweenRef::DoSetRelative(bool relative) {
    if (auto* s = Slot()) s->relative = relative;
}

void TweenRef::DoFrom() {
    auto* s = Slot();
    if (!s || s->isSequence) return;
    if (s->captured) {
        log::Error("Tween.From: the tween has started already");
        return;
    }
    s->from = true;
    // The flag is set before Capture, and applying progress 0 then shows the starting value
    // without waiting for the next update.
    if (m_Engine->Capture(m_Index)) m_Engine->ApplyTweener(*s, 0, 0);
}

void TweenRef::DoSetCallback(Callback which, std::function<void()> callback) {
    auto* s = Slot();
    if (!s) return;
    switch (which) {
    case Callback::Start:
        s->onStart = std::move(callback);
        break;
    case Callback::Update:
        s->onUpdate = std::move(callback);
        break;
    case Callback::StepComplete:
        s->onStepComplete = std::move(callback);
        break;
    case Callback::Complete:
        s->onComplete = std::move(callback);
        break;
    case Callback::Kill:
        s->onKill = std::move(callback);
        break;
    }
}

bool Sequence::Add(double at, const TweenRef& tween, const char* what) {
    auto* seq = Slot();
    if (!seq) return false;
    if (seq->captured || seq->position >= 0) {
        log::Errorf("Sequence.{}: the sequence has started playing and cannot change", what);
        return false;
    }
    auto* child = tween.Slot();
    if (!child || tween.m_Engine != m_Engine) {
        log::Errorf("Sequence.{}: the tween is not active", what);
        return false;
    }
    if (tween.m_Index == m_Index || child->parent != detail::kNoSlot) {
        log::Errorf("Sequence.{}: the tween is this sequence or is in a sequence already", what);
        return false;
    }
    // An endless child would give the timeline no finite length, so it is cut to one loop and
    // still added, despite the error.
    if (child->loops < 0) {
        log::Errorf("Sequence.{}: a tween looping forever plays once inside a sequence", what);
        child->loops = 1;
    }
    child->parent = m_Index;
    child->paused = false;
    seq->items.push_back({at, tween.m_Index, {}});
    seq->lastAppendAt = at;
    // The span is read once, here, and changing the child's options later does not update the
    // sequence's duration. A span of 0.5 placed at 1.8 in a 2 second sequence stretches it to 2.3;
    // placed at 1, it changes nothing.
    double end = at + m_Engine->ChildSpan(*child);
    seq->duration = std::max(seq->duration, static_cast<float>(end));
    return true;
}

Sequence& Sequence::Append(const TweenRef& tween) {
    if (auto* seq = Slot()) Add(seq->duration, tween, "Append");
    return *this;
}

Sequence& Sequence::Join(const TweenRef& tween) {
    if (auto* seq = Slot()) Add(seq->lastAppendAt, tween, "Join");
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenRef& tween) {
    Add(std::max(0.0f, atSeconds), tween, "Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto* seq = Slot();
    if (seq && seconds > 0) {
        // The gap itself counts as the last thing appended, so a Join after it starts together
        // with the gap.
        seq->lastAppendAt = seq->duration;
        seq->duration += seconds;
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    auto* seq = Slot();
    if (!seq || seconds <= 0) return *this;
    // Items, join point and duration must all move by the same amount, or a later Join or Append
    // would land too early.
    for (auto& item : seq->items)
        item.at += seconds;
    seq->lastAppendAt += seconds;
    seq->duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* seq = Slot()) InsertCallback(seq->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    auto* seq = Slot();
    if (!seq) return *this;
    if (seq->captured || seq->position >= 0) {
        log::Error("Sequence.InsertCallback: the sequence has started playing and cannot change");
        return *this;
    }
    double at = std::max(0.0f, atSeconds);
    // An item with kNoSlot carries a callback instead of a child. lastAppendAt is left alone, so a
    // following Join still lines up with the last tween or interval.
    seq->items.push_back({at, detail::kNoSlot, std::move(callback)});
    seq->duration = std::max(seq->duration, static_cast<float>(at));
    return *this;
}

} // namespace platform::tween
