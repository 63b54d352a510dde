// The ordwyn executable: the game in a window, or headless for tests and simulation.
#include "app/AutoPlay.h"
#include "app/DebugPanelHook.h"
#include "app/FramePacer.h"
#include "app/GameStart.h"
#include "app/Options.h"
#include "app/StartFailureScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Renderer.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/window/Window.h"
#include "shell/boot/BootFailure.h"

#include <SDL.h>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>

namespace {
volatile std::sig_atomic_t g_Interrupted = 0;
void OnSignal(int) {
    g_Interrupted = 1;
}

using platform::render::Renderer;
using platform::window::Window;

// Opens the window and puts a GL renderer on it; false when either cannot start.
bool StartPresentation(platform::Engine& engine, const app::Options& options) {
    platform::window::WindowSettings settings;
    settings.width = options.window.width;
    settings.height = options.window.height;
    settings.title = engine.App().productName;
    auto window = Window::Open(engine, settings);
    if (!window) return false;
    // The window goes first so that it outlives the renderer's GL objects.
    Window& opened = engine.AddService(std::move(window));
    auto backend = platform::render::GlBackend::Create();
    if (!backend) return false;
    engine.AddService(std::make_unique<Renderer>(engine, std::move(backend)));
    opened.PumpEvents(); // sizes the renderer and input from the drawable
    return true;
}

// One copy of the game per data folder; nothing else writes there while the lock is held, so the
// temp files of interrupted writes can all go.
std::optional<platform::storage::DataFolderLock> LockDataFolder() {
    using platform::storage::DataFolderLock;
    const auto folder = platform::storage::DataFolder::Path();
    DataFolderLock lock = DataFolderLock::Acquire(folder);
    switch (lock.Result()) {
    case DataFolderLock::Outcome::HeldElsewhere:
        Boot::BootFailure::Raise(lock.Message());
        return std::nullopt;
    case DataFolderLock::Outcome::Unavailable:
        platform::log::Warningf("ordwyn: running without a lock on the data folder: {}", lock.Message());
        break;
    case DataFolderLock::Outcome::Held:
        if (int removed = platform::storage::RemoveLeftoverTempsIn(folder); removed > 0)
            platform::log::Infof("ordwyn: removed {} temp file(s) that interrupted writes left in '{}'",
                                 removed, folder.string());
        break;
    }
    return lock;
}

// What escapes a frame ends the run as a failure, with its message.
template <class F> bool Guarded(F&& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        Boot::BootFailure::Raise(std::string("the game stopped on an error: ") + e.what());
    } catch (...) {
        Boot::BootFailure::Raise("the game stopped on an unknown error");
    }
    return false;
}

int Run(const app::Options& options) {
    if (options.seed) platform::Random::LockSeed(*options.seed);
    if (options.dataDir) platform::storage::DataFolder::SetPath(*options.dataDir);
    Boot::BootFailure::Reset();
    // Before the engine, so that it is held until everything the engine writes on its way out is
    // written.
    std::optional<platform::storage::DataFolderLock> lock = LockDataFolder();

    std::unique_ptr<platform::Clock> clock;
    if (options.headless)
        clock = std::make_unique<platform::VirtualClock>(1.0 / 60.0);
    else
        clock = std::make_unique<platform::MonotonicClock>();
    platform::Engine engine(std::move(clock));
    engine.App().headless = options.headless;
    if (engine.TargetFrameRate() <= 0) engine.SetTargetFrameRate(60);

    if (!options.headless && !StartPresentation(engine, options)) {
        platform::log::Error("ordwyn: no window or GL context (see above); --headless runs without one");
        return 1;
    }
    // Headless frames are seen by no one unless one is captured: nothing is drawn.
    if (options.headless) engine.Service<Renderer>().SetDrawing(false);
    Window* window = engine.FindService<Window>();
    std::unique_ptr<app::DebugPanelHook> debugPanel; // goes before the window and renderer do
    if (window)
        debugPanel = std::make_unique<app::DebugPanelHook>(engine, *window, engine.Service<Renderer>());
    bool started = false;
    if (lock) Guarded([&] { started = app::StartGame(engine, options); });
    if (!started && !Boot::BootFailure::Message())
        Boot::BootFailure::Raise("the game could not start (see the errors above)");

    app::FramePacer pacer;
    int64_t frames = 0;
    bool captured = false, shot = false;
    auto done = [&] {
        return !started || g_Interrupted || engine.QuitRequested() ||
               (options.frames && frames >= *options.frames);
    };
    while (!done()) {
        if (window) window->PumpEvents();
        if (!Guarded([&] { engine.Step(); })) break;
        ++frames;
        // A frame is captured before it is presented: the back buffer still holds it. Self-play
        // captures its last level in play (the final battle) unless a frame count names the
        // moment; otherwise the last frame is shot.
        const bool autoShot = options.autoplay && !options.frames;
        if (options.screenshot && !captured && (autoShot ? app::TakeAutoPlayShot() : done())) {
            captured = true;
            shot = engine.Service<Renderer>().SaveScreenshot(*options.screenshot);
        }
        if (window) {
            window->Present();
            pacer.Wait(engine.TargetFrameRate());
        }
    }
    if (const auto& failure = Boot::BootFailure::Message()) {
        // Said at once on the terminal; the window shows it until the player has seen it.
        std::fprintf(stderr, "ordwyn: %s\n", failure->c_str());
        std::fflush(stderr);
        // What was played goes to disk first: the screen below switches every scene off.
        if (lock) Guarded([&] { engine.RaiseQuitting(); });
        if (window)
            Guarded([&] {
                app::ShowStartFailure(engine, *window, *failure, options.screenshot,
                                      [] { return g_Interrupted != 0; });
            });
        return 1;
    }
    if (options.screenshot && !captured) {
        // Stopped between frames (a signal) or before the first: draw one more to capture.
        engine.Step();
        shot = engine.Service<Renderer>().SaveScreenshot(*options.screenshot);
    }
    engine.RaiseQuitting(); // what waits for its next save goes to disk now
    platform::log::Infof("ordwyn: ran {} frames", frames);
    return options.screenshot && !shot ? 1 : 0;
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
    int code = Run(options);
    SDL_Quit(); // after the engine and its window are gone
    return code;
}
