// The facade shortcuts of the raid and castle services.
#include "shell/boot/ProjectShortcuts.h"
#include "platform/sdk/PublisherSdk.h"
#include "tests/support/Headless.h"

#include <fstream>
#include <optional>
#include <string>

namespace {

// Drives the static analytics and ads shortcuts on a headless engine; both tests finish the
// publisher service's initialization first, then look for the effect in its analytics file or in
// the callback's result.
class ProjectShortcutsTest : public testing_support::HeadlessTest {};

TEST_F(ProjectShortcutsTest, CustomEventReachesTheAnalyticsLogWithItsParameters) {
    auto& sdk = Engine().Service<platform::sdk::PublisherSdk>();
    sdk.FinishInitialization();
    Project::AnalyticsManager::TrackCustomEvent("raid_finished", {{"stars", 3}, {"opponent", "Velka"}});
    std::ifstream in(sdk.AnalyticsFile());
    std::string line, last;
    // Only the newest entry is kept, so events written earlier cannot satisfy the checks.
    while (std::getline(in, line))
        last = line;
    EXPECT_NE(last.find("raid_finished"), std::string::npos) << last;
    EXPECT_NE(last.find("\"stars\":3"), std::string::npos) << last;
    EXPECT_NE(last.find("\"opponent\":\"Velka\""), std::string::npos) << last;
}

TEST_F(ProjectShortcutsTest, RewardedVideoWithoutTheChannelBridgeFailsAndSaysSo) {
    Engine().Service<platform::sdk::PublisherSdk>().FinishInitialization();
    EXPECT_TRUE(Project::AdsManager::IsRvAvailable());
    // Empty until the callback runs, which tells a callback that never came from one that reported
    // false.
    std::optional<bool> earned;
    Project::AdsManager::ShowRv([&](bool e) { earned = e; }, "RaidDoubleReward");
    Step(2);
    ASSERT_TRUE(earned.has_value());
    EXPECT_FALSE(*earned);
    EXPECT_GT(logs.Count(platform::log::Level::Error), 0);
}

} // namespace
