// Followers, movers and paths on the virtual clock (1/60 s frames, 0.02 s physics steps).
#include "framework/commons/AutoRotator.h"
#include "framework/commons/Follow.h"
#include "framework/commons/Motor.h"
#include "framework/commons/Path.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/support/Headless.h"

#include <cmath>
#include <stdexcept>
#include <vector>

using namespace LudrekVantorel::Commons::Miscellaneous;
using platform::Vec3;

namespace {

// Compares each component separately against an absolute tolerance, so a failure names the axis
// that is off.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

// ---- Path

TEST(PathTest, PointAtFractionOfArcLength) {
    // The segments are 1 and 3 long, 4 in all. Unequal lengths tell a fraction of the distance
    // apart from a fraction of the point count.
    const std::vector<Vec3> points{{0, 0, 0}, {1, 0, 0}, {1, 3, 0}};
    Path path(points);
    EXPECT_FLOAT_EQ(path.Length(), 4);
    struct Case {
        float t;
        Vec3 expected;
    };
    // At t = 0.5 the distance is 2: the first segment uses up 1, and the other 1 is walked up the
    // second, giving (1, 1, 0). At 0.25 the distance ends exactly on the corner. Values below 0 or
    // above 1 give the end points.
    for (const Case& c :
         {Case{0, {0, 0, 0}}, Case{1, {1, 3, 0}}, Case{0.5f, {1, 1, 0}}, Case{0.25f, {1, 0, 0}},
          Case{0.125f, {0.5f, 0, 0}}, Case{-2, {0, 0, 0}}, Case{7, {1, 3, 0}}}) {
        SCOPED_TRACE(c.t);
        ExpectNear(path.Get(c.t), c.expected);
    }
}

TEST(PathTest, RepeatedPointsDoNotBreakTheWalk) {
    // The first and last segments have length 0, and dividing by that length would give NaN. They
    // add nothing to the total of 2, so x is simply 2t.
    const std::vector<Vec3> points{{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}};
    Path path(points);
    for (float t : {0.0f, 0.5f, 1.0f}) {
        Vec3 p = path.Get(t);
        EXPECT_TRUE(platform::IsFinite(p)) << t;
        EXPECT_NEAR(p.x, 2 * t, 1e-5f) << t;
    }
}

TEST(PathTest, TooFewPointsKeepThePathAndWarn) {
    testing_support::LogCapture logs;
    const std::vector<Vec3> points{{0, 0, 0}, {0, 2, 0}};
    Path path(points);
    const std::vector<Vec3> one{{5, 5, 5}};
    // One point and no points are both refused, each with its own warning, and the two-point path
    // set before stays in force.
    path.Set(one);
    path.Set({});
    EXPECT_EQ(logs.Count(platform::log::Level::Warning), 2);
    EXPECT_TRUE(logs.Contains("Not enough points in path, cannot create path."));
    EXPECT_FLOAT_EQ(path.Length(), 2);
    ExpectNear(path.Get(1), {0, 2, 0});

    // A path that was never given points yields the origin instead of failing.
    Path empty;
    ExpectNear(empty.Get(0.5f), {0, 0, 0});
}

TEST(PathTest, IndexPastTheEndLogsAndThrows) {
    testing_support::LogCapture logs;
    const std::vector<Vec3> points{{0, 0, 0}, {1, 0, 0}};
    Path path(points);
    ExpectNear(path[1], {1, 0, 0});
    // Index 2 equals the number of points, so it is the first one out of range. It is both logged
    // as an error and thrown.
    EXPECT_THROW(path[2], std::out_of_range);
    EXPECT_TRUE(logs.Contains("Trying to access a point outside the array.", platform::log::Level::Error));
}

// ---- Follow

class MotionTest : public testing_support::HeadlessTest {};

TEST_F(MotionTest, ConstrainedAxisMovesOnlyOneWay) {
    // The offset of +1 makes the wanted heights 4, 2 and 6. GreaterThan refuses the drop to 2 and
    // stays at 4. LessThan stays at its starting 1, because all three wanted heights lie above it.
    struct Case {
        AxisConstrain constrain;
        std::vector<float> expectedY; // follower y after target y = 3, 1, 5
    };
    for (const Case& c : {Case{AxisConstrain::Always, {4, 2, 6}}, Case{AxisConstrain::GreaterThan, {4, 4, 6}},
                          Case{AxisConstrain::LessThan, {1, 1, 1}}}) {
        platform::Object* target = Create("Target");
        platform::Object* follower = Create("Follower");
        // Placed before Follow is added, because the offset and the position ToInitialPos returns
        // to come from where the two objects stand then.
        follower->GetTransform().SetPosition({7, 1, 2}); // offset y +1 from the target at 0
        auto* follow = follower->AddComponent<Follow>(target);
        follow->followY(true);
        follow->yConstrain(c.constrain);
        std::vector<float> ys;
        for (float y : {3.0f, 1.0f, 5.0f}) {
            target->GetTransform().SetPosition({-9, y, 9}); // x and z do not follow
            Step();
            ys.push_back(follower->GetTransform().Position().y);
            EXPECT_FLOAT_EQ(follower->GetTransform().Position().x, 7);
            EXPECT_FLOAT_EQ(follower->GetTransform().Position().z, 2);
        }
        EXPECT_EQ(ys, c.expectedY) << static_cast<int>(c.constrain);
        follow->ToInitialPos();
        ExpectNear(follower->GetTransform().Position(), {7, 1, 2});
        // Clears the pair away before the next case creates objects with the same names.
        Engine().Destroy(target);
        Engine().Destroy(follower);
        Step();
    }
}

TEST_F(MotionTest, FollowRunsInItsChosenPhase) {
    // Physics steps of 0.05 s: most 1/60 s frames hold none. The target moves in each frame's
    // update, after the followers in EachFrame mode have already run.
    Engine().GetTime().SetFixedDeltaTime(0.05f);
    // Counts physics steps through a system of its own, so the test can tell in which frames one
    // took place.
    int fixedSteps = 0;
    Engine().AddSystem(platform::FramePhase::FixedPhysics, [&] { ++fixedSteps; });
    platform::Object* target = Create("Target");
    Follow* follows[3];
    for (UpdateMode mode : {UpdateMode::EachFrame, UpdateMode::EachPhysicsStep, UpdateMode::AfterFrame}) {
        auto* follow = Create("Follower")->AddComponent<Follow>(target);
        follow->followX(true);
        follow->m_updateMode = mode;
        // The mode's value serves as the index, so the three modes must have the values 0 to 2.
        follows[static_cast<int>(mode)] = follow;
    }
    struct Mover : platform::Component {
        void Update() override { GetTransform().Translate({1, 0, 0}); }
    };
    // Added after the followers. The one-frame lag expected of EachFrame depends on their Update
    // running before this one.
    target->AddComponent<Mover>();
    // Where the target stood when a physics step last ran. It starts at 0, which is also right for
    // the frames before the first step.
    float atLastStep = 0;
    for (int frame = 1; frame <= 12; ++frame) {
        const float before = target->GetTransform().Position().x;
        const int stepsBefore = fixedSteps;
        Step();
        // Physics runs before the target's Update in a frame, so a step sees the position from the
        // start of that frame.
        if (fixedSteps != stepsBefore) atLastStep = before;
        auto x = [&](UpdateMode m) { return follows[static_cast<int>(m)]->GetTransform().Position().x; };
        EXPECT_FLOAT_EQ(x(UpdateMode::EachFrame), before) << frame; // a frame behind
        EXPECT_FLOAT_EQ(x(UpdateMode::AfterFrame), target->GetTransform().Position().x) << frame;
        EXPECT_FLOAT_EQ(x(UpdateMode::EachPhysicsStep), atLastStep) << frame;
    }
    // Twelve frames last 0.2 s, room for about four steps of 0.05 s. The lower bound allows for
    // rounding at the end, and the upper one confirms that some frames had no step.
    EXPECT_GE(fixedSteps, 3);
    EXPECT_LT(fixedSteps, 12);
}

TEST_F(MotionTest, FollowWithoutTargetWarnsOnceAndStays) {
    platform::Object* follower = Create("Follower");
    follower->GetTransform().SetPosition({1, 2, 3});
    auto* follow = follower->AddComponent<Follow>();
    follow->followX(true);
    // Three frames without a target must give one warning, not three.
    Step(3);
    EXPECT_EQ(logs.Count(platform::log::Level::Warning), 1);
    ExpectNear(follower->GetTransform().Position(), {1, 2, 3});
    platform::Object* target = Create("Target");
    target->GetTransform().SetPosition({10, 0, 0});
    follow->SetTarget(target); // keeps the offset of now: -9 in x
    target->GetTransform().SetPosition({12, 0, 0});
    Step();
    // The target's 12 plus the kept offset of -9 gives 3. Had the offset not been taken anew in
    // SetTarget, x would differ.
    EXPECT_FLOAT_EQ(follower->GetTransform().Position().x, 3);
}

// ---- Motor

TEST_F(MotionTest, MotorAcceleratesAndBrakesOverTheGivenTimes) {
    platform::Object* o = Create("Mover");
    auto* motor = o->AddComponent<Motor>();
    motor->SetSpeed(4);
    motor->SetSecondsToSpeed(0.5f);
    motor->SetSecondsToStop(1);
    // The length of the vector does not matter: the speed still tops out at 4, not 12.
    motor->Move({0, 3, 0});
    // 0.5 s is 30 frames, so the motor is just short of full speed after 29 and reaches it on the
    // next.
    Step(29);
    EXPECT_LT(motor->CurrentSpeed(), 4);
    Step();
    EXPECT_FLOAT_EQ(motor->CurrentSpeed(), 4);
    // The speed averages 2 over 0.5 s, which makes 1. Moving in whole frames shifts that by about
    // 0.03, hence the wide tolerance.
    EXPECT_NEAR(o->GetTransform().Position().y, 1, 0.05f);
    EXPECT_FLOAT_EQ(o->GetTransform().Position().x, 0);
    motor->Stop();
    // Braking takes 1 s, or 60 frames, so some speed must be left after 59.
    Step(59);
    EXPECT_GT(motor->CurrentSpeed(), 0);
    Step();
    EXPECT_NEAR(motor->CurrentSpeed(), 0, 1e-4f);
    const float restY = o->GetTransform().Position().y;
    Step(5);
    EXPECT_NEAR(o->GetTransform().Position().y, restY, 1e-4f);
}

TEST_F(MotionTest, MotorZeroTimesAndNegativeSettings) {
    platform::Object* o = Create("Mover");
    auto* motor = o->AddComponent<Motor>();
    motor->SetSpeed(6);
    motor->SetSecondsToSpeed(-1); // becomes 0: full speed at once
    motor->SetSecondsToStop(-2);
    EXPECT_EQ(motor->SecondsToSpeed(), 0);
    EXPECT_EQ(motor->SecondsToStop(), 0);
    motor->Move({-1, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(motor->CurrentSpeed(), 6);
    // Full speed from the first frame: 6 / 60 = 0.1 in the negative x direction.
    EXPECT_NEAR(o->GetTransform().Position().x, -0.1f, 1e-5f);
    motor->Stop();
    Step();
    EXPECT_EQ(motor->CurrentSpeed(), 0);
    motor->SetSpeed(-3);
    EXPECT_EQ(motor->Speed(), 0);
}

TEST_F(MotionTest, MotorWithZeroDirectionGainsSpeedButStays) {
    platform::Object* o = Create("Mover");
    o->GetTransform().SetPosition({1, 1, 1});
    auto* motor = o->AddComponent<Motor>();
    motor->SetSpeed(2);
    motor->SetSecondsToSpeed(1);
    // Too short to count as a direction. Scaling it up to unit length would send the object off on
    // what is no more than noise.
    motor->Move({0, 1e-6f, 0});
    Step(10);
    EXPECT_EQ(motor->CurrentDirection(), (Vec3{}));
    // The speed builds up regardless of direction, so a later Move with a real direction would not
    // begin from rest.
    EXPECT_GT(motor->CurrentSpeed(), 0);
    ExpectNear(o->GetTransform().Position(), {1, 1, 1});
}

TEST_F(MotionTest, MotorFrozenAxesKeepTheirCoordinate) {
    platform::Object* o = Create("Mover");
    auto* motor = o->AddComponent<Motor>();
    motor->SetSpeed(3);
    // The frozen axis is dropped after the direction has been normalised. Its share is lost, not
    // handed on: x gets 3/sqrt(3) = 1.73 rather than 3/sqrt(2) = 2.12.
    motor->_freezePositionY = true;
    motor->Move({1, 1, 1});
    Step(60);
    const Vec3 p = o->GetTransform().Position();
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_NEAR(p.x, 3 / std::sqrt(3.0f), 1e-3f);
    EXPECT_NEAR(p.z, p.x, 1e-5f);
}

TEST_F(MotionTest, MotorTurnsByAtMostTheStepLimit) {
    platform::Object* o = Create("Mover");
    auto* motor = o->AddComponent<Motor>();
    motor->SetSpeed(1);
    motor->SetForwardAllign(true);
    // Movement follows the current facing instead of the requested direction, so the object
    // travels in an arc while it turns.
    motor->_moveAlongForward = true;
    motor->_maxDegreesDelta = 10;
    motor->Move({1, 0, 0}); // a quarter turn from the forward axis
    Step();
    const Vec3 f = motor->GetForward();
    // Forward starts as the z axis, so the arc cosine of f.z is the angle turned so far. The clamp
    // keeps rounding just above 1 from turning it into NaN.
    EXPECT_NEAR(std::acos(std::clamp(f.z, -1.0f, 1.0f)) * platform::Rad2Deg, 10, 0.01f);
    // It moved along its facing, mostly forward, not along the requested x.
    EXPECT_GT(o->GetTransform().Position().z, o->GetTransform().Position().x);
    // With the first step this makes nine turns of 10 degrees, exactly the quarter turn.
    Step(8);
    ExpectNear(motor->GetForward(), {1, 0, 0}, 1e-4f);
    // Straight up the track: the world up gives no roll, the shortest turn is taken.
    motor->_maxDegreesDelta = 360;
    // The limit is now larger than any possible turn, so one step must complete it.
    motor->Move({0, 1, 0});
    Step();
    ExpectNear(motor->GetForward(), {0, 1, 0}, 1e-4f);
}

TEST_F(MotionTest, MotorDrivesABodyByKinematicMoves) {
    Engine().Service<platform::physics::PhysicsWorld>().SetGravity({0, 0});
    platform::Object* o = Create("Mover");
    // The body is added before the motor, which is then expected to report it and move through it.
    o->AddComponent<platform::physics::Rigidbody2D>(platform::physics::BodyType::Kinematic);
    auto* motor = o->AddComponent<Motor>();
    ASSERT_TRUE(motor->HasRigidBody());
    motor->SetSpeed(2);
    motor->Move({0, 1, 0});
    StepSeconds(1);
    // One physics step of lag: the move set in a step lands in the next.
    EXPECT_NEAR(o->GetTransform().Position().y, 2, 0.1f);
    EXPECT_NEAR(motor->Position().y, o->GetTransform().Position().y, 1e-4f);
    EXPECT_NEAR(o->GetTransform().Position().x, 0, 1e-5f);
}

// ---- AutoRotator

TEST_F(MotionTest, AutoRotatorSpinsAboutItsWorldAxis) {
    platform::Object* o = Create("Spinner");
    o->GetTransform().SetEulerAngles({0, 0, 30}); // a world-axis spin ignores the object's own tilt
    auto* spinner = o->AddComponent<AutoRotator>(90.0f, Axis::y);
    StepSeconds(1);
    // The spin stands on the left, so it is applied after the tilt and about the world axis. The
    // other order would turn about the tilted y axis.
    const platform::Quat expected =
        platform::Quat::AngleAxis(90, {0, 1, 0}) * platform::Quat::Euler({0, 0, 30});
    // Two axes are compared because one alone would not reveal a twist about itself. Comparing
    // quaternion components could fail for equal rotations, since q and -q mean the same one.
    ExpectNear(o->GetTransform().Rotation() * Vec3{0, 0, 1}, expected * Vec3{0, 0, 1}, 1e-3f);
    ExpectNear(o->GetTransform().Rotation() * Vec3{1, 0, 0}, expected * Vec3{1, 0, 0}, 1e-3f);
    const float dt = Engine().GetTime().DeltaTime();
    struct Case {
        Axis axis;
        float angle;
    };
    // GetAngle gives the turn for one frame: 90 / 60 = 1.5 degrees about the chosen axis and 0
    // about the others.
    for (const Case& c : {Case{Axis::x, 0}, Case{Axis::y, 90 * dt}, Case{Axis::z, 0}})
        EXPECT_FLOAT_EQ(spinner->GetAngle(c.axis), c.angle);
}
