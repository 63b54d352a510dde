/*
 * One shared State holds the sinks and settings. Write filters by level, prints to stderr if
 * enabled, then calls the sinks in the order they were added. The mutex guards the sink list and
 * its ids, and is not held while sinks run.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::log {
namespace {

struct State {
    std::mutex mutex;
    std::vector<std::pair<int, Sink>> sinks;
    int nextId = 1;
    Level minimum = Level::Debug;
    bool console = true;
};

State& GetState() {
    // Built on first use, so other static initialisers can already log.
    static State state;
    return state;
}

} // namespace

std::string_view LevelName(Level level) {
    switch (level) {
    case Level::Debug:
        return "Debug";
    case Level::Info:
        return "Info";
    case Level::Warning:
        return "Warning";
    case Level::Error:
        return "Error";
    case Level::Exception:
        return "Exception";
    }
    return "?";
}

int AddSink(Sink sink) {
    auto& s = GetState();
    std::lock_guard lock(s.mutex);
    // Ids count up and are not handed out again after removal, so an old id cannot remove a newer
    // sink.
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void RemoveSink(int id) {
    auto& s = GetState();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

void SetMinimumLevel(Level level) {
    GetState().minimum = level;
}
Level MinimumLevel() {
    return GetState().minimum;
}
void SetConsoleEnabled(bool enabled) {
    GetState().console = enabled;
}

void Write(Level level, std::string_view message) {
    auto& s = GetState();
    if (level < s.minimum) return;
    // Calling copies lets a sink log, add or remove sinks without deadlock; one removed meanwhile
    // may still get this message.
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        sinks.reserve(s.sinks.size());
        for (auto& [id, sink] : s.sinks)
            sinks.push_back(sink);
    }
    if (s.console) {
        // The explicit lengths are needed because a string_view need not end in a null.
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(LevelName(level).size()),
                     LevelName(level).data(), static_cast<int>(message.size()), message.data());
    }
    for (auto& sink : sinks)
        sink(level, message);
}

} // namespace platform::log
