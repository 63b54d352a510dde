/*
 * Keeps one process-wide record of a failed start and the watch that can raise it. WatchStart adds
 * a log sink and an Update system: the sink remembers errors and turns a logged exception into a
 * failure, while the system does the same for too long a wait. Both end in Raise, which stores the
 * message, logs it and asks the engine to quit. Started and Reset end the watch.
 */
#include "shell/boot/BootFailure.h"

#include "platform/log/Log.h"

#include <mutex>

namespace Boot {

namespace {

struct Watch {
    std::mutex mutex;
    std::optional<std::string> message;
    platform::Engine* engine = nullptr;
    int sink = 0;
    bool watching = false;
    bool raising = false;
    double startTime = 0;
    int64_t errorFrame = -1;
    std::string firstError;      // of errorFrame
    std::string firstStartError; // since the watch began
};

Watch& State() {
    static Watch watch;
    return watch;
}

int64_t CurrentFrame() {
    platform::Engine* engine = platform::Engine::TryGet();
    return engine ? engine->GetTime().FrameCount() : -1;
}

void OnLog(platform::log::Level level, std::string_view text) {
    Watch& watch = State();
    std::string failure;
    {
        std::lock_guard lock(watch.mutex);
        if (!watch.watching || watch.raising) return;
        if (level == platform::log::Level::Error) {
            int64_t frame = CurrentFrame();
            // The first error of a new frame replaces the one kept from an earlier frame; later
            // errors in the same frame are not kept here.
            if (frame != watch.errorFrame) {
                watch.errorFrame = frame;
                watch.firstError = std::string(text);
            }
            if (watch.firstStartError.empty()) watch.firstStartError = std::string(text);
            return;
        }
        if (level != platform::log::Level::Exception) return;
        failure = "Boot: the start failed on an error: " + std::string(text);
    }
    // Called after the lock is released, because Raise locks the same mutex and std::mutex is not
    // recursive.
    BootFailure::Raise(failure);
}

// The engine's timeout system stays, idle: it checks which engine is watched.
void StopWatching(Watch& watch) {
    if (watch.sink) platform::log::RemoveSink(watch.sink);
    watch.sink = 0;
    watch.engine = nullptr;
    watch.watching = false;
}

} // namespace

void BootFailure::Raise(std::string_view message) {
    Watch& watch = State();
    {
        std::lock_guard lock(watch.mutex);
        if (!watch.message) watch.message = std::string(message);
        // Raise's own error comes back to OnLog through the sink, and this flag makes OnLog skip
        // it, so it is not recorded as a cause. The log call itself runs unlocked because OnLog
        // takes the same mutex.
        watch.raising = true;
    }
    platform::log::Error(message);
    {
        std::lock_guard lock(watch.mutex);
        watch.raising = false;
    }
    if (platform::Engine* engine = platform::Engine::TryGet()) engine->Quit();
}

const std::optional<std::string>& BootFailure::Message() {
    return State().message;
}

void BootFailure::Reset() {
    Watch& watch = State();
    StopWatching(watch);
    std::lock_guard lock(watch.mutex);
    watch.message.reset();
    watch.errorFrame = -1;
    watch.firstError.clear();
    watch.firstStartError.clear();
}

void BootFailure::WatchStart(platform::Engine& engine) {
    Watch& watch = State();
    // Removes the sink of an earlier watch, so that a log line is not handled twice.
    StopWatching(watch);
    watch.engine = &engine;
    watch.startTime = engine.GetTime().UnscaledTime();
    watch.watching = true;
    watch.firstStartError.clear();
    watch.sink = platform::log::AddSink(OnLog);
    engine.AddSystem(platform::FramePhase::Update, [&engine] {
        Watch& state = State();
        // The system outlives the watch, so it has to check that this engine is still the one
        // watched. A message already kept also stops it, or the timeout would be raised again
        // every frame.
        if (!state.watching || state.engine != &engine || state.message) return;
        double waited = engine.GetTime().UnscaledTime() - state.startTime;
        // With a start at 3 s, the failure comes in the first update at 23 s or later.
        if (waited < kStartTimeout) return;
        std::string first;
        {
            std::lock_guard lock(state.mutex);
            first = state.firstStartError;
        }
        Raise(platform::Format("Boot: the game scene was not reached within {} s; the start is stuck{}",
                               kStartTimeout,
                               first.empty() ? std::string() : " (first error: " + first + ")"));
    });
}

void BootFailure::Started() {
    StopWatching(State());
}

bool BootFailure::IsWatching() {
    return State().watching;
}

std::string BootFailure::RecentError() {
    Watch& watch = State();
    std::lock_guard lock(watch.mutex);
    int64_t frame = CurrentFrame();
    // An error from frame 10 is returned in frames 10 and 11, but not in frame 12. An errorFrame
    // of -1 means none is recorded.
    return watch.errorFrame >= 0 && watch.errorFrame + 1 >= frame ? watch.firstError : std::string();
}

} // namespace Boot
