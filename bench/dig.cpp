// One dig stroke over the full sand (6 × 62 cells): 200 finger cuts along a wavy path,
// including the physics cast, re-meshing and collider rebuilds, against bare Clipper
// differences of the same cutters on the same cells. Prints `ratio` and `us_per_cut`.
#include "level/terrain/DiggableSand.h"
#include "level/terrain/Poly.h"
#include "level/terrain/RuntimeCircleClipper.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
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

double g_DigNs = 0;
double g_BareNs = 0;

void BM_DigStroke(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        f.Rebuild();
        state.ResumeTiming();
        platform::Vec2 from = PathPoint(0);
        for (int i = 0; i < kCuts; ++i) {
            const platform::Vec2 to = PathPoint(i);
            benchmark::DoNotOptimize(f.digger->CutRoundedLine(from, to, 0.6f));
            from = to;
        }
    }
    state.counters["us_per_cut"] =
        benchmark::Counter(static_cast<double>(kCuts) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same cutters on the same cells with nothing but Clipper: the cells each cut touches are
// found by their bounding boxes, and the first piece replaces the cell.
void BM_BareClipper(benchmark::State& state) {
    Fixture& f = Shared();
    std::vector<ClipperLib::Path> cells(kColumns * kRows);
    std::vector<ClipperLib::IntRect> boxes(cells.size());
    ClipperLib::Clipper clipper;
    ClipperLib::Path cutter;
    ClipperLib::Paths result;
    for (auto _ : state) {
        state.PauseTiming();
        for (int x = 0; x < kColumns; ++x)
            for (int y = 0; y < kRows; ++y) {
                const ClipperLib::cInt cx = 100 * x, cy = 100 * y;
                cells[static_cast<size_t>(x * kRows + y)] = {
                    {cx, cy}, {cx + 100, cy}, {cx + 100, cy + 100}, {cx, cy + 100}};
                boxes[static_cast<size_t>(x * kRows + y)] = {cx, cy, cx + 100, cy + 100};
            }
        state.ResumeTiming();
        platform::Vec2 from = PathPoint(0);
        for (int i = 0; i < kCuts; ++i) {
            const platform::Vec2 to = PathPoint(i);
            f.digger->GetCutterTouchPath(from, to, 0.6f, cutter);
            ClipperLib::cInt l = cutter[0].X, r = l, b = cutter[0].Y, t = b;
            for (const auto& p : cutter)
                l = std::min(l, p.X), r = std::max(r, p.X), b = std::min(b, p.Y), t = std::max(t, p.Y);
            for (size_t c = 0; c < cells.size(); ++c) {
                ClipperLib::IntRect& box = boxes[c];
                if (cells[c].empty() || box.left > r || box.right < l || box.top > t || box.bottom < b)
                    continue;
                clipper.Clear();
                clipper.AddPath(cells[c], ClipperLib::ptSubject, true);
                clipper.AddPath(cutter, ClipperLib::ptClip, true);
                clipper.Execute(ClipperLib::ctDifference, result, ClipperLib::pftEvenOdd,
                                ClipperLib::pftEvenOdd);
                if (result.empty()) {
                    cells[c].clear();
                    continue;
                }
                cells[c].swap(result[0]);
                box = {cells[c][0].X, cells[c][0].Y, cells[c][0].X, cells[c][0].Y};
                for (const auto& p : cells[c])
                    box = {std::min(box.left, p.X), std::min(box.top, p.Y), std::max(box.right, p.X),
                           std::max(box.bottom, p.Y)};
            }
            benchmark::DoNotOptimize(result.data());
            from = to;
        }
    }
    state.counters["us_per_cut"] =
        benchmark::Counter(static_cast<double>(kCuts) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Nine repetitions: the medians, and so the ratio, hold steady on a busy machine.
BENCHMARK(BM_DigStroke)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareClipper)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name != "median") continue;
            const double ns = run.GetAdjustedRealTime() * 1e6; // reported in ms
            if (run.benchmark_name().starts_with("BM_DigStroke")) g_DigNs = ns;
            if (run.benchmark_name().starts_with("BM_BareClipper")) g_BareNs = ns;
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_DigNs > 0 && g_BareNs > 0) {
        std::printf("us_per_cut %.2f\n", g_DigNs / kCuts / 1000.0);
        std::printf("ratio %.2f\n", g_DigNs / g_BareNs);
    }
    return 0;
}
