// The order of a frame's phases, time and time scale.
#include "tests/platform/core/Recorder.h"
#include "tests/support/Headless.h"

#include "platform/core/FramePhases.h"

using core_test::Journal;
using platform::FramePhase;

class FrameLoopTest : public testing_support::HeadlessTest {
protected:
    Journal journal; // outlives the engine, which still calls back on teardown
};

TEST_F(FrameLoopTest, PhasesRunInDeclaredOrder) {
    for (size_t i = 0; i < static_cast<size_t>(FramePhase::Count); ++i) {
        // One system per phase writes that phase's name. The index is captured by value because
        // the systems run long after the loop has moved on.
        auto phase = static_cast<FramePhase>(i);
        Engine().AddSystem(phase, [this, i] { journal.emplace_back(platform::kFramePhaseNames[i]); });
    }
    Create("R")->AddComponent<core_test::Recorder>(journal, "c");
    // Drops what the component logged while it was being added, leaving just the frame itself.
    journal.clear();
    // The usual 1/60 s step is shorter than a fixed step, so the first frame would skip the fixed
    // phases.
    Clock().SetStep(0.02); // exactly one fixed step this frame
    Step();
    // Entries starting with "c." come from the component. Its callbacks run before the systems of
    // the phase of the same name.
    Journal expected = {"TimeUpdate",    "SecondHook",  "c.Start",   "FixedPhysics",  "FixedContacts",
                        "c.FixedUpdate", "FixedUpdate", "PreUpdate", "NextFrameHook", "c.Update",
                        "Update",        "Routines",    "FrameHook", "c.LateUpdate",  "LateUpdate",
                        "Render",        "EndOfFrame"};
    EXPECT_EQ(journal, expected);
}

TEST_F(FrameLoopTest, TimeScaleStopsScaledTimeAndFixedSteps) {
    int fixed = 0;
    Engine().AddSystem(FramePhase::FixedPhysics, [&] { ++fixed; });
    Engine().GetTime().SetTimeScale(0);
    StepSeconds(1);
    EXPECT_EQ(fixed, 0);
    EXPECT_DOUBLE_EQ(Engine().GetTime().TimeSinceStart(), 0);
    EXPECT_NEAR(Engine().GetTime().UnscaledTime(), 1.0, 1e-9);
    Engine().GetTime().SetTimeScale(1);
    StepSeconds(1);
    // One second holds 50 fixed steps of 0.02 s. The frame count still includes the 60 frames run
    // at scale zero.
    EXPECT_EQ(fixed, 50);
    EXPECT_EQ(Engine().GetTime().FrameCount(), 120);
}

TEST_F(FrameLoopTest, LongFrameIsClampedToMaximumDelta) {
    int fixed = 0;
    Engine().AddSystem(FramePhase::FixedPhysics, [&] { ++fixed; });
    // The hitch comes on top of the step's own 1/60 s, so the unscaled delta ends up above 5.
    Clock().Advance(5.0); // a hitch
    Step();
    EXPECT_NEAR(Engine().GetTime().DeltaTime(), Engine().GetTime().MaximumDeltaTime(), 1e-6);
    EXPECT_GT(Engine().GetTime().UnscaledDeltaTime(), 5.0f);
    // 1/3 divided by 0.02 is 16.7, and only whole steps run.
    EXPECT_EQ(fixed, 16); // 1/3 s of fixed steps at 0.02
}

TEST_F(FrameLoopTest, FixedStepSeesFixedDeltaTime) {
    float seen = 0;
    Engine().AddSystem(FramePhase::FixedUpdate, [&] { seen = Engine().GetTime().DeltaTime(); });
    // Three frames are 0.05 s, enough for fixed steps to come due. Afterwards DeltaTime is back to
    // the frame's own length.
    Step(3);
    EXPECT_FLOAT_EQ(seen, 0.02f);
    EXPECT_NEAR(Engine().GetTime().DeltaTime(), 1.0 / 60, 1e-6);
}

TEST_F(FrameLoopTest, LowMemoryReachesListeners) {
    int calls = 0;
    int id = Engine().AddLowMemoryListener([&] { ++calls; });
    Engine().RaiseLowMemory();
    // The id from the add call is what removes the listener, so the second warning goes uncounted.
    Engine().RemoveLowMemoryListener(id);
    Engine().RaiseLowMemory();
    EXPECT_EQ(calls, 1);
}
