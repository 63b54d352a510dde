// The real game's frame in play with 1,000 (and 2,000) own units and 110 enemies in view: the app boots
// through StartGame on a virtual clock into the game scene (a fresh player enters play), the
// level manager adds the units around the crowd's lead unit, and each whole engine frame
// (simulation, UI, draw submission) is timed after a warm-up.
//
// (a) null render backend: the game's own CPU work, held against 5 ms at 1,000 and 8 ms at 2,000.
// (b) GL backend on a hidden offscreen window (1,000 and 2,000), when a context can be made: glFinish stays
//     outside the timing, but Mesa's llvmpipe runs its vertex stage on this thread inside the
//     draw calls, so that figure is mostly the software rasterizer's, not ours.
#include "app/GameStart.h"
#include "framework/di/ProjectContext.h"
#include "level/build/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/FramePhases.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlObjects.h"
#include "platform/render/Renderer.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/window/Window.h"
#include "shell/boot/BootFailure.h"
#include "shell/boot/GameScenePlaceholder.h"
#include "shell/boot/MetaServices.h"
#include "shell/flow/CrowdContracts.h"
#include "shell/player/QvPlayerData.h"
#include "shell/quality/QualityLevel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using platform::Vec3;
using Clock = std::chrono::steady_clock;

constexpr int kEnemies = 110;
constexpr int kBootFrames = 600;
constexpr int kWarmup = 30;
constexpr int kMeasured = 300;
// Units of radius 0.15 one diameter apart, 20 to a row across the 7-wide track.
constexpr int kPerRow = 20;
constexpr float kSpacing = 0.3f;

struct Result {
    bool ran = false;
    double median = 0, p95 = 0, cpuMedian = 0, cpuP95 = 0;
    // Box2D's own step per frame (the bare library), and the rest of the frame's CPU beside it.
    double box2dMedian = 0, box2dMean = 0, restMedian = 0;
    double processMedian = 0; // every thread's CPU per frame (the renderer's workers too)
    int drawCalls = 0, instances = 0, culled = 0, triangles = 0, lowDetail = 0, merged = 0, own = 0,
        enemies = 0;
    QualityLevel quality = QualityLevel::High;
    // Mean thread CPU per measured frame spent in each phase (a system added last marks its end).
    std::array<double, static_cast<size_t>(platform::FramePhase::Count)> phaseMs{};
};

double ThreadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

double ProcessMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

// A fresh data folder, so the bench plays as a new player and saves nothing of the user's.
class ScratchData {
public:
    ScratchData()
        : m_Path(std::filesystem::temp_directory_path() / ("ordwyn-bench-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
        platform::storage::DataFolder::SetPath(m_Path);
        platform::storage::PlayerPrefs::Reset();
    }
    ~ScratchData() {
        platform::storage::PlayerPrefs::Reset();
        platform::storage::DataFolder::SetPath({});
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;

private:
    std::filesystem::path m_Path;
};

// The statics the app's start leaves behind, so the second run boots like the first.
void ResetAppStatics() {
    Corvane::InjectionFramework::ProjectContext::SetTemplateInstantiator({});
    Boot::GameScenePlaceholder::SetOnWake({});
    Boot::BootFailure::Reset();
    MetaServices::Reset();
}

Result Run(bool gl, int ownUnits) {
    Result result;
    ScratchData data;
    auto engine = std::make_unique<platform::Engine>(std::make_unique<platform::VirtualClock>(1.0 / 60.0));
    engine->App().headless = !gl;
    platform::window::Window* window = nullptr;
    if (gl) {
        platform::window::WindowSettings settings;
        settings.hidden = true;
        settings.vsync = false;
        auto w = platform::window::Window::Open(*engine, settings);
        if (!w) return result;
        window = &engine->AddService(std::move(w));
        auto backend = platform::render::GlBackend::Create();
        if (!backend) return result;
        engine->AddService(std::make_unique<platform::render::Renderer>(*engine, std::move(backend)));
        window->PumpEvents();
    }
    QvPlayerData::set_levelIndex(0);
    // The same draws every run, so runs differ by the machine, not by how the battle went.
    platform::Random::LockSeed(20261226);
    app::Options options;
    options.headless = !gl;
    if (!app::StartGame(*engine, options)) return result;

    // Into play: the game scene is active and the level is built with its lead unit.
    LevelManager* level = nullptr;
    for (int i = 0; i < kBootFrames; ++i) {
        engine->Step();
        level = LevelManager::instance;
        if (level && !level->goodGuys.empty() && engine->Scenes().ActiveScene().Name() == "Game" && i > 120)
            break;
    }
    if (!level || level->goodGuys.empty()) {
        platform::log::Error("level_frame: the game did not reach play");
        ResetAppStatics();
        return result;
    }

    // Own units in a block behind and around the lead, enemies in rows just ahead of it.
    const Vec3 lead = level->goodGuys.front()->Position();
    for (int i = static_cast<int>(level->goodGuys.size()); i < ownUnits; ++i) {
        const float x = lead.x + (static_cast<float>(i % kPerRow) - (kPerRow - 1) * 0.5f) * kSpacing;
        const float y = lead.y - 1 + static_cast<float>(i / kPerRow) * kSpacing;
        level->AddGoodGuy({x, y, lead.z}, Crowd::GoodGuyType::GoodGuy);
    }
    // The level's own enemies count towards the 110.
    for (int i = static_cast<int>(level->badGuys.size()); i < kEnemies; ++i) {
        const float x = lead.x + (static_cast<float>(i % 22) - 10.5f) * 0.3f;
        const float y = lead.y + 15 + static_cast<float>(i / 22) * 0.3f;
        level->AddBadGuy(x, y, lead.z);
    }
    for (int i = 0; i < kWarmup; ++i)
        engine->Step();

    auto& renderer = engine->Service<platform::render::Renderer>();
    double phaseMark = 0;
    bool measuring = false;
    for (size_t p = 0; p < result.phaseMs.size(); ++p)
        engine->AddSystem(static_cast<platform::FramePhase>(p), [&, p] {
            if (!measuring) return;
            const double now = ThreadMs();
            result.phaseMs[p] += now - phaseMark;
            phaseMark = now;
        });
    auto* physics = engine->FindService<platform::physics::PhysicsWorld>();
    std::vector<double> ms, cpu, box2d, rest, process;
    process.reserve(kMeasured);
    ms.reserve(kMeasured);
    cpu.reserve(kMeasured);
    box2d.reserve(kMeasured);
    rest.reserve(kMeasured);
    for (int i = 0; i < kMeasured; ++i) {
        const auto start = Clock::now();
        const double processStart = ProcessMs();
        const double cpuStart = ThreadMs();
        phaseMark = cpuStart;
        const double box2dStart = physics ? physics->Box2DStepMs() : 0;
        measuring = true;
        engine->Step();
        measuring = false;
        cpu.push_back(ThreadMs() - cpuStart);
        process.push_back(ProcessMs() - processStart);
        box2d.push_back(physics ? physics->Box2DStepMs() - box2dStart : 0);
        rest.push_back(cpu.back() - box2d.back());
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (gl) glFinish();
        result.drawCalls = std::max(result.drawCalls, renderer.Stats().drawCalls);
        result.instances = std::max(result.instances, renderer.Stats().instances);
        result.culled = std::max(result.culled, renderer.Stats().culled);
        result.triangles = std::max(result.triangles, renderer.Stats().triangles);
        result.lowDetail = std::max(result.lowDetail, renderer.Stats().lowDetail);
        result.merged = std::max(result.merged, renderer.Stats().merged);
    }
    for (double& p : result.phaseMs)
        p /= kMeasured;
    result.ran = true;
    result.median = Percentile(ms, 0.5);
    result.p95 = Percentile(ms, 0.95);
    result.cpuMedian = Percentile(cpu, 0.5);
    result.cpuP95 = Percentile(cpu, 0.95);
    result.processMedian = Percentile(process, 0.5);
    result.box2dMedian = Percentile(box2d, 0.5);
    for (double b : box2d)
        result.box2dMean += b / kMeasured;
    result.restMedian = Percentile(rest, 0.5);
    result.own = static_cast<int>(level->goodGuys.size());
    result.enemies = static_cast<int>(level->badGuys.size());
    result.quality = QualityInForce::level;
    engine.reset();
    ResetAppStatics();
    return result;
}

// The process's peak resident memory so far, from /proc (0 where unknown).
double PeakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    double kb = 0;
    while (status >> key)
        if (key == "VmHWM:" && status >> kb) break;
    return kb / 1024;
}

void Print(const char* label, const Result& r) {
    if (!r.ran) {
        std::printf("%s skipped (no GL context or no play)\n", label);
        return;
    }
    std::printf("%s median_ms %.3f\n%s p95_ms %.3f\n", label, r.median, label, r.p95);
    std::printf("%s thread_cpu median_ms %.3f p95_ms %.3f\n", label, r.cpuMedian, r.cpuP95);
    std::printf("%s process_cpu median_ms %.3f (all threads); wall median_ms %.3f\n", label, r.processMedian,
                r.median);
    std::printf("%s box2d_step median_ms %.3f mean_ms %.3f (the bare library inside the frame); the rest "
                "median_ms %.3f; ratio frame/box2d %.2f\n",
                label, r.box2dMedian, r.box2dMean, r.restMedian,
                r.box2dMedian > 0 ? r.cpuMedian / r.box2dMedian : 0.0);
    std::printf(
        "%s draw_calls %d instances %d triangles %d culled %d low_detail %d merged %d (max per frame); "
        "own %d enemies %d at the end\n",
        label, r.drawCalls, r.instances, r.triangles, r.culled, r.lowDetail, r.merged, r.own, r.enemies);
    static constexpr const char* kQuality[] = {"High", "Medium", "Low"};
    std::printf("%s quality %s (the governor's level for a new player)\n", label,
                kQuality[static_cast<int>(r.quality)]);
    std::printf("%s thread_cpu mean_ms by phase:", label);
    for (size_t p = 0; p < r.phaseMs.size(); ++p)
        if (r.phaseMs[p] >= 0.05)
            std::printf(" %.*s %.2f", static_cast<int>(platform::kFramePhaseNames[p].size()),
                        platform::kFramePhaseNames[p].data(), r.phaseMs[p]);
    std::printf("\n");
    std::printf("%s peak_rss_mb %.1f (the process so far)\n", label, PeakRssMb());
}

} // namespace

// "null" as the only argument runs the null cases alone; "null<N>" or "gl<N>" runs one case with N own
// units in a process of its own, so that its peak memory is that case's alone ("gl1": the level's
// own crowd, which shows what the driver holds before any crowd is drawn).
int main(int argc, char** argv) {
    platform::log::SetMinimumLevel(platform::log::Level::Warning);
    const std::string_view only = argc == 2 ? argv[1] : "";
    for (const std::string_view prefix : {std::string_view("null"), std::string_view("gl")}) {
        if (!only.starts_with(prefix) || only.size() == prefix.size()) continue;
        int units = 0;
        const std::string_view digits = only.substr(prefix.size());
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), units);
        if (error != std::errc() || end != digits.data() + digits.size() || units < 1) break;
        const bool gl = prefix == "gl";
        const Result r = Run(gl, units);
        const std::string label = std::string(gl ? "gl" : "null") + " N=" + std::to_string(units);
        Print(label.c_str(), r);
        return r.ran ? 0 : 1;
    }
    const Result null = Run(false, 1000);
    Print("null N=1000", null);
    const Result null2 = Run(false, 2000);
    Print("null N=2000", null2);
    if (only == "null") return null.ran && null2.ran ? 0 : 1;
    const Result gl = Run(true, 1000);
    Print("gl N=1000", gl);
    const Result gl2 = Run(true, 2000);
    Print("gl N=2000", gl2);
    auto verdict = [](const Result& r, double limit) {
        return r.ran && r.cpuMedian < limit ? "met" : "missed";
    };
    std::printf(
        "target: null N=1000 thread_cpu median_ms < 5 (%s), null N=2000 < 8 (%s), gl N=1000 draw_calls "
        "<= 100 (%s), gl N=1000 median_ms < 50 (%s); the gl figure includes llvmpipe's work\n",
        verdict(null, 5), verdict(null2, 8), gl.ran && gl.drawCalls <= 100 ? "met" : "missed",
        gl.ran && gl.median < 50 ? "met" : "missed");
    return null.ran && null2.ran ? 0 : 1;
}
