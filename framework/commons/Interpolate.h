#pragma once
// Fluent, allocation-free interpolation: Interpolate::Between(a, b).In(1).WithEase(...).At(t, wrap).
// Each value type has one chain of reused segments for the whole run, so build a chain and
// evaluate it in one expression before building another of the same type (a chain is not
// re-entrant: one built inside another's expression rewrites its segments).
#include "framework/commons/EasingUtility.h"
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

namespace LudrekVantorel::Commons::Interpolation {

enum class LoopMode { Repeat = 0, Rewind = 1, Reverse = 2 };

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32&) const = default;
};

class Optional {
public:
    LoopMode loopMode = LoopMode::Repeat;
    Ease ease = Ease::Linear;
    std::function<float(float)> Curve; // shapes the segment instead of the ease when set

    float Delay() const { return _delay; }
    void SetDelay(float seconds) { _delay = seconds <= 0 ? 0 : seconds; }
    int Loops() const { return _loops; }
    void SetLoops(int loops) { _loops = loops < 2 ? 1 : loops; }
    void CopyFrom(const Optional& o) {
        loopMode = o.loopMode;
        ease = o.ease;
        Curve = o.Curve;
        SetDelay(o._delay);
        SetLoops(o._loops);
    }

private:
    float _delay = 0;
    int _loops = 1;
};

template <class T> class Interpolable;
template <class T> class IAt;

// The steps of a chain are small handles on its segments, passed by value: Between gives an
// IIn, In gives an IAt. They hold no state of their own and call nothing virtually (GCC 12 at
// -O3 miscompiled the virtual form of this chain, see InterpolateTest).
template <class T> class IIn {
public:
    explicit IIn(Interpolable<T>& segment) : m_Segment(&segment) {}
    IAt<T> In(float seconds) const;

private:
    Interpolable<T>* m_Segment;
};

template <class T> class IAt {
public:
    explicit IAt(Interpolable<T>& segment) : m_Segment(&segment) {}
    // The next segment of the chain, from `source` to `target`.
    IIn<T> Between(T source, T target) const;
    IAt WithDelay(float seconds) const;
    IAt WithEase(Ease ease) const;
    IAt WithExtraLoops(int loops, LoopMode mode) const;
    // The chain's value `seconds` after its start; with wrapSeconds the chain repeats.
    T At(float seconds, bool wrapSeconds) const;

private:
    Interpolable<T>* m_Segment;
};

// One segment of a chain. The chain of each value type starts at a root segment that only
// holds the first real one; segments are made once and reused by every later chain.
template <class T> class Interpolable {
public:
    using Lerp = T (*)(const T&, const T&, float);

    explicit Interpolable(Lerp lerp, Interpolable* root = nullptr) : _lerp(lerp), _root(root ? root : this) {}
    Interpolable(const Interpolable&) = delete;
    Interpolable& operator=(const Interpolable&) = delete;

    // The segment after this one, rewritten to run from `source` to `target` with no options.
    Interpolable& Next(T source, T target) {
        if (!_next) _next = std::make_unique<Interpolable>(_lerp, _root);
        Interpolable& n = *_next;
        n._source = source;
        n._target = target;
        n._duration = 0.001f;
        n.ResetOptions();
        return n;
    }
    void SetDuration(float seconds) { _duration = std::max(seconds, 0.001f); }
    Optional& Options() { return _options; }

    // The chain's value, from its first segment up to this one (later, leftover segments of an
    // earlier, longer chain are ignored).
    T At(float seconds, bool wrapSeconds) const {
        float t = seconds < 0 ? 0 : seconds;
        const Interpolable* first = _root->_next.get();
        if (wrapSeconds) {
            float total = 0;
            for (const Interpolable* n = first; n; n = n->_next.get()) {
                total += n->Span();
                if (n == this) break;
            }
            if (total > 0) t = std::fmod(t, total);
        }
        const Interpolable* n = first;
        float remaining = 0;
        while (n != this && !n->ContainsTime(t, remaining)) {
            t = remaining;
            n = n->_next.get();
        }
        return n->Evaluate(t);
    }

    T Evaluate(float secondsPassed) const {
        if (secondsPassed <= _options.Delay()) return _source;
        float s = secondsPassed - _options.Delay();
        float passes = s / _duration;
        // Compared as a float first: a long time past the end never reaches the int conversion.
        if (passes < static_cast<float>(_options.Loops())) {
            int k = static_cast<int>(passes);
            float f = std::clamp(std::fmod(s, _duration) / _duration, 0.0f, 1.0f);
            bool odd = k % 2 == 1;
            if (odd && _options.loopMode == LoopMode::Reverse)
                return _lerp(_target, _source, FilterPercentage(f));
            if (odd && _options.loopMode == LoopMode::Rewind) f = 1 - f;
            return _lerp(_source, _target, FilterPercentage(f));
        }
        return (_options.Loops() % 2 == 1 || _options.loopMode == LoopMode::Repeat) ? _target : _source;
    }
    bool ContainsTime(float timePassed, float& remaining) const {
        float span = Span();
        remaining = timePassed - span;
        return timePassed <= span;
    }
    float FilterPercentage(float f) const {
        return _options.Curve ? _options.Curve(f) : EasingUtility::Evaluate01(_options.ease, f);
    }
    void ResetOptions() {
        _options.SetDelay(0);
        _options.SetLoops(1);
        _options.loopMode = LoopMode::Repeat;
        _options.ease = Ease::Linear;
        _options.Curve = nullptr;
    }

private:
    float Span() const { return _duration * static_cast<float>(_options.Loops()) + _options.Delay(); }

    T _source{};
    T _target{};
    float _duration = 0.001f;
    Lerp _lerp;
    Optional _options;
    std::unique_ptr<Interpolable> _next;
    Interpolable* _root;
};

template <class T> IAt<T> IIn<T>::In(float seconds) const {
    m_Segment->SetDuration(seconds);
    return IAt<T>(*m_Segment);
}
template <class T> IIn<T> IAt<T>::Between(T source, T target) const {
    return IIn<T>(m_Segment->Next(source, target));
}
template <class T> IAt<T> IAt<T>::WithDelay(float seconds) const {
    m_Segment->Options().SetDelay(seconds);
    return *this;
}
template <class T> IAt<T> IAt<T>::WithEase(Ease ease) const {
    m_Segment->Options().ease = ease;
    return *this;
}
template <class T> IAt<T> IAt<T>::WithExtraLoops(int loops, LoopMode mode) const {
    m_Segment->Options().SetLoops(loops + 1);
    m_Segment->Options().loopMode = mode;
    return *this;
}
template <class T> T IAt<T>::At(float seconds, bool wrapSeconds) const {
    return m_Segment->At(seconds, wrapSeconds);
}

class Interpolate {
public:
    static IIn<float> Between(float a, float b) { return IIn<float>(Roots()._float.Next(a, b)); }
    static IIn<platform::Vec2> Between(platform::Vec2 a, platform::Vec2 b) {
        return IIn<platform::Vec2>(Roots()._vector2.Next(a, b));
    }
    static IIn<platform::Vec3> Between(platform::Vec3 a, platform::Vec3 b) {
        return IIn<platform::Vec3>(Roots()._vector3.Next(a, b));
    }
    static IIn<platform::Vec4> Between(platform::Vec4 a, platform::Vec4 b) {
        return IIn<platform::Vec4>(Roots()._vector4.Next(a, b));
    }
    static IIn<platform::Quat> Between(platform::Quat a, platform::Quat b) {
        return IIn<platform::Quat>(Roots()._quaternion.Next(a, b));
    }
    static IIn<platform::Color> Between(platform::Color a, platform::Color b) {
        return IIn<platform::Color>(Roots()._color.Next(a, b));
    }
    static IIn<Color32> Between(Color32 a, Color32 b) { return IIn<Color32>(Roots()._color32.Next(a, b)); }

private:
    struct RootSet {
        RootSet();
        Interpolable<float> _float;
        Interpolable<platform::Vec2> _vector2;
        Interpolable<platform::Vec3> _vector3;
        Interpolable<platform::Vec4> _vector4;
        Interpolable<platform::Quat> _quaternion;
        Interpolable<platform::Color> _color;
        Interpolable<Color32> _color32;
    };
    static RootSet& Roots();
};

} // namespace LudrekVantorel::Commons::Interpolation
