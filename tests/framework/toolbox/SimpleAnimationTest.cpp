// Single-clip playback: the end and stop events, waiting on a handle, looping, the animator's
// clock, and the component that plays its one clip.
#include "framework/toolbox/SimpleAnimation.h"
#include "framework/toolbox/PlayingClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "tests/support/Headless.h"

#include <memory>
#include <vector>

using namespace Qor::SimpleAnimation;
using platform::Object;
using platform::tween::Animator;

namespace {

// Plays clips on an animator in a headless engine and steps frames to see when playback ends,
// stops or poses the rig. Each clip's sample callback appends its pose time to a shared vector, so
// the poses can be examined after the clip is over. The returned handle reports the outcome
// through an end event and a stop event, and the tests count both because one excludes the other.
// A playable component on the rig tells whether a clip still has its node there. Tests that await
// a clip start their routine on an empty host component.
struct Host : platform::Component {};

class SimpleAnimationTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        rig = Create("Rig");
        animator = rig->AddComponent<Animator>();
    }
    // A clip that records the times it was posed at.
    std::shared_ptr<AnimationClip> MakeClip(float length, bool loop = false) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = "Bump";
        clip->length = length;
        clip->loop = loop;
        // The callback captures the fixture, so a clip must not be sampled after its test is over.
        clip->sample = [this](Object&, float seconds) { samples.push_back(seconds); };
        return clip;
    }
    struct Events {
        int ended = 0, stopped = 0;
    };
    // The listeners hold a reference to the counters, so the clip has to end or be stopped before
    // those go out of scope.
    void Count(PlayingClip& clip, Events& events) {
        clip.OnClipEnded.Add([&events] { ++events.ended; });
        clip.OnClipStopped.Add([&events] { ++events.stopped; });
    }
    bool HasGraph() const { return rig->GetComponent<ClipPlayable>() != nullptr; }

    Object* rig = nullptr;
    Animator* animator = nullptr;
    std::vector<float> samples;
};

TEST_F(SimpleAnimationTest, ClipEndsInTheFirstCheckAtItsLengthAndWakesAWaitingRoutine) {
    auto handle = AnimatorExtensions::PlayClipSimple(*animator, MakeClip(1));
    ASSERT_NE(handle, nullptr);
    Events events;
    Count(*handle, events);
    EXPECT_TRUE(handle->IsPlaying());
    bool resumed = false;
    // The clip and the flag are parameters instead of captures, because a coroutine copies its
    // parameters into its own frame while captures stay in the lambda object. The flag is a
    // reference, so the local behind it must outlive the routine.
    auto waiter = [](std::shared_ptr<PlayingClip> clip, bool& flag) -> platform::Routine {
        co_await clip->Wait();
        flag = true;
    };
    Create("Waiter")->AddComponent<Host>()->StartRoutine(waiter(handle, resumed));

    int frames = 0;
    // The frame limit keeps the test from hanging if the end event does not come; 120 frames are
    // twice the clip's length.
    while (events.ended == 0 && frames < 120) {
        Step();
        ++frames;
    }
    ASSERT_EQ(events.ended, 1);
    EXPECT_GE(handle->PlaybackTime(), 1.0) << "ended once its time reached the length";
    // The margin is half a frame at 60 frames per second. An end noticed one frame late would read
    // about 1.017 and fail.
    EXPECT_LT(handle->PlaybackTime(), 1.0 + 0.5 / 60) << "by the first check that could see it";
    EXPECT_NEAR(frames, 61, 1);
    EXPECT_FALSE(handle->IsPlaying());
    EXPECT_TRUE(handle->IsFinished());
    EXPECT_TRUE(resumed);
    EXPECT_FLOAT_EQ(samples.back(), 1) << "posed no further than the end";
    EXPECT_FALSE(HasGraph()) << "the node goes at the end of the frame";
    handle->Stop();
    EXPECT_EQ(events.stopped, 0) << "the two events are exclusive";
}

TEST_F(SimpleAnimationTest, StopBeforeTheEndRaisesOnlyTheStopOnce) {
    struct Case {
        const char* name;
        bool loop;
    };
    // Two seconds cover the half-second clip four times over: the one-shot has ended by then,
    // while the looping one is still running and needs Stop.
    for (Case c : {Case{"one-shot", false}, Case{"looping", true}}) {
        auto handle = AnimatorExtensions::PlayClipSimple(*animator, MakeClip(0.5f, c.loop));
        Events events;
        Count(*handle, events);
        StepSeconds(2); // a looping clip plays on past its length
        EXPECT_EQ(handle->IsPlaying(), c.loop) << c.name;
        if (c.loop) {
            EXPECT_LT(samples.back(), 0.5f) << "looping times wrap into the clip";
            handle->Stop();
            // The second call must be harmless: the stop event still counts one.
            handle->Stop();
            EXPECT_EQ(events.stopped, 1) << c.name;
            size_t posed = samples.size();
            StepSeconds(0.5);
            EXPECT_EQ(samples.size(), posed) << "no pose after the stop";
        }
        EXPECT_EQ(events.ended, c.loop ? 0 : 1) << c.name;
        EXPECT_EQ(events.stopped, c.loop ? 1 : 0) << c.name;
        EXPECT_FALSE(HasGraph()) << c.name;
        // Emptied so that the next case's last pose cannot be mistaken for one from this case.
        samples.clear();
    }
}

TEST_F(SimpleAnimationTest, PlaybackFollowsTheAnimatorsClock) {
    struct Case {
        Animator::UpdateMode mode;
        float speed;
        double expectedTime; // after 0.5 s of real time at time scale 0.5
    };
    // Normal mode takes the halved time scale, so 0.5 s becomes 0.25. Unscaled time ignores it and
    // gives 0.5, and speed 2 doubles that to 1.0.
    const Case cases[] = {
        {Animator::UpdateMode::Normal, 1, 0.25},
        {Animator::UpdateMode::UnscaledTime, 1, 0.5},
        {Animator::UpdateMode::UnscaledTime, 2, 1.0},
    };
    Engine().GetTime().SetTimeScale(0.5f);
    for (const Case& c : cases) {
        animator->SetUpdateMode(c.mode);
        animator->SetSpeed(c.speed);
        // Five seconds is far longer than the half second stepped, so no case reaches the end of
        // its clip.
        auto handle = AnimatorExtensions::PlayClipSimple(*animator, MakeClip(5));
        StepSeconds(0.5);
        EXPECT_NEAR(handle->PlaybackTime(), c.expectedTime, 0.02) << "speed " << c.speed;
        handle->Stop();
        // Gives the stopped clip a frame to take its node down before the next case plays on the
        // same animator.
        Step();
    }
}

TEST_F(SimpleAnimationTest, DroppedHandlePlaysToTheEndAndEndsWithItsAnimator) {
    // The returned handle is dropped at once, so playback must not depend on the caller keeping
    // it.
    AnimatorExtensions::PlayClipSimple(*animator, MakeClip(0.25f));
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(samples.back(), 0.25f) << "played to its end without a holder";
    EXPECT_FALSE(HasGraph());

    auto handle = AnimatorExtensions::PlayClipSimple(*animator, MakeClip(5));
    Events events;
    Count(*handle, events);
    Engine().Destroy(rig);
    // Destroy takes effect during this frame. The handle is shared, so it can still be queried
    // once the rig is gone.
    Step();
    EXPECT_EQ(events.stopped, 1) << "the animator going away stops the clip";
    EXPECT_FALSE(handle->IsPlaying());
}

TEST_F(SimpleAnimationTest, EmptyClipEndsAtOnceAndNoClipIsAnError) {
    auto handle = AnimatorExtensions::PlayClipSimple(*animator, MakeClip(0));
    // No frame is stepped first: a clip of length 0 is already finished when the handle is
    // returned.
    EXPECT_TRUE(handle->IsFinished());
    EXPECT_FALSE(handle->IsPlaying());
    // A missing clip gives a null handle, so callers must test the result before using it.
    EXPECT_EQ(AnimatorExtensions::PlayClipSimple(*animator, nullptr), nullptr);
    EXPECT_TRUE(logs.Contains("PlayClipSimple on 'Rig': no clip", platform::log::Level::Error));
}

TEST_F(SimpleAnimationTest, PlayingAgainStopsTheFirstClip) {
    auto* simple = rig->AddComponent<SimpleAnimation>();
    simple->_animator = animator;
    simple->_animationClip = MakeClip(0.5f);
    auto first = simple->Play();
    Events firstEvents;
    Count(*first, firstEvents);
    EXPECT_TRUE(simple->IsPlayingClip());
    auto second = simple->Play(MakeClip(1));
    EXPECT_EQ(firstEvents.stopped, 1);
    EXPECT_EQ(firstEvents.ended, 0);
    EXPECT_EQ(simple->GetPlayingClip(), second);
    // 0.9 s is past the first clip's 0.5 s but short of the second's 1 s; the further 0.2 s brings
    // it to 1.1 s and past the end.
    StepSeconds(0.9);
    EXPECT_TRUE(simple->IsPlayingClip()) << "the first clip's length does not matter any more";
    StepSeconds(0.2);
    EXPECT_FALSE(simple->IsPlayingClip());
    EXPECT_EQ(firstEvents.ended, 0);

    // Starts with two null entries to show that the call replaces the contents: one entry remains,
    // not three.
    std::vector<std::shared_ptr<const AnimationClip>> clips{nullptr, nullptr};
    simple->GetAnimationClips(clips);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0], simple->_animationClip);
}

TEST_F(SimpleAnimationTest, PlayOnAwakeAndAMissingAnimator) {
    Object* node = Create("Counter");
    // The node is inactive while the component is added, so its awake step waits until the
    // animator, the clip and the flag are set. Activating the node then starts playback.
    node->SetActive(false);
    auto* simple = node->AddComponent<SimpleAnimation>();
    simple->_animator = animator;
    simple->_animationClip = MakeClip(0.5f);
    simple->_playOnAwake = true;
    node->SetActive(true);
    EXPECT_TRUE(simple->IsPlayingClip());

    auto* orphan = Create("Orphan")->AddComponent<SimpleAnimation>();
    EXPECT_EQ(orphan->Play(MakeClip(1)), nullptr);
    EXPECT_FALSE(orphan->IsPlayingClip());
    EXPECT_TRUE(logs.Contains("SimpleAnimation on 'Orphan' has no animator", platform::log::Level::Error));
}

// The routine form plays a clip once over the animator and ends with it: a one-shot at its end,
// a looping clip after one pass (its node taken down), a clip of length 0 inside the start.
TEST_F(SimpleAnimationTest, PlayClipRoutineEndsWhenTheClipHasPlayedOnce) {
    struct Case {
        const char* name;
        float length;
        bool loop;
        int frames; // after which the routine has ended
    };
    // Half a second at 60 frames per second is 30 frames; the empty clip needs none.
    const Case cases[] = {{"one-shot", 0.5f, false, 30}, {"looping", 0.5f, true, 30}, {"empty", 0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool done = false;
        auto player = [](Animator& a, std::shared_ptr<const AnimationClip> clip,
                         bool& flag) -> platform::Routine {
            co_await AnimatorExtensions::PlayClip(a, std::move(clip));
            flag = true;
        };
        Create("Player")->AddComponent<Host>()->StartRoutine(
            player(*animator, MakeClip(c.length, c.loop), done));
        if (c.frames == 0) {
            // Checked without a Step, so the routine must have run through to its end inside
            // StartRoutine.
            EXPECT_TRUE(done) << "no frame waited";
        } else {
            EXPECT_TRUE(HasGraph()) << "the clip plays over the animator's own state";
            // Stops at frame 28, shortly before the expected end, and the next four reach frame
            // 32. That leaves two frames of slack on either side of 30.
            Step(c.frames - 2);
            EXPECT_FALSE(done);
            Step(4); // the clip's half second, give or take a frame of checking
            EXPECT_TRUE(done);
        }
        // The routine may finish before the node is removed, so one more frame runs before the rig
        // is checked.
        Step();
        EXPECT_FALSE(HasGraph());
    }
    // No clip: logged, and the routine ends at once.
    bool done = false;
    auto player = [](Animator& a, bool& flag) -> platform::Routine {
        co_await AnimatorExtensions::PlayClip(a, nullptr);
        flag = true;
    };
    Create("Player")->AddComponent<Host>()->StartRoutine(player(*animator, done));
    EXPECT_TRUE(done);
    EXPECT_TRUE(logs.Contains("no clip to play", platform::log::Level::Error));
}

} // namespace
