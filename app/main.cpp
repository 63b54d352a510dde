// The ordwyn executable: the game in a window, or headless for tests and simulation.
#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"

#include <csignal>
#include <cstdio>
#include <memory>

namespace {
volatile std::sig_atomic_t g_Interrupted = 0;
void OnSignal(int) {
    g_Interrupted = 1;
}
} // namespace

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseOptions({argv, static_cast<size_t>(argc)});
    if (!parsed.options) {
        std::fprintf(stderr, "ordwyn: %s\n%s", parsed.message.c_str(), app::Usage().c_str());
        return 2;
    }
    const app::Options& options = *parsed.options;
    if (options.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    bool headless = options.headless;
    if (!headless) {
        platform::log::Warning("No window backend yet: running headless");
        headless = true;
    }
    if (options.seed) platform::Random::LockSeed(*options.seed);

    std::unique_ptr<platform::Clock> clock;
    if (headless)
        clock = std::make_unique<platform::VirtualClock>(1.0 / 60.0);
    else
        clock = std::make_unique<platform::MonotonicClock>();
    platform::Engine engine(std::move(clock));
    engine.App().headless = headless;

    int64_t frames = 0;
    while (!g_Interrupted && !engine.QuitRequested() && (!options.frames || frames < *options.frames)) {
        engine.Step();
        ++frames;
    }
    platform::log::Infof("ordwyn: ran {} frames", frames);
    return 0;
}
