// The ordwyn command line.
#include "app/Options.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Runs argument lists through app::ParseOptions and checks what comes back: filled options when
// the line is accepted, or no options and a message giving the reason. The tests cover the
// defaults, the values that are read, and the values and combinations that are refused. Nothing is
// started, so no engine or window is needed.
app::ParseResult Parse(std::vector<const char*> args) {
    // The program name goes in front, as in argv, so the tests list only the arguments after it.
    args.insert(args.begin(), "ordwyn");
    return app::ParseOptions(args);
}

TEST(OptionsTest, DefaultsOpenThePortraitWindow) {
    auto r = Parse({});
    ASSERT_TRUE(r.options);
    EXPECT_FALSE(r.options->headless);
    EXPECT_EQ(r.options->window, (app::WindowSize{540, 960}));
    // Options that were not given stay empty rather than holding a default, so the game can tell
    // an absent value from a given one.
    EXPECT_FALSE(r.options->screenshot);
    EXPECT_FALSE(r.options->frames);
    EXPECT_FALSE(r.options->configFile);
    EXPECT_FALSE(r.options->developer);
}

TEST(OptionsTest, DeveloperFlagIsReadAndListed) {
    auto r = Parse({"--headless", "--developer"});
    ASSERT_TRUE(r.options) << r.message;
    EXPECT_TRUE(r.options->developer);
    // Ties the flag to the help text: a flag that is parsed but missing from the usage fails here.
    EXPECT_NE(app::Usage().find("--developer"), std::string::npos);
}

TEST(OptionsTest, ValuesAreRead) {
    auto r = Parse({"--window", "720x1280", "--frames", "60", "--screenshot", "shot.png", "--data-dir",
                    "/tmp/d", "--seed", "7", "--config", "override.json"});
    ASSERT_TRUE(r.options) << r.message;
    EXPECT_EQ(r.options->window, (app::WindowSize{720, 1280}));
    EXPECT_EQ(r.options->frames, 60);
    EXPECT_EQ(r.options->screenshot, "shot.png");
    EXPECT_EQ(r.options->dataDir, "/tmp/d");
    EXPECT_EQ(r.options->seed, 7u);
    EXPECT_EQ(r.options->configFile, "override.json");
    // The separator is accepted as a capital X too.
    EXPECT_EQ(Parse({"--window", "100X200"}).options->window, (app::WindowSize{100, 200}));
    EXPECT_TRUE(Parse({"--headless", "--frames", "600"}).options->headless);
    EXPECT_TRUE(Parse({"--shop-test"}).options->shopTest);
    // Reading through options also requires --ui-demo itself to be a known option.
    EXPECT_FALSE(Parse({"--ui-demo"}).options->shopTest);
    auto autoplay = Parse({"--headless", "--autoplay", "--levels", "10"});
    ASSERT_TRUE(autoplay.options) << autoplay.message;
    EXPECT_TRUE(autoplay.options->autoplay);
    EXPECT_EQ(autoplay.options->levels, 10);
    EXPECT_EQ(Parse({"--autoplay", "--shot-after", "1.5"}).options->shotAfter, 1.5);
    EXPECT_TRUE(Parse({"--autoplay", "--survival"}).options->survival);
    // Self-play alone does not choose survival; it takes the flag as well.
    EXPECT_FALSE(autoplay.options->survival);
}

TEST(OptionsTest, BadValuesAreRefusedWithTheReason) {
    // The reason is a fragment looked for anywhere in the message, so the wording around it may
    // change freely.
    struct Case {
        std::vector<const char*> args;
        const char* reason;
    };
    // The window rows fail for a missing value, a single number, a zero, a negative, a third part
    // and a side that is too large. Other rows hold values that are fine alone but not in their
    // combination: --levels and --survival need --autoplay, and --screenshot cannot go with
    // --headless.
    const std::vector<Case> cases = {
        {{"--window"}, "--window needs a size WIDTHxHEIGHT"},
        {{"--window", "540"}, "--window needs a size WIDTHxHEIGHT"},
        {{"--window", "0x960"}, "--window needs a size WIDTHxHEIGHT"},
        {{"--window", "540x-960"}, "--window needs a size WIDTHxHEIGHT"},
        {{"--window", "540x960x2"}, "--window needs a size WIDTHxHEIGHT"},
        {{"--window", "20000x960"}, "--window needs a size WIDTHxHEIGHT"},
        {{"--screenshot"}, "--screenshot needs a file name"},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a GL context"},
        {{"--frames", "-1"}, "--frames needs a whole number"},
        {{"--config"}, "--config needs a file name"},
        {{"--config", ""}, "--config needs a file name"},
        {{"--fullscreen"}, "unknown option: --fullscreen"},
        {{"--autoplay", "--levels", "0"}, "--levels needs a whole number of levels >= 1"},
        {{"--levels", "3"}, "--levels counts the levels self-play finishes"},
        {{"--survival"}, "--survival picks the mode self-play plays: add --autoplay"},
        {{"--shot-after", "-1"}, "--shot-after needs a number of seconds"},
        {{"--shot-after", "soon"}, "--shot-after needs a number of seconds"},
    };
    for (const Case& c : cases) {
        auto r = Parse(c.args);
        EXPECT_FALSE(r.options) << c.reason;
        EXPECT_NE(r.message.find(c.reason), std::string::npos) << r.message;
    }
}

} // namespace
