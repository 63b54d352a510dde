/*
 * Maps a step s, normally 0 to 1, to an eased value. The typed functions go through Apply, which
 * answers Step and Linear itself and hands the other types to the Sine or Power formulas; a type
 * outside the table throws. s is not clamped here, so keeping it in range is up to the caller.
 */
#include "framework/tween/Easing.h"

#include "platform/log/Format.h"

#include <cmath>

namespace MBTweens {

namespace {

int PowerOf(EasingType type) {
    switch (type) {
    case EasingType::Quadratic:
        return 2;
    case EasingType::Cubic:
        return 3;
    case EasingType::Quartic:
        return 4;
    case EasingType::Quintic:
        return 5;
    default:
        return 0;
    }
}

[[noreturn]] void Unknown(EasingType type) {
    throw NotImplementedError(
        platform::Format("MBTweens.Easing: easing type {} is not implemented", static_cast<int>(type)));
}

float StepOf(double s) {
    // The same jump serves ease-in, ease-out and both; s = 0.5 already counts as 1.
    return s < 0.5 ? 0.0f : 1.0f;
}

enum class Side { In, Out, InOut };

float Apply(double s, EasingType type, Side side) {
    switch (type) {
    case EasingType::Step:
        return StepOf(s);
    case EasingType::Linear:
        return static_cast<float>(s);
    case EasingType::Sine:
        return side == Side::In    ? Easing::Sine::EaseIn(s)
               : side == Side::Out ? Easing::Sine::EaseOut(s)
                                   : Easing::Sine::EaseInOut(s);
    case EasingType::Quadratic:
    case EasingType::Cubic:
    case EasingType::Quartic:
    case EasingType::Quintic: {
        int n = PowerOf(type);
        return side == Side::In    ? Easing::Power::EaseIn(s, n)
               : side == Side::Out ? Easing::Power::EaseOut(s, n)
                                   : Easing::Power::EaseInOut(s, n);
    }
    }
    // Reached when no case matched, for example after casting a stray integer to EasingType.
    Unknown(type);
}

} // namespace

float Easing::EaseIn(double s, EasingType type) {
    return Apply(s, type, Side::In);
}
float Easing::EaseOut(double s, EasingType type) {
    return Apply(s, type, Side::Out);
}
float Easing::EaseInOut(double s, EasingType type) {
    return Apply(s, type, Side::InOut);
}

float Easing::EaseInOut(double s, EasingType easeInType, EasingType easeOutType) {
    // Each half uses its type's full in-out curve, not a pure ease-in or ease-out. Apart from
    // Step, those curves pass through 0.5 at s = 0.5, so two different types join without a jump.
    return s < 0.5 ? EaseInOut(s, easeInType) : EaseInOut(s, easeOutType);
}

float Easing::Ease(double linearStep, float acceleration, EasingType type) {
    double e = acceleration > 0   ? EaseIn(linearStep, type)
               : acceleration < 0 ? EaseOut(linearStep, type)
                                  : linearStep;
    // Quadratic at s = 0.5 with acceleration 0.5 eases to 0.25 and blends to 0.375. A magnitude
    // above 1 goes past the eased curve; zero returns the linear step without looking at the type.
    return static_cast<float>(linearStep + (e - linearStep) * std::fabs(acceleration));
}

float Easing::Sine::EaseIn(double s) {
    return static_cast<float>(std::sin(s * MathHelper::HalfPi - MathHelper::HalfPi) + 1.0);
}
float Easing::Sine::EaseOut(double s) {
    return static_cast<float>(std::sin(s * MathHelper::HalfPi));
}
float Easing::Sine::EaseInOut(double s) {
    return static_cast<float>((std::sin(s * MathHelper::Pi - MathHelper::HalfPi) + 1.0) / 2.0);
}

float Easing::Power::EaseIn(double s, int power) {
    return static_cast<float>(std::pow(s, power));
}

float Easing::Power::EaseOut(double s, int power) {
    // g flips the sign so odd and even powers both rise from 0 to 1.
    double g = power % 2 == 1 ? 1.0 : -1.0;
    // Power 2 at s = 0.5 gives -1 * (0.25 - 1) = 0.75; power 3 gives -0.125 + 1 = 0.875.
    return static_cast<float>(g * (std::pow(s - 1.0, power) + g));
}

float Easing::Power::EaseInOut(double s, int power) {
    double g = power % 2 == 1 ? 1.0 : -1.0;
    double t = s * 2.0;
    if (t < 1.0) return static_cast<float>(std::pow(t, power) / 2.0);
    // Power 2 at s = 0.75 has t = 1.5 and gives -0.5 * (0.25 - 2) = 0.875. At t = 1 both branches'
    // formulas yield 0.5, so the halves meet.
    return static_cast<float>(g * 0.5 * (std::pow(t - 2.0, power) + 2.0 * g));
}

} // namespace MBTweens
