/*
 * Lets a caller pick an easing curve at run time by enumerator or call one directly by name. Get
 * turns an Ease into a plain function pointer through a constant table, and Evaluate01 calls that
 * pointer over the range 0 to 1 to obtain a bare factor. Nothing is allocated and no object of the
 * class is needed. The enum, the table and its size of 32 have to change together.
 */
#pragma once
// The 32 easing curves, as (start, end, value) -> float, indexed by Ease.
#include <array>
#include <cstddef>

namespace LudrekVantorel::Commons::Interpolation {

// The implicit values 0 to 31 are table indices, so inserting or reordering an enumerator without
// the same change in m_functions selects the wrong curve.
enum class Ease {
    Linear,
    Spring,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInQuart,
    EaseOutQuart,
    EaseInOutQuart,
    EaseInQuint,
    EaseOutQuint,
    EaseInOutQuint,
    EaseInSine,
    EaseOutSine,
    EaseInOutSine,
    EaseInExpo,
    EaseOutExpo,
    EaseInOutExpo,
    EaseInCirc,
    EaseOutCirc,
    EaseInOutCirc,
    EaseInBounce,
    EaseOutBounce,
    EaseInOutBounce,
    EaseInBack,
    EaseOutBack,
    EaseInOutBack,
    EaseInElastic,
    EaseOutElastic,
    EaseInOutElastic
};

class EasingUtility {
public:
    using Function = float (*)(float start, float end, float value);

    // There is no range check: an Ease cast from an integer outside 0..31 reads past the table,
    // which is undefined.
    static Function Get(Ease ease) { return m_functions[static_cast<size_t>(ease)]; }
    // The factor can leave 0..1, as with the Back and Elastic curves, so code that blends with it
    // must tolerate overshoot.
    static float Evaluate01(Ease ease, float t) { return Get(ease)(0, 1, t); }

    // Clamps value, so the result stays between start and end.
    static float Linear(float start, float end, float value);
    static float Spring(float start, float end, float value);
    static float EaseInQuad(float start, float end, float value);
    static float EaseOutQuad(float start, float end, float value);
    static float EaseInOutQuad(float start, float end, float value);
    static float EaseInCubic(float start, float end, float value);
    static float EaseOutCubic(float start, float end, float value);
    static float EaseInOutCubic(float start, float end, float value);
    static float EaseInQuart(float start, float end, float value);
    static float EaseOutQuart(float start, float end, float value);
    static float EaseInOutQuart(float start, float end, float value);
    static float EaseInQuint(float start, float end, float value);
    static float EaseOutQuint(float start, float end, float value);
    static float EaseInOutQuint(float start, float end, float value);
    static float EaseInSine(float start, float end, float value);
    static float EaseOutSine(float start, float end, float value);
    static float EaseInOutSine(float start, float end, float value);
    static float EaseInExpo(float start, float end, float value);
    static float EaseOutExpo(float start, float end, float value);
    static float EaseInOutExpo(float start, float end, float value);
    // The circular curves take square roots and return NaN once value is far enough outside 0..1.
    static float EaseInCirc(float start, float end, float value);
    static float EaseOutCirc(float start, float end, float value);
    static float EaseInOutCirc(float start, float end, float value);
    static float EaseInBounce(float start, float end, float value);
    static float EaseOutBounce(float start, float end, float value);
    static float EaseInOutBounce(float start, float end, float value);
    static float EaseInBack(float start, float end, float value);
    static float EaseOutBack(float start, float end, float value);
    static float EaseInOutBack(float start, float end, float value);
    static float EaseInElastic(float start, float end, float value);
    static float EaseOutElastic(float start, float end, float value);
    static float EaseInOutElastic(float start, float end, float value);

private:
    // Function addresses are constants, so the table is filled before any dynamic initialization
    // and Get works even from another static's initializer.
    static const std::array<Function, 32> m_functions;
};

} // namespace LudrekVantorel::Commons::Interpolation
