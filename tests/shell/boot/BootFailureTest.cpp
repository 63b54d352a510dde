// The start watch: an exception logged before the game scene is up fails the start, naming it; a
// start that never reaches the game scene fails after the timeout, with the first error seen;
// once started, exceptions are only logged.
#include "shell/boot/BootFailure.h"
#include "tests/support/Headless.h"

namespace {

using Boot::BootFailure;

class BootFailureTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        BootFailure::Reset();
        BootFailure::WatchStart(Engine());
    }
    void TearDown() override {
        BootFailure::Reset();
        HeadlessTest::TearDown();
    }
};

TEST_F(BootFailureTest, AnExceptionDuringTheStartFailsItWithItsText) {
    Step();
    platform::log::Exception("no binding for Project::RemoteConfigManager");
    ASSERT_TRUE(BootFailure::Message());
    EXPECT_EQ(*BootFailure::Message(),
              "Boot: the start failed on an error: no binding for Project::RemoteConfigManager");
    EXPECT_TRUE(Engine().QuitRequested());
}

TEST_F(BootFailureTest, AStartThatNeverArrivesFailsAfterTheTimeoutWithTheFirstError) {
    platform::log::Error("UISettings: the layer 'Popups' is missing");
    platform::log::Error("a later error");
    StepSeconds(BootFailure::kStartTimeout - 1);
    EXPECT_FALSE(BootFailure::Message());
    StepSeconds(2);
    ASSERT_TRUE(BootFailure::Message());
    EXPECT_NE(BootFailure::Message()->find("not reached within"), std::string::npos);
    EXPECT_NE(BootFailure::Message()->find("(first error: UISettings: the layer 'Popups' is missing)"),
              std::string::npos)
        << *BootFailure::Message();
}

TEST_F(BootFailureTest, OnceStartedExceptionsAndTimeAreOnlyLogged) {
    BootFailure::Started();
    platform::log::Exception("a routine failed in play");
    StepSeconds(BootFailure::kStartTimeout + 1);
    EXPECT_FALSE(BootFailure::Message());
    EXPECT_FALSE(Engine().QuitRequested());
}

TEST_F(BootFailureTest, TheFirstFailureIsTheOneKept) {
    BootFailure::Raise("Boot: the scene 'Boot' is missing");
    BootFailure::Raise("Boot: something after it");
    EXPECT_EQ(*BootFailure::Message(), "Boot: the scene 'Boot' is missing");
    EXPECT_EQ(BootFailure::RecentError(), "") << "its own lines are not causes";
}

} // namespace
