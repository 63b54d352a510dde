// Hermite curves: the two standard shapes, tangents, steps and the wrap modes.
#include "platform/tween/AnimationCurve.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using platform::tween::AnimationCurve;
using platform::tween::Keyframe;
using platform::tween::WrapMode;

namespace {

// The arguments are start time, start value, end time and end value, so this line climbs 10 over 2
// seconds and 5 * t is the expected value. Both end keys are sampled too.
TEST(AnimationCurveTest, LinearIsAStraightLine) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 10);
    for (float t : {0.0f, 0.3f, 1.0f, 1.7f, 2.0f})
        EXPECT_NEAR(line.Evaluate(t), 5 * t, 1e-5f) << t;
}

TEST(AnimationCurveTest, EaseInOutIsFlatAtBothEnds) {
    // With both tangents zero the segment reduces to 3s^2 - 2s^3, which passes through 0.5 at the
    // middle.
    AnimationCurve s = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(s.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(s.Evaluate(0.25f), 0.15625f, 1e-6f); // 3s^2 - 2s^3
    // The average slope over the first hundredth: 3 * 0.01 - 2 * 0.0001 = 0.0298, within the
    // tolerance. A straight line would give 1 here.
    EXPECT_NEAR(s.Evaluate(0.01f) / 0.01f, 0.03f, 1e-3f);
}

TEST(AnimationCurveTest, TangentsShapeTheSegment) {
    // A key is time, value, in tangent, out tangent. Halfway, the Hermite weights are 0.5 for the
    // end value and 0.125 for the start tangent: 0.5 * 1 + 0.125 * 2 = 0.75.
    AnimationCurve steep{{0, 0, 0, 2}, {1, 1, 0, 0}};
    EXPECT_NEAR(steep.Evaluate(0.5f), 0.75f, 1e-6f);
    AnimationCurve overshoot{{0, 0, 0, 0}, {1, 1, -4, 0}};
    EXPECT_GT(overshoot.Evaluate(0.9f), 1.0f); // arrives from above
    // An infinite tangent is a step: the first value holds until the next key.
    float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step{{0, 3, 0, inf}, {1, 7, inf, 0}};
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 3);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 7);
}

TEST(AnimationCurveTest, KeysStaySortedAndDegenerateCurvesAreConstant) {
    // A curve without keys reads 0, and one with a single key reads that key's value at whatever
    // time is asked.
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(5), 0);
    curve.AddKey({2, 4, 0, 0});
    EXPECT_EQ(curve.Evaluate(-3), 4);
    // AddKey returns the index where the key landed after sorting: time 0 goes before the key at
    // 2, then time 1 goes between them. The key at 2 has moved to index 2.
    EXPECT_EQ(curve.AddKey({0, 0, 0, 0}), 0);
    EXPECT_EQ(curve.AddKey({1, 8, 0, 0}), 1);
    ASSERT_EQ(curve.Length(), 3u);
    EXPECT_FLOAT_EQ(curve.Keys()[2].time, 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 8);
    curve.RemoveKey(1);
    curve.RemoveKey(7); // out of range: nothing
    EXPECT_EQ(curve.Length(), 2u);
}

struct WrapCase {
    WrapMode mode;
    float time;
    float expected;
};

// Loop repeats with the line's length of 2, so 3 becomes 1 and -0.5 becomes 1.5. A whole multiple
// such as 4 lands on the first key, not the last. PingPong has a period of 4 and runs back in its
// second half: 3 reads as 1, 5 as 1 and -0.5 as 0.5.
TEST(AnimationCurveTest, WrapModesOutsideTheKeys) {
    // A line from (0, 0) to (2, 4): value = 2 * time inside.
    const WrapCase cases[] = {
        {WrapMode::Clamp, 3, 4},    {WrapMode::Clamp, -1, 0},       {WrapMode::Loop, 3, 2},
        {WrapMode::Loop, -0.5f, 3}, {WrapMode::Loop, 4, 0},         {WrapMode::PingPong, 3, 2},
        {WrapMode::PingPong, 5, 2}, {WrapMode::PingPong, -0.5f, 1}, {WrapMode::PingPong, 4, 0},
    };
    for (const WrapCase& c : cases) {
        AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
        line.SetWrapMode(c.mode);
        EXPECT_NEAR(line.Evaluate(c.time), c.expected, 1e-5f)
            << "mode " << static_cast<int>(c.mode) << " at " << c.time;
    }
    // The wrap before the first key is set apart from the one after the last: -0.5 loops round to
    // 1.5 and gives 3.
    AnimationCurve mixed = AnimationCurve::Linear(0, 0, 2, 4);
    mixed.SetPreWrapMode(WrapMode::Loop);
    EXPECT_NEAR(mixed.Evaluate(-0.5f), 3, 1e-5f);
    EXPECT_NEAR(mixed.Evaluate(9), 4, 1e-5f); // post wrap still clamps
}

} // namespace
