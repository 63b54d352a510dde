/*
 * Filters log entries by one shared minimum level and hands those that pass to the platform log.
 * The public Log, LogWarning, LogError and LogException forms choose a level and go through Write,
 * which asks Prints before it does anything else. The helpers at the top turn numbers and
 * streamable values into text that does not depend on the global locale.
 */
#include "framework/log/GameLog.h"

#include <array>
#include <charconv>
#include <locale>
#include <sstream>

namespace Corvane::Utility::LogWrapper {

namespace detail {
namespace {
template <class T> std::string ToChars(T value) {
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // On an error the buffer holds no usable text, so a placeholder is returned instead.
    if (error != std::errc{}) return "?";
    return std::string(buffer.data(), end);
}
} // namespace

std::string Invariant(long long value) {
    return ToChars(value);
}
std::string Invariant(unsigned long long value) {
    return ToChars(value);
}
std::string Invariant(double value) {
    return ToChars(value);
}
// Floats keep their own overload because the shortest digits depend on the type: 0.1f prints
// "0.1", but widened to double it would print "0.10000000149011612".
std::string Invariant(float value) {
    return ToChars(value);
}

std::string Streamed(const void* value, void (*write)(std::ostream&, const void*)) {
    std::ostringstream out;
    // A new stream takes the global locale, which may group digits or use a decimal comma.
    out.imbue(std::locale::classic());
    write(out, value);
    return out.str();
}
} // namespace detail

using platform::log::Level;

bool GameLog::Prints(Level level) {
    switch (_logLevel) {
    case GameLogLevel::Info:
        return true;
    case GameLogLevel::Warning:
        // Exceptions pass here too, as they rank with errors rather than below them.
        return level != Level::Info;
    case GameLogLevel::Error:
        return level == Level::Error || level == Level::Exception;
    case GameLogLevel::Disabled:
        return false;
    }
    // Reached only if the level holds a value outside the enumeration; nothing prints then.
    return false;
}

void GameLog::Write(Level level, std::string_view text) {
    if (Prints(level)) platform::log::Write(level, text);
}

void GameLog::Write(Level level, std::string_view tag, std::string_view text) {
    // Tested first so that a filtered entry does not pay for joining the tag and the text.
    if (!Prints(level)) return;
    std::string line = GetTagText(tag);
    line += text;
    platform::log::Write(level, line);
}

void GameLog::Log(const Message& message, const platform::Object*) {
    Write(Level::Info, message.Text());
}
void GameLog::Log(std::string_view tag, const Message& message, const platform::Object*) {
    Write(Level::Info, tag, message.Text());
}
void GameLog::Log(std::string_view tag, std::nullptr_t, const platform::Object*) {
    Write(Level::Info, tag, "Null");
}

void GameLog::LogWarning(const Message& message, const platform::Object*) {
    Write(Level::Warning, message.Text());
}
void GameLog::LogWarning(std::string_view tag, const Message& message, const platform::Object*) {
    Write(Level::Warning, tag, message.Text());
}
void GameLog::LogWarning(std::string_view tag, std::nullptr_t, const platform::Object*) {
    Write(Level::Warning, tag, "Null");
}

void GameLog::LogError(const Message& message, const platform::Object*) {
    Write(Level::Error, message.Text());
}
void GameLog::LogError(std::string_view tag, const Message& message, const platform::Object*) {
    Write(Level::Error, tag, message.Text());
}
void GameLog::LogError(std::string_view tag, std::nullptr_t, const platform::Object*) {
    Write(Level::Error, tag, "Null");
}

void GameLog::LogException(const std::exception& exception, const platform::Object*) {
    Write(Level::Exception, exception.what());
}

void GameLog::Initialize() {
#ifdef NDEBUG
    // Replaces a level set earlier through SetLogLevel.
    _logLevel = GameLogLevel::Warning;
#else
    _logLevel = GameLogLevel::Info;
#endif
}

std::string GameLog::GetTagText(std::string_view tag) {
    std::string text;
    // Three extra characters: two brackets and the space.
    text.reserve(tag.size() + 3);
    text += '[';
    text += tag;
    text += "] ";
    return text;
}

std::string GameLog::GetColoredText(const platform::Color&, std::string_view text) {
    return std::string(text);
}

} // namespace Corvane::Utility::LogWrapper
