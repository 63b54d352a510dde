// The frame loop's own cost per component: an engine frame with N ticking components against
// the same N virtual calls made from a bare vector, and N inert components against none.
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Ticking : platform::Component {
    int64_t ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

struct Inert : platform::Component {};

std::unique_ptr<platform::Engine> MakeEngine() {
    return std::make_unique<platform::Engine>(std::make_unique<platform::VirtualClock>(1.0 / 60.0));
}

template <class C> void BuildCrowd(platform::Engine& engine, int n) {
    for (int i = 0; i < n; ++i)
        engine.CreateObject("unit")->AddComponent<C>();
    engine.Step(); // Start calls happen here, not in the measured frames
}

void BM_EngineFrame_Ticking(benchmark::State& state) {
    auto engine = MakeEngine();
    BuildCrowd<Ticking>(*engine, static_cast<int>(state.range(0)));
    for (auto _ : state)
        engine->Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Bare_VirtualCalls(benchmark::State& state) {
    // The components' own work without the engine: the same objects, called from a plain list.
    auto engine = MakeEngine();
    std::vector<platform::Component*> list;
    for (int i = 0; i < state.range(0); ++i)
        list.push_back(engine->CreateObject("unit")->AddComponent<Ticking>());
    for (auto _ : state)
        for (platform::Component* c : list)
            c->Update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_EngineFrame_Inert(benchmark::State& state) {
    auto engine = MakeEngine();
    BuildCrowd<Inert>(*engine, static_cast<int>(state.range(0)));
    for (auto _ : state)
        engine->Step();
}

void BM_EngineFrame_Empty(benchmark::State& state) {
    auto engine = MakeEngine();
    engine->Step();
    for (auto _ : state)
        engine->Step();
}

BENCHMARK(BM_EngineFrame_Ticking)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Bare_VirtualCalls)->Arg(1000)->Arg(10000);
BENCHMARK(BM_EngineFrame_Inert)->Arg(1000)->Arg(10000);
BENCHMARK(BM_EngineFrame_Empty);

// Prints the per-component overhead and the ratio to the bare calls after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            m_Times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        double empty = m_Times["BM_EngineFrame_Empty"];
        for (int n : {1000, 10000}) {
            std::string suffix = "/" + std::to_string(n);
            double engine = m_Times["BM_EngineFrame_Ticking" + suffix];
            double bare = m_Times["BM_Bare_VirtualCalls" + suffix];
            double inert = m_Times["BM_EngineFrame_Inert" + suffix];
            std::printf("ratio ticking N=%d %.3f (loop overhead %.2f ns per component per frame)\n", n,
                        bare > 0 ? engine / bare : 0.0, (engine - bare - empty) / n);
            std::printf("inert N=%d costs %.2f ns per component per frame\n", n, (inert - empty) / n);
        }
    }

private:
    std::map<std::string, double> m_Times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
