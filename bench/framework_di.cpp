// Container lookups and signal dispatch, each against the bare library work it stands on:
// one std::unordered_map probe (two for a named lookup) and a loop over std::functions.
#include "framework/di/DiContainer.h"
#include "framework/signals/SignalHub.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace Corvane::InjectionFramework;

namespace {

class IService {
public:
    virtual ~IService() = default;
    virtual int Value() const = 0;
};
// Registered as a concrete Service but asked for as IService. The Implements call in the
// injectable block is what ties the two, so both container benchmarks depend on it.
class Service : public IInjectable, public IService {
    CORVANE_INJECTABLE(Service, d) { d.Implements<IService>(); }
    int Value() const override { return 1; }
};
// Other classes filed beside the one looked up, so the maps are not trivially small.
template <int N> struct Filler {};

// Each filler type is registered once plain and once under a name, so 32 types make 64
// registrations beside the services under test.
constexpr int kOtherTypes = 32;

template <int... N> void FileFillers(DiContainer& container, std::integer_sequence<int, N...>) {
    // Static storage keeps the fillers alive past any container they are registered in, and both
    // container benchmarks share the same objects.
    static std::tuple<Filler<N>...> fillers;
    (container.RegisterInstance(std::get<N>(fillers)), ...);
    (container.RegisterInstance(std::get<N>(fillers), "named"), ...);
}

void ContainerGet(benchmark::State& state) {
    DiContainer container;
    FileFillers(container, std::make_integer_sequence<int, kOtherTypes>{});
    Service service;
    container.RegisterInstance(service);
    // Taking the address of the returned reference gives DoNotOptimize a value to hold, so the
    // lookup can't be dropped as unused.
    for (auto _ : state)
        benchmark::DoNotOptimize(&container.Get<IService>());
}
BENCHMARK(ContainerGet);

void BareMapGet(benchmark::State& state) {
    std::unordered_map<const void*, void*> map;
    // The addresses of these ints serve as map keys, so the vector is sized once and must not grow
    // afterwards. With 32 other types it holds 35 entries, and the probe below uses index 33,
    // which is sure to be found.
    std::vector<int> keys(kOtherTypes + 3);
    for (int& k : keys)
        map[&k] = &k;
    const void* key = &keys[kOtherTypes + 1];
    for (auto _ : state)
        benchmark::DoNotOptimize(map.find(key)->second);
}
BENCHMARK(BareMapGet);

void ContainerGetById(benchmark::State& state) {
    DiContainer container;
    FileFillers(container, std::make_integer_sequence<int, kOtherTypes>{});
    // Two instances of one class differ only by id, so the type alone can't settle the lookup.
    Service a, b;
    container.RegisterInstance(a, "DefaultCamera");
    container.RegisterInstance(b, "CastleCamera");
    for (auto _ : state)
        benchmark::DoNotOptimize(&container.Get<IService>("CastleCamera"));
}
BENCHMARK(ContainerGetById);

void BareMapGetById(benchmark::State& state) {
    std::unordered_map<const void*, std::unordered_map<std::string, void*>> map;
    std::vector<int> keys(kOtherTypes + 3);
    for (int& k : keys)
        map[&k] = {{"DefaultCamera", &k}, {"CastleCamera", &k}};
    const void* key = &keys[kOtherTypes + 1];
    // Built once outside the loop, so the bare side times two hash probes and no string
    // construction.
    const std::string id = "CastleCamera";
    for (auto _ : state)
        benchmark::DoNotOptimize(map.find(key)->second.find(id)->second);
}
BENCHMARK(BareMapGetById);

constexpr int kListeners = 100;

class TickSignal : public Corvane::SignalHub::ASignal<int> {};

void SignalDispatch(benchmark::State& state) {
    Corvane::SignalHub::SignalHub hub;
    auto& signal = hub.Get<TickSignal>();
    // Only the addresses matter: they give each of the 100 listeners a distinct key.
    std::vector<int> keys(kListeners);
    long sum = 0;
    for (int& key : keys)
        signal.AddListener(&key, [&sum](const int& v) { sum += v; });
    // Each dispatch of 1 runs 100 listeners and so adds 100 to sum. Passing sum to DoNotOptimize
    // keeps those additions from being removed.
    for (auto _ : state) {
        signal.Dispatch(1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(SignalDispatch);

void BareFunctionLoop(benchmark::State& state) {
    // Same argument type and same lambda body as the signal's listeners, so the ratio reflects the
    // dispatch around them.
    std::vector<std::function<void(const int&)>> handlers;
    long sum = 0;
    for (int i = 0; i < kListeners; ++i)
        handlers.emplace_back([&sum](const int& v) { sum += v; });
    for (auto _ : state) {
        for (const auto& handler : handlers)
            handler(1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BareFunctionLoop);

// Keeps each run's time so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {} // no colour codes: the ratio lines are parsed
    // A later run with the same name overwrites the earlier time.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These strings must match the function names given to BENCHMARK, since the reporter files
    // times under them. A renamed benchmark silently loses its ratio line.
    const std::pair<const char*, const char*> ratios[] = {{"ContainerGet", "BareMapGet"},
                                                          {"ContainerGetById", "BareMapGetById"},
                                                          {"SignalDispatch", "BareFunctionLoop"}};
    for (auto [ours, bare] : ratios) {
        auto a = reporter.times.find(ours), b = reporter.times.find(bare);
        // A command-line filter can leave out either side of a pair, and then no ratio is printed.
        // Otherwise 30 ns against a bare 10 ns prints 3.00.
        if (a != reporter.times.end() && b != reporter.times.end() && b->second > 0)
            std::printf("ratio %s %.2f\n", ours, a->second / b->second);
    }
    benchmark::Shutdown();
    return 0;
}
