#pragma once
// The tween engine: an engine service that plays every tween in the Update phase, after the
// components' Update. Tweens are keyed by a target (any pointer, or an id) so that a caller can
// kill or query all of a target's tweens at once. Unscaled tweens advance on unscaled time and
// keep playing while the time scale is 0.
//
// Records are pooled and reused: once the pool has grown to the largest number of tweens alive
// at once, playing and creating tweens allocates nothing more (callbacks with large captures
// aside). The default ease is OutQuad, as game code written for the usual tween libraries
// expects; sequences ignore theirs.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSlot.h"

#include <deque>
#include <vector>

namespace platform::tween {

class TweenEngine final : public EngineService {
public:
    explicit TweenEngine(Engine& engine);
    ~TweenEngine() override;
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // The running engine's tween engine.
    static TweenEngine& Get();

    // Any value through a getter and a setter (float, Vec2, Vec3, Color):
    //   tweens.To(label, [l] { return l->Alpha(); }, [l](float a) { l->SetAlpha(a); }, 0.0f, 0.3f);
    template <class T, class Getter, class Setter>
    Tween To(TargetKey target, Getter&& get, Setter&& set, T end, float duration);
    // The same keyed by a component and killed with its object: the form for UI properties.
    template <class T, class Getter, class Setter>
    Tween ToLinked(Component& component, Getter&& get, Setter&& set, T end, float duration) {
        return To(&component, std::forward<Getter>(get), std::forward<Setter>(set), end, duration)
            .SetLink(&component.GetObject());
    }

    // Transform shortcuts, keyed by the object and killed with it.
    Tween Move(Object& object, Vec3 to, float duration);
    Tween LocalMove(Object& object, Vec3 to, float duration);
    Tween Scale(Object& object, Vec3 to, float duration);
    Tween Scale(Object& object, float to, float duration) {
        return Scale(object, Vec3{to, to, to}, duration);
    }
    Tween Rotate(Object& object, Vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(Object& object, Vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);

    Sequence CreateSequence();
    // Calls `call` after `seconds` (its OnComplete); Kill with complete calls it at once.
    Tween DelayedCall(float seconds, std::function<void()> call, bool unscaled = false);

    // Every tween of `target` (not those inside sequences); answers how many.
    int Kill(TargetKey target, bool complete = false);
    int KillAll(bool complete = false);
    int Complete(TargetKey target);
    int Pause(TargetKey target);
    int Play(TargetKey target);
    // A live tween of `target`; with onlyPlaying, one that is neither paused nor complete.
    bool IsTweening(TargetKey target, bool onlyPlaying = false) const;

    // Live tweens and sequences outside sequences, and every record ever made.
    size_t ActiveCount() const;
    size_t PoolSize() const { return m_Slots.size(); }

    void SetDefaultEase(Ease ease) { m_DefaultEase = ease; }
    Ease DefaultEase() const { return m_DefaultEase; }

    // One step of every tween; the engine's Update system calls this.
    void Update(float deltaTime, float unscaledDeltaTime);

private:
    friend class TweenRef;
    friend class Sequence;
    using Slot = detail::TweenSlot;

    // Handles.
    static bool IsLive(const TweenEngine* engine, uint32_t serial);
    Slot* Resolve(uint32_t index, uint32_t generation);
    Tween MakeTween(uint32_t index) { return Tween(this, index, m_Slots[index].generation, m_Serial); }

    uint32_t Allocate();
    Tween CreateCustom(TargetKey target, int count, std::function<void(TweenValue&)> get,
                       std::function<void(const TweenValue&)> set, const TweenValue& end, float duration);
    Tween CreateOnObject(Object& object, detail::Property property, Vec3 to, float duration);

    // Playback (TweenPlayback.cpp).
    bool Capture(uint32_t index);
    bool Read(Slot& slot, TweenValue& out) const;
    void Write(Slot& slot, const TweenValue& value) const;
    bool GotoPosition(uint32_t index, double position, bool callbacks);
    void ApplyTweener(Slot& slot, int64_t loop, double local) const;
    void PlaySequenceTo(uint32_t index, int64_t previousLoop, int64_t loop, double local, bool callbacks);
    void ApplySequence(uint32_t index, double from, double to, bool callbacks);
    double ChildSpan(const Slot& child) const;
    void Finish(uint32_t index);
    void JumpToEnd(uint32_t index);
    void Rewind(uint32_t index);
    void ResetPlayback(uint32_t index);
    void KillSlot(uint32_t index, bool complete);
    void MarkKilled(uint32_t index);
    void FreePending();

    Engine& m_Engine;
    Engine::SystemId m_System = 0;
    uint32_t m_Serial;
    Ease m_DefaultEase = Ease::OutQuad;
    std::deque<Slot> m_Slots; // a deque: records stay put while callbacks add more
    std::vector<uint32_t> m_Free;
    std::vector<uint32_t> m_Active; // top-level records in creation order
    std::vector<uint32_t> m_PendingFree;
};

template <class T, class Getter, class Setter>
Tween TweenEngine::To(TargetKey target, Getter&& get, Setter&& set, T end, float duration) {
    using Traits = ValueTraits<T>;
    TweenValue endValue;
    Traits::Pack(end, endValue);
    return CreateCustom(
        target, Traits::kCount,
        [g = std::forward<Getter>(get)](TweenValue& out) { Traits::Pack(static_cast<T>(g()), out); },
        [s = std::forward<Setter>(set)](const TweenValue& in) { s(Traits::Unpack(in)); }, endValue, duration);
}

} // namespace platform::tween
