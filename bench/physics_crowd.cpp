// A crowd of circle units pushed by constant force up a 7-unit corridor, jamming into a row
// of static boxes with narrow gaps and streaming through four large triggers: our physics
// layer (scene objects, components, contact hand-out, transform write-back, one engine frame
// per step) against the same world on bare Box2D with a counting listener.
//
// Both worlds are built side by side and stepped in turn, so that whatever else the machine
// is doing falls on both alike. After 120 warm-up steps each of the next 240 steps is timed;
// the medians and their ratio are printed as "ratio N=<n> <value>".
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/physics/ConstantForce2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SimpleColliders.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

namespace ph = platform::physics;
using platform::Vec2;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmup = 120;
constexpr int kMeasured = 240;
constexpr float kRadius = 0.25f;
constexpr float kSpacing = 0.55f;
constexpr int kPerRow = 12;
constexpr float kFrontRow = 11.0f;
constexpr float kPush = 3.0f; // with mass 1 and drag 1: 3 units per second at most
constexpr float kFriction = 0.4f;

struct Box {
    Vec2 center, size;
    bool trigger;
};

// Walls, the row of boxes (five gaps of 0.6: one unit at a time) and the four triggers.
std::vector<Box> Course() {
    std::vector<Box> boxes = {{{-4, 0}, {1, 300}, false}, {{4, 0}, {1, 300}, false}};
    for (float x : {-2.4f, -0.8f, 0.8f, 2.4f})
        boxes.push_back({{x, 12.25f}, {1, 0.5f}, false});
    for (float y : {-10.0f, 0.0f, 16.0f, 22.0f})
        boxes.push_back({{0, y}, {7, 3}, true});
    return boxes;
}

Vec2 UnitStart(int i) {
    int row = i / kPerRow, col = i % kPerRow;
    return {-3.025f + static_cast<float>(col) * kSpacing, kFrontRow - static_cast<float>(row) * kSpacing};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// --- our layer ---

struct Counter : platform::Component, ph::IContactListener {
    int64_t collisions = 0, triggers = 0;
    void OnCollisionEnter2D(const ph::Collision2D&) override { ++collisions; }
    void OnCollisionExit2D(const ph::Collision2D&) override { ++collisions; }
    void OnTriggerEnter2D(ph::Collider2D&) override { ++triggers; }
    void OnTriggerExit2D(ph::Collider2D&) override { ++triggers; }
};

class LayerCrowd {
public:
    explicit LayerCrowd(int n)
        : m_Engine(std::make_unique<platform::Engine>(
              std::make_unique<platform::VirtualClock>(static_cast<double>(kDt)))) { // one fixed step a frame
        m_Engine->GetTime().SetFixedDeltaTime(kDt);
        for (const Box& b : Course()) {
            platform::Object* o = m_Engine->CreateObject(b.trigger ? "Trigger" : "Block");
            o->GetTransform().SetLocalPosition({b.center.x, b.center.y, 0});
            auto* box = o->AddComponent<ph::BoxCollider2D>(b.size);
            box->SetTrigger(b.trigger);
            box->SetFriction(kFriction);
        }
        for (int i = 0; i < n; ++i) {
            platform::Object* o = m_Engine->CreateObject("Unit");
            Vec2 p = UnitStart(i);
            o->GetTransform().SetLocalPosition({p.x, p.y, 0});
            auto* rb = o->AddComponent<ph::Rigidbody2D>();
            rb->SetDrag(1);
            rb->SetConstraints(ph::constraints::FreezeRotation);
            o->AddComponent<ph::CircleCollider2D>(kRadius);
            o->AddComponent<ph::ConstantForce2D>(Vec2{0, kPush});
            m_Counters.push_back(o->AddComponent<Counter>());
        }
    }
    void Step() { m_Engine->Step(); }
    int64_t Calls() const {
        int64_t sum = 0;
        for (const Counter* c : m_Counters)
            sum += c->collisions + c->triggers;
        return sum;
    }

private:
    std::unique_ptr<platform::Engine> m_Engine;
    std::vector<Counter*> m_Counters;
};

// --- bare Box2D ---

struct BareUnit {
    b2Body* body = nullptr;
    int64_t collisions = 0, triggers = 0;
};

// The least a game on bare Box2D would do: count each unit's begins and ends.
struct BareListener : b2ContactListener {
    static void Count(b2Contact* c) {
        bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        for (b2Fixture* f : {c->GetFixtureA(), c->GetFixtureB()})
            if (auto* u = reinterpret_cast<BareUnit*>(f->GetUserData().pointer))
                ++(trigger ? u->triggers : u->collisions);
    }
    void BeginContact(b2Contact* c) override { Count(c); }
    void EndContact(b2Contact* c) override { Count(c); }
};

class BareCrowd {
public:
    explicit BareCrowd(int n) : m_Units(static_cast<size_t>(n)) {
        m_World.SetContactListener(&m_Listener);
        for (const Box& b : Course()) {
            b2BodyDef def;
            def.position.Set(b.center.x, b.center.y);
            b2Body* body = m_World.CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(b.size.x / 2, b.size.y / 2);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.isSensor = b.trigger;
            fd.friction = kFriction;
            body->CreateFixture(&fd);
        }
        for (int i = 0; i < n; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            Vec2 p = UnitStart(i);
            def.position.Set(p.x, p.y);
            def.linearDamping = 1;
            def.fixedRotation = true;
            b2Body* body = m_World.CreateBody(&def);
            b2CircleShape shape;
            shape.m_radius = kRadius;
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = 1;
            fd.friction = kFriction;
            fd.userData.pointer = reinterpret_cast<uintptr_t>(&m_Units[static_cast<size_t>(i)]);
            body->CreateFixture(&fd);
            b2MassData md{1, {0, 0}, 0};
            body->SetMassData(&md);
            m_Units[static_cast<size_t>(i)].body = body;
        }
    }
    void Step() {
        for (BareUnit& u : m_Units)
            u.body->ApplyForceToCenter({0, kPush}, true);
        m_World.Step(kDt, 8, 3);
    }
    int64_t Calls() const {
        int64_t sum = 0;
        for (const BareUnit& u : m_Units)
            sum += u.collisions + u.triggers;
        return sum;
    }

private:
    b2World m_World{b2Vec2(0, 0)};
    BareListener m_Listener;
    std::vector<BareUnit> m_Units;
};

struct Result {
    double layer, bare;
};
std::map<int, Result> g_Results;

template <class World> double TimedStep(World& world) {
    auto t0 = Clock::now();
    world.Step();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_Crowd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    platform::log::SetMinimumLevel(platform::log::Level::Warning);
    LayerCrowd layer(n);
    BareCrowd bare(n);
    for (int i = 0; i < kWarmup; ++i) {
        layer.Step();
        bare.Step();
    }
    std::vector<double> layerTimes, bareTimes;
    layerTimes.reserve(kMeasured);
    bareTimes.reserve(kMeasured);
    bool layerFirst = true;
    for (auto _ : state) {
        // Taking turns at going first, so that neither always steps on a cache the other left.
        double l = 0, b = 0;
        if (layerFirst) {
            l = TimedStep(layer);
            b = TimedStep(bare);
        } else {
            b = TimedStep(bare);
            l = TimedStep(layer);
        }
        layerFirst = !layerFirst;
        layerTimes.push_back(l);
        bareTimes.push_back(b);
        state.SetIterationTime(l);
    }
    Result r{Median(layerTimes), Median(bareTimes)};
    g_Results[n] = r;
    state.counters["layer_ms"] = r.layer * 1e3;
    state.counters["bare_ms"] = r.bare * 1e3;
    state.counters["ratio"] = r.layer / r.bare;
    state.counters["layer_calls"] = static_cast<double>(layer.Calls());
    state.counters["bare_calls"] = static_cast<double>(bare.Calls());
}

BENCHMARK(BM_Crowd)->Arg(250)->Arg(1000)->Arg(2000)->Iterations(kMeasured)->UseManualTime()->Unit(
    benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [n, r] : g_Results) {
        std::printf("N=%d median step: layer %.3f ms, bare Box2D %.3f ms\n", n, r.layer * 1e3, r.bare * 1e3);
        std::printf("ratio N=%d %.3f\n", n, r.layer / r.bare);
    }
    return 0;
}
