#pragma once
// Handles to tweens and sequences. A handle is a small value; it reads as inactive (and every
// call on it does nothing) once its tween is killed, completed with auto-kill, or its engine
// is gone. Options chain:
//
//   tweens.Move(*coin, {0, 3, 0}, 0.4f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete(done);
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTypes.h"

#include <cstdint>
#include <functional>

namespace platform {
class Object;
}

namespace platform::tween {

class AnimationCurve;
class TweenEngine;
class Sequence;

namespace detail {
struct TweenSlot;
}

// What every handle can do; the option setters live in TweenOptions so that they chain with
// the handle's own type.
class TweenRef {
public:
    TweenRef() = default;

    bool IsActive() const { return Slot() != nullptr; }
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played after the delay, across loops.
    float Elapsed() const;
    // One loop, or all of them (-1 when looping forever).
    float Duration(bool includeLoops = false) const;
    int CompletedLoops() const;

    void Pause();
    void Play();
    // Back to the start (values too) and playing again, delay included.
    void Restart();
    // With complete, jumps to the end first and fires OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end and fires OnComplete; auto-kill then kills it.
    void Complete();

    bool operator==(const TweenRef&) const = default;

protected:
    friend class TweenEngine;
    friend class Sequence;
    TweenRef(TweenEngine* engine, uint32_t index, uint32_t generation, uint32_t serial)
        : m_Engine(engine), m_Index(index), m_Generation(generation), m_Serial(serial) {}

    detail::TweenSlot* Slot() const;
    void DoSetEase(Ease ease);
    void DoSetEase(const AnimationCurve& curve);
    void DoSetDelay(float seconds);
    void DoSetLoops(int loops, LoopType type);
    void DoSetUpdate(bool unscaled);
    void DoSetAutoKill(bool autoKill);
    void DoSetTarget(TargetKey target);
    void DoSetLink(Object* object);
    void DoSetRelative(bool relative);
    void DoFrom();
    enum class Callback { Start, Update, StepComplete, Complete, Kill };
    void DoSetCallback(Callback which, std::function<void()> callback);

    TweenEngine* m_Engine = nullptr;
    uint32_t m_Index = 0;
    uint32_t m_Generation = 0;
    uint32_t m_Serial = 0;
};

template <class Self> class TweenOptions : public TweenRef {
public:
    TweenOptions() = default;

    Self& SetEase(Ease ease) {
        DoSetEase(ease);
        return Me();
    }
    // The curve over [its first key, its last key] stands for progress 0 to 1.
    Self& SetEase(const AnimationCurve& curve) {
        DoSetEase(curve);
        return Me();
    }
    // Waited once before the first loop.
    Self& SetDelay(float seconds) {
        DoSetDelay(seconds);
        return Me();
    }
    // `loops` plays in all; -1 forever.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        DoSetLoops(loops, type);
        return Me();
    }
    // Unscaled tweens run on unscaled time, so they play while the time scale is 0.
    Self& SetUpdate(bool unscaled) {
        DoSetUpdate(unscaled);
        return Me();
    }
    // Off: a completed tween stays (at its end) so that it can Restart.
    Self& SetAutoKill(bool autoKill) {
        DoSetAutoKill(autoKill);
        return Me();
    }
    Self& SetTarget(TargetKey target) {
        DoSetTarget(target);
        return Me();
    }
    // Killed (without completing) once `object` is destroyed.
    Self& SetLink(Object* object) {
        DoSetLink(object);
        return Me();
    }
    // The end value is added to the start value.
    Self& SetRelative(bool relative = true) {
        DoSetRelative(relative);
        return Me();
    }
    // Plays from the given value to the current one; the given value shows at once.
    Self& From() {
        DoFrom();
        return Me();
    }

    Self& OnStart(std::function<void()> f) {
        DoSetCallback(Callback::Start, std::move(f));
        return Me();
    }
    Self& OnUpdate(std::function<void()> f) {
        DoSetCallback(Callback::Update, std::move(f));
        return Me();
    }
    Self& OnStepComplete(std::function<void()> f) {
        DoSetCallback(Callback::StepComplete, std::move(f));
        return Me();
    }
    Self& OnComplete(std::function<void()> f) {
        DoSetCallback(Callback::Complete, std::move(f));
        return Me();
    }
    Self& OnKill(std::function<void()> f) {
        DoSetCallback(Callback::Kill, std::move(f));
        return Me();
    }

protected:
    TweenOptions(TweenEngine* engine, uint32_t index, uint32_t generation, uint32_t serial)
        : TweenRef(engine, index, generation, serial) {}

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

class Tween : public TweenOptions<Tween> {
public:
    Tween() = default;

private:
    friend class TweenEngine;
    friend class Sequence;
    Tween(TweenEngine* engine, uint32_t index, uint32_t generation, uint32_t serial)
        : TweenOptions(engine, index, generation, serial) {}
};

// A timeline of tweens, intervals and callbacks. It can change only until it first plays; the
// tweens put in it stop playing on their own. Sequences play linearly (their ease is ignored)
// and treat incremental loops as restarts.
class Sequence : public TweenOptions<Sequence> {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& Append(const TweenRef& tween);
    // At the start of the last thing appended or inserted.
    Sequence& Join(const TweenRef& tween);
    Sequence& Insert(float atSeconds, const TweenRef& tween);
    Sequence& AppendInterval(float seconds);
    // Pushes everything already in it later.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    operator Tween() const { // NOLINT(google-explicit-constructor): a sequence is a tween
        return Tween(m_Engine, m_Index, m_Generation, m_Serial);
    }

private:
    friend class TweenEngine;
    Sequence(TweenEngine* engine, uint32_t index, uint32_t generation, uint32_t serial)
        : TweenOptions(engine, index, generation, serial) {}
    bool Add(double at, const TweenRef& tween, const char* what);
};

} // namespace platform::tween
