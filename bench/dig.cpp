// One dig stroke over the full sand (6 × 62 cells): 200 finger cuts along a wavy path,
// including the physics query, re-meshing and collider rebuilds, against bare Clipper
// differences of the same cutters on the same cells. Prints `ratio` and `us_per_cut`.
#include "level/terrain/DiggableSand.h"
#include "level/terrain/Poly.h"
#include "level/terrain/RuntimeCircleClipper.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kCuts = 200;
constexpr int kColumns = 6;
constexpr int kRows = 62;

platform::Vec2 PathPoint(int i) {
    const float t = static_cast<float>(i) / kCuts;
    return {2.2f * std::sin(t * 12.0f), -1.0f + 58.0f * t};
}

struct Fixture {
    Fixture() {
        platform::log::SetConsoleEnabled(false);
        engine = std::make_unique<platform::Engine>(std::make_unique<platform::VirtualClock>(1.0 / 60.0));
        engine->App().headless = true;
        engine->Service<platform::physics::PhysicsWorld>();
        sand = engine->CreateObject("Sand")->AddComponent<DiggableSand>();
        digger = engine->CreateObject("Digger")->AddComponent<Delvo::RuntimeCircleClipper>();
        Delvo::Poly::SetBushesAllowed(false);
    }
    void Rebuild() {
        engine->DestroyImmediate(&sand->GetObject());
        sand = engine->CreateObject("Sand")->AddComponent<DiggableSand>();
        sand->BuildSand();
    }
    std::unique_ptr<platform::Engine> engine;
    DiggableSand* sand = nullptr;
    Delvo::RuntimeCircleClipper* digger = nullptr;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

using Clock = std::chrono::steady_clock;

double Elapsed(Clock::time_point since) {
    return std::chrono::duration<double, std::nano>(Clock::now() - since).count();
}

// One stroke through the game's digger on fresh sand; nanoseconds of the cuts alone.
double DigStroke(Fixture& f) {
    f.Rebuild();
    const auto start = Clock::now();
    platform::Vec2 from = PathPoint(0);
    for (int i = 0; i < kCuts; ++i) {
        const platform::Vec2 to = PathPoint(i);
        volatile float area = f.digger->CutRoundedLine(from, to, 0.6f);
        (void)area;
        from = to;
    }
    return Elapsed(start);
}

// The same cutters on the same cells with nothing but Clipper: the cells each cut touches are
// found by their bounding boxes, and the first piece replaces the cell.
struct BareSand {
    std::vector<ClipperLib::Path> cells = std::vector<ClipperLib::Path>(kColumns * kRows);
    std::vector<ClipperLib::IntRect> boxes = std::vector<ClipperLib::IntRect>(kColumns * kRows);
    ClipperLib::Clipper clipper;
    ClipperLib::Path cutter;
    ClipperLib::Paths result;
};

double BareStroke(Fixture& f, BareSand& b) {
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) {
            const ClipperLib::cInt cx = 100 * x, cy = 100 * y;
            b.cells[static_cast<size_t>(x * kRows + y)] = {
                {cx, cy}, {cx + 100, cy}, {cx + 100, cy + 100}, {cx, cy + 100}};
            b.boxes[static_cast<size_t>(x * kRows + y)] = {cx, cy, cx + 100, cy + 100};
        }
    const auto start = Clock::now();
    platform::Vec2 from = PathPoint(0);
    for (int i = 0; i < kCuts; ++i) {
        const platform::Vec2 to = PathPoint(i);
        f.digger->GetCutterTouchPath(from, to, 0.6f, b.cutter);
        ClipperLib::cInt l = b.cutter[0].X, r = l, bottom = b.cutter[0].Y, t = bottom;
        for (const auto& p : b.cutter)
            l = std::min(l, p.X), r = std::max(r, p.X), bottom = std::min(bottom, p.Y), t = std::max(t, p.Y);
        for (size_t c = 0; c < b.cells.size(); ++c) {
            ClipperLib::IntRect& box = b.boxes[c];
            if (b.cells[c].empty() || box.left > r || box.right < l || box.top > t || box.bottom < bottom)
                continue;
            b.clipper.Clear();
            b.clipper.AddPath(b.cells[c], ClipperLib::ptSubject, true);
            b.clipper.AddPath(b.cutter, ClipperLib::ptClip, true);
            b.clipper.Execute(ClipperLib::ctDifference, b.result, ClipperLib::pftEvenOdd,
                              ClipperLib::pftEvenOdd);
            if (b.result.empty()) {
                b.cells[c].clear();
                continue;
            }
            b.cells[c].swap(b.result[0]);
            box = {b.cells[c][0].X, b.cells[c][0].Y, b.cells[c][0].X, b.cells[c][0].Y};
            for (const auto& p : b.cells[c])
                box = {std::min(box.left, p.X), std::min(box.top, p.Y), std::max(box.right, p.X),
                       std::max(box.bottom, p.Y)};
        }
        from = to;
    }
    return Elapsed(start);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

// Strokes run in pairs, the two sides taking turns to go first: a busy machine slows both
// sides of a pair alike, so the median of the pairs' ratios holds where separate runs drift.
int main() {
    Fixture& f = Shared();
    BareSand bare;
    constexpr int kWarmup = 3;
    constexpr int kPairs = 21;
    std::vector<double> dig, ratios;
    for (int i = 0; i < kWarmup + kPairs; ++i) {
        double d = 0, b = 0;
        if (i % 2 == 0) {
            d = DigStroke(f);
            b = BareStroke(f, bare);
        } else {
            b = BareStroke(f, bare);
            d = DigStroke(f);
        }
        if (i < kWarmup) continue;
        dig.push_back(d);
        ratios.push_back(d / b);
    }
    std::printf("pairs %d (median of each)\n", kPairs);
    std::printf("us_per_cut %.2f\n", Median(dig) / kCuts / 1000.0);
    std::printf("ratio %.2f\n", Median(ratios));
    return 0;
}
