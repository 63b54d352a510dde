#pragma once
// The easing formulas of the component tweens: seven curve types, each usable as an ease-in, an
// ease-out or both. They are kept apart from the commons easing family on purpose: the formulas
// differ in detail, and content was tuned against these.
#include <stdexcept>

namespace MBTweens {

enum class EasingMethod { None = 0, Curve = 1, EaseIn = 2, EaseOut = 3, EaseInOut = 4, DoubleCurve = 5 };
enum class EasingType { Step = 0, Linear = 1, Sine = 2, Quadratic = 3, Cubic = 4, Quartic = 5, Quintic = 6 };
enum class LoopType { None = 0, Loop = 1, PingPong = 2 };

// Thrown for an easing type outside the table (a programming error: content reads by name).
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct MathHelper {
    static constexpr float Pi = 3.1415927f;
    static constexpr float HalfPi = 1.5707964f;
    static float Lerp(double from, double to, double step) {
        return static_cast<float>(from + (to - from) * step);
    }
};

struct Easing {
    static float EaseIn(double s, EasingType type);
    static float EaseOut(double s, EasingType type);
    static float EaseInOut(double s, EasingType type);
    // easeInType below s = 0.5, easeOutType from there on.
    static float EaseInOut(double s, EasingType easeInType, EasingType easeOutType);
    // Blends linearStep toward EaseIn (acceleration > 0) or EaseOut (< 0) by |acceleration|.
    static float Ease(double linearStep, float acceleration, EasingType type);

    struct Sine {
        static float EaseIn(double s);
        static float EaseOut(double s);
        static float EaseInOut(double s);
    };
    struct Power {
        static float EaseIn(double s, int power);
        static float EaseOut(double s, int power);
        static float EaseInOut(double s, int power);
    };
};

} // namespace MBTweens
