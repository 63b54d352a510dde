#pragma once
// A headless engine whose frames are exactly one fixed physics step each, with helpers that
// build bodies and a component that writes down every contact call it hears.
#include "platform/physics/Collider2D.h"
#include "platform/physics/ConstantForce2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SimpleColliders.h"
#include "tests/support/Headless.h"

#include <string>
#include <vector>

namespace physics_test {

namespace ph = platform::physics;
using platform::Object;
using platform::Vec2;

struct Heard {
    std::string what;  // "enter", "exit", "trigger-enter", "trigger-exit"
    std::string other; // the other object's name
    int64_t step;      // world step count when heard
    platform::FramePhase phase;
    ph::Collision2D collision;
};

class Listener : public platform::Component, public ph::IContactListener {
public:
    void OnCollisionEnter2D(const ph::Collision2D& c) override { Note("enter", c.OtherObject(), &c); }
    void OnCollisionExit2D(const ph::Collision2D& c) override { Note("exit", c.OtherObject(), &c); }
    void OnTriggerEnter2D(ph::Collider2D& other) override {
        Note("trigger-enter", other.GetObject(), nullptr);
    }
    void OnTriggerExit2D(ph::Collider2D& other) override { Note("trigger-exit", other.GetObject(), nullptr); }

    // "enter B", "trigger-exit C", ... in the order heard.
    std::vector<std::string> Summary() const {
        std::vector<std::string> out;
        for (const auto& h : heard)
            out.push_back(h.what + " " + h.other);
        return out;
    }

    std::vector<Heard> heard;

private:
    void Note(const char* what, const Object& other, const ph::Collision2D* c) {
        auto& world = GetEngine().Service<ph::PhysicsWorld>();
        heard.push_back(
            {what, other.Name(), world.StepCount(), GetEngine().CurrentPhase(), c ? *c : ph::Collision2D{}});
    }
};

class PhysicsTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Clock().SetStep(0.02); // one frame, one fixed step
        world = &Engine().Service<ph::PhysicsWorld>();
    }

    Object* At(const char* name, Vec2 p, Object* parent = nullptr) {
        Object* o = Create(name, parent);
        o->GetTransform().SetLocalPosition({p.x, p.y, 0});
        return o;
    }
    ph::Rigidbody2D* Ball(Object* o, float radius = 0.5f, ph::BodyType type = ph::BodyType::Dynamic) {
        auto* rb = o->AddComponent<ph::Rigidbody2D>(type);
        o->AddComponent<ph::CircleCollider2D>(radius);
        return rb;
    }
    Listener* Listen(Object* o) { return o->AddComponent<Listener>(); }

    ph::PhysicsWorld* world = nullptr;
};

} // namespace physics_test
