/*
 * Drives screen transitions directly on one rectangle, with no frame around them, and checks when
 * they call back and which values they leave behind. The fixture builds a canvas with a single
 * screen and hands out callbacks that all add to one counter. A test starts an open or a close,
 * steps time forward and compares the counter with the rectangle's scale, position or alpha. The
 * common rule is that a started run calls back once, whether it plays through, is cut short or has
 * nothing to play. Because the counter is shared, expected counts add up within a test unless it
 * is reset.
 */
#include "tests/support/Headless.h"

#include "framework/ui/AnimatorTransition.h"
#include "framework/ui/TweenTransitions.h"
#include "framework/ui/TweenUITransition.h"
#include "platform/tween/Animator.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Corvane::UIFramework;
using platform::Vec2;
using platform::ui::RectTransform;

// Reaches its end or begin state when the test says so.
class FakeTweenAnimation final : public platform::Component, public ITweenStateAnimation {
public:
    platform::ui::UiEvent& OnEndStateSetEvent() override { return ended; }
    platform::ui::UiEvent& OnBeginStateSetEvent() override { return begun; }
    // Only records the request and its delay; no state is reached until the test invokes one of
    // the events. std::to_string writes six decimals, so a delay of 0 is recorded as "end
    // 0.000000".
    void SetEndState(float delay) override { runs.push_back("end " + std::to_string(delay)); }
    void SetBeginState(float delay) override { runs.push_back("begin " + std::to_string(delay)); }
    platform::ui::UiEvent ended, begun;
    std::vector<std::string> runs;
};

class ScreenTransitionTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Engine().Service<platform::tween::TweenEngine>();
        Engine().Service<platform::ui::UiService>();
        platform::Object* root = Create("Canvas");
        root->AddComponent<platform::ui::Canvas>();
        platform::Object* screen = Create("Screen", root);
        rect = screen->AddComponent<RectTransform>();
        // The slide test derives its numbers from this position, {10, 20}, and this size, 300 by
        // 200.
        rect->Place({0.5f, 0.5f}, {10, 20}, {300, 200});
        Step();
    }
    // The callback captures the fixture and adds to the same count as all others, so a test can
    // tell how many runs completed but not which one.
    std::function<void()> Counter() {
        return [this] { ++completions; };
    }
    RectTransform* rect = nullptr;
    int completions = 0;
};

// Every tween kind, opened and closed while the game stands still, finishes on real time.
TEST_F(ScreenTransitionTest, TweenKindsFinishOnRealTimeAtTimeScaleZero) {
    // The fade needs this group. Without it the fade completes at once, and the check for 0
    // completions below would fail.
    rect->GetObject().AddComponent<platform::ui::CanvasGroup>();
    struct Case {
        const char* name;
        UITransition* transition;
        // The durations the kinds have by default; the test sets none of them.
        float openSeconds, closeSeconds;
    };
    platform::Object& o = rect->GetObject();
    const Case cases[] = {
        {"scale", o.AddComponent<SimpleScaleTransition>(), 0.25f, 0.15f},
        {"slide", o.AddComponent<ScreenSlideTransition>(), 0.25f, 0.25f},
        {"fade", o.AddComponent<SimpleFadeTransition>(), 0.15f, 0.15f},
    };
    Engine().GetTime().SetTimeScale(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the counter, so it starts again at 0 for the fixed counts 1 and 2 below.
        completions = 0;
        c.transition->AnimateOpen(*rect, Counter());
        // Brackets the end from both sides: a 0.25 second open must still be running at 0.2 and be
        // done at 0.3. The close is checked only from above.
        StepSeconds(c.openSeconds - 0.05);
        EXPECT_EQ(completions, 0);
        StepSeconds(0.1);
        EXPECT_EQ(completions, 1);
        c.transition->AnimateClose(*rect, Counter());
        StepSeconds(c.closeSeconds + 0.05);
        EXPECT_EQ(completions, 2);
    }
    // All three kinds ran on the same object, each on its own property. The scale and fade closes
    // stay at their end value 0, while the slide puts the rectangle back where it was.
    EXPECT_FLOAT_EQ(o.GetComponent<platform::ui::CanvasGroup>()->Alpha(), 0);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 0);
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{10, 20}));
}

TEST_F(ScreenTransitionTest, SlideStartsOneSizeAwayAndCloseRestoresThePlace) {
    using D = ScreenSlideTransition::Direction;
    struct Case {
        D direction;
        Vec2 start;
    };
    // The start lies one full width or height away from {10, 20}: Left is 10 - 300 = -290, Right
    // is 10 + 300 = 310, Top is 20 + 200 = 220 and Bottom is 20 - 200 = -180. The value 0 matches
    // no direction and must leave the rectangle in place.
    const Case cases[] = {{D::Left, {-290, 20}},
                          {D::Right, {310, 20}},
                          {D::Top, {10, 220}},
                          {D::Bottom, {10, -180}},
                          {static_cast<D>(0), {10, 20}}};
    auto* slide = rect->GetObject().AddComponent<ScreenSlideTransition>();
    for (const Case& c : cases) {
        slide->openDirection = slide->closeDirection = c.direction;
        slide->AnimateOpen(*rect, Counter());
        EXPECT_EQ(rect->AnchoredPosition(), c.start) << static_cast<int>(c.direction);
        StepSeconds(0.3);
        EXPECT_EQ(rect->AnchoredPosition(), (Vec2{10, 20}));
        slide->AnimateClose(*rect, Counter());
        // About halfway through the 0.25 second close, when a slide in any real direction must
        // have left its place. With the next 0.2 seconds the run is over.
        StepSeconds(0.12);
        // False for the case without a direction: its rectangle may not move, though its open and
        // close still complete and count.
        const bool moves = c.start != Vec2{10, 20};
        EXPECT_EQ(rect->AnchoredPosition() != (Vec2{10, 20}), moves) << "moving out";
        StepSeconds(0.2);
        EXPECT_EQ(rect->AnchoredPosition(), (Vec2{10, 20})) << "back in place after the close";
    }
    // The counter is not reset between the five cases, and each adds one open and one close.
    EXPECT_EQ(completions, 2 * 5);
}

// A run cut short (a new run on the same target, or any other kill) completes at once, at its
// end value: whoever waits on it is never left waiting.
TEST_F(ScreenTransitionTest, CutShortRunCompletesAtItsEnd) {
    auto* scale = rect->GetObject().AddComponent<SimpleScaleTransition>();
    scale->AnimateOpen(*rect, Counter());
    StepSeconds(0.1);
    // The open has run 0.1 of its 0.25 seconds. The close takes over the same target, which ends
    // the open inside this call and sets its scale to 1, so the close has a full scale to shrink
    // from.
    scale->AnimateClose(*rect, Counter());
    EXPECT_EQ(completions, 1) << "the open completed as the close began";
    EXPECT_FLOAT_EQ(rect->GetObject().GetTransform().LocalScale().x, 1);
    StepSeconds(0.2);
    EXPECT_EQ(completions, 2);
    EXPECT_FLOAT_EQ(rect->GetObject().GetTransform().LocalScale().x, 0);

    auto* slide = rect->GetObject().AddComponent<ScreenSlideTransition>();
    rect->SetAnchoredPosition({10, 20});
    slide->AnimateClose(*rect, Counter());
    StepSeconds(0.1);
    // Kills by target, 0.1 seconds into a 0.25 second close. For a slide the end of a close is the
    // original place, not the point it was sliding towards.
    platform::tween::TweenEngine::Get().Kill(rect);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{10, 20})) << "back in its place, as after a whole close";

    rect->GetObject().AddComponent<platform::ui::CanvasGroup>();
    auto* fade = rect->GetObject().AddComponent<SimpleFadeTransition>();
    fade->AnimateOpen(*rect, Counter());
    StepSeconds(0.05);
    platform::tween::TweenEngine::Get().KillAll();
    EXPECT_EQ(completions, 4);
    EXPECT_FLOAT_EQ(rect->GetObject().GetComponent<platform::ui::CanvasGroup>()->Alpha(), 1);
    // Much longer than the fade's 0.15 seconds, so a completion that was still scheduled after the
    // kill would raise the count to 5.
    StepSeconds(0.5);
    EXPECT_EQ(completions, 4) << "once each";
}

TEST_F(ScreenTransitionTest, FadeWithoutCanvasGroupCompletesAtOnce) {
    auto* fade = rect->GetObject().AddComponent<SimpleFadeTransition>();
    fade->AnimateOpen(*rect, Counter());
    // The callback may be null, even on the path that completes within the call.
    fade->AnimateClose(*rect, nullptr);
    EXPECT_EQ(completions, 1);
}

TEST_F(ScreenTransitionTest, AnimatorStatePlaysOnRealTimeAndMissingStateCompletesAtOnce) {
    auto* animator = rect->GetObject().AddComponent<platform::tween::Animator>();
    animator->AddState("Idle", 1, true);
    // Half a second long: the waits below check that the open is unfinished after 0.4 seconds and
    // finished after 0.6.
    animator->AddState("Show", 0.5f);
    auto* transition = rect->GetObject().AddComponent<AnimatorTransition>();
    Step();
    Engine().GetTime().SetTimeScale(0);

    transition->AnimateClose(*rect, Counter()); // no "Hide" state
    EXPECT_EQ(completions, 1);

    transition->AnimateOpen(*rect, Counter());
    // The test never sets this mode; the transition switches the animator over itself. With the
    // time scale at 0, a state on scaled time would never reach its end.
    EXPECT_EQ(animator->GetUpdateMode(), platform::tween::Animator::UpdateMode::UnscaledTime);
    EXPECT_EQ(animator->GetCurrentState().name, "Show");
    StepSeconds(0.4);
    EXPECT_EQ(completions, 1);
    StepSeconds(0.2);
    EXPECT_EQ(completions, 2);

    // A second call stops the first wait, which completes at once; the second at its end.
    transition->AnimateOpen(*rect, Counter());
    // The count goes from 2 to 3 inside this call, for the first wait, and to 4 after 0.6 seconds,
    // for the second.
    transition->AnimateOpen(*rect, Counter());
    EXPECT_EQ(completions, 3);
    StepSeconds(0.6);
    EXPECT_EQ(completions, 4);

    // Switched off mid-wait, the transition completes rather than leave its screen opening.
    transition->AnimateOpen(*rect, Counter());
    transition->SetEnabled(false);
    EXPECT_EQ(completions, 5);
    // Longer than the whole state, to show that the ended wait does not complete again.
    StepSeconds(0.6);
    EXPECT_EQ(completions, 5);
}

// The animation's own listeners give way to the completion, which runs once per state reached.
TEST_F(ScreenTransitionTest, TweenAnimationCompletesOnItsStateEvents) {
    auto* animation = rect->GetObject().AddComponent<FakeTweenAnimation>();
    auto* transition = rect->GetObject().AddComponent<TweenUITransition>();
    transition->_animation = animation;
    int editorListener = 0;
    // Added before the open, which clears the event's listeners before it hooks its own. That is
    // why this one still counts 0 after two invocations.
    animation->ended.AddListener([&] { ++editorListener; });

    transition->AnimateOpen(*rect, Counter());
    EXPECT_EQ(animation->runs, (std::vector<std::string>{"end 0.000000"}));
    EXPECT_EQ(completions, 0);
    animation->ended.Invoke();
    // The second invocation must change nothing: the completion is used up by the first.
    animation->ended.Invoke();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(editorListener, 0);

    transition->AnimateClose(*rect, Counter());
    EXPECT_EQ(animation->runs.back(), "begin 0.000000");
    // The close waits on the begin event, so an end event that arrives meanwhile is ignored.
    animation->ended.Invoke();
    EXPECT_EQ(completions, 1) << "the end state does not finish a close";
    animation->begun.Invoke();
    EXPECT_EQ(completions, 2);
}

// With no animation assigned there is no event to wait for. The transition reports it under the
// name of its object, Screen, and completes within the call, so its caller does not wait forever.
TEST_F(ScreenTransitionTest, TweenTransitionWithoutAnimationLogsAndCompletes) {
    auto* transition = rect->GetObject().AddComponent<TweenUITransition>();
    transition->AnimateOpen(*rect, Counter());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(logs.Contains("No tween animation set on Screen.", platform::log::Level::Error));
}

} // namespace
