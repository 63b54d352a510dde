// The channel bridge: login retries, the forced mode switch, rewarded videos, nicknames, and
// its life across scene loads.
#include "tests/shell/monetization/MonetizationTestSupport.h"

#include "shell/monetization/Brindle.h"
#include "shell/monetization/GameGlobalsRemote.h"

#include <algorithm>
#include <string>
#include <vector>

using platform::log::Level;
using platform::sdk::AdResult;

namespace {
// Steps the VornSDK component through game time against a kit whose init, login and ad results are
// scripted. Adding the component starts the chain of kit init, then login, each tried again after
// a failure, so scripts have to be set before MakeBridge. The tests then read the kit's call
// counts and toasts, the log and the component's own state. Ads are requested through Brindle or
// directly on the component. The strings here must match the component's toasts and log lines
// character for character.
const std::string kLoginFailedLog = "登录失败,重试!";
const std::string kLoginFailedToast = "登录失败,3秒后重试！";
const std::string kLoginSucceededLog = "登录成功!";
const std::string kNoVideoToast = "广告尚未准备好...";
} // namespace

class VornSDKTest : public monetization_test::BridgeTest {
protected:
    // Steps frame by frame for `seconds`, noting the time of each new login attempt.
    void StepNotingLogins(double seconds, std::vector<double>& attempts) {
        double end = Now() + seconds;
        // Starts from the current count, so logins made before this call are not noted. A test can
        // call the helper twice with one vector and get a continuous list without duplicates.
        int seen = Kit().LoginCalls();
        while (Now() < end) {
            Step();
            // Adds one entry per login, so two logins in the same frame would show up as two equal
            // times and not be merged.
            for (; seen < Kit().LoginCalls(); ++seen)
                attempts.push_back(Now());
        }
    }
    // Counts the matching lines where logs.Contains would only tell that there is at least one.
    int LinesContaining(const std::string& text) {
        const auto& lines = logs.Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
            return l.text.find(text) != std::string::npos;
        }));
    }
};

TEST_F(VornSDKTest, LoginRetriesThreeSecondsAfterEachFailureUntilItSucceeds) {
    Kit().ScriptLogins({false, false, false, true});
    VornSDK* bridge = MakeBridge();
    std::vector<double> attempts;
    // The attempts fall at roughly 0, 3, 6 and 9 seconds. After 8.5 seconds three have failed and
    // the fourth, the one that succeeds, is still to come.
    StepNotingLogins(8.5, attempts);
    EXPECT_FALSE(bridge->initLogin());
    // Runs on to 20.5 seconds, well past the success, so a retry that failed to stop would make a
    // fifth attempt.
    StepNotingLogins(12, attempts);

    ASSERT_EQ(attempts.size(), 4u);
    const double frame = 1.0 / 60;
    for (size_t i = 1; i < attempts.size(); ++i) {
        // The failure arrives a frame after the attempt; the retry waits 3 s from there.
        double gap = attempts[i] - attempts[i - 1];
        EXPECT_GE(gap, 3.0) << "attempt " << i;
        // Three frames are 0.05 s, so each gap must lie between 3.0 and 3.05 seconds: one frame
        // for the failure to arrive and a little for frame rounding.
        EXPECT_LE(gap, 3.0 + 3 * frame) << "attempt " << i;
    }
    EXPECT_TRUE(bridge->initLogin());
    EXPECT_TRUE(logs.Contains(kLoginSucceededLog));
    EXPECT_EQ(LinesContaining(kLoginFailedLog), 3);
    ASSERT_EQ(Kit().Toasts().size(), 3u);
    for (const auto& toast : Kit().Toasts()) {
        EXPECT_EQ(toast.text, kLoginFailedToast);
        EXPECT_FLOAT_EQ(toast.seconds, 1.0f);
        EXPECT_FALSE(toast.blockTouches);
    }
    // Only the login is repeated; the kit is not initialised again for it.
    EXPECT_EQ(Kit().InitCalls(), 1);
}

TEST_F(VornSDKTest, FailedKitInitIsRetriedInsteadOfWaitingForever) {
    // Only the first init is scripted to fail. The second succeeds, which lets the login go
    // through.
    Kit().ScriptInit({false});
    VornSDK* bridge = MakeBridge();
    StepSeconds(1);
    EXPECT_EQ(Kit().InitCalls(), 1);
    // Login waits for a successful init, so none may have been tried yet.
    EXPECT_EQ(Kit().LoginCalls(), 0);
    EXPECT_TRUE(logs.Contains("failed to initialise", Level::Error));
    StepSeconds(3);
    EXPECT_EQ(Kit().InitCalls(), 2);
    EXPECT_TRUE(bridge->initLogin());
}

TEST_F(VornSDKTest, WakingForcesTheOriginalGameOnThePublishersRecord) {
    struct Case {
        const char* name;
        const char* items;
    };
    // The first case has a remote record with both fields set. The second has none, so
    // GetItemOrDefault has to supply the record.
    for (const Case& c : {Case{"remote says newer meta",
                               R"({"items": {"QvGameManager.GameGlobalsRemote":
                                   {"preserveOriginalGame": false, "hapticMinTime": 0.5}}})"},
                          Case{"remote holds no record", R"({"items": {}})"}}) {
        SCOPED_TRACE(c.name);
        auto file = DataDir() / "remote.json";
        WriteFile(file, c.items);
        Sdk().SetRemoteItemsFile(file);
        // Fetched before the bridge exists, so the check after MakeBridge shows that the bridge
        // changes this shared object and does not put another in its place.
        auto record = Brindle::GetItemOrDefault<GameGlobalsRemote>();
        record->preserveOriginalGame = false; // as the newer meta would have it

        VornSDK* bridge = MakeBridge();
        // No frame is stepped after MakeBridge, so the switch has to happen while the component is
        // being added.
        EXPECT_TRUE(record->preserveOriginalGame);
        EXPECT_EQ(Brindle::GetItemOrDefault<GameGlobalsRemote>(), record);
        // True only in the first case; without a remote record GetItem returns null and there is
        // no remote value to compare.
        if (Brindle::GetItem<GameGlobalsRemote>()) {
            EXPECT_FLOAT_EQ(record->hapticMinTime, 0.5f); // the rest of the record is the remote one
        }
        // Each case needs a bridge that wakes afresh, because the switch is forced on waking.
        Engine().Destroy(&bridge->GetObject());
        Step();
    }
}

TEST_F(VornSDKTest, RewardedVideoCompletesOrFails) {
    struct Case {
        const char* name;
        bool ready;
        AdResult scripted;
        bool expected;
        bool answeredInsideTheCall;
        bool toast;
    };
    for (const Case& c : {Case{"watched", true, AdResult::Complete, true, false, false},
                          Case{"playback fails", true, AdResult::Fail, false, false, false},
                          Case{"none ready", false, AdResult::Complete, false, true, true}}) {
        SCOPED_TRACE(c.name);
        auto& kit = Kit();
        size_t toastsBefore = kit.Toasts().size();
        kit.SetVideoReady(c.ready);
        kit.ScriptAdResults({c.scripted});
        // One bridge serves all the cases. Making another while it lives would only log an error
        // and leave the first in charge.
        if (!VornSDK::instance()) MakeBridge();

        std::vector<bool> answers;
        size_t toastsAtAnswer = 0;
        Brindle::ShowRewardedVideo(
            [&](bool watched) {
                answers.push_back(watched);
                // Taken inside the callback, so comparing it with toastsBefore tells whether the
                // answer came ahead of the toast. A count taken after the call could not show the
                // order.
                toastsAtAnswer = kit.Toasts().size();
            },
            "Revive");
        // Only the case without a ready video answers before the call returns; a playing video has
        // given no answer yet.
        EXPECT_EQ(answers.size(), c.answeredInsideTheCall ? 1u : 0u);
        if (c.ready) {
            EXPECT_EQ(kit.LastAdScene(), "Revive"); // the placement is the video's scene name
            StepSeconds(4.5);
            EXPECT_TRUE(answers.empty()); // nothing until the kit calls back
        }
        // With a ready video this makes 5.5 seconds in all, so its answer must arrive between 4.5
        // and 5.5 seconds after the request.
        StepSeconds(1);
        EXPECT_EQ(answers, std::vector<bool>{c.expected});
        EXPECT_EQ(toastsAtAnswer, toastsBefore); // the caller hears before any toast
        EXPECT_EQ(kit.Toasts().size() - toastsBefore, c.toast ? 1u : 0u);
        if (c.toast) {
            EXPECT_EQ(kit.Toasts().back().text, kNoVideoToast);
        }
        EXPECT_TRUE(logs.Contains("SDK：ShowRewardedVideo"));
    }
}

TEST_F(VornSDKTest, RewardedVideoWithoutCallbackIsAllowed) {
    VornSDK* bridge = MakeBridge();
    for (bool ready : {true, false}) {
        Kit().SetVideoReady(ready);
        bridge->ShowRewardedVideo(nullptr, "Multiplier");
        // Six seconds outlast the video, so the ad of the first pass has ended before the second
        // pass asks again.
        StepSeconds(6);
    }
    EXPECT_EQ(Kit().AdsShown(), 1);
}

TEST_F(VornSDKTest, NicknameListTakesEveryKindOfLineEnd) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    // A "\r\n" pair and lone "\r" or "\n" all end a name, surrounding blanks are trimmed and empty
    // lines dropped: "  Ann \r\n\r\n\tBob\n\n" gives Ann and Bob, and a text of line ends alone
    // gives no names.
    for (const Case& c : {Case{"Ann\r\nBob\rCid\nDee", {"Ann", "Bob", "Cid", "Dee"}}, Case{"Ann\n", {"Ann"}},
                          Case{"  Ann \r\n\r\n\tBob\n\n", {"Ann", "Bob"}}, Case{"\r\n\n\r", {}}, Case{"", {}},
                          Case{"Solo", {"Solo"}}}) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(VornSDK::SplitNicknames(c.text), c.names);
    }
}

TEST_F(VornSDKTest, GetNameDrawsFromTheList) {
    VornSDK* bridge = MakeBridge("Ann\nBob\n");
    std::vector<std::string> drawn;
    // The draw is random, so the test needs many tries: with two evenly drawn names, one of them
    // missing from 200 draws is practically impossible.
    for (int i = 0; i < 200; ++i)
        drawn.push_back(bridge->GetName());
    for (const std::string& name : {std::string("Ann"), std::string("Bob")})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), name), drawn.end()) << name;
    // The two counts add up to all the draws, so nothing else is returned, such as an empty name
    // from the final line end.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "Ann") + std::count(drawn.begin(), drawn.end(), "Bob"),
              200);
}

TEST_F(VornSDKTest, ShippedNicknamesAndAnEmptyList) {
    auto* shipped = Create("Shipped")->AddComponent<VornSDK>();
    EXPECT_GT(shipped->nicknameList().size(), 20u);
    EXPECT_FALSE(shipped->GetName().empty());
    // Removed at once, without waiting for a frame, because the next bridge is made right below
    // and would be refused while this one lives.
    Engine().DestroyImmediate(&shipped->GetObject());

    VornSDK* empty = MakeBridge("\n\n");
    EXPECT_TRUE(logs.Contains("holds no names", Level::Error));
    // An empty list gives an empty name and an error in the log, so callers must be ready for "".
    EXPECT_EQ(empty->GetName(), "");
    EXPECT_TRUE(logs.Contains("GetName has no nicknames", Level::Error));
}

TEST_F(VornSDKTest, SurvivesSceneLoadsAndStaysTheOnlyBridge) {
    Engine().Scenes().RegisterScene("Boot", [](platform::Scene&) {});
    VornSDK* bridge = MakeBridge();
    Step();
    Engine().Scenes().LoadSceneAsync("Boot");
    // The load is asynchronous and needs a few frames before Boot is the active scene.
    Step(3);
    ASSERT_EQ(VornSDK::instance(), bridge);
    EXPECT_EQ(Engine().Scenes().ActiveScene().Name(), "Boot");
    // The bridge was created in the active scene but now belongs to the persistent one, which is
    // how it outlives the scene it started in.
    EXPECT_EQ(&bridge->GetObject().GetScene(), &Engine().Scenes().PersistentScene());

    auto* second = Create("Another")->AddComponent<VornSDK>(std::string("Zed"));
    EXPECT_TRUE(logs.Contains("a bridge already runs", Level::Error));
    Step(3);
    EXPECT_EQ(VornSDK::instance(), bridge);
    EXPECT_EQ(Kit().InitCalls(), 1); // the second never started the kit
    (void)second;
}

TEST_F(VornSDKTest, DeferredInterstitialShowsAfterItsGameTime) {
    VornSDK* bridge = MakeBridge();
    bridge->InvokeInters("Result", 2.0f);
    // The scene name is set at the request, not when the ad shows two seconds later.
    EXPECT_EQ(bridge->InterSceneName, "Result");
    StepSeconds(1.9);
    EXPECT_EQ(Kit().AdsShown(), 0);
    // Brings the total to 2.1 seconds, so the two checks place the ad between 1.9 and 2.1 seconds
    // after the request.
    StepSeconds(0.2);
    EXPECT_EQ(Kit().AdsShown(), 1);
    EXPECT_EQ(Kit().LastAdScene(), "Result");
    EXPECT_TRUE(logs.Contains("SDK：Inter  Result"));
}
