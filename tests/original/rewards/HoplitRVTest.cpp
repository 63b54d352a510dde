// The ticket entry of a rewarded-video offer, over the real run loop: with tickets switched on
// and held, a ticket is spent after the ticket look's play and no video is asked for; otherwise
// the run loop shows the video. The button's look follows the tickets usable now.
#include "original/rewards/HoplitRV.h"

#include "framework/di/DiContainer.h"
#include "framework/toolbox/UniqueDataAsset.h"
#include "shell/monetization/Brindle.h"
#include "shell/monetization/GameGlobalsRemote.h"
#include "shell/player/PlayerModel.h"
#include "tests/level/run/RunLoopFixture.h"

#include <string>
#include <vector>

namespace {

// VideoLook and TicketLook each demand that their own label is active and the other one is not, so
// a state with both or neither shown fails both checks.
class HoplitRVTest : public level_test::RunLoopTest {
protected:
    void SetUp() override {
        RunLoopTest::SetUp();
        Qor::Toolbox::UniqueDataAsset::UidField(ticket) = "hoplit";
        Qor::Toolbox::UniqueDataAsset::UidField(gem) = "gem";
        container.RegisterInstance(model);
        platform::Object* button = Create("TakeButton");
        videoLook = Create("Label", button);
        ticketLook = Create("TicketLabel", button);
        offer = button->AddComponent<HoplitRV>();
        offer->_videoView = videoLook;
        offer->_hoplitsView = ticketLook;
        animator = ticketLook->AddComponent<platform::tween::Animator>();
        animator->AddState("Idle", 1, true);
        // Declared under the same constant the tests read back with GetBool, which is how they see
        // whether the trigger is up.
        animator->AddParameter(std::string(HoplitRV::kHoplitUsedTrigger),
                               platform::tween::Animator::ParameterType::Trigger);
        offer->_hoplitsAnimator = animator;
        // One second of play per ticket; the steps in the ticket tests are cut to land on either
        // side of that mark.
        offer->_hoplitDuration = 1;
        offer->_skipCurrencyData = &ticket;
        // Injection comes after the model is registered and the offer's fields are filled, and
        // before the first frame.
        container.Inject(*offer, true);
        SwitchTickets(true);
        Step(); // started: the look is set and the balance followed
    }
    void SwitchTickets(bool on) { Brindle::GetItemOrDefault<GameGlobalsRemote>()->hoplitsEnabled = on; }
    // Adds a difference, not a total: a negative number takes tickets away.
    void Give(int tickets) { model.ChangeCurrency(ticket, tickets, TransactionInfo::Cheat()); }
    int Tickets() const { return model.GetCurrencyValue(ticket); }
    bool TicketLook() const { return ticketLook->ActiveSelf() && !videoLook->ActiveSelf(); }
    bool VideoLook() const { return videoLook->ActiveSelf() && !ticketLook->ActiveSelf(); }
    // The callback keeps the bare pointer and reads it when the offer answers, possibly seconds
    // later, so the name must outlive the request; a string literal does.
    void Request(const char* name) {
        offer->Request(
            [this, name](bool ok) { results.push_back(std::string(name) + (ok ? " ok" : " failed")); },
            "Revive");
    }

    Corvane::InjectionFramework::DiContainer container;
    PlayerModel model;
    Data::CurrencyData ticket;
    Data::CurrencyData gem;
    HoplitRV* offer = nullptr;
    platform::tween::Animator* animator = nullptr;
    platform::Object* videoLook = nullptr;
    platform::Object* ticketLook = nullptr;
    std::vector<std::string> results;
};

TEST_F(HoplitRVTest, AHeldTicketIsSpentAfterTheTicketLookPlaysAndNoVideoIsAsked) {
    EXPECT_TRUE(VideoLook());
    Give(2);
    EXPECT_TRUE(TicketLook()) << "the look follows the balance";
    // Taken as a baseline, so the check at the end holds whatever the count was before this test.
    const int adsBefore = Kit().AdsShown();

    Request("first");
    EXPECT_FALSE(run->paused);
    EXPECT_TRUE(animator->GetBool(HoplitRV::kHoplitUsedTrigger)) << "the ticket look plays its use";
    // Two balance changes that cancel out: the look is disturbed twice, yet the count of 2 checked
    // below still stands.
    Give(5); // the ticket look holds while its animation runs
    Give(-5);
    EXPECT_TRUE(TicketLook());
    // At 0.9 s of the 1 s play nothing is answered or spent; the next step brings the total to 1.1
    // s, and the ticket goes with the answer, 2 to 1.
    StepSeconds(0.9);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(Tickets(), 2);
    StepSeconds(0.2);
    EXPECT_EQ(results, std::vector<std::string>{"first ok"});
    EXPECT_EQ(Tickets(), 1);
    EXPECT_TRUE(TicketLook());
    EXPECT_FALSE(animator->GetBool(HoplitRV::kHoplitUsedTrigger)) << "reset for the next ticket";

    // Spends the remaining ticket, 1 to 0, so this time the look has to fall back to the video.
    Request("second");
    StepSeconds(1.1);
    EXPECT_EQ(Tickets(), 0);
    EXPECT_TRUE(VideoLook()) << "the last ticket spent";
    EXPECT_EQ(Kit().AdsShown(), adsBefore);
    EXPECT_EQ(results.back(), "second ok");
}

TEST_F(HoplitRVTest, WithoutAUsableTicketTheRunLoopShowsTheVideo) {
    struct Case {
        const char* name;
        bool switchedOn;
        int tickets;
    };
    for (const Case& c : {Case{"no ticket held", true, 0}, Case{"tickets switched off", false, 3}}) {
        SCOPED_TRACE(c.name);
        SwitchTickets(c.switchedOn);
        // Tops the balance up or down to the case's figure: the first case asks for 0 - 0, the
        // second for 3 - 0.
        Give(c.tickets - Tickets());
        // SwitchTickets just writes a field, so the view is refreshed by hand before the look is
        // checked.
        offer->UpdateView();
        EXPECT_TRUE(VideoLook());
        results.clear();
        const int adsBefore = Kit().AdsShown();
        Request("video");
        EXPECT_TRUE(run->paused) << "play pauses while the video shows";
        EXPECT_EQ(Kit().AdsShown(), adsBefore + 1);
        StepSeconds(2.5);
        EXPECT_EQ(results, std::vector<std::string>{"video ok"});
        // In the switched-off case this proves that the 3 tickets held are left alone when the
        // video pays for the reward.
        EXPECT_EQ(Tickets(), c.tickets);
    }
}

// The first play would end at 1.0 s. The second request comes at 0.5 s and ends at 1.5 s, so the
// checks at 1.3 s and 1.6 s tell a restarted play from one that kept the first one's clock.
TEST_F(HoplitRVTest, ARequestWhileATicketIsBeingSpentReplacesThatOne) {
    Give(3);
    Request("first");
    StepSeconds(0.5);
    Request("second");
    StepSeconds(0.8);
    EXPECT_TRUE(results.empty()) << "the second one starts its own play";
    EXPECT_EQ(Tickets(), 3);
    StepSeconds(0.3);
    EXPECT_EQ(results, std::vector<std::string>{"second ok"});
    EXPECT_EQ(Tickets(), 2) << "one ticket for the two requests";
    // Leaves time for a late answer from the replaced request; the single result shows that its
    // callback is dropped, not delayed.
    StepSeconds(2);
    EXPECT_EQ(results.size(), 1u);
}

} // namespace
