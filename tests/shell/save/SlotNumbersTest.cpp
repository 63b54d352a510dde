// Numbers of slot texts: whole numbers read at 64 bits and clamped to the record's range with an
// error naming the member and the value; fractions clamped, a null one read as its fallback.
#include "shell/save/SlotNumbers.h"
#include "tests/support/LogCapture.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

using Pelquor::Core::Save::ReadFraction;
using Pelquor::Core::Save::ReadWholeNumber;
using platform::log::Level;

// Checks how single JSON values become numbers, given the slot and member names for the log and
// the range allowed. A number outside its range comes back as the nearest bound with an error
// logged, and a value of the wrong type throws nlohmann's type_error. Each clamping case opens its
// own LogCapture before the read, so errors from one case cannot satisfy the next.
TEST(SlotNumbersTest, WholeNumbersAreClampedToTheirRangeNeverWrapped) {
    struct Case {
        const char* text;
        int lo, hi, read;
        bool logged;
    };
    // Each text is both the input and the value sought in the message, so it is spelled as the
    // library prints it, such as 1e+300. 18446744073709551615 is 2^64 - 1, which would turn into
    // -1 as a signed 64-bit number and pass as in range. 7.0 loses nothing and stays silent, while
    // 7.9 is cut to 7 and logged.
    const Case cases[] = {
        {"12", INT_MIN, INT_MAX, 12, false},
        {"-12", INT_MIN, INT_MAX, -12, false},
        {"4294967296", 0, INT_MAX, INT_MAX, true}, // 2^32: a 32-bit read gave 0
        {"2147483648", 0, INT_MAX, INT_MAX, true}, // 2^31: a 32-bit read gave a negative
        {"18446744073709551615", INT_MIN, INT_MAX, INT_MAX, true},
        {"-9223372036854775808", INT_MIN, INT_MAX, INT_MIN, true},
        {"-3", 0, INT_MAX, 0, true},
        {"7.0", 0, INT_MAX, 7, false},
        {"7.9", 0, INT_MAX, 7, true},
        {"1e+300", 0, INT_MAX, INT_MAX, true},
        {"-1e+300", 0, INT_MAX, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testing_support::LogCapture log;
        EXPECT_EQ(ReadWholeNumber(nlohmann::json::parse(c.text), "player", "Currencies.gem", c.lo, c.hi),
                  c.read);
        EXPECT_EQ(log.Contains(std::string("Save slot 'player': Currencies.gem is ") + c.text, Level::Error),
                  c.logged);
    }
}

TEST(SlotNumbersTest, WhatIsNoNumberIsADamagedSlot) {
    // Digits inside a string do not count as a number, and true is not taken as 1.
    for (const char* text : {"\"4\"", "true", "null", "[1]", "{}"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ReadWholeNumber(nlohmann::json::parse(text), "player", "UnitOverflowCount"),
                     nlohmann::json::type_error);
    }
    // Builds a JSON string directly, since parse would reject the bare word. Unlike null, a string
    // gets no fallback.
    EXPECT_THROW(ReadFraction(nlohmann::json("full"), "player", "hp", 1, 0, 1), nlohmann::json::type_error);
}

TEST(SlotNumbersTest, FractionsAreClampedAndANullReadsAsTheFallback) {
    struct Case {
        const char* text;
        float read;
        bool logged;
    };
    // 1e300 does not fit in a float, so it has to be clamped before it is narrowed. The library
    // writes non-finite numbers as null, which here gives the fallback of 1 and still logs an
    // error.
    const Case cases[] = {{"0.25", 0.25f, false}, {"1", 1, false},    {"0", 0, false},  {"1.5", 1, true},
                          {"-2", 0, true},        {"1e300", 1, true}, {"null", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testing_support::LogCapture log;
        EXPECT_EQ(
            ReadFraction(nlohmann::json::parse(c.text), "player", "Buildings.wall.NormalizedHp", 1, 0, 1),
            c.read);
        // Counting, rather than searching, also catches an error logged twice.
        EXPECT_EQ(log.Count(Level::Error), c.logged ? 1 : 0);
    }
}

} // namespace
