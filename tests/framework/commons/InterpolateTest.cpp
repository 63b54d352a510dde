// The fluent interpolation chains and the 32 easing curves.
#include "framework/commons/Interpolate.h"

#include <gtest/gtest.h>

using namespace LudrekVantorel::Commons::Interpolation;

TEST(InterpolateTest, SingleSegment) {
    EXPECT_FLOAT_EQ(Interpolate::Between(0.0f, 10.0f).In(2).At(1, false), 5);
    EXPECT_FLOAT_EQ(Interpolate::Between(0.0f, 10.0f).In(2).At(0, false), 0);
    EXPECT_FLOAT_EQ(Interpolate::Between(0.0f, 10.0f).In(2).At(5, false), 10);
    EXPECT_FLOAT_EQ(Interpolate::Between(0.0f, 10.0f).In(0).At(0.0005f, false), 5); // In(0) is 1 ms
    // The delay: the source until it has passed, including at exactly the delay.
    EXPECT_FLOAT_EQ(Interpolate::Between(3.0f, 4.0f).In(1).WithDelay(0.5f).At(0.5f, false), 3);
    EXPECT_FLOAT_EQ(Interpolate::Between(3.0f, 4.0f).In(1).WithDelay(-1).At(0.5f, false), 3.5f);
    EXPECT_FLOAT_EQ(
        Interpolate::Between(0.0f, 1.0f).In(1).WithExtraLoops(-3, LoopMode::Rewind).At(1.5f, false), 1);
}

TEST(InterpolateTest, LoopModes) {
    struct Case {
        LoopMode mode;
        int extra;
        float at;
        float expected;
    };
    const Case cases[] = {
        {LoopMode::Repeat, 1, 1.25f, 0.0625f},
        {LoopMode::Rewind, 1, 1.25f, 0.5625f},
        {LoopMode::Reverse, 1, 1.25f, 0.9375f},
        {LoopMode::Rewind, 1, 9, 0},
        {LoopMode::Repeat, 1, 9, 1},
        {LoopMode::Reverse, 2, 9, 1},
        {LoopMode::Rewind, 2, 9, 1},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Interpolate::Between(0.0f, 1.0f)
                            .In(1)
                            .WithEase(Ease::EaseInQuad)
                            .WithExtraLoops(c.extra, c.mode)
                            .At(c.at, false),
                        c.expected)
            << static_cast<int>(c.mode) << " at " << c.at;
}

// A chain built and evaluated in a loop over the three modes, each mode a constant once the
// loop is unrolled: GCC 12 at -O3 once gave every mode the Rewind value here, when the chain's
// steps were virtual calls.
TEST(InterpolateTest, ChainBuiltInALoopOverTheModes) {
    const float expected[] = {0.0625f, 0.5625f, 0.9375f};
    float got[3] = {};
    platform::Vec3 gotVec[3] = {};
    int i = 0;
    for (LoopMode mode : {LoopMode::Repeat, LoopMode::Rewind, LoopMode::Reverse}) {
        got[i] = Interpolate::Between(0.0f, 1.0f)
                     .In(1)
                     .WithEase(Ease::EaseInQuad)
                     .WithExtraLoops(1, mode)
                     .At(1.25f, false);
        gotVec[i] = Interpolate::Between(platform::Vec3{0, 0, 0}, platform::Vec3{0, 2, 0})
                        .In(1)
                        .WithEase(Ease::EaseInQuad)
                        .WithExtraLoops(1, mode)
                        .At(3.25f, true);
        ++i;
    }
    for (int m = 0; m < 3; ++m) {
        EXPECT_FLOAT_EQ(got[m], expected[m]) << "mode " << m;
        EXPECT_FLOAT_EQ(gotVec[m].y, 2 * expected[m]) << "mode " << m;
    }
}

TEST(InterpolateTest, ChainsAndWrapping) {
    auto chain = [](float t, bool wrap) {
        return Interpolate::Between(0.0f, 1.0f).In(1).Between(1.0f, 3.0f).In(1).At(t, wrap);
    };
    EXPECT_FLOAT_EQ(chain(1.5f, false), 2);
    EXPECT_FLOAT_EQ(chain(1.0f, false), 1);
    EXPECT_FLOAT_EQ(chain(2.0f + 0.5f, true), chain(0.5f, true));
    EXPECT_FLOAT_EQ(chain(2.0f, true), 0);
    // A longer chain built earlier leaves a third segment behind: a shorter one ignores it.
    Interpolate::Between(0.0f, 1.0f).In(1).Between(1.0f, 2.0f).In(1).Between(2.0f, 100.0f).In(1).At(0, false);
    EXPECT_FLOAT_EQ(Interpolate::Between(0.0f, 1.0f).In(1).Between(1.0f, 3.0f).In(1).At(10, false), 3);
    // Other value types keep chains of their own.
    platform::Vec3 v =
        Interpolate::Between(platform::Vec3{0, 0, 0}, platform::Vec3{2, 4, 6}).In(2).At(1, false);
    EXPECT_FLOAT_EQ(v.y, 2);
}

TEST(EasingUtilityTest, CurveTable) {
    // Every curve starts at 0 and ends at 1 over the unit range, except the expo curves, which
    // have no special case at their ends.
    auto start = [](int i) {
        if (i == static_cast<int>(Ease::EaseInExpo)) return 1.0f / 1024;
        return i == static_cast<int>(Ease::EaseInOutExpo) ? 1.0f / 2048 : 0.0f;
    };
    auto end = [](int i) {
        if (i == static_cast<int>(Ease::EaseOutExpo)) return 1023.0f / 1024;
        return i == static_cast<int>(Ease::EaseInOutExpo) ? 2047.0f / 2048 : 1.0f;
    };
    for (int i = 0; i < 32; ++i) {
        EXPECT_NEAR(EasingUtility::Evaluate01(static_cast<Ease>(i), 0), start(i), 1e-5) << i;
        EXPECT_NEAR(EasingUtility::Evaluate01(static_cast<Ease>(i), 1), end(i), 1e-5) << i;
    }
    struct Case {
        Ease ease;
        float v;
        float expected;
    };
    const Case mids[] = {
        {Ease::Linear, 1.5f, 1},
        {Ease::EaseInQuad, 0.5f, 0.25f},
        {Ease::EaseOutQuad, 0.5f, 0.75f},
        {Ease::EaseInCubic, 0.5f, 0.125f},
        {Ease::EaseOutBack, 0.5f, 1.0876975f},
        {Ease::EaseInOutQuad, 0.5f, 0.5f},
        {Ease::EaseInOutSine, 0.5f, 0.5f},
        {Ease::EaseOutBounce, 1, 1},
        {Ease::EaseInBounce, 0, 0},
    };
    for (const Case& c : mids)
        EXPECT_NEAR(EasingUtility::Evaluate01(c.ease, c.v), c.expected, 1e-5);
    // Unclamped blend: the overshoot shows in the value.
    EXPECT_GT(Interpolate::Between(0.0f, 10.0f).In(1).WithEase(Ease::EaseOutBack).At(0.5f, false), 10);
}
