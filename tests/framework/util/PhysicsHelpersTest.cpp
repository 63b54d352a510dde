// The crowd-unit trigger relay, the plane point under a pixel and turning a body about a pivot.
#include "framework/util/CameraExtensions.h"
#include "framework/util/RigidbodyExtensions.h"
#include "framework/util/Trigger2DListener.h"
#include "platform/physics/LayerNumber.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SimpleColliders.h"
#include "tests/support/Headless.h"

using namespace platform::physics;

// Runs the physics helpers in a headless engine: a trigger that passes on units of some layers
// only, a ray from a pixel to a plane, and the turn of a body about a point. The fixture's Unit
// builds the small round bodies that the trigger and rotation tests share. Contacts need simulated
// time before the listener hears of them, while the ray and the turn are read straight after the
// call.
class PhysicsHelpersTest : public testing_support::HeadlessTest {
protected:
    platform::Object* Unit(const char* name, int layer, platform::Vec2 at) {
        platform::Object* o = Create(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition({at.x, at.y, 0});
        o->AddComponent<Rigidbody2D>();
        o->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
        return o;
    }
};

TEST_F(PhysicsHelpersTest, TriggerRelaysOnlyCrowdUnits) {
    Engine().Service<PhysicsWorld>();
    platform::Object* gate = Engine().CreateHeldObject("Gate");
    gate->AddComponent<BoxCollider2D>()->SetSize({4, 1});
    auto* listener = gate->AddComponent<Trigger2DListener>();
    Engine().Release(*gate);
    EXPECT_TRUE(gate->GetComponent<BoxCollider2D>()->IsTrigger());
    std::vector<std::string> entered;
    listener->Entered.Add([&](Collider2D& c) { entered.push_back(c.GetObject().Name()); });
    // The gate covers x from -2 to 2 and y from -0.5 to 0.5, so all three units start inside it
    // and only the layer can keep the enemy out of the list.
    Unit("soldier", LayerNumber::Guy, {-1, 0});
    Unit("climber", LayerNumber::GuyFloor2, {0, 0});
    Unit("enemy", LayerNumber::BadGuy, {1, 0});
    StepSeconds(0.2);
    // Sorted so that the test does not depend on the order in which contacts are reported.
    std::sort(entered.begin(), entered.end());
    EXPECT_EQ(entered, (std::vector<std::string>{"climber", "soldier"}));
}

TEST_F(PhysicsHelpersTest, TriggerWithoutColliderIsAnError) {
    Create("Lonely")->AddComponent<Trigger2DListener>();
    EXPECT_TRUE(logs.Contains("no 2D collider", platform::log::Level::Error));
}

TEST_F(PhysicsHelpersTest, ScreenToPlanePointOnlyInFrontOfTheCamera) {
    platform::Object* camObject = Create("Camera");
    auto* camera = camObject->AddComponent<platform::render::Camera>();
    camObject->GetTransform().SetPosition({0, 5, -10}); // looking along +z
    // Projecting a point straight ahead gives the middle pixel without the test having to know the
    // screen size.
    platform::Vec3 centre = camera->WorldToScreenPoint({0, 5, 0});
    platform::Vec3 point{1, 1, 1};
    platform::render::Plane wall({0, 0, -1}, platform::Vec3{0, 0, 0});
    ASSERT_TRUE(CameraExtensions::ScreenToPlanePoint(*camera, centre, wall, point));
    EXPECT_NEAR(point.y, 5, 1e-3);
    platform::render::Plane behind({0, 0, 1}, platform::Vec3{0, 0, -20}); // met only behind the camera
    EXPECT_FALSE(CameraExtensions::ScreenToPlanePoint(*camera, centre, behind, point));
    // The earlier hit left (0, 5, 0) in the variable, so zero shows that a miss overwrites the
    // output.
    EXPECT_EQ(point, (platform::Vec3{0, 0, 0}));
}

TEST_F(PhysicsHelpersTest, RotateAroundMovesAndTurnsTheBody) {
    platform::Object* o = Unit("spinner", 0, {2, 0});
    auto* body = o->GetComponent<Rigidbody2D>();
    // A quarter turn about the origin takes (2, 0) to (0, 2) and adds 90 degrees to the body's own
    // angle. No step follows, so both must be readable at once.
    RigidbodyExtensions::RotateAround(*body, {0, 0, 0}, platform::Quat::Euler({0, 0, 90}));
    EXPECT_NEAR(body->Position().x, 0, 1e-4);
    EXPECT_NEAR(body->Position().y, 2, 1e-4);
    EXPECT_NEAR(body->Rotation(), 90, 1e-3);
}
