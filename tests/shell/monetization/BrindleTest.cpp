// The publisher SDK front: ads through the bridge, what it answers at once, and forwarding.
#include "tests/shell/monetization/MonetizationTestSupport.h"

#include "shell/monetization/Brindle.h"
#include "shell/monetization/GameGlobalsRemote.h"

#include <string>
#include <vector>

using platform::log::Level;

// Checks what each static Brindle call answers before it returns and what it leaves in the
// scripted kit, the publisher SDK and the log. Ad tests create a VornSDK component through
// MakeBridge first; without one, an interstitial still completes and a video answers false. The
// SDK starts uninitialised, so tests that depend on readiness either call FinishInitialization or
// step the engine until it comes up. The kit's counters and the log run on through a test, which
// is why several checks compare differences or clear the log first.
class BrindleTest : public monetization_test::BridgeTest {};

TEST_F(BrindleTest, InterstitialCompletesBeforeTheRequestReturns) {
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "ad ready" : "no ad ready");
        auto& kit = Kit();
        // AdsShown is a running total and both passes share one kit, so each pass measures its own
        // difference from here.
        int shownBefore = kit.AdsShown();
        kit.SetInterstitialReady(ready);
        VornSDK* bridge = MakeBridge();
        // A leftover scene name is planted so that the empty name checked below can only come from
        // the request itself.
        bridge->InterSceneName = "Shop";
        // Without this the line logged in the first pass would satisfy the log check of the
        // second.
        logs.Clear();

        bool completed = false;
        bool overlayAtCompletion = false;
        Brindle::ShowInterstitial([&] {
            completed = true;
            // Sampled inside the callback: with an ad ready the overlay is already up at that
            // moment, so the ad opens first and the completion follows, both within the one call.
            overlayAtCompletion = kit.Overlay().visible;
        });
        EXPECT_TRUE(completed);
        EXPECT_EQ(overlayAtCompletion, ready); // completion does not wait for the ad to close
        EXPECT_EQ(kit.AdsShown() - shownBefore, ready ? 1 : 0);
        EXPECT_EQ(bridge->InterSceneName, "");
        EXPECT_TRUE(logs.Contains("SDK：Inter  "));
        kit.PressClose();

        Brindle::ShowInterstitial(nullptr, true, "LevelFinished"); // no callback is fine
        kit.PressClose();
        // The next pass makes its own bridge. This one has to be gone by then, because a second
        // live bridge is refused with an error, and the step gives the engine a frame to remove
        // it.
        Engine().Destroy(&bridge->GetObject());
        Step();
    }
}

TEST_F(BrindleTest, AdOperationsWithoutTheBridgeStillComplete) {
    bool interstitialDone = false;
    std::vector<bool> videos;
    Brindle::ShowInterstitial([&] { interstitialDone = true; });
    Brindle::ShowRewardedVideo([&](bool watched) { videos.push_back(watched); }, "Revive");
    Brindle::ShowBanner();
    EXPECT_TRUE(interstitialDone);
    // Comparing the whole vector checks the count as well as the value: exactly one answer, and it
    // is false.
    EXPECT_EQ(videos, std::vector<bool>{false});
    EXPECT_TRUE(logs.Contains("[Brindle] ShowRewardedVideo: no VornSDK bridge", Level::Error));
    EXPECT_EQ(Kit().AdsShown(), 0);
}

TEST_F(BrindleTest, AvailabilityAndConsentAnswerTrueAtOnce) {
    // Nothing is ready in the kit and the SDK is not initialised either, so the true answers below
    // depend on neither.
    Kit().SetVideoReady(false);
    Kit().SetInterstitialReady(false);
    EXPECT_FALSE(Sdk().IsInitialized());
    EXPECT_TRUE(Brindle::IsRewardedVideoAvailable());
    EXPECT_TRUE(Brindle::IsInterstitialAvailable());
    EXPECT_TRUE(Brindle::IsBannerAvailable());

    std::vector<bool> loaded, applies;
    // Subscribing calls the handler with true on the spot. The token it returns is only needed to
    // unsubscribe later.
    auto token = Brindle::SubscribeOnRewardedVideoLoaded([&](bool ok) { loaded.push_back(ok); });
    Brindle::RequestGdprApplicability([&](bool yes) { applies.push_back(yes); });
    Brindle::RequestGdprApplicability(nullptr);
    EXPECT_EQ(loaded, std::vector<bool>{true});
    EXPECT_EQ(applies, std::vector<bool>{true});
    Brindle::UnSubscribeOnRewardedVideoLoaded(token);
    // The event is raised after unsubscribing, so a count that stays at 1 shows the handler was
    // really removed and not just called once.
    Sdk().RaiseRewardedVideoLoaded(true);
    EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(BrindleTest, BannerGoesToTheBottomAndNeverReportsItsHeight) {
    MakeBridge();
    bool heightReported = false;
    Brindle::ShowBanner([&](float) { heightReported = true; });
    EXPECT_TRUE(Kit().BannerShown());
    EXPECT_EQ(Kit().BannerAt(), platform::sdk::BannerPosition::Bottom);
    EXPECT_TRUE(logs.Contains("SDK：ShowBanner"));
    // A height reported on a later frame would also be wrong, so a second of frames passes before
    // the flag is read.
    StepSeconds(1);
    EXPECT_FALSE(heightReported);
    Brindle::HideBanner();
    EXPECT_FALSE(Kit().BannerShown());
}

TEST_F(BrindleTest, OnceAdsAreBoughtOffNoInterstitialOrBannerShowsAndVideosStay) {
    MakeBridge();
    Kit().SetInterstitialReady(true);
    Kit().SetVideoReady(true);
    // The banner goes up before the purchase so that the test covers both effects: an open banner
    // is taken down, and a later request is turned away.
    Brindle::ShowBanner();
    ASSERT_TRUE(Kit().BannerShown());
    Brindle::EnablePremium();
    EXPECT_FALSE(Kit().BannerShown()) << "the banner already up goes with the purchase";
    bool completed = false;
    Brindle::ShowInterstitial([&] { completed = true; });
    EXPECT_TRUE(completed) << "the follow-up runs as always";
    Brindle::ShowBanner();
    EXPECT_FALSE(Kit().BannerShown());
    // Still 0 although a banner was up earlier, so this counter leaves banners out and the video
    // below is the first ad it counts.
    EXPECT_EQ(Kit().AdsShown(), 0);
    Brindle::ShowRewardedVideo([](bool) {}, "Revive");
    EXPECT_EQ(Kit().AdsShown(), 1) << "a video is the player's choice";
    Kit().PressClose();
}

TEST_F(BrindleTest, LevelStartBeforeTheSdkIsReadyIsLoggedAndStillSent) {
    Brindle::OnGameStarted("5", nullptr, {{"attack", 3}});
    EXPECT_TRUE(logs.Contains("[Brindle] OnGameStarted was called before the SDK finished initialising",
                              Level::Error));
    Sdk().FinishInitialization();
    // Drops the error of the early call, so the zero checked below speaks only for calls made
    // after initialisation.
    logs.Clear();
    Brindle::OnGameStarted();
    Brindle::OnGameFinished(false, 12.5f, "5", nullptr, {{"reward", "gems:3,units:7"}});
    Brindle::OnGameFinished(7.0f);
    EXPECT_EQ(logs.Count(Level::Error), 0);

    auto lines = ReadJsonLines(Sdk().AnalyticsFile());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "game_started");
    EXPECT_EQ(lines[0]["params"]["level"], "5");
    EXPECT_EQ(lines[0]["params"]["eventContextProperties"]["attack"], 3);
    // A start without arguments still writes the level key, with an empty string as its value.
    EXPECT_EQ(lines[1]["params"]["level"], "");
    EXPECT_EQ(lines[2]["params"]["status"], false);
    EXPECT_EQ(lines[2]["params"]["score"], 12.5);
    EXPECT_EQ(lines[2]["params"]["eventContextProperties"]["reward"], "gems:3,units:7");
    // The overload that takes only a score carries no status and is written as true.
    EXPECT_EQ(lines[3]["params"]["status"], true);
    EXPECT_EQ(Sdk().GamesPlayed(), 2); // each level end counts for the ad pacing
}

TEST_F(BrindleTest, PacingIsKeptButNoInterstitialConsultsIt) {
    MakeBridge();
    Brindle::SetInterstitialAdsDisplayConditions(30, 40, 3, 5);
    // The arguments are 30, 40, 3, 5: the second becomes the delay between ads and the third the
    // limit of games between them.
    EXPECT_EQ(Sdk().Pacing().delayBetweenSeconds, 40);
    EXPECT_EQ(Sdk().Pacing().maxGamesBetween, 3);
    // Three requests follow each other with no time stepped, far inside the 40 second delay, and
    // all three show.
    for (int i = 0; i < 3; ++i) {
        Brindle::ShowInterstitial(nullptr);
        Kit().PressClose();
    }
    EXPECT_EQ(Kit().AdsShown(), 3);
}

TEST_F(BrindleTest, InitCallbackRunsInsideTheSubscribeOnceReady) {
    std::vector<std::string> calls;
    Brindle::SubscribeOnInitFinishedEvent([&] { calls.push_back("early"); });
    auto removed = Brindle::SubscribeOnInitFinishedEvent([&] { calls.push_back("removed"); });
    // Removed while initialisation is still pending, so "removed" must be missing from the list at
    // the end.
    Brindle::UnSubscribeOnInitFinishedEvent(removed);
    Sdk().FinishInitialization();
    // With the SDK ready the callback runs before the call returns, and the token is 0 because no
    // subscription is kept.
    EXPECT_EQ(Brindle::SubscribeOnInitFinishedEvent([&] { calls.push_back("late"); }), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
}

TEST_F(BrindleTest, RemoteRecordIsOneSharedObject) {
    auto first = Brindle::GetItemOrDefault<GameGlobalsRemote>();
    first->hapticMinTime = 0.75f;
    auto second = Brindle::GetItemOrDefault<GameGlobalsRemote>();
    // Compares the pointers, not the contents: a change made through one is seen through the
    // other.
    EXPECT_EQ(first, second);
    EXPECT_FLOAT_EQ(second->hapticMinTime, 0.75f);
    EXPECT_EQ(Brindle::GetItem<GameGlobalsRemote>(), first); // the shipped file holds the record
    EXPECT_FALSE(Brindle::GetPlayerCohort());
}

TEST_F(BrindleTest, ShippedRemoteItemHoldsTheRecordDefaults) {
    auto record = Brindle::GetItem<GameGlobalsRemote>();
    ASSERT_TRUE(record);
    // Comparing the JSON forms covers each field the record writes, so the shipped file and the
    // defaults in code have to be changed together.
    EXPECT_EQ(nlohmann::json(*record), nlohmann::json(GameGlobalsRemote{}));
    EXPECT_EQ(logs.Count(Level::Warning) + logs.Count(Level::Error), 0);
}

TEST_F(BrindleTest, PurchasesReachOnlyRegisteredDelegates) {
    // Keeps the store's calls as text in order of arrival, so a check on the whole list also
    // catches extra or repeated calls.
    struct Delegate : platform::sdk::IPurchaseDelegate {
        std::vector<std::string> events;
        void OnInitializeSuccess() override { events.push_back("init"); }
        void OnInitializeFailure(platform::sdk::PurchaseInitFailureReason) override {
            events.push_back("init-failed");
        }
        void OnPurchaseComplete(std::string_view id) override {
            events.push_back("bought " + std::string(id));
        }
        void OnPurchaseFailure(std::string_view id, platform::sdk::PurchaseFailureReason,
                               std::string_view) override {
            events.push_back("failed " + std::string(id));
        }
    } shop;
    const std::string noAds = "com.ludrekvantorel.bramhold.no_ads";
    // Registration waits for the SDK. FinishInitialization is not called here; within the three
    // steps the SDK comes up, this callback registers the delegate and the store reports "init" to
    // it.
    Brindle::SubscribeOnInitFinishedEvent([&] { Brindle::RegisterPurchaseDelegate(shop); });
    Step(3);
    ASSERT_EQ(shop.events, std::vector<std::string>{"init"});
    EXPECT_TRUE(Brindle::IsIAPEnabled());
    EXPECT_EQ(Brindle::GetLocalizedProductPrice(noAds), "$2.99");

    Brindle::Purchase(noAds);
    Step();
    EXPECT_EQ(shop.events.back(), "bought " + noAds);
    EXPECT_FALSE(Brindle::GetProduct(noAds)->TransactionID.empty());
    EXPECT_FALSE(Brindle::IsPremium()); // granting no-ads is the buyer's business
    Brindle::EnablePremium();
    EXPECT_TRUE(Brindle::IsPremium());

    Brindle::UnregisterPurchaseDelegate(shop);
    Brindle::Purchase(noAds);
    Step();
    // The two entries are "init" and the first purchase. The second purchase adds nothing because
    // the delegate was unregistered before it.
    EXPECT_EQ(shop.events.size(), 2u);
}
