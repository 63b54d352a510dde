#pragma once
// Fluent, allocation-free interpolation: Interpolate::Between(a, b).In(1).WithEase(...).At(t, wrap).
// Each value type has one chain of reused segments for the whole run, so build a chain and
// evaluate it in one expression before building another of the same type.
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

template <class T> class IAt;

template <class T> class IIn {
public:
    virtual ~IIn() = default;
    virtual IAt<T>& In(float seconds) = 0;
};

template <class T> class IAt {
public:
    virtual ~IAt() = default;
    virtual IIn<T>& Between(T source, T target) = 0;
    virtual IAt<T>& WithDelay(float seconds) = 0;
    virtual IAt<T>& WithEase(Ease ease) = 0;
    virtual IAt<T>& WithExtraLoops(int loops, LoopMode mode) = 0;
    virtual T At(float seconds, bool wrapSeconds) = 0;
};

template <class T> class Interpolable final : public IIn<T>, public IAt<T> {
public:
    using Lerp = T (*)(const T&, const T&, float);

    explicit Interpolable(Lerp lerp) : _lerp(lerp) {
        if (!_root) _root = this;
    }

    IAt<T>& In(float seconds) override {
        _duration = std::max(seconds, 0.001f);
        return *this;
    }
    IIn<T>& Between(T source, T target) override {
        if (!_next) _next = std::make_unique<Interpolable>(_lerp);
        Interpolable& n = *_next;
        n._source = source;
        n._target = target;
        n.ResetOptions();
        return n;
    }
    IAt<T>& WithDelay(float seconds) override {
        _options.SetDelay(seconds);
        return *this;
    }
    IAt<T>& WithEase(Ease ease) override {
        _options.ease = ease;
        return *this;
    }
    IAt<T>& WithExtraLoops(int loops, LoopMode mode) override {
        _options.SetLoops(loops + 1);
        _options.loopMode = mode;
        return *this;
    }
    T At(float seconds, bool wrapSeconds) override {
        float t = seconds < 0 ? 0 : seconds;
        Interpolable* first = _root->_next.get();
        if (wrapSeconds) {
            float total = 0;
            for (Interpolable* n = first; n; n = n->_next.get()) {
                total += n->Span();
                if (n == this) break;
            }
            if (total > 0) t = std::fmod(t, total);
        }
        Interpolable* n = first;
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
        int k = static_cast<int>(s / _duration);
        if (k < _options.Loops()) {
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
    static inline Interpolable* _root = nullptr;
};

class Interpolate {
public:
    static IIn<float>& Between(float a, float b) { return Roots()._float.Between(a, b); }
    static IIn<platform::Vec2>& Between(platform::Vec2 a, platform::Vec2 b) {
        return Roots()._vector2.Between(a, b);
    }
    static IIn<platform::Vec3>& Between(platform::Vec3 a, platform::Vec3 b) {
        return Roots()._vector3.Between(a, b);
    }
    static IIn<platform::Vec4>& Between(platform::Vec4 a, platform::Vec4 b) {
        return Roots()._vector4.Between(a, b);
    }
    static IIn<platform::Quat>& Between(platform::Quat a, platform::Quat b) {
        return Roots()._quaternion.Between(a, b);
    }
    static IIn<platform::Color>& Between(platform::Color a, platform::Color b) {
        return Roots()._color.Between(a, b);
    }
    static IIn<Color32>& Between(Color32 a, Color32 b) { return Roots()._color32.Between(a, b); }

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
