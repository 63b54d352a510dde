// The tagged logger: level filter, tag text, message text.
#include "framework/log/GameLog.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <locale>
#include <ostream>

using Corvane::Utility::LogWrapper::GameLog;
using Corvane::Utility::LogWrapper::GameLogLevel;
using platform::log::Level;

namespace {

class GameLogTest : public ::testing::Test {
protected:
    // The level is static state shared by the whole process. The filter test leaves it at
    // Disabled, which would silence the logs that later tests count.
    void TearDown() override { GameLog::SetLogLevel(GameLogLevel::Info); }
    testing_support::LogCapture logs;
};

// One row per threshold. Each flag says whether lines of that severity still reach the log at that
// level.
struct FilterCase {
    GameLogLevel level;
    bool info, warning, error, exception;
};

TEST_F(GameLogTest, LevelFiltersEachOperation) {
    const FilterCase cases[] = {
        {GameLogLevel::Info, true, true, true, true},
        {GameLogLevel::Warning, false, true, true, true},
        {GameLogLevel::Error, false, false, true, true},
        {GameLogLevel::Disabled, false, false, false, false},
    };
    for (const FilterCase& c : cases) {
        // Adds the numeric level to a failure message, so that the failing row can be told from
        // the others.
        SCOPED_TRACE(static_cast<int>(c.level));
        GameLog::SetLogLevel(c.level);
        // Drops the lines of the previous row, since the counts below are for this level alone.
        logs.Clear();
        GameLog::Log("i");
        GameLog::Log("T", "ti");
        GameLog::LogWarning("w");
        GameLog::LogWarning("T", "tw");
        GameLog::LogError("e");
        GameLog::LogError("T", "te");
        GameLog::LogException(std::runtime_error("x"));
        // The first three severities are logged twice, once plain and once tagged, so a level that
        // lets them through gives 2. LogException is called once and gives 1. At Warning the
        // counts are 0, 2, 2, 1.
        EXPECT_EQ(logs.Count(Level::Info), c.info ? 2 : 0);
        EXPECT_EQ(logs.Count(Level::Warning), c.warning ? 2 : 0);
        EXPECT_EQ(logs.Count(Level::Error), c.error ? 2 : 0);
        EXPECT_EQ(logs.Count(Level::Exception), c.exception ? 1 : 0);
    }
}

TEST_F(GameLogTest, TaggedLinesCarryTheTagTextAndSeverity) {
    GameLog::Log("Injection", "ready");
    GameLog::LogWarning("UIFrame", "late");
    GameLog::LogError("PurchaseManager", "refused");
    GameLog::Log("plain");
    GameLog::LogException(std::runtime_error("boom"));
    // An assert rather than an expect: with fewer lines the indexing below would run past the end.
    ASSERT_EQ(logs.Lines().size(), 5u);
    EXPECT_EQ(logs.Lines()[0].text, "[Injection] ready");
    EXPECT_EQ(logs.Lines()[1].text, "[UIFrame] late");
    EXPECT_EQ(logs.Lines()[1].level, Level::Warning);
    EXPECT_EQ(logs.Lines()[2].text, "[PurchaseManager] refused");
    EXPECT_EQ(logs.Lines()[2].level, Level::Error);
    EXPECT_EQ(logs.Lines()[3].text, "plain");
    EXPECT_EQ(logs.Lines()[4].text, "boom");
    EXPECT_EQ(GameLog::GetTagText("SimpleScrollSnap"), "[SimpleScrollSnap] ");
}

TEST_F(GameLogTest, NullMessagePrintsNull) {
    // A typed null pointer and a bare nullptr have different types, so they can take different
    // paths through the logger. Both must print the same word.
    const char* missing = nullptr;
    GameLog::Log("UIFrame", nullptr);
    GameLog::LogError("UIFrame", missing);
    GameLog::Log(nullptr);
    ASSERT_EQ(logs.Lines().size(), 3u);
    EXPECT_EQ(logs.Lines()[0].text, "[UIFrame] Null");
    EXPECT_EQ(logs.Lines()[1].text, "[UIFrame] Null");
    EXPECT_EQ(logs.Lines()[2].text, "Null");
}

// A locale whose decimal point is a comma, as on a German device.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

struct Speed {
    double metresPerSecond;
};
std::ostream& operator<<(std::ostream& out, const Speed& s) {
    return out << s.metresPerSecond << " m/s";
}

struct Named {
    std::string ToString() const { return "named"; }
};

TEST_F(GameLogTest, NumbersUseAPointWhateverTheLocale) {
    // The locale owns the facet, so the new needs no delete. A stream made from here on takes the
    // comma by default and would print 1.5 as "1,5" unless it is given another locale.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ(GameLog::GetString(1.5f), "1.5");
    EXPECT_EQ(GameLog::GetString(0.1), "0.1");
    // Speed is printed by its own operator<<, so the point must already be set on the stream
    // handed to it.
    EXPECT_EQ(GameLog::GetString(Speed{2.25}), "2.25 m/s");
    std::locale::global(previous);
    EXPECT_EQ(GameLog::GetString(-42), "-42");
    EXPECT_EQ(GameLog::GetString(true), "True");
    // Named has no stream operator, so its text can come only from ToString.
    EXPECT_EQ(GameLog::GetString(Named{}), "named");
    GameLog::Log("Tween", 1.5);
    EXPECT_EQ(logs.Lines().back().text, "[Tween] 1.5");
}

TEST_F(GameLogTest, StartLevelFollowsTheBuild) {
    // Neither build starts at Disabled, so a match below shows that Initialize set the level
    // itself.
    GameLog::SetLogLevel(GameLogLevel::Disabled);
    GameLog::Initialize();
#ifdef NDEBUG
    EXPECT_EQ(GameLog::LogLevel(), GameLogLevel::Warning);
#else
    EXPECT_EQ(GameLog::LogLevel(), GameLogLevel::Info);
#endif
}

} // namespace
