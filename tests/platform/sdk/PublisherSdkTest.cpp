// The publisher SDK simulator: initialisation, analytics lines, premium state, privacy stand-ins.
#include "tests/platform/sdk/SdkTestSupport.h"

#include <string>
#include <vector>

using platform::log::Level;
using platform::sdk::AnalyticsProvider;
using platform::sdk::PublisherSdk;

class PublisherSdkTest : public sdk_test::SdkTest {};

// With three init frames, two steps leave the SDK waiting and the third finishes it. The
// subscriber removed by its token is skipped, and the other two run in the order they subscribed.
TEST_F(PublisherSdkTest, InitFinishesOnTheConfiguredFrameAndRunsEachCallbackOnce) {
    auto& sdk = Sdk();
    sdk.SetInitFrames(3);
    std::vector<std::string> calls;
    sdk.SubscribeOnInitFinished([&] { calls.push_back("a"); });
    auto dropped = sdk.SubscribeOnInitFinished([&] { calls.push_back("dropped"); });
    sdk.SubscribeOnInitFinished([&] { calls.push_back("b"); });
    sdk.UnsubscribeOnInitFinished(dropped);

    Step(2);
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_TRUE(calls.empty());
    Step(1);
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    // Further frames must not run the callbacks again.
    Step(5);
    EXPECT_EQ(calls.size(), 2u);

    // Once ready, a subscriber is called inside the subscribe call and nothing is kept.
    bool late = false;
    EXPECT_EQ(sdk.SubscribeOnInitFinished([&] { late = true; }), 0);
    EXPECT_TRUE(late);
}

TEST_F(PublisherSdkTest, CallbackMayUnsubscribeAnotherWhileInitFinishes) {
    auto& sdk = Sdk();
    std::vector<std::string> calls;
    // Declared ahead of the first callback, which captures it by reference. The real token is
    // stored before initialisation finishes, so the callback sees that value and not 0.
    PublisherSdk::Token second = 0;
    sdk.SubscribeOnInitFinished([&] {
        calls.push_back("first");
        sdk.UnsubscribeOnInitFinished(second);
    });
    second = sdk.SubscribeOnInitFinished([&] { calls.push_back("second"); });
    // Runs the subscribers inside this call, with no frame step. The first removes the second
    // before its turn, so the SDK has to respect removals made while it is going through the list.
    sdk.FinishInitialization();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(PublisherSdkTest, AnalyticsEventsAreAppendedAsJsonLines) {
    auto file = DataDir() / "analytics.jsonl";
    // Stands for the output of an earlier run, which must still be the first line at the end.
    WriteFile(file, "{\"earlier\":true}\n");
    auto& sdk = Sdk();
    sdk.FinishInitialization();
    // These two frames are what the "frame" value of the first event shows below.
    Step(2);

    platform::sdk::GameStartedParameters started;
    started.level = "3";
    started.levelDefinitionID = "ph3";
    started.progression = "Default";
    started.levelMoves = 20;
    started.eventContextProperties = {{"hero_used", "fire3"}};
    sdk.OnGameStarted(started);

    platform::sdk::ItemTransactionParameters item;
    item.level = "3";
    item.item = "gems";
    item.transactionType = platform::sdk::TransactionType::Out;
    item.nbUnits = 50;
    item.balance = 10;
    item.placement = "upgrade";
    sdk.OnItemTransaction(item);

    const AnalyticsProvider providers[] = {AnalyticsProvider::Publisher, AnalyticsProvider::Diagnostics};
    // The empty and null maps passed here must leave no keys behind; the comparison of the whole
    // "params" object further down checks that.
    sdk.TrackCustomEvent("NewDay", {{"day", 2}}, {}, providers, nullptr);

    EXPECT_EQ(sdk.AnalyticsFile(), file);
    auto lines = ReadJsonLines(file);
    // One earlier line plus three events.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], nlohmann::json({{"earlier", true}})); // appended, never truncated

    // The sequence number counts the events of this SDK object and not the lines of the file: the
    // old line is passed over, the first event gets 1 and the third gets 3.
    EXPECT_EQ(lines[1]["seq"], 1);
    EXPECT_EQ(lines[1]["frame"], 2);
    EXPECT_EQ(lines[1]["event"], "game_started");
    EXPECT_EQ(lines[1]["params"]["levelMoves"], 20);
    EXPECT_EQ(lines[1]["params"]["eventContextProperties"]["hero_used"], "fire3");
    EXPECT_FALSE(lines[1]["params"].contains("eventProperties")); // null maps stay out
    EXPECT_FALSE(lines[1]["params"].contains("seed"));

    EXPECT_EQ(lines[2]["event"], "item_transaction");
    EXPECT_EQ(lines[2]["params"]["transactionType"], "Out");
    EXPECT_FALSE(lines[2]["params"].contains("placementId")); // no purchase behind it

    // Compares the whole object, so an unexpected extra key fails the test as well. Providers are
    // written by name, in the order given.
    EXPECT_EQ(lines[3]["params"], nlohmann::json({{"name", "NewDay"},
                                                  {"eventProperties", {{"day", 2}}},
                                                  {"providers", {"Publisher", "Diagnostics"}}}));
    EXPECT_EQ(lines[3]["seq"], 3);
}

TEST_F(PublisherSdkTest, AnalyticsFileThatCannotBeOpenedIsReportedOnce) {
    auto blocker = DataDir() / "not-a-folder";
    // A plain file takes the folder's place, so no analytics file can be opened beneath it.
    WriteFile(blocker, "x");
    auto& sdk = Sdk();
    sdk.SetAnalyticsFolder(blocker);
    sdk.TrackCustomEvent("one", nullptr, {}, {}, nullptr);
    sdk.TrackCustomEvent("two", nullptr, {}, {}, nullptr);
    // Two events but one error: after the first failure the later ones stay quiet, which keeps the
    // log from filling up.
    EXPECT_EQ(logs.Count(Level::Error), 1);
    EXPECT_TRUE(logs.Contains("not-a-folder/analytics.jsonl", Level::Error));
}

TEST_F(PublisherSdkTest, PremiumIsKeptInTheDataFolder) {
    // With nothing stored yet, the state is not premium.
    EXPECT_FALSE(Sdk().IsPremium());
    Sdk().SetPremium(true);
    EXPECT_TRUE(std::filesystem::exists(DataDir() / "publisher_sdk.json"));

    // A second SDK object on the same engine shares no members with the first, so it can learn the
    // premium state only from the data folder.
    PublisherSdk nextRun(Engine()); // a later start reads the same file
    EXPECT_TRUE(nextRun.IsPremium());
}

TEST_F(PublisherSdkTest, PrivacyAndCrossPromotionAreRecordedStandIns) {
    auto& sdk = Sdk();
    bool closed = false;
    std::vector<platform::sdk::CrossPromoFailure> failures;
    sdk.ShowGDPRSettings([&] { closed = true; });
    sdk.ShowCrossPromo(nullptr, [&](platform::sdk::CrossPromoFailure f) { failures.push_back(f); });
    sdk.ShowCohortDebugMenu();
    EXPECT_FALSE(closed); // the screen "closes" on the next frame, never inside the call
    Step();
    EXPECT_TRUE(closed);
    // Initialisation has not finished after this single frame, so the cross promotion reports that
    // as its reason to fail.
    EXPECT_EQ(failures, (std::vector{platform::sdk::CrossPromoFailure::NotInitialized}));
    EXPECT_EQ(sdk.CallCount("ShowGDPRSettings"), 1);
    EXPECT_EQ(sdk.CallCount("ShowCrossPromo"), 1);
    EXPECT_EQ(sdk.CallCount("ShowCohortDebugMenu"), 1);
    // A call that was never made reads as 0, so a test can ask about any name.
    EXPECT_EQ(sdk.CallCount("HideCrossPromo"), 0);
}
