/*
 * Supplies the current time, with an optional override, and converts time stamps and durations to
 * and from text. Parsing runs in two stages: a tokenizer splits the text into number fields and
 * markers, then the fields are given meaning by their order and checked for range. Bad input
 * throws FormatException, which the Try variant turns into a log entry and nullopt; elapsed time
 * builds on that variant and on the overridable clock.
 */
#include "framework/util/TimeUtils.h"

#include "platform/log/Log.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

namespace Qor {
namespace {

// While set, this replaces the system clock in Now() and so in everything computed from it. It is
// a plain global without locking.
std::optional<DateTime> g_NowOverride;

const char* kNotADate = "String was not recognized as a valid DateTime.";

// Splits the text into number fields and the few words the invariant culture accepts.
struct Tokens {
    std::vector<std::string> numbers;
    // Kept the same length as numbers. A blank means that no punctuation has followed the number
    // yet.
    std::vector<char> separators; // the separator after each number
    std::string fraction;
    int meridiem = 0; // 0 none, 1 AM, 2 PM
    bool utc = false;
};

Tokens Tokenize(std::string_view text) {
    Tokens t;
    size_t i = 0;
    auto fail = [] { throw FormatException(kNotADate); };
    while (i < text.size()) {
        char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t start = i;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                ++i;
            std::string num(text.substr(start, i - start));
            // A fraction follows the seconds' dot.
            if (!t.numbers.empty() && !t.separators.empty() && t.separators.back() == '.' &&
                t.numbers.size() >= 6) {
                // Kept as text because leading zeros matter: .05 and .5 are different fractions.
                // Only a number after the sixth field's dot gets here; dots between earlier fields
                // are ordinary separators.
                t.fraction = num;
                t.separators.pop_back();
                // Resetting the separator makes any further number a seventh field, which the
                // parser rejects by count.
                t.separators.push_back(' ');
                continue;
            }
            // Nine digits always fit an int, so ToInt cannot overflow later.
            if (num.size() > 9) fail();
            t.numbers.push_back(num);
            t.separators.push_back(' ');
        } else if (c == '/' || c == '-' || c == ':' || c == '.') {
            // Punctuation needs a number before it and may not be doubled: "/1" and "1//2" both
            // fail.
            if (t.numbers.empty() || t.separators.back() != ' ') fail();
            t.separators.back() = c;
            ++i;
        } else if (c == ' ' || c == 'T' || c == ',') {
            ++i;
        } else if (c == 'Z' && i + 1 == text.size()) {
            t.utc = true;
            ++i;
        } else {
            // A character that is not a letter leaves the word empty and ends in fail(), so the
            // outer loop cannot get stuck on it.
            std::string word;
            while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
                word += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i++])));
            if (word == "AM")
                t.meridiem = 1;
            else if (word == "PM")
                t.meridiem = 2;
            else
                fail();
        }
    }
    return t;
}

int ToInt(const std::string& s) {
    return std::stoi(s);
}

} // namespace

void TimeUtils::SetNowOverride(const DateTime* now) {
    if (now)
        g_NowOverride = *now;
    else
        g_NowOverride.reset();
}

DateTime TimeUtils::Now() {
    if (g_NowOverride) return *g_NowOverride;
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

// Returns Now() shifted by the device's UTC offset, so its fields read as local wall time: 10:00
// UTC at an offset of 7200 seconds reads 12:00. It is not a true instant and should not be
// compared with Now(). The offset is the one in force on the system clock, even when Now() is
// overridden.
DateTime TimeUtils::DeviceNow() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    return Now() + std::chrono::seconds(local.tm_gmtoff);
}

std::string TimeUtils::GetFormattedTimestamp(DateTime time) {
    // floor rounds towards the past, so time - day is never negative, even before 1970.
    auto day = std::chrono::floor<std::chrono::days>(time);
    std::chrono::year_month_day ymd{day};
    std::chrono::hh_mm_ss hms{std::chrono::floor<std::chrono::seconds>(time - day)};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buffer;
}

DateTime TimeUtils::GetDateFromFormattedTimestamp(std::string_view text) {
    Tokens t = Tokenize(text);
    // Allows a date alone, or with hours and minutes, or with seconds too. Four fields would be an
    // hour without minutes.
    if (t.numbers.size() < 3 || t.numbers.size() > 6 || t.numbers.size() == 4)
        throw FormatException(kNotADate);
    int year, month, day;
    if (t.numbers[0].size() == 4) { // yyyy-MM-dd
        year = ToInt(t.numbers[0]);
        month = ToInt(t.numbers[1]);
        day = ToInt(t.numbers[2]);
    } else { // MM/dd/yyyy, the invariant culture's order
        month = ToInt(t.numbers[0]);
        day = ToInt(t.numbers[1]);
        year = ToInt(t.numbers[2]);
        // Two-digit years all land in this century's range: 24 becomes 2024 and 99 becomes 2099.
        if (t.numbers[2].size() <= 2) year += 2000;
    }
    int hour = t.numbers.size() > 3 ? ToInt(t.numbers[3]) : 0;
    int minute = t.numbers.size() > 4 ? ToInt(t.numbers[4]) : 0;
    int second = t.numbers.size() > 5 ? ToInt(t.numbers[5]) : 0;
    if (t.meridiem) {
        if (hour < 1 || hour > 12) throw FormatException(kNotADate);
        // The remainder turns 12 into 0 before the PM offset: 12 AM is 0, 12 PM is 12 and 1 PM is
        // 13.
        hour = hour % 12 + (t.meridiem == 2 ? 12 : 0);
    }
    std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                    std::chrono::day(static_cast<unsigned>(day))};
    // ok() also rejects days that the month lacks, such as 30 February, and knows leap years.
    if (!ymd.ok() || hour > 23 || minute > 59 || second > 59) throw FormatException(kNotADate);
    long micros = 0;
    if (!t.fraction.empty()) {
        // Pads or cuts to six digits: "25" becomes 250000 microseconds, and "1234567" becomes
        // 123456 without rounding.
        std::string f = (t.fraction + "000000").substr(0, 6);
        micros = std::stol(f);
    }
    return std::chrono::sys_days(ymd) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
           std::chrono::seconds(second) + std::chrono::microseconds(micros);
}

std::optional<DateTime> TimeUtils::TryGetDateFromFormattedTimestamp(std::string_view text,
                                                                    std::string_view where) {
    try {
        return GetDateFromFormattedTimestamp(text);
    } catch (const FormatException&) {
        platform::log::Errorf("{}: '{}' is not a time stamp (MM/dd/yyyy HH:mm:ss, UTC); ignored", where,
                              text);
        return std::nullopt;
    }
}

// An empty stamp gives zero quietly, while an unreadable one gives zero after an error is logged.
// A stamp in the future gives a negative span.
TimeSpan TimeUtils::GetElapsedTime(std::string_view timestamp, std::string_view where) {
    if (timestamp.empty()) return {};
    std::optional<DateTime> then = TryGetDateFromFormattedTimestamp(timestamp, where);
    return then ? TimeSpan{Now() - *then} : TimeSpan{};
}

// The localized text is used only from one full day up; shorter spans, or an empty text, use the
// clock form. In the text, {0} stands for days and {1} for hours.
std::string TimeUtils::GetTimeString(TimeSpan time, std::string_view localizedTimeText) {
    int64_t days = time.Days();
    if (days >= 1 && !localizedTimeText.empty()) {
        std::string out;
        for (size_t i = 0; i < localizedTimeText.size(); ++i) {
            char c = localizedTimeText[i];
            size_t close = localizedTimeText.find('}', i);
            // Anything between the digit and the closing brace is skipped, so "{0:00}" prints the
            // plain number. Other braces are copied as they are.
            if (c == '{' && close != std::string_view::npos && close > i + 1 &&
                (localizedTimeText[i + 1] == '0' || localizedTimeText[i + 1] == '1')) {
                out += std::to_string(localizedTimeText[i + 1] == '0' ? days : time.Hours());
                // Leaves i on the closing brace; the loop's own step then moves past it.
                i = close;
            } else {
                out += c;
            }
        }
        return out;
    }
    int64_t hours = days * 24 + time.Hours(); // whole hours of a long duration, not just the remainder
    char buffer[48];
    // One day, two hours, five minutes and nine seconds prints as 26:05:09; under an hour, only
    // minutes and seconds are shown.
    if (hours >= 1)
        std::snprintf(buffer, sizeof buffer, "%lld:%02d:%02d", static_cast<long long>(hours), time.Minutes(),
                      time.Seconds());
    else
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", time.Minutes(), time.Seconds());
    return buffer;
}

} // namespace Qor
