// The final battle: 110 enemies of a formation against N own units in the 7-unit corridor under
// the zone, every unit a GuyController (state steering, fixed-step contact melee, animator
// sampling) and the zone pairing targets every period; against the same circles on bare Box2D
// with a counting listener, stepped as many times, each body pushed by the force its game unit
// chose for that step (copied outside the timing), so that both crowds move alike. The units'
// contact melee pushes away whoever a chasing unit newly touches; the bare world does the same
// after each step from its own new contacts, with each unit's state copied from its game unit,
// so that both worlds churn alike.
//
// Health is set out of reach, so that no one dies and both worlds keep the same bodies while
// they are measured: the melee still runs on every contact.
//
// `--power=NAME` (earth, wind, fire, ice, lightning, water, magnet) fights with that legacy power
// of the game's data: the scene's power manager hears the zone's battle start and the units'
// contacts, and its effects (boulders, gusts, flames, clouds) are the game's templates under a
// debris node. The bare world has no such bodies: their cost shows in the ratio. Lightning
// kills whom it strikes whatever the health, so the game world loses a few bodies. The frame and the fixed
// step are both 0.02 s, so each engine frame is one physics step. After 120 warm-up frames each of the next
// 240 is timed; medians and their ratio are printed as "ratio N=<n> <value>", with the heap allocations of
// the measured frames and the process's peak resident size.
#include "crowd/pools/TemplateManager.h"
#include "crowd/powers/PowerContentTypes.h"
#include "crowd/powers/PowerData.h"
#include "crowd/powers/PowerManager.h"
#include "crowd/powers/PowerWorld.h"
#include "crowd/units/GuyController.h"
#include "crowd/units/UnitWorld.h"
#include "crowd/zones/BattleZone.h"
#include "crowd/zones/ZoneWorld.h"
#include "framework/util/QvRandom.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/physics/ConstantForce2D.h"
#include "platform/physics/PhysicsContentTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/render/RenderContentTypes.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/feedback/ShellFeedbackTypes.h"
#include "shell/player/PlayerModel.h"
#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Crowd::GuyController;
using Crowd::GuyFaction;
using Crowd::IGuyController;
using platform::Vec2;
using platform::Vec3;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 0.02f;
constexpr int kWarmup = 120;
constexpr int kMeasured = 240;
constexpr int kEnemies = 110;
constexpr float kZoneY = 40;
constexpr float kFrontRow = 32.5f; // just below the engage box (y 33 to 47)
constexpr float kSpacing = 0.35f;
constexpr int kPerRow = 19;
constexpr float kUnreachableHealth = 1e9f;
// GuyController's own body: radius 0.5 at scale 0.3, mass 1, drag 4, push maxSpeed 4.
constexpr float kRadius = 0.15f;
constexpr float kDrag = 4;
constexpr float kPush = 4;

struct Wall {
    Vec2 center, size;
};
constexpr Wall kWalls[] = {{{-4, 20}, {1, 80}}, {{4, 20}, {1, 80}}};

// The power of --power, as the game's data asset "Powers/Classic/<Name>"; empty: none.
std::string g_Power;

Vec2 OwnStart(int i) {
    int row = i / kPerRow, col = i % kPerRow;
    return {-3.15f + static_cast<float>(col) * kSpacing, kFrontRow - static_cast<float>(row) * kSpacing};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// What the bare world copies from a game unit each step to push as it would.
struct Mind {
    Crowd::GuyState state = Crowd::GuyState::Running;
    float explosionForce = 0;
    bool bad = false;
};

// --- the game's frame ---

class GameBattle {
public:
    explicit GameBattle(int n)
        : m_Engine(std::make_unique<platform::Engine>(
              std::make_unique<platform::VirtualClock>(static_cast<double>(kDt)))) {
        m_Engine->GetTime().SetFixedDeltaTime(kDt);
        QvRandom::SetSeed(7);
        Crowd::UnitWorld& units = Crowd::UnitWorld::Current();
        units = Crowd::UnitWorld{};
        units.removeGuy = [this](GuyController& guy) { Remove(guy); };
        Crowd::ZoneWorld& zones = Crowd::ZoneWorld::Current();
        zones = Crowd::ZoneWorld{};
        zones.goodGuys = [this] { return std::span<IGuyController* const>(m_Good); };
        zones.addBadGuy = [this](Vec3 p) -> IGuyController* {
            GuyController* guy = MakeGuy(GuyFaction::Bad, p);
            m_Bad.push_back(guy);
            return guy;
        };
        m_Good.reserve(static_cast<size_t>(n));
        m_Bad.reserve(BattleFormationsMax());
        if (!g_Power.empty()) ArmPower();

        for (const Wall& w : kWalls) {
            platform::Object* o = m_Engine->CreateObject("Wall");
            o->GetTransform().SetLocalPosition({w.center.x, w.center.y, 0});
            o->AddComponent<platform::physics::BoxCollider2D>(w.size);
        }
        platform::Object* zoneObject = m_Engine->CreateObject("FinalZone");
        zoneObject->GetTransform().SetPosition({0, kZoneY, 0});
        m_Zone = zoneObject->AddComponent<Crowd::BattleZone>();
        m_Zone->distanceBetweenGuys = 0.5f;
        m_Zone->engageZoneSize = {7, 14};
        m_Zone->targetUpdateFrequenceSeconds = 0.25f;
        m_Zone->Init(Crowd::BattleZoneInfo{kEnemies, false});
        for (int i = 0; i < n; ++i) {
            Vec2 p = OwnStart(i);
            m_Good.push_back(MakeGuy(GuyFaction::Good, {p.x, p.y, 0}));
        }
        for (IGuyController* guy : m_Good)
            static_cast<GuyController*>(guy)->WriteHealth(kUnreachableHealth);
        for (IGuyController* guy : m_Bad)
            static_cast<GuyController*>(guy)->WriteHealth(kUnreachableHealth);
    }
    ~GameBattle() {
        Crowd::UnitWorld::Current() = Crowd::UnitWorld{};
        Crowd::ZoneWorld::Current() = Crowd::ZoneWorld{};
        Powers::PowerWorld::Current() = {};
        Powers::PowerData::SetPowerMaker({});
        m_Engine.reset();
        if (!m_DataDir.empty()) {
            platform::storage::PlayerPrefs::Reset();
            platform::storage::DataFolder::SetPath({});
            std::error_code ec;
            std::filesystem::remove_all(m_DataDir, ec);
        }
    }
    // The power's strikes left in the battle, or -1 without one.
    int StrikesLeft() const {
        const Powers::Power* power = m_Power ? m_Power->CurrentPower() : nullptr;
        return power ? power->RemainingAttacks() : -1;
    }
    size_t Effects() const { return m_Debris ? m_Debris->ChildCount() : 0; }

    void Step() { m_Engine->Step(); }
    int Box2DContacts() {
        return m_Engine->Service<platform::physics::PhysicsWorld>().Box2D().GetContactCount();
    }
    // What Box2D itself took for the frame's physics step.
    double Box2DSeconds() {
        return m_Engine->Service<platform::physics::PhysicsWorld>().Box2D().GetProfile().step * 1e-3;
    }
    // The force each unit's state chose, own units then enemies.
    void Forces(std::vector<b2Vec2>& out) const {
        out.clear();
        for (auto* list : {&m_Good, &m_Bad})
            for (IGuyController* g : *list) {
                const platform::physics::ConstantForce2D* f = static_cast<GuyController*>(g)->Force();
                Vec2 v = f ? f->Force() : Vec2{};
                out.push_back({v.x, v.y});
            }
    }
    // Each unit's state and push strength, in the same order as Forces.
    void Minds(std::vector<Mind>& out) const {
        out.clear();
        for (auto* list : {&m_Good, &m_Bad})
            for (IGuyController* g : *list) {
                const auto* guy = static_cast<GuyController*>(g);
                out.push_back({guy->State(), guy->explosionForce, guy->faction == GuyFaction::Bad});
            }
    }
    int Enemies() const { return static_cast<int>(m_Bad.size()); }
    int Own() const { return static_cast<int>(m_Good.size()); }
    // Where each unit stands now, for the bare world's copy.
    void Bodies(std::vector<Vec2>& own, std::vector<Vec2>& enemies) const {
        for (IGuyController* g : m_Good)
            own.push_back({g->Position().x, g->Position().y});
        for (IGuyController* g : m_Bad)
            enemies.push_back({g->Position().x, g->Position().y});
    }
    int64_t Chasing() const {
        int64_t count = 0;
        for (IGuyController* g : m_Good)
            count += g->State() == Crowd::GuyState::RunningToTargetGuy;
        return count;
    }

private:
    // The scene's power manager with the legacy power selected, wired as the game wires it.
    void ArmPower() {
        // The selection is a preference: it goes to a folder of this run, not the user's.
        m_DataDir =
            std::filesystem::temp_directory_path() / ("ordwyn-bench-battle-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_DataDir);
        platform::storage::DataFolder::SetPath(m_DataDir);
        platform::storage::PlayerPrefs::Reset();
        auto& registry = platform::resources::ComponentRegistry::Instance();
        platform::render::RegisterRenderTypes(registry);
        platform::physics::RegisterPhysicsTypes(registry);
        RegisterShellFeedbackTypes(registry);
        Powers::RegisterCrowdPowerTypes(registry);
        Powers::InstallPowers();
        Powers::PowerWorld::Current().powerSettings = [] {
            PowerSettings settings;
            settings.heroEnabled = false;
            return settings;
        };
        m_Engine->CreateObject("Templates")->AddComponent<Crowd::TemplateManager>();
        m_Debris = m_Engine->CreateObject("Debris");
        Crowd::UnitWorld::Current().debrisParent = [this] { return m_Debris; };
        std::string name = g_Power;
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        auto* data = m_Engine->Service<platform::resources::Resources>().Load<Powers::PowerData>(
            "Powers/Classic/" + name);
        if (!data) {
            std::fprintf(stderr, "bench_battle: no power data 'Powers/Classic/%s'\n", name.c_str());
            std::exit(2);
        }
        platform::storage::PlayerPrefs::SetInt("PowerType", static_cast<int>(data->powerType));
        m_Power = m_Engine->CreateObject("Powers")->AddComponent<Powers::PowerManager>();
        m_Power->classicPowers = {data};
        m_Engine->Step();
        if (!m_Power->CurrentPower()) {
            std::fprintf(stderr, "bench_battle: the power '%s' made no instance\n", name.c_str());
            std::exit(2);
        }
    }
    static size_t BattleFormationsMax() { return 121; }
    GuyController* MakeGuy(GuyFaction faction, Vec3 p) {
        platform::Object* o = m_Engine->CreateObject(faction == GuyFaction::Good ? "GoodGuy" : "BadGuy");
        auto* guy = o->AddComponent<GuyController>();
        guy->faction = faction;
        guy->defaultDir = faction == GuyFaction::Good ? Vec2{0, 1} : Vec2{0, -1};
        guy->maxSpeed = kPush;
        guy->SetAllowedOutside(true);
        guy->SetPosition(p);
        guy->SetLevels();
        guy->ResetGuy();
        return guy;
    }
    void Remove(GuyController& guy) {
        for (auto* list : {&m_Good, &m_Bad}) {
            auto it = std::find(list->begin(), list->end(), static_cast<IGuyController*>(&guy));
            if (it == list->end()) continue;
            *it = list->back();
            list->pop_back();
        }
        guy.GetObject().SetActive(false);
    }

    std::unique_ptr<platform::Engine> m_Engine;
    std::filesystem::path m_DataDir;
    Powers::PowerManager* m_Power = nullptr;
    platform::Object* m_Debris = nullptr;
    Crowd::BattleZone* m_Zone = nullptr;
    std::vector<IGuyController*> m_Good;
    std::vector<IGuyController*> m_Bad;
};

// --- bare Box2D ---

struct BareUnit {
    b2Body* body = nullptr;
    b2Vec2 push;
    Mind mind;
    int64_t contacts = 0;
};

struct BareListener : b2ContactListener {
    static BareUnit* UnitOf(b2Fixture* f) { return reinterpret_cast<BareUnit*>(f->GetUserData().pointer); }
    static void Count(b2Contact* c) {
        for (b2Fixture* f : {c->GetFixtureA(), c->GetFixtureB()})
            if (BareUnit* u = UnitOf(f)) ++u->contacts;
    }
    void BeginContact(b2Contact* c) override {
        Count(c);
        // As the game's melee: only a contact with an enemy in it makes anyone react.
        BareUnit* a = UnitOf(c->GetFixtureA());
        BareUnit* b = UnitOf(c->GetFixtureB());
        if (a && b && (a->mind.bad || b->mind.bad)) begun.push_back({a, b});
    }
    void EndContact(b2Contact* c) override { Count(c); }
    std::vector<std::pair<BareUnit*, BareUnit*>> begun;
};

class BareBattle {
public:
    BareBattle(const std::vector<Vec2>& own, const std::vector<Vec2>& enemies) {
        m_World.SetContactListener(&m_Listener);
        for (const Wall& w : kWalls) {
            b2BodyDef def;
            def.position.Set(w.center.x, w.center.y);
            b2Body* body = m_World.CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(w.size.x / 2, w.size.y / 2);
            body->CreateFixture(&shape, 0);
        }
        m_Units.reserve(own.size() + enemies.size());
        m_Listener.begun.reserve(8 * (own.size() + enemies.size()));
        for (Vec2 p : own)
            Add(p, {0, kPush});
        for (Vec2 p : enemies)
            Add(p, {0, -kPush});
    }
    // The same pushes as the game's units chose this step (copied outside the timing).
    void SetPushes(const std::vector<b2Vec2>& pushes) {
        for (size_t i = 0; i < m_Units.size() && i < pushes.size(); ++i)
            m_Units[i].push = pushes[i];
    }
    int Box2DContacts() const { return m_World.GetContactCount(); }
    void SetMinds(const std::vector<Mind>& minds) {
        for (size_t i = 0; i < m_Units.size() && i < minds.size(); ++i)
            m_Units[i].mind = minds[i];
    }
    void Step() {
        for (BareUnit& u : m_Units)
            u.body->ApplyForceToCenter(u.push, true);
        m_World.Step(kDt, 8, 3);
        // Handed out after the step, as the game does.
        for (auto [a, b] : m_Listener.begun) {
            if (a->mind.bad) React(*b, *a); // the game asks the good side first
            React(*a, *b);
            if (!a->mind.bad) React(*b, *a);
        }
        m_Listener.begun.clear();
    }

private:
    static bool Positioned(Crowd::GuyState s) {
        return s == Crowd::GuyState::RunningToTargetPos || s == Crowd::GuyState::Climbing;
    }
    // A unit's answer to a new contact: one still running takes an enemy as its target, and a
    // chasing one pushes whatever it touched away.
    static void React(BareUnit& self, BareUnit& other) {
        using Crowd::GuyState;
        if (self.mind.state == GuyState::Running) {
            if (other.mind.bad == self.mind.bad || other.mind.state == GuyState::Climbing) return;
            if (!Positioned(other.mind.state)) self.mind.state = GuyState::RunningToTargetGuy;
        }
        if (self.mind.state != GuyState::RunningToTargetGuy) return;
        b2Vec2 d = other.body->GetPosition() - self.body->GetPosition();
        float length = d.Length();
        if (length <= 1e-5f) return;
        other.body->ApplyLinearImpulseToCenter((self.mind.explosionForce / length) * d, true);
    }
    void Add(Vec2 p, b2Vec2 push) {
        BareUnit& unit = m_Units.emplace_back();
        unit.push = push;
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(p.x, p.y);
        def.linearDamping = kDrag;
        def.fixedRotation = true;
        def.gravityScale = 0;
        unit.body = m_World.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = kRadius;
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&unit);
        unit.body->CreateFixture(&fd);
        b2MassData md{1, {0, 0}, 0};
        unit.body->SetMassData(&md);
    }

    b2World m_World{b2Vec2(0, 0)};
    BareListener m_Listener;
    std::vector<BareUnit> m_Units;
};

struct Result {
    double game, bare, gameBox2D, allocsPerFrame, rssMb;
    int enemies, gameContacts, bareContacts;
};
std::map<int, Result> g_Results;

template <class World> double TimedStep(World& world) {
    auto t0 = Clock::now();
    world.Step();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_Battle(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    platform::log::SetMinimumLevel(platform::log::Level::Warning);
    GameBattle game(n);
    std::vector<Vec2> own, enemies;
    game.Bodies(own, enemies);
    BareBattle bare(own, enemies);
    std::vector<b2Vec2> forces;
    forces.reserve(own.size() + enemies.size());
    std::vector<Mind> minds;
    minds.reserve(own.size() + enemies.size());
    auto copyUnits = [&] {
        game.Forces(forces);
        bare.SetPushes(forces);
        game.Minds(minds);
        bare.SetMinds(minds);
    };
    for (int i = 0; i < kWarmup; ++i) {
        game.Step();
        copyUnits();
        bare.Step();
    }
    std::vector<double> gameTimes, bareTimes, gameBox2DTimes;
    gameTimes.reserve(kMeasured);
    gameBox2DTimes.reserve(kMeasured);
    bareTimes.reserve(kMeasured);
    long allocations = 0;
    bool gameFirst = true;
    for (auto _ : state) {
        // Taking turns at going first, so that neither always steps on a cache the other left.
        double g = 0, b = 0;
        copyUnits();
        long before = testing_support::AllocationCount();
        if (gameFirst) {
            g = TimedStep(game);
            allocations += testing_support::AllocationCount() - before;
            b = TimedStep(bare);
        } else {
            b = TimedStep(bare);
            before = testing_support::AllocationCount();
            g = TimedStep(game);
            allocations += testing_support::AllocationCount() - before;
        }
        gameFirst = !gameFirst;
        gameTimes.push_back(g);
        gameBox2DTimes.push_back(game.Box2DSeconds());
        bareTimes.push_back(b);
        state.SetIterationTime(g);
    }
    Result r{Median(gameTimes),
             Median(bareTimes),
             Median(gameBox2DTimes),
             static_cast<double>(allocations) / kMeasured,
             PeakRssMb(),
             game.Enemies(),
             game.Box2DContacts(),
             bare.Box2DContacts()};
    g_Results[n] = r;
    state.counters["game_ms"] = r.game * 1e3;
    state.counters["bare_ms"] = r.bare * 1e3;
    state.counters["ratio"] = r.game / r.bare;
    state.counters["game_box2d_ms"] = r.gameBox2D * 1e3;
    state.counters["allocs_per_frame"] = r.allocsPerFrame;
    state.counters["enemies"] = r.enemies;
    state.counters["chasing"] = static_cast<double>(game.Chasing());
    state.counters["peak_rss_mb"] = r.rssMb;
    if (!g_Power.empty()) {
        state.counters["strikes_left"] = game.StrikesLeft();
        state.counters["effects"] = static_cast<double>(game.Effects());
    }
}

BENCHMARK(BM_Battle)->Arg(250)->Arg(1000)->Arg(2000)->Iterations(kMeasured)->UseManualTime()->Unit(
    benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Ours first; the rest is Google Benchmark's.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a.starts_with("--power="))
            g_Power = std::string(a.substr(8));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (!g_Power.empty()) std::printf("power: %s\n", g_Power.c_str());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [n, r] : g_Results) {
        std::printf(
            "N=%d enemies %d, median frame: game %.3f ms, bare Box2D %.3f ms, %.2f allocations a frame, "
            "peak RSS %.1f MB\n",
            n, r.enemies, r.game * 1e3, r.bare * 1e3, r.allocsPerFrame, r.rssMb);
        std::printf("N=%d Box2D's own step inside the game frame %.3f ms (frame / its step %.3f)\n", n,
                    r.gameBox2D * 1e3, r.game / r.gameBox2D);
        // Both worlds should hold about as many Box2D contacts; far more in the game means the
        // game's bodies pair with more than they touch (stale broad-phase boxes).
        std::printf("N=%d Box2D contacts at the end: game %d, bare %d\n", n, r.gameContacts, r.bareContacts);
        std::printf("ratio N=%d %.3f\n", n, r.game / r.bare);
    }
    return 0;
}
