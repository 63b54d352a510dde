#pragma once
// The framework's tagged logging front: "[" tag "] " message, filtered by a minimum level,
// written through the platform log. Game code mostly writes to platform::log directly.
#include "platform/log/Log.h"

#include <concepts>
#include <exception>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {
class Object;
struct Color;
} // namespace platform

namespace Corvane::Utility::LogWrapper {

enum class GameLogLevel { Info = 0, Warning = 1, Error = 2, Disabled = 3 };

namespace detail {
template <class T>
concept HasToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept Streamable = requires(std::ostream& out, const T& v) {
    out << v;
};

std::string Invariant(long long value);
std::string Invariant(unsigned long long value);
std::string Invariant(double value);
std::string Invariant(float value);
std::string Streamed(const void* value, void (*write)(std::ostream&, const void*));
} // namespace detail

// What a message may be: text, a number, a bool, null, or anything with ToString() or <<.
// Pointers other than C strings are refused so that a context object never reads as a message.
template <class T>
concept GameLogPrintable =
    std::is_null_pointer_v<T> || std::is_arithmetic_v<T> ||
    std::is_convertible_v<const T&, std::string_view> || std::is_same_v < std::decay_t<T>,
const char* > || std::is_same_v<std::decay_t<T>, char*> ||
    (!std::is_pointer_v<std::decay_t<T>> && (detail::HasToString<T> || detail::Streamable<T>));

class GameLog {
public:
    // Numbers print with "." as the decimal point whatever the locale; null prints "Null".
    template <GameLogPrintable T> static std::string GetString(const T& message);

    // A message already turned into text; built implicitly from anything printable.
    class Message {
    public:
        Message(std::nullptr_t) : m_Text("Null") {} // NOLINT(google-explicit-constructor)
        template <GameLogPrintable T>
        Message(const T& value) : m_Text(GetString(value)) {} // NOLINT(google-explicit-constructor)
        const std::string& Text() const { return m_Text; }

    private:
        std::string m_Text;
    };

    // `context` names the object an entry is about; the platform log has no link to it, so it
    // is accepted for the callers' sake and not printed.
    static void Log(const Message& message, const platform::Object* context = nullptr);
    static void Log(std::string_view tag, const Message& message, const platform::Object* context = nullptr);
    static void Log(std::string_view tag, std::nullptr_t, const platform::Object* context = nullptr);
    static void LogWarning(const Message& message, const platform::Object* context = nullptr);
    static void LogWarning(std::string_view tag, const Message& message,
                           const platform::Object* context = nullptr);
    static void LogWarning(std::string_view tag, std::nullptr_t, const platform::Object* context = nullptr);
    static void LogError(const Message& message, const platform::Object* context = nullptr);
    static void LogError(std::string_view tag, const Message& message,
                         const platform::Object* context = nullptr);
    static void LogError(std::string_view tag, std::nullptr_t, const platform::Object* context = nullptr);
    static void LogException(const std::exception& exception, const platform::Object* context = nullptr);

    static void SetLogLevel(GameLogLevel level) { _logLevel = level; }
    static GameLogLevel LogLevel() { return _logLevel; }
    // The start hook: Info in debug builds, Warning in release builds.
    static void Initialize();

    static std::string GetTagText(std::string_view tag);
    // Colour markup is not supported by the platform log: the text comes back unchanged.
    static std::string GetColoredText(const platform::Color& color, std::string_view text);

private:
    static void Write(platform::log::Level level, std::string_view text);
    static void Write(platform::log::Level level, std::string_view tag, std::string_view text);
    static bool Prints(platform::log::Level level);

    static inline GameLogLevel _logLevel = GameLogLevel::Info;
};

template <GameLogPrintable T> std::string GameLog::GetString(const T& message) {
    using D = std::decay_t<T>;
    if constexpr (std::is_null_pointer_v<D>) {
        return "Null";
    } else if constexpr (std::is_pointer_v<T>) { // a C string, maybe null
        return message ? std::string(message) : std::string("Null");
    } else if constexpr (std::is_same_v<D, bool>) {
        return message ? "True" : "False";
    } else if constexpr (std::is_same_v<D, char>) {
        return std::string(1, message);
    } else if constexpr (std::is_floating_point_v<D>) {
        if constexpr (std::is_same_v<D, float>)
            return detail::Invariant(message);
        else
            return detail::Invariant(static_cast<double>(message));
    } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
        return detail::Invariant(static_cast<long long>(message));
    } else if constexpr (std::is_integral_v<D>) {
        return detail::Invariant(static_cast<unsigned long long>(message));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(message));
    } else if constexpr (detail::HasToString<T>) {
        return std::string(message.ToString());
    } else {
        return detail::Streamed(&message,
                                [](std::ostream& out, const void* v) { out << *static_cast<const T*>(v); });
    }
}

} // namespace Corvane::Utility::LogWrapper
