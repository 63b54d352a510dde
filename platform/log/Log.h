#pragma once
// The engine log: every message goes to the installed sinks (stderr by default).
#include <functional>
#include <string>
#include <string_view>

#include "platform/log/Format.h"

namespace platform::log {

enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3, Exception = 4 };

std::string_view LevelName(Level level);

using Sink = std::function<void(Level, std::string_view)>;

// Adds a sink; the returned id removes it again. Sinks run on the calling thread.
int AddSink(Sink sink);
void RemoveSink(int id);

// Messages below this level are dropped before any sink sees them.
void SetMinimumLevel(Level level);
Level MinimumLevel();

// Sets whether the default stderr sink prints (tests silence it and capture instead).
void SetConsoleEnabled(bool enabled);

void Write(Level level, std::string_view message);

inline void Debug(std::string_view m) {
    Write(Level::Debug, m);
}
inline void Info(std::string_view m) {
    Write(Level::Info, m);
}
inline void Warning(std::string_view m) {
    Write(Level::Warning, m);
}
inline void Error(std::string_view m) {
    Write(Level::Error, m);
}
inline void Exception(std::string_view m) {
    Write(Level::Exception, m);
}

template <class... Args> void Infof(std::string_view f, const Args&... a) {
    Write(Level::Info, Format(f, a...));
}
template <class... Args> void Warningf(std::string_view f, const Args&... a) {
    Write(Level::Warning, Format(f, a...));
}
template <class... Args> void Errorf(std::string_view f, const Args&... a) {
    Write(Level::Error, Format(f, a...));
}

} // namespace platform::log
