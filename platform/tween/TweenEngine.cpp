/*
 * Creates, finds, kills and recycles tween records, and hands out handles that name a record by
 * index, generation and engine serial. The Create functions take a slot from Allocate and fill it
 * in; start values are not read here but when the tween first plays. A killed record is only
 * marked: it keeps its slot until an Update pass ends, drops it from m_Active and calls
 * FreePending. Callbacks may therefore create or kill tweens in the middle of a walk without an
 * index changing its meaning.
 */
#include "platform/tween/TweenEngine.h"

#include "platform/log/Log.h"

#include <algorithm>

namespace platform::tween {
namespace {
// The engine whose handles are valid; one engine (so one tween engine) lives at a time.
const TweenEngine* g_Live = nullptr;
// The serial tells apart two engines that happen to be built at the same address, which the
// pointer alone could not.
uint32_t g_LiveSerial = 0;
uint32_t g_NextSerial = 1;
} // namespace

TweenEngine::TweenEngine(Engine& engine) : m_Engine(engine), m_Serial(g_NextSerial++) {
    g_Live = this;
    g_LiveSerial = m_Serial;
    // The lambda holds this, so the destructor has to remove the system before the object goes
    // away.
    m_System = engine.AddSystem(FramePhase::Update, [this] {
        const Time& time = m_Engine.GetTime();
        Update(time.DeltaTime(), time.UnscaledDeltaTime());
    });
}

TweenEngine::~TweenEngine() {
    m_Engine.RemoveSystem(m_System);
    // A later engine may already have taken g_Live, and its entry must then stay.
    if (g_Live == this) g_Live = nullptr;
}

TweenEngine& TweenEngine::Get() {
    return Engine::Get().Service<TweenEngine>();
}

// Compares the pointer without following it, so a handle may ask about an engine that has been
// destroyed.
bool TweenEngine::IsLive(const TweenEngine* engine, uint32_t serial) {
    return engine && engine == g_Live && serial == g_LiveSerial;
}

// Answers null for an index out of range, a free record, a generation that does not match, and a
// record marked killed whose slot is not yet freed.
TweenEngine::Slot* TweenEngine::Resolve(uint32_t index, uint32_t generation) {
    if (index >= m_Slots.size()) return nullptr;
    Slot& slot = m_Slots[index];
    return slot.alive && !slot.killed && slot.generation == generation ? &slot : nullptr;
}

// Takes the slot freed last, or grows the pool when none is free. The index goes into m_Active at
// once; if the tween is later given a parent, the end of the next Update drops it from there
// again.
uint32_t TweenEngine::Allocate() {
    uint32_t index;
    if (!m_Free.empty()) {
        index = m_Free.back();
        m_Free.pop_back();
    } else {
        index = static_cast<uint32_t>(m_Slots.size());
        m_Slots.emplace_back();
    }
    Slot& slot = m_Slots[index];
    slot.Reset();
    slot.alive = true;
    slot.ease = m_DefaultEase;
    m_Active.push_back(index);
    return index;
}

Tween TweenEngine::CreateCustom(TargetKey target, int count, std::function<void(TweenValue&)> get,
                                std::function<void(const TweenValue&)> set, const TweenValue& end,
                                float duration) {
    uint32_t index = Allocate();
    Slot& slot = m_Slots[index];
    slot.target = target;
    slot.property = detail::Property::Custom;
    slot.count = static_cast<uint8_t>(count);
    slot.get = std::move(get);
    slot.set = std::move(set);
    // Only the requested value is stored. Capture works out start and end from it later, once
    // relative and from are settled.
    slot.given = end;
    slot.duration = std::max(0.0f, duration);
    return MakeTween(index);
}

Tween TweenEngine::CreateOnObject(Object& object, detail::Property property, Vec3 to, float duration) {
    uint32_t index = Allocate();
    Slot& slot = m_Slots[index];
    slot.target = &object;
    slot.property = property;
    slot.count = 3;
    ValueTraits<Vec3>::Pack(to, slot.given);
    slot.duration = std::max(0.0f, duration);
    // target is just the key that Kill and the like compare, while link is what playback follows
    // to reach the Transform. linked lets Update tell a tween whose object has gone from one that
    // was never tied to an object.
    slot.link = &object;
    slot.linked = true;
    return MakeTween(index);
}

Tween TweenEngine::Move(Object& object, Vec3 to, float duration) {
    return CreateOnObject(object, detail::Property::Position, to, duration);
}

Tween TweenEngine::LocalMove(Object& object, Vec3 to, float duration) {
    return CreateOnObject(object, detail::Property::LocalPosition, to, duration);
}

Tween TweenEngine::Scale(Object& object, Vec3 to, float duration) {
    return CreateOnObject(object, detail::Property::LocalScale, to, duration);
}

// Fast blends quaternions and takes the short way round; the other mode blends the angles
// themselves. Turning from 0 to 270 degrees about one axis, Fast goes 90 degrees backwards, while
// the other passes through 90 and 180.
Tween TweenEngine::Rotate(Object& object, Vec3 eulerDegrees, float duration, RotateMode mode) {
    return CreateOnObject(object,
                          mode == RotateMode::Fast ? detail::Property::Rotation : detail::Property::Euler,
                          eulerDegrees, duration);
}

Tween TweenEngine::LocalRotate(Object& object, Vec3 eulerDegrees, float duration, RotateMode mode) {
    return CreateOnObject(
        object, mode == RotateMode::Fast ? detail::Property::LocalRotation : detail::Property::LocalEuler,
        eulerDegrees, duration);
}

Sequence TweenEngine::CreateSequence() {
    uint32_t index = Allocate();
    Slot& slot = m_Slots[index];
    slot.isSequence = true;
    slot.ease = Ease::Linear;
    return Sequence(this, index, slot.generation, m_Serial);
}

Tween TweenEngine::DelayedCall(float seconds, std::function<void()> call, bool unscaled) {
    uint32_t index = Allocate();
    Slot& slot = m_Slots[index];
    // There is no property to animate, so the record only waits out its delay and the call then
    // comes through Finish.
    slot.delay = std::max(0.0f, seconds);
    slot.unscaled = unscaled;
    slot.onComplete = std::move(call);
    return MakeTween(index);
}

int TweenEngine::Kill(TargetKey target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    // Callbacks fired by completing may add tweens: walk by index over what exists now.
    for (size_t i = 0, n = m_Active.size(); i < n; ++i) {
        uint32_t index = m_Active[i];
        // This reference survives callbacks that add tweens, because pushing at the end of a deque
        // moves no element. m_Active is a vector and may move, so it is read by index on each
        // turn.
        Slot& slot = m_Slots[index];
        if (slot.killed || slot.parent != detail::kNoSlot || !(slot.target == target)) continue;
        KillSlot(index, complete);
        ++killed;
    }
    return killed;
}

int TweenEngine::KillAll(bool complete) {
    int killed = 0;
    for (size_t i = 0, n = m_Active.size(); i < n; ++i) {
        uint32_t index = m_Active[i];
        Slot& slot = m_Slots[index];
        if (slot.killed || slot.parent != detail::kNoSlot) continue;
        KillSlot(index, complete);
        ++killed;
    }
    return killed;
}

int TweenEngine::Complete(TargetKey target) {
    if (!target) return 0;
    int completed = 0;
    for (size_t i = 0, n = m_Active.size(); i < n; ++i) {
        uint32_t index = m_Active[i];
        Slot& slot = m_Slots[index];
        if (slot.killed || slot.parent != detail::kNoSlot || slot.completed || !(slot.target == target))
            continue;
        // Finish kills the tween only if autoKill is set, so unlike Kill this can leave it alive
        // and complete.
        JumpToEnd(index);
        Finish(index);
        ++completed;
    }
    return completed;
}

int TweenEngine::Pause(TargetKey target) {
    int count = 0;
    for (uint32_t index : m_Active) {
        Slot& slot = m_Slots[index];
        if (slot.killed || slot.parent != detail::kNoSlot || !(slot.target == target) || slot.paused)
            continue;
        // Update stops adding to elapsed while this is set, so Play resumes at the same time, even
        // part way through a delay.
        slot.paused = true;
        ++count;
    }
    return count;
}

int TweenEngine::Play(TargetKey target) {
    int count = 0;
    for (uint32_t index : m_Active) {
        Slot& slot = m_Slots[index];
        if (slot.killed || slot.parent != detail::kNoSlot || !(slot.target == target) || !slot.paused)
            continue;
        slot.paused = false;
        ++count;
    }
    return count;
}

bool TweenEngine::IsTweening(TargetKey target, bool onlyPlaying) const {
    if (!target) return false;
    for (uint32_t index : m_Active) {
        const Slot& slot = m_Slots[index];
        if (slot.killed || slot.parent != detail::kNoSlot || !(slot.target == target)) continue;
        // A tween still waiting out its delay counts as playing.
        if (!onlyPlaying || (!slot.paused && !slot.completed)) return true;
    }
    return false;
}

size_t TweenEngine::ActiveCount() const {
    return static_cast<size_t>(std::count_if(m_Active.begin(), m_Active.end(), [this](uint32_t index) {
        const Slot& slot = m_Slots[index];
        // Killed records and children just given to a sequence can linger in m_Active until Update
        // ends, so its size would count too many.
        return !slot.killed && slot.parent == detail::kNoSlot;
    }));
}

void TweenEngine::KillSlot(uint32_t index, bool complete) {
    Slot& slot = m_Slots[index];
    if (slot.killed || !slot.alive) return;
    if (complete && !slot.completed) {
        JumpToEnd(index);
        // Set before the callback, so that a Kill or Complete made inside OnComplete does not
        // complete the tween a second time.
        slot.completed = true;
        if (slot.onComplete) slot.onComplete();
        if (slot.killed) return; // OnComplete killed it already
    }
    // Marking comes before OnKill, so inside that callback the tween's handles no longer resolve
    // and another Kill passes it by.
    MarkKilled(index);
    if (slot.onKill) slot.onKill();
}

void TweenEngine::MarkKilled(uint32_t index) {
    Slot& slot = m_Slots[index];
    slot.killed = true;
    if (++slot.generation == 0) slot.generation = 1;
    // FreePending reaches children through their sequence; queuing them here as well would put one
    // slot into m_Free twice.
    if (slot.parent == detail::kNoSlot) m_PendingFree.push_back(index);
    for (const auto& item : slot.items)
        if (item.child != detail::kNoSlot && !m_Slots[item.child].killed) MarkKilled(item.child);
}

void TweenEngine::FreePending() {
    // Children are freed with their sequence; only top-level records are pending.
    while (!m_PendingFree.empty()) {
        uint32_t index = m_PendingFree.back();
        m_PendingFree.pop_back();
        Slot& slot = m_Slots[index];
        for (const auto& item : slot.items)
            if (item.child != detail::kNoSlot) {
                m_Slots[item.child].parent = detail::kNoSlot;
                // A nested sequence is popped in its turn, and its own children are queued then.
                m_PendingFree.push_back(item.child);
            }
        uint32_t generation = slot.generation;
        slot.Reset();
        slot.generation = generation;
        m_Free.push_back(index);
    }
}

} // namespace platform::tween
