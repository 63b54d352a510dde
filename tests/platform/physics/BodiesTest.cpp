// Bodies: kinematic moves that push, constant force, type switches, constraints, mass and
// gravity, the transform sync both ways, script stepping and pause, and run-time geometry.
#include "tests/platform/physics/PhysicsFixture.h"

#include <cmath>

using namespace physics_test;
using ph::BodyType;
using platform::Vec3;
using Strings = std::vector<std::string>;

namespace {

// Drives a kinematic body from FixedUpdate, as moving obstacles do.
class Mover : public platform::Component {
public:
    Mover(Vec2 velocity, float degreesPerSecond) : m_Velocity(velocity), m_Spin(degreesPerSecond) {}
    void FixedUpdate() override {
        auto* rb = GetComponent<ph::Rigidbody2D>();
        float dt = GetEngine().GetTime().DeltaTime();
        target = rb->Position() + m_Velocity * dt;
        if (m_Velocity.SqrLength() > 0) rb->MovePosition(target);
        if (m_Spin != 0) rb->MoveRotation(rb->Rotation() + m_Spin * dt);
    }
    Vec2 target;

private:
    Vec2 m_Velocity;
    float m_Spin;
};

} // namespace

TEST_F(PhysicsTest, KinematicMovesPushWhatStandsInTheWay) {
    Object* pusher = At("Pusher", {0, 0});
    auto* rb = pusher->AddComponent<ph::Rigidbody2D>(BodyType::Kinematic);
    pusher->AddComponent<ph::BoxCollider2D>(Vec2{2, 0.5f});
    auto* mover = pusher->AddComponent<Mover>(Vec2{0, 5}, 0.0f);
    Object* unit = At("Unit", {0, 1});
    Ball(unit, 0.25f);
    auto* lu = Listen(unit);

    Step(40); // 0.8 s at 5 per second
    // Each step lands exactly on the target set before it, and leaves no velocity behind.
    EXPECT_NEAR(rb->Position().y, mover->target.y - 5 * 0.02f, 1e-4);
    EXPECT_NEAR(rb->Position().y, 0.1f * 39, 0.01f);
    EXPECT_EQ(rb->Velocity(), Vec2(0, 0));
    // The unit was pushed ahead of the box's top edge, not left behind or tunnelled through.
    EXPECT_GT(unit->GetTransform().Position().y, rb->Position().y + 0.25f + 0.2f);
    // Pushed by a moving body, it moves with it; a teleported box would only shove it aside.
    EXPECT_NEAR(unit->GetComponent<ph::Rigidbody2D>()->Velocity().y, 5, 0.5f);
    EXPECT_EQ(lu->Summary().front(), "enter Pusher");
}

// Collision is discrete: a unit at the game's top speed, at both fixed steps the quality levels
// use, still stops at a half-unit wall.
TEST_F(PhysicsTest, UnitsAtTopSpeedStopAtThinWallsWithDiscreteCollision) {
    for (float step : {0.02f, 0.03f}) {
        Engine().GetTime().SetFixedDeltaTime(step);
        Object* wall = At("Wall", {0, 2});
        wall->AddComponent<ph::BoxCollider2D>(Vec2{4, 0.5f});
        Object* unit = At("Unit", {0, 0});
        auto* rb = Ball(unit, 0.15f);
        for (int i = 0; i < 30; ++i) {
            rb->SetVelocity({0, 12});
            Step(1);
        }
        EXPECT_LT(unit->GetTransform().Position().y, 2.0f) << "step " << step;
        Engine().DestroyImmediate(unit);
        Engine().DestroyImmediate(wall);
    }
}

TEST_F(PhysicsTest, KinematicTurnsSweepUnitsAside) {
    Object* bar = At("Bar", {0, 0});
    auto* rb = bar->AddComponent<ph::Rigidbody2D>(BodyType::Kinematic);
    bar->AddComponent<ph::BoxCollider2D>(Vec2{4, 0.2f});
    bar->AddComponent<Mover>(Vec2{}, 90.0f);
    Object* unit = At("Unit", {1.5f, 0.5f});
    Ball(unit, 0.25f);
    for (int i = 0; i < 50; ++i) { // one second: a quarter turn
        Step();
        // While within the bar's reach, the unit stays on its leading side: carried, not passed.
        Vec2 q = unit->GetTransform().Position().xy();
        float a = rb->Rotation() * platform::Deg2Rad;
        if (q.Length() < 2) {
            EXPECT_GT(std::cos(a) * q.y - std::sin(a) * q.x, 0.2f) << "step " << i;
        }
    }
    EXPECT_NEAR(rb->Rotation(), 90 - 90 * 0.02f, 0.01f);
    EXPECT_NEAR(bar->GetTransform().EulerAngles().z, rb->Rotation(), 0.01f);
    Vec2 p = unit->GetTransform().Position().xy();
    EXPECT_GT(std::atan2(p.y, p.x) * platform::Rad2Deg, 45);
    EXPECT_GT(unit->GetComponent<ph::Rigidbody2D>()->Velocity().Length(), 2) << "flung off the tip";
}

TEST_F(PhysicsTest, ConstantForcePushesEachStepUntilDisabled) {
    struct Case {
        float rotation;
        Vec2 force, relative;
        Vec2 velocity; // after 0.2 s with mass 2
    } cases[] = {
        {0, {0, 4}, {}, {0, 0.4f}},
        {90, {}, {4, 0}, {0, 0.4f}}, // relative force turns with the body
        {90, {2, 0}, {0, 2}, {0, 0}},
    };
    for (const Case& c : cases) {
        Object* o = At("Unit", {0, 0});
        o->GetTransform().SetLocalEulerAngles({0, 0, c.rotation});
        auto* rb = Ball(o);
        rb->SetMass(2);
        rb->SetConstraints(ph::constraints::FreezeRotation);
        auto* f = o->AddComponent<ph::ConstantForce2D>(c.force);
        f->SetRelativeForce(c.relative);
        Step(10);
        EXPECT_NEAR(rb->Velocity().x, c.velocity.x, 1e-4) << c.rotation;
        EXPECT_NEAR(rb->Velocity().y, c.velocity.y, 1e-4) << c.rotation;
        f->SetEnabled(false);
        Step(10);
        EXPECT_NEAR(rb->Velocity().y, c.velocity.y, 1e-4) << "no longer pushed";
        Engine().DestroyImmediate(o);
    }
}

// A body switched between kinematic and dynamic keeps its velocity. Contacts that hold across
// the switch go on unreported; those the new type cannot have end after the next step.
TEST_F(PhysicsTest, TypeSwitchKeepsVelocityAndOnlyRealContactChanges) {
    Object* runner = At("Runner", {5, 5});
    auto* free = Ball(runner);
    free->SetVelocity({0.5f, -2});
    free->SetType(BodyType::Kinematic);
    EXPECT_EQ(free->Velocity(), Vec2(0.5f, -2));
    Step();
    EXPECT_EQ(free->Velocity(), Vec2(0.5f, -2)) << "a kinematic body keeps its course";
    free->SetType(BodyType::Dynamic);
    EXPECT_EQ(free->Velocity(), Vec2(0.5f, -2));

    Object* wall = At("Wall", {0, 1});
    wall->AddComponent<ph::BoxCollider2D>(Vec2{10, 1});
    Object* unit = At("Unit", {0, 0.25f});
    auto* rb = Ball(unit, 0.25f);
    unit->AddComponent<ph::ConstantForce2D>(Vec2{0, 1});
    Object* mate = At("Mate", {0.45f, 0.1f});
    Ball(mate, 0.25f);
    mate->AddComponent<ph::ConstantForce2D>(Vec2{-1, 0.5f}); // leans on the unit
    auto* lu = Listen(unit);
    auto* lm = Listen(mate);
    Step(3);
    ASSERT_EQ(lm->Summary(), (Strings{"enter Unit"}));
    ASSERT_EQ(lu->heard.size(), 2u);
    lu->heard.clear();
    lm->heard.clear();

    rb->SetType(BodyType::Kinematic);
    Step();
    // Kinematic against static: no contact any more. Against the dynamic mate: still one.
    EXPECT_EQ(lu->Summary(), Strings{"exit Wall"});
    EXPECT_TRUE(lm->heard.empty());
    rb->SetType(BodyType::Dynamic);
    Step();
    EXPECT_EQ(lu->Summary(), (Strings{"exit Wall", "enter Wall"}));
    EXPECT_TRUE(lm->heard.empty());
    std::vector<ph::Collider2D*> touching;
    unit->GetComponent<ph::Collider2D>()->GetContacts(touching);
    EXPECT_EQ(touching.size(), 2u);
}

TEST_F(PhysicsTest, ConstraintsFreezeTheirAxes) {
    namespace c = ph::constraints;
    struct Case {
        uint8_t flags;
        bool xMoves, yMoves, turns;
    } cases[] = {
        {c::None, true, true, true},
        {c::FreezePositionX, false, true, true},
        {c::FreezePositionY, true, false, true},
        {c::FreezeRotation, true, true, false},
        {c::FreezeAll, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.flags));
        Object* o = At("Unit", {1, 1});
        auto* rb = o->AddComponent<ph::Rigidbody2D>();
        o->AddComponent<ph::BoxCollider2D>();
        rb->SetConstraints(k.flags);
        auto* f = o->AddComponent<ph::ConstantForce2D>(Vec2{3, 3});
        f->SetTorque(5);
        // A second body bumps into it too, which a frozen axis must also withstand.
        Object* bumper = At("Bumper", {-1, 0});
        Ball(bumper, 0.5f)->SetVelocity({10, 10});
        Step(20);
        Vec2 p = rb->Position();
        EXPECT_EQ(std::abs(p.x - 1) > 1e-3f, k.xMoves) << p.x;
        EXPECT_EQ(std::abs(p.y - 1) > 1e-3f, k.yMoves) << p.y;
        EXPECT_EQ(std::abs(rb->Rotation()) > 1e-2f, k.turns) << rb->Rotation();
        EXPECT_EQ(o->GetTransform().Position().xy(), p);
        Engine().DestroyImmediate(o);
        Engine().DestroyImmediate(bumper);
    }
}

TEST_F(PhysicsTest, MassAndGravityScaleShapeTheMotion) {
    ASSERT_TRUE(world->SetGravity({0, -10}));
    struct Case {
        float mass, gravityScale;
        Vec2 impulse;
        float vy; // after 0.2 s
    } cases[] = {{1, 0, {}, 0}, {1, 1, {}, -2}, {3, 2, {}, -4}, {2, 0, {0, 3}, 1.5f}, {0.5f, 0, {0, 3}, 6}};
    for (const Case& c : cases) {
        Object* o = At("Unit", {0, 0});
        auto* rb = Ball(o);
        rb->SetMass(c.mass);
        rb->SetGravityScale(c.gravityScale);
        rb->AddForce(c.impulse, ph::ForceMode::Impulse);
        Step(10);
        EXPECT_NEAR(rb->Velocity().y, c.vy, 1e-4) << c.mass << " " << c.gravityScale;
        Engine().DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, DragSlowsABody) {
    Object* o = At("Unit", {0, 0});
    auto* rb = Ball(o);
    rb->SetDrag(5);
    rb->SetVelocity({10, 0});
    Step(50);
    EXPECT_LT(rb->Velocity().x, 0.1f);
    EXPECT_GT(rb->Velocity().x, 0);
}

TEST_F(PhysicsTest, BodiesFollowTheirTransformAndWriteBackXYAndTurnOnly) {
    Object* o = At("Unit", {0, 0});
    o->GetTransform().SetLocalPosition({0, 0, 3});
    auto* rb = Ball(o);
    rb->SetAngularDrag(0);
    rb->SetVelocity({1, 0});
    rb->SetAngularVelocity(90);
    Step(10);
    Vec3 p = o->GetTransform().Position();
    EXPECT_NEAR(p.x, 0.2f, 1e-5);
    EXPECT_EQ(p.z, 3) << "z is the object's own";
    EXPECT_NEAR(o->GetTransform().EulerAngles().z, 18, 1e-3);

    // Climbing in z is no teleport: the motion carries on undisturbed.
    o->GetTransform().SetLocalPosition({p.x, p.y, 5});
    Step(10);
    EXPECT_NEAR(o->GetTransform().Position().x, 0.4f, 1e-5);
    EXPECT_EQ(o->GetTransform().Position().z, 5);
    EXPECT_NEAR(rb->Rotation(), 36, 1e-3);

    // Moving the transform teleports the body, keeping its velocity.
    o->GetTransform().SetLocalPosition({10, 10, 5});
    o->GetTransform().SetLocalEulerAngles({0, 0, 0});
    world->SyncTransforms();
    EXPECT_EQ(rb->Position(), Vec2(10, 10));
    EXPECT_NEAR(rb->Rotation(), 0, 1e-4);
    Step(10);
    EXPECT_NEAR(rb->Position().x, 10.2f, 1e-4);

    // A body under a parent follows the parent's moves.
    Object* squad = At("Squad", {0, 0});
    Object* member = At("Member", {1, 0}, squad);
    auto* mrb = Ball(member);
    squad->GetTransform().SetLocalPosition({5, 0, 0});
    Step();
    EXPECT_NEAR(mrb->Position().x, 6, 1e-5);
    EXPECT_NEAR(member->GetTransform().Position().x, 6, 1e-5);
    EXPECT_NEAR(member->GetTransform().LocalPosition().x, 1, 1e-5);

    // A moving member written back step after step still sees every move made after a write-back:
    // its parent's, and its own.
    mrb->SetVelocity({1, 0});
    Step(5);
    const float x = mrb->Position().x;
    EXPECT_NEAR(member->GetTransform().Position().x, x, 1e-5);
    squad->GetTransform().SetLocalPosition({5, 3, 0});
    world->SyncTransforms();
    EXPECT_NEAR(mrb->Position().y, 3, 1e-5);
    EXPECT_NEAR(mrb->Position().x, x, 1e-5);
    Step(2);
    member->GetTransform().SetPosition({-4, -4, 0});
    world->SyncTransforms();
    EXPECT_EQ(mrb->Position(), Vec2(-4, -4));
    Step();
    EXPECT_NEAR(member->GetTransform().Position().x, -4 + 0.02f * mrb->Velocity().x, 1e-3);
}

TEST_F(PhysicsTest, CollidersWithoutABodyAreStaticAndFollowTheirObject) {
    Object* post = At("Post", {0, 0});
    auto* box = post->AddComponent<ph::BoxCollider2D>();
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(box->InWorld());
    post->GetTransform().SetLocalPosition({5, 0, 0});
    Step();
    EXPECT_TRUE(box->OverlapPoint({5, 0}));
    EXPECT_FALSE(box->OverlapPoint({0, 0}));

    // Gaining a body takes the collider along; losing it leaves the collider static again.
    auto* rb = post->AddComponent<ph::Rigidbody2D>();
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    world->SetGravity({0, -10});
    Step(10);
    EXPECT_LT(post->GetTransform().Position().y, -0.1f);
    Engine().Destroy(rb);
    Step(2);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(box->InWorld());
    float y = post->GetTransform().Position().y;
    Step(5);
    EXPECT_EQ(post->GetTransform().Position().y, y);
}

TEST_F(PhysicsTest, ScriptSteppingAndPauseKeepVelocities) {
    Object* a = At("A", {0, 0});
    auto* rb = Ball(a);
    rb->SetVelocity({1, 0});
    Object* b = At("B", {1.05f, 0});
    Ball(b);
    auto* la = Listen(a);

    world->SetAutoSimulation(false);
    Step(10);
    EXPECT_EQ(world->StepCount(), 0);
    EXPECT_EQ(rb->Position(), Vec2(0, 0));
    // Script steps hand out their contacts before returning.
    ASSERT_TRUE(world->Simulate(0.05f));
    ASSERT_TRUE(world->Simulate(0.05f));
    EXPECT_EQ(la->Summary(), Strings{"enter B"});
    EXPECT_EQ(world->StepCount(), 2);

    world->SetAutoSimulation(true);
    EXPECT_FALSE(world->Simulate(0.05f));
    EXPECT_TRUE(logs.Contains("Simulate", platform::log::Level::Error));
    Vec2 v = rb->Velocity();
    world->Pause();
    Step(10);
    EXPECT_EQ(world->StepCount(), 2);
    world->Resume();
    EXPECT_EQ(rb->Velocity(), v);
    Step();
    EXPECT_EQ(world->StepCount(), 3);
}

// Trigger radii grow and shrink at run time (magnets): contacts that still hold carry on,
// new overlaps begin in the next step, lost ones end.
TEST_F(PhysicsTest, GeometryChangesKeepContactsThatStillHold) {
    Object* magnet = At("Magnet", {0, 0});
    auto* field = magnet->AddComponent<ph::CircleCollider2D>(1.0f);
    field->SetTrigger(true);
    auto* lm = Listen(magnet);
    Object* nearCoin = At("Near", {0.5f, 0});
    nearCoin->AddComponent<ph::CircleCollider2D>(0.1f);
    nearCoin->AddComponent<ph::Rigidbody2D>();
    Object* farCoin = At("Far", {2.5f, 0});
    farCoin->AddComponent<ph::CircleCollider2D>(0.1f);
    farCoin->AddComponent<ph::Rigidbody2D>();
    Step();
    ASSERT_EQ(lm->Summary(), Strings{"trigger-enter Near"});

    ASSERT_TRUE(field->SetRadius(3));
    Step();
    EXPECT_EQ(lm->Summary(), (Strings{"trigger-enter Near", "trigger-enter Far"}));
    ASSERT_TRUE(field->SetRadius(1.5f));
    Step();
    EXPECT_EQ(lm->Summary(), (Strings{"trigger-enter Near", "trigger-enter Far", "trigger-exit Far"}));
    ASSERT_TRUE(field->SetOffset({0.5f, 0}));
    Step();
    EXPECT_EQ(lm->heard.size(), 3u);
    std::vector<ph::Collider2D*> inside;
    field->GetContacts(inside);
    EXPECT_EQ(inside.size(), 1u);
}

// A crowd placed at full size and then scaled down: the broad phase must follow the smaller
// shapes, or every unit keeps a Box2D contact with each neighbour its old size reached. The
// overlaps that still hold carry on through the change.
TEST_F(PhysicsTest, ShrunkCollidersStopPairingWithWhatTheirOldSizeReached) {
    constexpr float kSpacing = 0.55f;
    std::vector<ph::CircleCollider2D*> row;
    std::vector<Listener*> heard;
    for (int i = 0; i < 6; ++i) {
        Object* unit = At("Unit", {static_cast<float>(i) * kSpacing, 0});
        unit->AddComponent<ph::Rigidbody2D>()->SetGravityScale(0);
        row.push_back(unit->AddComponent<ph::CircleCollider2D>(0.5f));
        row.back()->SetTrigger(true); // overlapping, without pushing each other apart
        heard.push_back(Listen(unit));
    }
    auto setRadius = [&](float r) {
        for (auto* c : row)
            ASSERT_TRUE(c->SetRadius(r));
        Step();
    };
    Step();
    const Strings twoNeighbours{"trigger-enter Unit", "trigger-enter Unit"};
    ASSERT_EQ(heard[2]->Summary(), twoNeighbours);
    // Neighbours overlap; the next ones along only have fat boxes within reach.
    EXPECT_EQ(world->Box2D().GetContactCount(), 5 + 4);

    setRadius(0.3f);
    EXPECT_EQ(heard[2]->Summary(), twoNeighbours);
    EXPECT_EQ(world->Box2D().GetContactCount(), 5);
    setRadius(0.5f);
    EXPECT_EQ(heard[2]->Summary(), twoNeighbours);
    EXPECT_EQ(world->Box2D().GetContactCount(), 5 + 4);
    setRadius(0.25f);
    EXPECT_EQ(heard[2]->Summary(), (Strings{"trigger-enter Unit", "trigger-enter Unit", "trigger-exit Unit",
                                            "trigger-exit Unit"}));
    for (size_t i = 0; i < row.size(); ++i)
        EXPECT_EQ(row[i]->GetTransform().Position().x, static_cast<float>(i) * kSpacing) << "refit moved it";

    // A body out of the simulation has no broad-phase boxes: its shape still changes, and it
    // pairs again at its new size when it comes back.
    auto* off = row[0]->AttachedRigidbody();
    off->SetSimulated(false);
    ASSERT_TRUE(row[0]->SetRadius(0.5f));
    off->SetSimulated(true);
    Step();
    EXPECT_EQ(heard[0]->Summary().back(), "trigger-enter Unit");
}

TEST_F(PhysicsTest, SwitchingTheTriggerFlagRestartsContactsAsTheOtherKind) {
    Object* pad = At("Pad", {0, 0});
    auto* box = pad->AddComponent<ph::BoxCollider2D>(Vec2{4, 1});
    Object* unit = At("Unit", {0, 0.74f});
    Ball(unit, 0.25f);
    unit->AddComponent<ph::ConstantForce2D>(Vec2{0, -1});
    auto* lp = Listen(pad);
    Step();
    ASSERT_EQ(lp->Summary(), Strings{"enter Unit"});

    box->SetTrigger(true);
    EXPECT_EQ(lp->Summary(), (Strings{"enter Unit", "exit Unit"})) << "ended at once";
    Step();
    EXPECT_EQ(lp->Summary(), (Strings{"enter Unit", "exit Unit", "trigger-enter Unit"}));
    box->SetTrigger(false);
    Step();
    EXPECT_EQ(lp->Summary(),
              (Strings{"enter Unit", "exit Unit", "trigger-enter Unit", "trigger-exit Unit", "enter Unit"}));
}
