// The channel kit simulator: scripted init and login, the ad overlay, toasts.
#include "tests/platform/sdk/SdkTestSupport.h"

#include <string>
#include <vector>

using platform::sdk::AdFormat;
using platform::sdk::AdResult;

// Keeps video outcomes in the order they arrive, so a test can check their number and their order
// with one comparison.
class ChannelKitTest : public sdk_test::SdkTest {
protected:
    // Results of one video as "ok" or "failed".
    std::vector<std::string> results;
    // The callbacks capture the fixture and not a local, because the outcome arrives frames after
    // this call has returned.
    void ShowVideo(std::string_view scene) {
        Kit().ShowVideo(
            scene, [this] { results.push_back("ok"); }, [this] { results.push_back("failed"); });
    }
};

// Three scripted answers are used up in order. Attempts four and five find the script empty and
// get the standing outcome, which is success here.
TEST_F(ChannelKitTest, LoginFollowsItsScriptThenTheStandingOutcome) {
    auto& kit = Kit();
    kit.ScriptLogins({false, true, false});
    std::vector<std::string> answers;
    for (int attempt = 0; attempt < 5; ++attempt) {
        kit.Login([&] { answers.push_back("ok"); }, [&] { answers.push_back("failed"); });
        // The login just made must not have answered yet: on attempt 2 the list holds only the two
        // earlier answers.
        EXPECT_EQ(answers.size(), static_cast<size_t>(attempt)); // answered on the next frame
        Step();
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"failed", "ok", "failed", "ok", "ok"}));
    EXPECT_EQ(kit.LoginCalls(), 5);

    // With the standing outcome now failure, this login takes the path whose callback is null, so
    // the count stays at the five from the loop.
    kit.SetLoginSucceeds(false);
    kit.Login([&] { answers.push_back("ok"); }, nullptr); // a missing callback is simply not called
    Step();
    EXPECT_EQ(answers.size(), 5u);
}

TEST_F(ChannelKitTest, RewardedVideoCountsDownThenCompletes) {
    auto& kit = Kit();
    kit.SetVideoSeconds(2);
    ShowVideo("Revive");
    // Held by reference so that the checks after each step read the overlay as it is then.
    const auto& overlay = kit.Overlay();
    EXPECT_TRUE(overlay.visible);
    EXPECT_EQ(overlay.format, AdFormat::RewardedVideo);
    EXPECT_EQ(overlay.sceneName, "Revive");
    EXPECT_FALSE(kit.HasVideo()); // one ad at a time

    StepSeconds(1.5);
    // 2 - 1.5 leaves 0.5 s. The tolerance allows one frame of 1/60 s, plus a little for rounding.
    EXPECT_NEAR(overlay.secondsLeft, 0.5, 1.0 / 60 + 1e-6);
    EXPECT_TRUE(results.empty());
    // 1.5 + 0.6 = 2.1 s, just past the two-second video.
    StepSeconds(0.6);
    EXPECT_EQ(results, std::vector<std::string>{"ok"});
    EXPECT_FALSE(overlay.visible);
    EXPECT_TRUE(kit.HasVideo());
    EXPECT_EQ(kit.LastAdScene(), "Revive");
}

// Runs each way an ad can end through the same steps. An empty expected list means that the ad is
// still on screen and has reported nothing.
TEST_F(ChannelKitTest, AdEndings) {
    enum class Action { Wait, CloseEarly, WaitThenClose };
    struct Case {
        const char* name;
        bool closesItself;
        AdResult scripted;
        Action action;
        std::vector<std::string> expected;
    };
    // A scripted failure ends the ad even when the overlay does not close itself. A completed ad
    // in that mode reports only after the close is pressed.
    const std::vector<Case> cases = {
        {"ends by itself", true, AdResult::Complete, Action::Wait, {"ok"}},
        {"scripted failure ends by itself", true, AdResult::Fail, Action::Wait, {"failed"}},
        {"scripted failure with a drawn overlay", false, AdResult::Fail, Action::Wait, {"failed"}},
        {"drawn overlay waits for the close", false, AdResult::Complete, Action::Wait, {}},
        {"drawn overlay closed after the countdown",
         false,
         AdResult::Complete,
         Action::WaitThenClose,
         {"ok"}},
        {"closed early is skipped", true, AdResult::Complete, Action::CloseEarly, {"failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own kit, so no script or open overlay carries over to the next one.
        platform::sdk::ChannelKit kit(Engine());
        std::vector<std::string> got;
        kit.SetVideoSeconds(1);
        kit.SetClosesItself(c.closesItself);
        kit.ScriptAdResults({c.scripted});
        kit.ShowVideo(
            "Multiplier", [&] { got.push_back("ok"); }, [&] { got.push_back("failed"); });
        // One frame into a one-second video the countdown is still running, so this close counts
        // as a skip. The other branch waits 1.2 s, past the end.
        if (c.action == Action::CloseEarly) {
            Step();
            kit.PressClose();
        } else {
            StepSeconds(1.2);
            if (c.action == Action::WaitThenClose) kit.PressClose();
        }
        EXPECT_EQ(got, c.expected);
        // The overlay is up exactly as long as no result has come, so this also catches an ad that
        // reports but stays on screen.
        EXPECT_EQ(kit.Overlay().visible, got.empty());
    }
}

TEST_F(ChannelKitTest, CountdownRunsWhileGameTimeIsStopped) {
    // Scaled time now stands still. The one-second video can finish within 1.1 s only if its
    // countdown uses unscaled time.
    Engine().GetTime().SetTimeScale(0);
    Kit().SetVideoSeconds(1);
    ShowVideo("FreezeRV");
    StepSeconds(1.1);
    EXPECT_EQ(results, std::vector<std::string>{"ok"});
}

TEST_F(ChannelKitTest, InterstitialReportsItsCloseHoweverItEnds) {
    auto& kit = Kit();
    int closes = 0;
    kit.ShowInters("", [&] { ++closes; });
    EXPECT_EQ(kit.Overlay().format, AdFormat::Interstitial);
    Step();
    // Closed after a single frame, yet the callback still runs: an interstitial reports that it
    // closed, with no success or failure.
    kit.PressClose();
    EXPECT_EQ(closes, 1);

    kit.SetInterstitialReady(false);
    kit.ShowInters("", [&] { ++closes; }); // none ready: nothing shown, no call
    StepSeconds(4);
    EXPECT_EQ(closes, 1);
    // The refused request is not counted as an ad shown.
    EXPECT_EQ(kit.AdsShown(), 1);
}

TEST_F(ChannelKitTest, VideoThatCannotShowFailsOnTheNextFrame) {
    auto& kit = Kit();
    ShowVideo("first");
    // Refused because the first video is still up. Only this request answers on the next frame,
    // which is why results holds a single "failed".
    ShowVideo("while busy");
    EXPECT_TRUE(results.empty());
    Step();
    EXPECT_EQ(results, std::vector<std::string>{"failed"});
    EXPECT_EQ(kit.Overlay().sceneName, "first"); // the one showing goes on
    EXPECT_EQ(kit.AdsShown(), 1);
}

TEST_F(ChannelKitTest, ToastsAreLoggedAndShownForTheirTime) {
    auto& kit = Kit();
    kit.ShowToast("saved!", false, 1.0f);
    EXPECT_TRUE(logs.Contains("saved!"));
    ASSERT_NE(kit.CurrentToast(), nullptr);
    EXPECT_EQ(kit.CurrentToast()->text, "saved!");
    // Just past the toast's one second, after which there is no current toast.
    StepSeconds(1.05);
    EXPECT_EQ(kit.CurrentToast(), nullptr);
    // Overfills the history by five. The texts count from 0, so the newest is kToastHistory + 4
    // and sits at the back, while the oldest ones have been dropped.
    for (size_t i = 0; i < platform::sdk::ChannelKit::kToastHistory + 5; ++i)
        kit.ShowToast(std::to_string(i), true, 1.0f);
    EXPECT_EQ(kit.Toasts().size(), platform::sdk::ChannelKit::kToastHistory);
    EXPECT_EQ(kit.Toasts().back().text, std::to_string(platform::sdk::ChannelKit::kToastHistory + 4));
    EXPECT_TRUE(kit.Toasts().back().blockTouches);
}
