// Easing formulas and geometry at the values the original game relies on.
#include "framework/util/QvMath.h"
#include "framework/util/QvLerp.h"

#include <gtest/gtest.h>

// Pins easing curves and plane geometry to exact or near-exact numbers, so that a rewritten
// formula cannot drift unseen. The functions are called as plain static helpers with no engine and
// no shared state, so the tests can run in any order. Several rows fix edge behaviour on purpose:
// which curves clamp, which run on past their end, and which miss their end value slightly.
TEST(QvLerpTest, FormulaTable) {
    struct Case {
        const char* name;
        float got;
        float expected;
    };
    // Arguments read start, end, time, duration; the second is the end value, not the change, as
    // EaseInBounce(2, 4, 1, 1) gives 4 and not 6. EaseInCubic at twice its duration gives 10 * 2^3
    // = 80. EaseInExpo at 0 gives 1024 * 2^-10 = 1, and EaseOutExpo stops the same 1 short of
    // 1024.
    const Case cases[] = {
        {"LinearTween past the end clamps", QvLerp::LinearTween(0, 10, 15, 10), 10},
        {"LinearTween before the start clamps", QvLerp::LinearTween(0, 10, -5, 10), 0},
        {"EaseInCubic extrapolates", QvLerp::EaseInCubic(0, 10, 20, 10), 80},
        {"EaseOutBounce at the end", QvLerp::EaseOutBounce(0, 1, 1, 1), 1},
        {"EaseInBounce at the start", QvLerp::EaseInBounce(2, 4, 0, 1), 2},
        {"EaseInBounce at the end", QvLerp::EaseInBounce(2, 4, 1, 1), 4},
        {"EaseInOutQuad half way", QvLerp::EaseInOutQuad(0, 10, 5, 10), 5},
        {"EaseInOut is EaseInOutQuad", QvLerp::EaseInOut(0, 10, 3, 10), QvLerp::EaseInOutQuad(0, 10, 3, 10)},
        {"EaseInExpo has no special case at 0", QvLerp::EaseInExpo(0, 1024, 0, 1), 1},
        {"EaseOutExpo has no special case at d", QvLerp::EaseOutExpo(0, 1024, 1, 1), 1023},
        {"EaseOutQuad quarter", QvLerp::EaseOutQuad(0, 16, 1, 4), 7},
        {"EaseInOutCubic end", QvLerp::EaseInOutCubic(1, 3, 2, 2), 3},
        {"EaseOutElastic at the end is exact", QvLerp::EaseOutElastic(0, 5, 2, 1, -1, 2), 5},
        {"EaseInElastic at 0 is exact", QvLerp::EaseInElastic(3, 5, 0, 1, -1, 2), 3},
        {"EaseInOutElastic at the end is exact", QvLerp::EaseInOutElastic(3, 5, 2, 1, -1, 2), 5},
        {"EaseOutBack end", QvLerp::EaseOutBack(0, 1, 1, 1.70158f, 1), 1},
        {"EaseInSine end", QvLerp::EaseInSine(0, 2, 1, 1), 2},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.got, c.expected, 1e-4) << c.name;
    platform::Color mid = QvLerp::LinearTween(platform::Color{0, 0, 0, 0}, platform::Color{1, 1, 1, 1}, 1, 2);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
}

TEST(QvMathTest, AnglesAndDirections) {
    // The zero vector has no direction, yet it must give these fixed answers, and they differ with
    // the flag.
    EXPECT_EQ(QvMath::GetAngle(0, 0, false), -90);
    EXPECT_EQ(QvMath::GetAngle(0, 0, true), -180);
    EXPECT_FLOAT_EQ(QvMath::GetAngle(-1, 0, false), 180);
    EXPECT_NEAR(QvMath::GetAngle(1, 1, true), 45, 1e-4);
    EXPECT_EQ(QvMath::OppositeDirection(Direction::Left), Direction::Right);
    EXPECT_EQ(QvMath::SubtractDirection(Direction::Up, Direction::Left), Direction::Right);
    // Left is 0 and Right is 180 here, whereas GetAngle gives 180 for a vector pointing to
    // negative x, so the two scales cannot be mixed.
    struct {
        Direction d;
        float angle;
    } table[] = {{Direction::Up, 90}, {Direction::Right, 180}, {Direction::Down, -90}, {Direction::Left, 0}};
    for (auto [d, angle] : table)
        EXPECT_NEAR(QvMath::Direction2Angle(d), angle, 1e-4);
    EXPECT_FLOAT_EQ(QvMath::ProgressInIntervall(5, 0, 10), 0.5f);
    EXPECT_FLOAT_EQ(QvMath::ProgressInIntervall(15, 0, 10), 1);
    EXPECT_FLOAT_EQ(QvMath::ProgressInIntervall(-5, 0, 10), 0);
}

TEST(QvMathTest, Geometry) {
    platform::Vec2 square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The area is signed: corners listed counter-clockwise, with y up, give a negative value.
    EXPECT_FLOAT_EQ(QvMath::PolygonArea(square), -1);
    EXPECT_EQ(QvMath::PolygonArea({}), 0);
    auto hit = QvMath::FindIntersection({0, -1}, {0, 1}, {-1, 0}, {1, 0});
    EXPECT_TRUE(hit.inside);
    EXPECT_NEAR(hit.position.x, 0, 1e-6);
    EXPECT_FALSE(QvMath::FindIntersection({0, 0}, {1, 0}, {0, 1}, {1, 1}).inside); // parallel
    // The line's two points come first and the free point (3, 5) last; dropping it onto the x axis
    // gives (3, 0).
    platform::Vec2 foot = QvMath::ClosestPointonLine(0, 0, 10, 0, 3, 5);
    EXPECT_NEAR(foot.x, 3, 1e-5);
    EXPECT_NEAR(foot.y, 0, 1e-5);
    // A circle moving right along y = 0 into a still circle at x = 5: stops at contact.
    auto c = QvMath::DynamicCircleStaticCircleCollision({0, 0, 1, 0, 1}, {5, 0, 0, 0, 1});
    EXPECT_TRUE(c.didCollide);
    // Contact is where the centres are 1 + 1 = 2 apart, so x = 5 - 2 = 3. That lies three times
    // the velocity away, so the velocity's length does not limit the search.
    EXPECT_NEAR(c.x, 3, 1e-5);
    // These circles already overlap, 0.5 apart, but without movement there is no collision to
    // report.
    auto rest = QvMath::DynamicCircleStaticCircleCollision({4.5f, 0, 0, 0, 1}, {5, 0, 0, 0, 1});
    EXPECT_FALSE(rest.didCollide);
    PosDir ball = QvMath::BallCollidePole({{0, 0, 0}, {1, 0, 0}}, 0.5f, {{2, 0, 0}, {0, 1, 0}, 3, 0.5f});
    EXPECT_TRUE(ball.didCollide);
    // The surfaces touch when the ball is 0.5 + 0.5 = 1 from the pole's axis, at x = 2 - 1.
    EXPECT_NEAR(ball.pos.x, 1, 1e-5);
    // The normal has length 2, so it must be normalised first; used as it is, the formula would
    // give y = 7 instead of 1.
    platform::Vec2 r = QvMath::ReflectVector2({1, -1}, {0, 2});
    EXPECT_NEAR(r.y, 1, 1e-6);
    platform::Vec2 p = QvMath::Perpendicular({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);
}
