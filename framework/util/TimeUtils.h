#pragma once
// Wall-clock time for save slots: UTC time stamps as "MM/dd/yyyy HH:mm:ss" text, durations and
// short clock texts.
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Qor {

using DateTime = std::chrono::sys_time<std::chrono::microseconds>; // UTC

// A signed duration with whole day, hour, minute and second components (all of one sign).
struct TimeSpan {
    std::chrono::microseconds value{0};

    int64_t Days() const { return std::chrono::duration_cast<std::chrono::days>(value).count(); }
    int Hours() const {
        return static_cast<int>(std::chrono::duration_cast<std::chrono::hours>(value).count() % 24);
    }
    int Minutes() const {
        return static_cast<int>(std::chrono::duration_cast<std::chrono::minutes>(value).count() % 60);
    }
    int Seconds() const {
        return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(value).count() % 60);
    }
    double TotalSeconds() const { return std::chrono::duration<double>(value).count(); }
    static TimeSpan FromSeconds(double s) {
        return {std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(s))};
    }
    bool operator==(const TimeSpan&) const = default;
};

// A text that is no date and time.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TimeUtils {
public:
    static DateTime Now();
    // Local time of the device, as a plain date-time (for display only).
    static DateTime DeviceNow();
    static std::string GetFormattedNow() { return GetFormattedTimestamp(Now()); }
    static std::string GetFormattedTimestamp(DateTime time);
    // Reads the stamp text leniently (one- or two-figure fields, optional seconds, fraction, AM/PM,
    // or the ISO order) and takes it as UTC. Throws FormatException for anything else.
    static DateTime GetDateFromFormattedTimestamp(std::string_view text);
    // The same for stored stamps, which may be damaged: none for a text that is no date and
    // time, with an error naming the text and `where` it came from, so that the caller keeps
    // its default.
    static std::optional<DateTime> TryGetDateFromFormattedTimestamp(std::string_view text,
                                                                    std::string_view where);
    // Now minus the stamp; zero for an empty text, and zero (with the error above) for a damaged
    // one.
    static TimeSpan GetElapsedTime(std::string_view timestamp, std::string_view where = "a time stamp");
    static TimeSpan GetRemainingTime(DateTime time) { return {time - Now()}; }
    // "H:mm:ss" from an hour up (a day or more shows its whole hours), else "mm:ss"; with a
    // localized text and a day or more, that text with {0} = days and {1} = hours.
    static std::string GetTimeString(TimeSpan time, std::string_view localizedTimeText = {});

    // Tests move "now".
    static void SetNowOverride(const DateTime* now);
};

} // namespace Qor
