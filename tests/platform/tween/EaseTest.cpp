// The easing functions at known points and the symmetries between their In, Out and InOut forms.
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

using platform::tween::Ease;
using platform::tween::Evaluate;

namespace {

struct Point {
    Ease ease;
    float t;
    float expected;
};

// The values come from the usual formulas: InSine at 0.5 is 1 - cos(45 degrees), InExpo is 2^-5
// and InOutQuad at 0.25 is 2 * 0.25^2 = 0.125. Back and Elastic leave the range from 0 to 1 on
// purpose: InBack dips to about -0.088 and OutBack rises to about 1.088. A change to their
// overshoot or period shows up here first.
TEST(EaseTest, KnownPoints) {
    const Point points[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const Point& p : points)
        EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-5f) << EaseName(p.ease) << " at " << p.t;
}

TEST(EaseTest, EveryEaseRunsFromZeroToOne) {
    // Walking the enum by number relies on its values running from 0 without gaps and on Count
    // coming last. A new ease placed before Count is covered without touching this test.
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        auto ease = static_cast<Ease>(i);
        // The ends must be exact, or a finished tween would stop just beside its target. The plain
        // formula for InExpo, 2^(10(t - 1)), gives about 0.001 at 0, so such eases need their ends
        // handled apart.
        EXPECT_FLOAT_EQ(Evaluate(ease, 0), 0) << EaseName(ease);
        EXPECT_FLOAT_EQ(Evaluate(ease, 1), 1) << EaseName(ease);
        EXPECT_FLOAT_EQ(Evaluate(ease, -0.5f), 0) << EaseName(ease); // clamped outside [0, 1]
        EXPECT_FLOAT_EQ(Evaluate(ease, 1.5f), 1) << EaseName(ease);
    }
}

// For every family after Linear (In, Out, InOut in that order) Out mirrors In. InOut is In over
// the first half and Out over the second, meeting at 0.5, except for Back and Elastic, whose
// InOut forms take a larger overshoot and a longer period.
TEST(EaseTest, InOutAndInOutAreMirrorsOfEachOther) {
    // Linear is number 0, so families start at 1 and take three values each. Adding an ease
    // outside this grouping would shift the families after it and compare the wrong forms.
    for (int family = 1; family + 2 < static_cast<int>(Ease::Count); family += 3) {
        auto in = static_cast<Ease>(family), out = static_cast<Ease>(family + 1),
             inOut = static_cast<Ease>(family + 2);
        bool composed = in != Ease::InBack && in != Ease::InElastic;
        // The midpoint holds for Back and Elastic as well, so it is checked before they are left
        // out of the comparison of halves.
        EXPECT_NEAR(Evaluate(inOut, 0.5f), 0.5f, 1e-5f) << EaseName(inOut);
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            // For t = 0.1 this compares Out at 0.1 with 1 minus In at 0.9.
            EXPECT_NEAR(Evaluate(out, t), 1 - Evaluate(in, 1 - t), 1e-5f) << EaseName(out) << " at " << t;
            if (!composed) continue;
            // Each half is its form squeezed to half the time and half the height. InOutQuad at
            // 0.3 is InQuad(0.6) / 2 = 0.18, and at 0.7 it is 0.5 + OutQuad(0.4) / 2 = 0.82.
            if (t < 0.5f)
                EXPECT_NEAR(Evaluate(inOut, t), Evaluate(in, 2 * t) / 2, 1e-4f) << EaseName(inOut);
            else
                EXPECT_NEAR(Evaluate(inOut, t), 0.5f + Evaluate(out, 2 * t - 1) / 2, 1e-4f)
                    << EaseName(inOut);
        }
    }
}

TEST(EaseTest, NamesRoundTrip) {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        auto ease = static_cast<Ease>(i);
        // The trip back also shows that names are unique: if two eases shared one, parsing could
        // return just one of them. ParseEase takes text and so needs its namespace, while EaseName
        // is found through the type of its argument.
        EXPECT_EQ(platform::tween::ParseEase(EaseName(ease)), ease);
    }
    // Names must match in case too. Unknown or empty text gives an empty optional, not a default
    // ease.
    EXPECT_FALSE(platform::tween::ParseEase("outback").has_value());
    EXPECT_FALSE(platform::tween::ParseEase("").has_value());
}

} // namespace
