// Time stamps, clock texts, the routine runner and frame helpers.
#include "framework/util/RoutineRunner.h"
#include "framework/util/TimeUtils.h"
#include "tests/support/Headless.h"
#include "tests/support/LogCapture.h"

using Qor::DateTime;
using Qor::TimeSpan;
using Qor::TimeUtils;
using namespace std::chrono;

namespace {
// Exercises time-stamp parsing and printing, clock texts and callbacks driven by engine frames. At
// and Span build the expected values, so the tables can be written in calendar terms. Tests that
// need a fixed present hand TimeUtils a pointer to a local, which must be cleared before that
// local goes out of scope. The runner tests advance frames by hand, and their callbacks count into
// locals, so a count shows in which frame a callback ran.
DateTime At(int y, unsigned mo, unsigned d, int h, int mi, int s, int us = 0) {
    return sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s) + microseconds(us);
}
TimeSpan Span(int d, int h, int m, int s) {
    return {days(d) + hours(h) + minutes(m) + seconds(s)};
}
} // namespace

TEST(TimeUtilsTest, StampTextRoundTripsWithoutTheFraction) {
    DateTime t = At(2023, 7, 4, 9, 5, 30, 123456);
    std::string text = TimeUtils::GetFormattedTimestamp(t);
    // Month comes before day, fields are padded to two digits, and the 123456 microseconds are
    // dropped, so the value read back is the whole second.
    EXPECT_EQ(text, "07/04/2023 09:05:30");
    EXPECT_EQ(TimeUtils::GetDateFromFormattedTimestamp(text), At(2023, 7, 4, 9, 5, 30));
}

TEST(TimeUtilsTest, ReadsLenientlyAndRefusesNonsense) {
    struct Case {
        const char* text;
        DateTime expected;
    };
    // Padding, seconds and even the whole time of day may be missing; absent parts read as zero.
    // With a marker the hour is on the 12-hour clock, so 9 PM is 21 and 12 AM is 0. The fraction
    // .25 becomes 250000 microseconds.
    const Case ok[] = {
        {"7/4/2023 9:05:30", At(2023, 7, 4, 9, 5, 30)},
        {"07/04/2023 09:05", At(2023, 7, 4, 9, 5, 0)},
        {"07/04/2023", At(2023, 7, 4, 0, 0, 0)},
        {"07/04/2023 9:05:30 PM", At(2023, 7, 4, 21, 5, 30)},
        {"07/04/2023 12:00:00 AM", At(2023, 7, 4, 0, 0, 0)},
        {"2023-07-04T09:05:30Z", At(2023, 7, 4, 9, 5, 30)},
        {"07/04/2023 09:05:30.25", At(2023, 7, 4, 9, 5, 30, 250000)},
    };
    for (const Case& c : ok)
        EXPECT_EQ(TimeUtils::GetDateFromFormattedTimestamp(c.text), c.expected) << c.text;
    // Covers month 13, a day February does not have, hour 25, an unknown marker and a date without
    // its year. Each must throw rather than roll over into a neighbouring date.
    for (const char* bad : {"", "yesterday", "13/01/2023 00:00:00", "02/30/2023", "07/04/2023 25:00:00",
                            "07/04/2023 09:05:30 XM", "1/2"})
        EXPECT_THROW(TimeUtils::GetDateFromFormattedTimestamp(bad), Qor::FormatException) << bad;
}

TEST(TimeUtilsTest, ElapsedTime) {
    DateTime now = At(2024, 1, 1, 12, 0, 0);
    TimeUtils::SetNowOverride(&now);
    // An empty stamp counts as no time elapsed, although the reader itself throws on empty text.
    EXPECT_EQ(TimeUtils::GetElapsedTime(""), TimeSpan{});
    EXPECT_EQ(TimeUtils::GetElapsedTime("01/01/2024 11:59:00"), Span(0, 0, 1, 0));
    EXPECT_EQ(TimeUtils::GetRemainingTime(At(2024, 1, 2, 12, 0, 0)), Span(1, 0, 0, 0));
    // The override points at a local of this test; left set, later tests would read a dead
    // variable.
    TimeUtils::SetNowOverride(nullptr);
}

// A damaged stored stamp stays inside its reader: a clear error naming the text and its place,
// and no value, so that the caller keeps its own default.
TEST(TimeUtilsTest, DamagedStampIsReportedNotThrown) {
    DateTime now = At(2024, 1, 1, 12, 0, 0);
    TimeUtils::SetNowOverride(&now);
    testing_support::LogCapture logs;
    EXPECT_EQ(TimeUtils::TryGetDateFromFormattedTimestamp("07/04/2023 09:05:30", "slot"),
              At(2023, 7, 4, 9, 5, 30));
    EXPECT_TRUE(logs.Lines().empty());
    for (const char* bad : {"garbage", "13/45/2023 99:00:00", "07/04/2023 09:05:30 XM"}) {
        // Cleared for each text, because the count below must cover this text's two reads only.
        logs.Clear();
        EXPECT_EQ(TimeUtils::TryGetDateFromFormattedTimestamp(bad, "Buildings.mine"), std::nullopt) << bad;
        EXPECT_EQ(TimeUtils::GetElapsedTime(bad, "Buildings.mine"), TimeSpan{}) << bad;
        // One error comes from the direct read and one from GetElapsedTime, which falls back to a
        // zero span.
        ASSERT_EQ(logs.Count(platform::log::Level::Error), 2) << bad;
        EXPECT_TRUE(logs.Contains(std::string("Buildings.mine: '") + bad + "' is not a time stamp")) << bad;
    }
    TimeUtils::SetNowOverride(nullptr);
}

TEST(TimeUtilsTest, ClockTexts) {
    struct Case {
        TimeSpan span;
        const char* localized;
        const char* expected;
    };
    // Hours are unpadded and vanish when zero, and then minutes lead. The localized format is used
    // only from one day up: 2 days 3 hours fills {0} and {1}, while 5 hours keeps the clock form
    // even with a format given.
    const Case cases[] = {
        {Span(0, 3, 0, 7), "", "3:00:07"},
        {Span(0, 1, 2, 3), "", "1:02:03"},
        {Span(0, 0, 59, 5), "", "59:05"},
        {Span(1, 0, 0, 0), "", "24:00:00"}, // a day or more keeps its hours
        {Span(2, 3, 0, 0), "{0}d {1}h", "2d 3h"},
        {Span(0, 5, 0, 0), "{0}d {1}h", "5:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeUtils::GetTimeString(c.span, c.localized), c.expected);
}

class RoutineRunnerTest : public testing_support::HeadlessTest {};

TEST_F(RoutineRunnerTest, TicksAndSelfRemovingHandlers) {
    Qor::RoutineRunner& runner = Qor::RoutineRunner::Create(Engine());
    EXPECT_EQ(runner.GetObject().Name(), "RUNTIME-RoutineRunner");
    // The runner must live in the persistent scene, not in the one a test happens to have open.
    EXPECT_EQ(&runner.GetObject().GetScene(), &Engine().Scenes().PersistentScene());
    int updates = 0, lates = 0, second = 0;
    // Declared before the handler and captured by reference, since Add returns the token only
    // after the lambda has been made; a copy would hold 0.
    Qor::Event<>::Token self = 0;
    self = runner.OnUpdate.Add([&] {
        ++updates;
        runner.OnUpdate.Remove(self); // unsubscribing while raised
    });
    runner.OnUpdate.Add([&] { ++second; });
    runner.OnLateUpdate.Add([&] { ++lates; });
    Step(3);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(second, 3); // the raise that removed the first still called the second
    EXPECT_EQ(lates, 3);
}

TEST_F(RoutineRunnerTest, WaitForFramesAndTime) {
    auto& runner = Qor::RoutineRunner::Create(Engine());
    int zero = 0, two = 0, timed = 0;
    RoutineUtils::WaitForFrames(
        0, [&] { ++zero; }, runner);
    EXPECT_EQ(zero, 1); // at once
    RoutineUtils::WaitForFrames(
        2, [&] { ++two; }, runner);
    Step();
    EXPECT_EQ(two, 0);
    Step();
    EXPECT_EQ(two, 1); // after the second end of frame
    // The steps add up to 0.4 and then 0.6 seconds, leaving room on both sides of 0.5 for the
    // length of a frame.
    RoutineUtils::WaitForTime(
        0.5f, [&] { ++timed; }, runner);
    StepSeconds(0.4);
    EXPECT_EQ(timed, 0);
    StepSeconds(0.2);
    EXPECT_EQ(timed, 1);
}
