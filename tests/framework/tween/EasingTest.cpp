// The easing table of the component tweens.
#include "framework/tween/Easing.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace MBTweens;

// Each row checks one curve at one point on one side. The in-out rows squeeze the ease-in into the
// first half and mirror it in the second: cubic at 0.25 gives 0.5^3 / 2 = 0.0625, and at 0.75 it
// gives 1 - 0.0625 = 0.9375. The Step rows bracket the switch, which already yields 1 at exactly
// 0.5.
TEST(MBTweenEasing, FormulasMatchTheTable) {
    enum class Side { In, Out, InOut };
    struct Case {
        EasingType type;
        Side side;
        double s;
        float expected;
    };
    const Case cases[] = {
        {EasingType::Step, Side::In, 0.49, 0},
        {EasingType::Step, Side::Out, 0.5, 1},
        {EasingType::Step, Side::InOut, 0.49, 0},
        {EasingType::Linear, Side::InOut, 0.3, 0.3f},
        {EasingType::Sine, Side::In, 0.5, 1 - std::sqrt(0.5f)},
        {EasingType::Sine, Side::Out, 0.5, std::sqrt(0.5f)},
        {EasingType::Sine, Side::InOut, 0.25, (1 - std::sqrt(0.5f)) / 2},
        {EasingType::Quadratic, Side::In, 0.5, 0.25f},
        {EasingType::Quadratic, Side::Out, 0.5, 0.75f}, // even power: the sign trick
        {EasingType::Cubic, Side::Out, 0.5, 0.875f},
        {EasingType::Cubic, Side::InOut, 0.25, 0.0625f},
        {EasingType::Cubic, Side::InOut, 0.75, 0.9375f},
        {EasingType::Quartic, Side::InOut, 0.75, 1 - 0.5f * 0.0625f},
        {EasingType::Quintic, Side::Out, 0.5, 1 - 0.03125f},
        {EasingType::Quintic, Side::InOut, 1.0, 1},
    };
    for (const Case& c : cases) {
        float got = c.side == Side::In    ? Easing::EaseIn(c.s, c.type)
                    : c.side == Side::Out ? Easing::EaseOut(c.s, c.type)
                                          : Easing::EaseInOut(c.s, c.type);
        EXPECT_NEAR(got, c.expected, 1e-5f)
            << "type " << static_cast<int>(c.type) << " side " << static_cast<int>(c.side) << " s " << c.s;
    }
}

TEST(MBTweenEasing, MixedInOutAndAccelerationBlend) {
    // Below 0.5 the ease-in type's in-out curve, from 0.5 on the ease-out type's.
    EXPECT_NEAR(Easing::EaseInOut(0.25, EasingType::Cubic, EasingType::Linear), 0.0625f, 1e-6f);
    // Cubic in-out would give 0.9375 here, so 0.75 shows that the linear type was used.
    EXPECT_NEAR(Easing::EaseInOut(0.75, EasingType::Cubic, EasingType::Linear), 0.75f, 1e-6f);
    // The second argument blends away from linear: 1 is the full ease-in, 0.5^2 = 0.25, and -0.5
    // lies halfway between linear 0.5 and ease-out 0.75, which is 0.625. At 0 the easing type has
    // no effect.
    EXPECT_NEAR(Easing::Ease(0.5, 1, EasingType::Quadratic), 0.25f, 1e-6f);
    EXPECT_NEAR(Easing::Ease(0.5, -0.5f, EasingType::Quadratic), 0.625f, 1e-6f);
    EXPECT_NEAR(Easing::Ease(0.5, 0, EasingType::Quadratic), 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(MathHelper::Lerp(2, 4, 0.25), 2.5f);
}

TEST(MBTweenEasing, UnknownTypeIsNotImplemented) {
    // No formula belongs to 42, so both entry points must throw instead of returning a default
    // factor.
    auto bad = static_cast<EasingType>(42);
    EXPECT_THROW(Easing::EaseIn(0.5, bad), NotImplementedError);
    EXPECT_THROW(Easing::EaseInOut(0.5, bad), NotImplementedError);
}
