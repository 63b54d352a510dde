#include "level/terrain/RuntimeCircleClipper.h"

#include "level/build/WorldObject.h"
#include "level/run/QvGameManager.h"
#include "level/terrain/ClippableTerrain.h"
#include "level/terrain/PathOverlap.h"
#include "level/terrain/Poly.h"
#include "level/terrain/TouchTutorial.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/services/Haptics.h"
#include "shell/flow/CrowdContracts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Delvo {
namespace {

using platform::Vec2;
using platform::Vec3;
using platform::input::TouchPhase;

platform::Handle<RuntimeCircleClipper> g_Instance;

constexpr double kPi = std::numbers::pi;
// Pieces smaller than this (integer units squared, 0.001 world units²) are dust the physics
// cannot hold; they are dropped as dug.
constexpr double kMinPieceArea = 10;
// A finger dragged this far from where it went down, in the main menu, starts the level.
constexpr float kDragToStart = 0.4f;

platform::physics::QueryFilter GrassFilter() {
    return {platform::physics::LayerBit(platform::physics::LayerNumber::Grass), true};
}

ClipperLib::IntPoint ToInt(double x, double y) {
    return {static_cast<ClipperLib::cInt>(x), static_cast<ClipperLib::cInt>(y)}; // truncation
}

// The same closed outline, whichever corner it starts from.
bool SameOutline(const ClipperLib::Path& a, const ClipperLib::Path& b) {
    if (a.size() != b.size() || a.empty()) return false;
    const auto start = std::find(a.begin(), a.end(), b.front());
    if (start == a.end()) return false;
    const size_t offset = static_cast<size_t>(start - a.begin());
    for (size_t i = 0; i < b.size(); ++i)
        if (!(a[(offset + i) % a.size()] == b[i])) return false;
    return true;
}

} // namespace

RuntimeCircleClipper* RuntimeCircleClipper::Instance() {
    return g_Instance.Get();
}

void RuntimeCircleClipper::SetDiggingEnabled(bool enabled) {
    if (RuntimeCircleClipper* digger = Instance()) digger->SetEnabled(enabled);
}

void RuntimeCircleClipper::Awake() {
    g_Instance = this;
    ITerrainCutter::SetInstance(this);
    m_Radius = diameter / 2;
    // One pass gives simple outlines (no crossing or touching edges): the same result as
    // simplifying the difference afterwards, at a fraction of the cost.
    m_Clipper.StrictlySimple(true);
}

void RuntimeCircleClipper::Start() {
    powersCohort = true;
    if (auto remote = QvGameManager::gameGlobalsRemoteTune()) m_HapticDigging = remote->hapticDigging;
}

void RuntimeCircleClipper::OnDestroy() {
    if (ITerrainCutter::Instance() == this) ITerrainCutter::SetInstance(nullptr);
    if (g_Instance.Get() == this) g_Instance.Reset();
}

Vec2 RuntimeCircleClipper::TerrainPosition() const {
    if (ClippableTerrain* terrain = ClippableTerrain::Instance()) return terrain->GetPosition();
    return {-3, -2};
}

void RuntimeCircleClipper::Update() {
    auto* input = GetEngine().FindService<platform::input::Input>();
    m_FrameTouches.clear();
    if (input)
        for (int i = 0; i < input->TouchCount(); ++i)
            m_FrameTouches.push_back(input->GetTouch(i));
    ProcessTouches(m_FrameTouches);
}

const TouchData* RuntimeCircleClipper::GetTouchData(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_Touches.size()
               ? &m_Touches[static_cast<size_t>(index)]
               : nullptr;
}

void RuntimeCircleClipper::ProcessTouches(std::span<const platform::input::Touch> touches) {
    if (touches.empty()) {
        if (lastTouchCount > 0) {
            lastTouchCount = 0;
            if (ITouchTutorial* tutorial = ITouchTutorial::Instance(); tutorial && tutorial->Teaching()) {
                tutorial->TouchEnded();
                return;
            }
            if (Crowd::ICrowdFollow* rig = Crowd::ICrowdFollow::Instance())
                rig->SetLastTouch(lastTouchPos, lastTouchWorldPos);
        }
        return;
    }
    if (touches.size() == 2) platform::log::Info("touch count:2");
    platform::render::Camera* camera = platform::render::Camera::Main();
    const platform::render::Plane plane({0, 0, -1}, -0.5f);
    const Vec2 origin = TerrainPosition();
    for (size_t i = 0; i < touches.size(); ++i) {
        if (i >= m_Touches.size()) m_Touches.emplace_back();
        TouchData& data = m_Touches[i];
        const platform::input::Touch& touch = touches[i];
        data.currentTouchPhase = touch.phase;
        if (touch.phase != TouchPhase::Began && touch.phase != TouchPhase::Moved) continue;
        if (!camera) {
            if (!m_WarnedNoCamera)
                platform::log::Error("RuntimeCircleClipper: no main camera to dig through");
            m_WarnedNoCamera = true;
            return;
        }
        const std::optional<Vec3> hit = camera->ScreenToPlanePoint(touch.position, plane);
        if (!hit) continue; // the ray misses the sand's plane
        Vec2 world{hit->x, hit->y};
        // The tutorial digs only along its path, point by point.
        if (ITouchTutorial* tutorial = ITouchTutorial::Instance(); tutorial && tutorial->Teaching()) {
            Vec3 onPath = *hit;
            if (!tutorial->HandleTouch(*hit, touch.phase, onPath)) {
                tutorial->RestartTutorialStep();
                return;
            }
            world = {onPath.x, onPath.y};
        }
        data.currentTouchPoint = world - origin;
        if (touch.phase == TouchPhase::Began) {
            data.firstTouchPoint = data.currentTouchPoint;
            data.fromPos = world;
            RebuildCircle(data);
        } else {
            // A finger that has not moved far enough waits; the other fingers still dig.
            if ((data.currentTouchPoint - data.previousTouchPoint).Length() <= touchMoveDistance) continue;
            RebuildStroke(data);
            QvGameManager* run = QvGameManager::Instance();
            if (run && run->state == GameState::mainMenu &&
                (data.currentTouchPoint - data.firstTouchPoint).Length() > kDragToStart)
                run->ClickScreen();
        }
        Dug(CutRoundedLine(data.fromPos, world, kFingerCutRadius));
        data.previousTouchPoint = data.currentTouchPoint;
        data.fromPos = world;
        lastTouchPos = touch.position;
        lastTouchWorldPos = *hit;
    }
    lastTouchCount = static_cast<int>(touches.size());
}

void RuntimeCircleClipper::Dug(float area) {
    grassCutted += area;
    if (grassCutted > kMissionArea && powersCohort) {
        if (Powers::IPowerManager* powers = Powers::IPowerManager::Instance())
            powers->IncrementMissionProgress(kGrassMission, 1);
        grassCutted = 0;
    }
    if (area > kHapticArea && m_HapticDigging)
        GetEngine().Service<platform::services::Haptics>().Play(
            platform::services::HapticPreset::LightImpact);
}

void RuntimeCircleClipper::RebuildCircle(TouchData& data) const {
    data.vertices.clear();
    const int count = std::max(segmentCount, 1);
    for (int i = 0; i < count; ++i) {
        const double degrees = -360.0 / count * i - 90.0;
        const double radians = degrees * kPi / 180.0;
        const Vec2 p =
            data.currentTouchPoint +
            Vec2{static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians))} * m_Radius;
        data.vertices.push_back(VectorExtensions::ToIntPoint(p));
    }
}

void RuntimeCircleClipper::RebuildStroke(TouchData& data) const {
    data.touchLine = TouchLineOverlapCheck(data.previousTouchPoint, data.currentTouchPoint);
    data.vertices.clear();
    const int count = std::max(segmentCount, 1);
    const int half = count / 2;
    // The half-way angle is on both ends: the last point round the previous circle and the
    // first round the current one.
    const auto around = [&](Vec2 center, int j) {
        const double radians = (data.touchLine.angle + 270.0 - 360.0 / count * j) * kPi / 180.0;
        const Vec2 p =
            center +
            Vec2{static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians))} * m_Radius;
        data.vertices.push_back(VectorExtensions::ToIntPoint(p));
    };
    for (int j = 0; j <= half; ++j)
        around(data.previousTouchPoint, j);
    for (int j = half; j <= count; ++j)
        around(data.currentTouchPoint, j);
}

ClipBounds RuntimeCircleClipper::GetBounds(int fingerId) const {
    const TouchData* data = GetTouchData(fingerId);
    if (!data) return {};
    const Vec2 r{m_Radius, m_Radius};
    Vec2 low = data->currentTouchPoint - r;
    Vec2 high = data->currentTouchPoint + r;
    if (data->currentTouchPhase == TouchPhase::Moved) {
        low = {std::min(low.x, data->previousTouchPoint.x - r.x),
               std::min(low.y, data->previousTouchPoint.y - r.y)};
        high = {std::max(high.x, data->previousTouchPoint.x + r.x),
                std::max(high.y, data->previousTouchPoint.y + r.y)};
    }
    return {low, high};
}

const std::vector<ClipPoint>& RuntimeCircleClipper::GetVertices(int fingerId) const {
    static const std::vector<ClipPoint> kNone;
    const TouchData* data = GetTouchData(fingerId);
    return data ? data->vertices : kNone;
}

void RuntimeCircleClipper::GetCutterTouchPath(Vec2 from, Vec2 to, float radius, ClipperLib::Path& out) const {
    const Vec2 origin = TerrainPosition();
    const Vec2 f = from - origin;
    const Vec2 t = to - origin;
    const double theta = std::atan2(static_cast<double>(t.y) - f.y, static_cast<double>(t.x) - f.x);
    const int n = static_cast<int>(static_cast<double>(radius) * 4 / 0.6) + 4;
    const double s = 100.0 * radius;
    out.clear();
    for (int i = 0; i < n; ++i) {
        const double phi = theta + i * kPi / n + kPi / 2;
        out.push_back(ToInt(f.x * 100.0 + s * std::cos(phi), f.y * 100.0 + s * std::sin(phi)));
    }
    for (int i = 0; i < n; ++i) {
        const double phi = theta + i * kPi / n + 3 * kPi / 2;
        out.push_back(ToInt(t.x * 100.0 + s * std::cos(phi), t.y * 100.0 + s * std::sin(phi)));
    }
}

void RuntimeCircleClipper::GetCutterBoxPath(Vec2 center, Vec2 size, float angleDegrees,
                                            ClipperLib::Path& out) const {
    const Vec2 c = center - TerrainPosition();
    const double radians = angleDegrees * kPi / 180.0;
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    const double hx = size.x / 2.0;
    const double hy = size.y / 2.0;
    out.clear();
    for (const auto& [x, y] :
         {std::pair{hx, hy}, std::pair{-hx, hy}, std::pair{-hx, -hy}, std::pair{hx, -hy}})
        out.push_back(ToInt((c.x + cs * x - sn * y) * 100.0, (c.y + sn * x + cs * y) * 100.0));
}

float RuntimeCircleClipper::CutRoundedLine(Vec2 from, Vec2 to, float radius) {
    cuttedArea = 0;
    auto* physics = GetEngine().FindService<platform::physics::PhysicsWorld>();
    if (!physics || !(radius > 0)) return 0;
    const float distance = (to - from).Length();
    // The cells the stroke's circle sweeps over; a point stroke is its circle.
    const size_t count = distance <= 1e-5f
                             ? physics->OverlapCircle(from, radius, GrassFilter(), m_Overlaps)
                             : physics->OverlapCapsule(from, to, radius, GrassFilter(), m_Overlaps);
    if (count == 0) return 0;
    GetCutterTouchPath(from, to, radius, m_Cutter);
    CutHits(count);
    return cuttedArea;
}

void RuntimeCircleClipper::CutBoxHoleAt(Vec2 center, Vec2 size, float angleDegrees) {
    auto* physics = GetEngine().FindService<platform::physics::PhysicsWorld>();
    if (!physics || !(size.x > 0) || !(size.y > 0)) return;
    GetCutterBoxPath(center, size, angleDegrees, m_Cutter);
    // A box may cover more cells than one query holds: the cells dug out leave the query, so it
    // is asked again while it comes back full and the last round still dug something.
    for (int round = 0; round < kMaxBoxRounds; ++round) {
        const size_t count = physics->OverlapBox(center, size, angleDegrees, GrassFilter(), m_Overlaps);
        if (count == 0 || !CutHits(count) || count < m_Overlaps.size()) return;
    }
}

void RuntimeCircleClipper::CutBoxHoleAt(const Vec3& center, float width, float height,
                                        float rotationDegrees) {
    CutBoxHoleAt(Vec2{center.x, center.y}, Vec2{width, height}, rotationDegrees);
}

void RuntimeCircleClipper::CutRoundedLine(const Vec3& from, const Vec3& to, float radius) {
    CutRoundedLine(Vec2{from.x, from.y}, Vec2{to.x, to.y}, radius);
}

bool RuntimeCircleClipper::CutHits(size_t count) {
    // Cells first: cutting one makes new cells and colliders, which the hit list must not see.
    m_Cells.clear();
    for (size_t i = 0; i < count; ++i)
        if (platform::physics::Collider2D* collider = m_Overlaps[i])
            if (Poly* poly = collider->GetObject().GetComponent<Poly>()) m_Cells.push_back(poly);
    bool dug = false;
    for (Poly* poly : m_Cells)
        dug |= CutHole(*poly, m_Cutter);
    return dug;
}

bool RuntimeCircleClipper::CutHole(Poly& poly, const ClipperLib::Path& cutter) {
    // The physics sees the true circle, the cutter is a polygon inside it: a stroke overlapping
    // the last one often grazes cells it has already dug without reaching them. Nothing to clip.
    if (PathsApart(cutter, PathBounds(cutter), poly.path, PathBounds(poly.path))) return false;
    m_Clipper.Clear();
    m_Clipper.AddPath(poly.path, ClipperLib::ptSubject, true);
    m_Clipper.AddPath(cutter, ClipperLib::ptClip, true);
    m_Result.clear();
    m_Clipper.Execute(ClipperLib::ctDifference, m_Result, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    std::erase_if(m_Result,
                  [](const ClipperLib::Path& p) { return std::fabs(ClipperLib::Area(p)) < kMinPieceArea; });
    SplitHoles();
    // The output can keep spikes and near-coincident points that the physics reads as crossing
    // edges; it would then keep the cell's old shape, and dug sand would still block.
    ClipperLib::CleanPolygons(m_Result);
    std::erase_if(m_Result, [](const ClipperLib::Path& p) {
        return p.size() < 3 || std::fabs(ClipperLib::Area(p)) < kMinPieceArea;
    });

    // A cutter that only touches the outline may leave it as it was: nothing to rebuild.
    if (m_Result.size() == 1 && SameOutline(m_Result[0], poly.path)) return false;
    const float before = poly.area;
    if (m_Result.empty()) {
        // A cell dug out completely still counts as dug.
        poly.ClearBushes();
        poly.GetObject().SetActive(false);
        if (before > kCountedArea) {
            cuttedArea += before;
            return true;
        }
        return false;
    }
    poly.UpdateMesh(m_Result[0]);
    const float removed = before - poly.area;
    poly.UpdateBushes(true);
    if (m_Result.size() > 1) {
        platform::Object& parent =
            WorldObject::Instance() ? WorldObject::Instance()->BushParent() : *poly.GetObject().Parent();
        for (size_t k = 1; k < m_Result.size(); ++k) {
            Poly* cell = Poly::Create(parent, "Poly-new");
            cell->UpdateMesh(m_Result[k]);
            cell->UpdateBushes(true);
        }
    }
    if (removed > kCountedArea) {
        cuttedArea += removed;
        return true;
    }
    return false;
}

void RuntimeCircleClipper::SplitHoles() {
    // A cutter wholly inside a cell leaves a hole outline (wound clockwise). Cells hold one
    // outline each, so the ring is cut in two through the hole, repeatedly, until none is left.
    for (int guard = 0; guard < 16; ++guard) {
        const auto hole = std::find_if(m_Result.begin(), m_Result.end(),
                                       [](const ClipperLib::Path& p) { return !ClipperLib::Orientation(p); });
        if (hole == m_Result.end()) return;
        ClipperLib::cInt minX = hole->front().X, maxX = minX;
        for (const auto& p : *hole)
            minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
        ClipperLib::cInt lowX = minX, highX = maxX, lowY = hole->front().Y, highY = lowY;
        for (const auto& path : m_Result)
            for (const auto& p : path) {
                lowX = std::min(lowX, p.X), highX = std::max(highX, p.X);
                lowY = std::min(lowY, p.Y), highY = std::max(highY, p.Y);
            }
        const ClipperLib::cInt cut = (minX + maxX) / 2;
        m_Halves.clear();
        for (const auto& [left, right] : {std::pair{lowX - 1, cut}, std::pair{cut, highX + 1}}) {
            const ClipperLib::Path side{
                {left, lowY - 1}, {right, lowY - 1}, {right, highY + 1}, {left, highY + 1}};
            ClipperLib::Paths piece;
            m_Clipper.Clear();
            m_Clipper.AddPaths(m_Result, ClipperLib::ptSubject, true);
            m_Clipper.AddPath(side, ClipperLib::ptClip, true);
            m_Clipper.Execute(ClipperLib::ctIntersection, piece, ClipperLib::pftNonZero,
                              ClipperLib::pftNonZero);
            for (auto& p : piece)
                if (std::fabs(ClipperLib::Area(p)) >= kMinPieceArea) m_Halves.push_back(std::move(p));
        }
        m_Result.swap(m_Halves);
    }
}

} // namespace Delvo
