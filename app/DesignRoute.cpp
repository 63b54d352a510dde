#include "app/DesignRoute.h"

#include "crowd/zones/BattleZone.h"
#include "level/build/LevelManager.h"
#include "level/build/Section.h"
#include "level/course/BullScript.h"
#include "level/course/DeathZone.h"
#include "level/course/GrowthEffector.h"
#include "level/course/HoleScript.h"
#include "level/course/InteractableObstacle.h"
#include "level/props/LevelMarkers.h"
#include "level/run/QvGameManager.h"
#include "level/run/RunViews.h"
#include "level/terrain/RuntimeCircleClipper.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerNumber.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace app {

namespace {

using platform::Vec2;
namespace physics = platform::physics;

constexpr float kRow = 0.5f;       // the route's rows, bottom to top
constexpr float kLaneHalf = 2.8f;  // the widest x a route takes, clear of the side walls
constexpr float kColumn = 0.2f;    // the x step of the candidates
constexpr float kMaxShift = 0.8f;  // the most a route moves sideways from one row to the next
constexpr float kBlocked = 1e6f;   // a wall: no route goes there
constexpr float kHazard = 1000.0f; // a hazard on the route (the good route pays for it)
constexpr float kDigRadius = 0.6f;
constexpr float kAhead = 3.0f;   // how far above the crowd's front the route is dug
constexpr int kReplanEvery = 30; // digger ticks (every 10 frames): every 5 s
constexpr int kColumns = static_cast<int>(2 * kLaneHalf / kColumn + 0.5f) + 1;

enum class Kind { Nothing, Gate, Hazard, Wall };

// What a collider is to a route: the gate, hazard or wall it belongs to, seen from its parents.
Kind Classify(const physics::Collider2D& collider) {
    for (const platform::Object* o = &collider.GetObject(); o; o = o->Parent()) {
        if (o->GetComponent<GrowthEffector>() || o->GetComponent<WallPartScript>()) return Kind::Nothing;
        if (o->GetComponent<HoleScript>() || o->GetComponent<DeathZone>() ||
            o->GetComponent<InteractableObstacle>() || o->GetComponent<BullScript>())
            return Kind::Hazard;
    }
    return collider.IsTrigger() ? Kind::Nothing : Kind::Wall;
}

struct Gate {
    float x = 0, y = 0;
    GrowthOperation operation = GrowthOperation::Multiply;
    int value = 0;
};

// The crowd a gate leaves of `crowd` units.
float Outcome(const Gate& gate, float crowd) {
    return gate.operation == GrowthOperation::Multiply ? crowd * static_cast<float>(std::max(gate.value, 0))
                                                       : crowd - static_cast<float>(gate.value);
}

class Router {
public:
    Router(platform::Engine& engine, DesignRoute route) : m_Engine(engine), m_Route(route) {}
    Router(const Router&) = delete;
    Router& operator=(const Router&) = delete;
    ~Router() { Unwatch(); }

    void Tick() {
        LevelManager* levels = LevelManager::instance;
        if (!levels) return;
        WatchRun();
        QvGameManager* run = QvGameManager::Instance();
        if (!run) return;
        if (run->state == GameState::mainMenu) {
            // From the second level the upgrade screen comes first; its play button leads on.
            Level::IRunViews& views = Level::IRunViews::Get();
            if (views.IsShown(Level::RunView::UpgradeScreen))
                views.PlayFromUpgradeScreen();
            else if (views.TapLabelShown())
                run->StartLevel();
            return;
        }
        if (run->state != GameState::game) return;
        // Neither route is judged with a second life.
        Level::IRunViews::Get().SetReviveAlreadyUsed(true);
        if (levels->goodGuys.empty()) return;
        // On a level with no gate to get wrong, the bad player stands still.
        if (m_Route == DesignRoute::Bad && Gates(*levels).empty()) return;
        const float front = Front(*levels);
        if (m_Rows.empty() || ++m_Ticks % kReplanEvery == 0 ||
            front > m_Y0 + kRow * static_cast<float>(m_Rows.size()))
            Plan(*levels, front);
        DigAhead(front);
        // Only the careful player goes back for the units left behind.
        if (m_Route == DesignRoute::Good) DigToStraggler(*levels, front);
    }

    DesignRouteFinalBattle atFinalBattle;

private:
    void Unwatch() {
        if (QvGameManager* run = m_Watched.Get()) {
            run->onLevelLoaded.Remove(m_LoadedToken);
            run->onFinalBattleStart.Remove(m_FinalToken);
        }
        m_Watched.Reset();
    }

    void WatchRun() {
        QvGameManager* run = QvGameManager::Instance();
        if (run == m_Watched.Get()) return;
        Unwatch();
        m_Watched = platform::Handle<QvGameManager>(run);
        m_Rows.clear();
        if (!run) return;
        m_LoadedToken = run->onLevelLoaded.Add([this] {
            m_Rows.clear();
            atFinalBattle = {};
        });
        m_FinalToken = run->onFinalBattleStart.Add([this] {
            if (const LevelManager* levels = LevelManager::instance)
                atFinalBattle = {static_cast<int>(levels->goodGuys.size()), levels->EnemyCount()};
        });
    }

    // The crowd's front: the height most of it has reached, so that one runner ahead does not
    // pull the route away from the rest.
    float Front(const LevelManager& levels) {
        m_Ys.clear();
        for (const Crowd::IGuyController* guy : levels.goodGuys)
            m_Ys.push_back(guy->Position().y);
        const auto at = m_Ys.begin() + static_cast<std::ptrdiff_t>(m_Ys.size() * 3 / 4);
        std::nth_element(m_Ys.begin(), at, m_Ys.end());
        return *at;
    }

    float Top(const LevelManager& levels) const {
        float top = -std::numeric_limits<float>::infinity();
        for (const Section* section : levels.Sections())
            top = std::max(top, section->GetTransform().Position().y + section->Height() / 2);
        if (const auto* zone = dynamic_cast<const platform::Component*>(levels.FinalZone()))
            top = std::max(top, zone->GetTransform().Position().y + Crowd::IBattleZone::Height);
        return top;
    }

    std::vector<Gate> Gates(const LevelManager& levels) {
        std::vector<Gate> gates;
        std::vector<GrowthEffector*> found;
        for (const Section* section : levels.Sections()) {
            found.clear();
            section->GetObject().GetComponentsInChildren<GrowthEffector>(found);
            for (const GrowthEffector* g : found) {
                const platform::Vec3 p = g->GetTransform().Position();
                gates.push_back({p.x, p.y, g->Operation(), g->Value()});
            }
        }
        return gates;
    }

    // The gate a row must pass through, if a gate pair stands on it: the better one for the
    // good route, the worse one for the bad.
    std::optional<float> GateX(const std::vector<Gate>& gates, float y, float crowd) const {
        std::optional<float> best;
        float bestOutcome = 0;
        for (const Gate& g : gates) {
            if (std::abs(g.y - y) > kRow / 2) continue;
            const float outcome = Outcome(g, crowd);
            const bool better = m_Route == DesignRoute::Good ? outcome > bestOutcome : outcome < bestOutcome;
            if (!best || better) {
                best = g.x;
                bestOutcome = outcome;
            }
        }
        return best;
    }

    float Cost(physics::PhysicsWorld& world, Vec2 at) {
        constexpr uint32_t mask = ~physics::LayerMask(
            physics::LayerNumber::Guy, physics::LayerNumber::BadGuy, physics::LayerNumber::Grass,
            physics::LayerNumber::Gem, physics::LayerNumber::GuyFloor1, physics::LayerNumber::GuyFloor2);
        float cost = 0;
        const size_t near = world.OverlapCircle(at, 0.5f, {mask, true}, m_Hits);
        for (size_t i = 0; i < near; ++i) {
            const Kind kind = Classify(*m_Hits[i]);
            if (kind == Kind::Wall) return kBlocked;
            if (kind == Kind::Hazard && m_Route == DesignRoute::Good) cost = kHazard;
        }
        if (m_Route == DesignRoute::Bad || cost > 0) return cost;
        // A margin: a unit at the crowd's edge passes a little wide of the line.
        const size_t wide = world.OverlapCircle(at, 1.1f, {mask, true}, m_Hits);
        for (size_t i = 0; i < wide; ++i)
            if (Classify(*m_Hits[i]) == Kind::Hazard) return kHazard / 20;
        return 0;
    }

    // The cheapest route from a little below the front to the top of the level, row by row.
    void Plan(const LevelManager& levels, float front) {
        auto* world = m_Engine.FindService<physics::PhysicsWorld>();
        if (!world) return;
        m_Y0 = front - 2;
        const float top = Top(levels);
        const int rows = std::max(2, static_cast<int>((top - m_Y0) / kRow) + 1);
        const std::vector<Gate> gates = Gates(levels);
        const float crowd = static_cast<float>(levels.goodGuys.size());
        std::vector<float> total(static_cast<size_t>(rows * kColumns));
        std::vector<int> from(total.size(), -1);
        auto X = [](int c) { return -kLaneHalf + kColumn * static_cast<float>(c); };
        for (int row = 0; row < rows; ++row) {
            const float y = m_Y0 + kRow * static_cast<float>(row);
            const std::optional<float> gate = GateX(gates, y, crowd);
            for (int c = 0; c < kColumns; ++c) {
                const float x = X(c);
                float cost = Cost(*world, {x, y});
                if (gate && std::abs(x - *gate) > 0.35f) cost = kBlocked;
                // The good route keeps to the middle where it can; the bad one is drawn to it.
                cost += (m_Route == DesignRoute::Good ? 0.2f : 2.0f) * std::abs(x);
                float best = row == 0 ? 0 : std::numeric_limits<float>::infinity();
                int bestFrom = -1;
                for (int p = 0; row > 0 && p < kColumns; ++p) {
                    const float shift = std::abs(X(p) - x);
                    if (shift > kMaxShift + 1e-4f) continue;
                    const float t = total[static_cast<size_t>((row - 1) * kColumns + p)] + 3 * shift;
                    if (t < best) {
                        best = t;
                        bestFrom = p;
                    }
                }
                total[static_cast<size_t>(row * kColumns + c)] = best + cost;
                from[static_cast<size_t>(row * kColumns + c)] = bestFrom;
            }
        }
        int c = 0;
        for (int k = 1; k < kColumns; ++k)
            if (total[static_cast<size_t>((rows - 1) * kColumns + k)] <
                total[static_cast<size_t>((rows - 1) * kColumns + c)])
                c = k;
        m_Rows.assign(static_cast<size_t>(rows), 0);
        for (int row = rows - 1; row >= 0; --row) {
            m_Rows[static_cast<size_t>(row)] = X(c);
            c = std::max(0, from[static_cast<size_t>(row * kColumns + c)]);
        }
    }

    Vec2 RoutePoint(int row) const {
        row = std::clamp(row, 0, static_cast<int>(m_Rows.size()) - 1);
        return {m_Rows[static_cast<size_t>(row)], m_Y0 + kRow * static_cast<float>(row)};
    }
    int RowOf(float y) const { return static_cast<int>(std::floor((y - m_Y0) / kRow)); }

    void DigAhead(float front) {
        auto* digger = Delvo::RuntimeCircleClipper::Instance();
        if (!digger || m_Rows.empty()) return;
        const int first = RowOf(front) - 2;
        const int last = RowOf(front + kAhead);
        for (int row = first; row < last; ++row)
            digger->CutRoundedLine(RoutePoint(row), RoutePoint(row + 1), kDigRadius);
    }

    // One unit off the route each tick, in turn, gets a stroke back to it, as a player gathers
    // the ones left behind.
    void DigToStraggler(const LevelManager& levels, float front) {
        auto* digger = Delvo::RuntimeCircleClipper::Instance();
        if (!digger || m_Rows.empty()) return;
        const size_t count = levels.goodGuys.size();
        for (size_t k = 0; k < count; ++k) {
            const Crowd::IGuyController* guy = levels.goodGuys[(m_Straggler + k) % count];
            const platform::Vec3 p = guy->Position();
            const Vec2 on = RoutePoint(RowOf(p.y) + 2);
            if (p.y > front - 3 && std::abs(p.x - RoutePoint(RowOf(p.y)).x) < 0.4f) continue;
            digger->CutRoundedLine({p.x, p.y}, on, kDigRadius);
            m_Straggler = (m_Straggler + k + 1) % count;
            return;
        }
    }

    platform::Engine& m_Engine;
    DesignRoute m_Route;
    platform::Handle<QvGameManager> m_Watched;
    Qor::Event<>::Token m_LoadedToken{}, m_FinalToken{};
    std::vector<float> m_Rows; // the route's x on each row
    float m_Y0 = 0;
    int m_Ticks = 0;
    size_t m_Straggler = 0;
    std::vector<float> m_Ys;
    std::array<physics::Collider2D*, 64> m_Hits{};
};

std::unique_ptr<Router> g_Router;
platform::Engine* g_Engine = nullptr;
platform::Engine::SystemId g_System{};

} // namespace

void StartDesignRoute(platform::Engine& engine, DesignRoute route) {
    StopDesignRoute();
    g_Router = std::make_unique<Router>(engine, route);
    g_Engine = &engine;
    // As often as self-play acts: a finger's strokes, not a wall of sand gone at once.
    g_System = engine.AddSystem(platform::FramePhase::Update, [&engine] {
        if (g_Router && engine.GetTime().FrameCount() % QvGameManager::kSelfPlayEvery == 0) g_Router->Tick();
    });
}

void StopDesignRoute() {
    if (g_Engine) g_Engine->RemoveSystem(g_System);
    g_Engine = nullptr;
    g_Router.reset();
}

DesignRouteFinalBattle DesignRouteAtFinalBattle() {
    return g_Router ? g_Router->atFinalBattle : DesignRouteFinalBattle{};
}

} // namespace app
