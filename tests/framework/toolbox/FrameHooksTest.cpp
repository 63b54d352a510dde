// The frame-loop hooks on the virtual clock, and isolated invocation.
#include "framework/toolbox/Lifecycle.h"
#include "framework/toolbox/MainThreadInfo.h"
#include "tests/support/Headless.h"

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Qor::Toolbox;
using platform::log::Level;

namespace {

class FrameHooksTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The hooks are grafted onto the engine before each test. True means that this call
        // changed the loop; a repeated call returns false.
        EXPECT_TRUE(Lifecycle::ModifyPlayerLoop(Engine()));
    }
    // The hook lists are static and outlive the test, while the handlers in them capture its
    // locals and the fixture by reference. Left in place, they would be called in the next test
    // with dangling references.
    void TearDown() override {
        Lifecycle::OnSecondPassed.Clear();
        Lifecycle::OnUpdate.Clear();
        Lifecycle::OnNextFrame.Clear();
        HeadlessTest::TearDown();
    }
    void StepBy(double seconds) {
        Clock().SetStep(seconds);
        Step();
    }
    std::vector<std::string> journal;
};

// Writes its frame callbacks into the journal.
class Probe : public platform::Component {
public:
    // Only a reference is kept, so the journal must live longer than the component.
    explicit Probe(std::vector<std::string>& journal) : m_Journal(journal) {}
    void FixedUpdate() override { m_Journal.push_back("FixedUpdate"); }
    void Update() override { m_Journal.push_back("Update"); }
    void LateUpdate() override { m_Journal.push_back("LateUpdate"); }

private:
    std::vector<std::string>& m_Journal;
};

TEST_F(FrameHooksTest, HooksRunAtTheirPointsOfTheFrame) {
    Create("Probe")->AddComponent<Probe>(journal);
    Engine().AddSystem(platform::FramePhase::PreUpdate, [this] { journal.push_back("PreUpdate"); });
    Lifecycle::OnSecondPassed.Add([this] { journal.push_back("OnSecondPassed"); });
    Lifecycle::OnUpdate.Add([this] { journal.push_back("OnUpdate"); });
    Lifecycle::OnNextFrame.Add([this] { journal.push_back("OnNextFrame"); });
    // With a fixed step of one second, the one-second frame owes exactly one FixedUpdate. The
    // maximum is raised to match, so that the frame's time is not cut short before the fixed step
    // is reached.
    Engine().GetTime().SetFixedDeltaTime(1.0f);
    Engine().GetTime().SetMaximumDeltaTime(1.0f);
    StepBy(1.0); // crosses into second 1, with one fixed step due
    EXPECT_EQ(journal, (std::vector<std::string>{"OnSecondPassed", "FixedUpdate", "PreUpdate", "OnNextFrame",
                                                 "Update", "OnUpdate", "LateUpdate"}));
}

TEST_F(FrameHooksTest, NextFrameHandlersRunOnceBeforeUpdate) {
    Engine().GetTime().SetFixedDeltaTime(10.0f); // no fixed step in these frames
    Create("Probe")->AddComponent<Probe>(journal);
    Lifecycle::OnNextFrame.Add([this] { journal.push_back("OnNextFrame"); });
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"OnNextFrame", "Update", "LateUpdate"}));
    journal.clear();
    // The handler was taken off the list when it ran, so the second frame has only the component's
    // own callbacks.
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Update", "LateUpdate"}));
}

// Compares whole seconds from one frame to the next. Going from 1.5 to 3.75 s changes the whole
// second from 1 to 3, which is one change and one call, not two.
TEST_F(FrameHooksTest, SecondPassedFiresWhenTheWholeSecondChanges) {
    int fired = 0;
    Lifecycle::OnSecondPassed.Add([&] { ++fired; });
    struct Frame {
        double step; // ends the frame at...
        bool fires;
    };
    // The steps are sums of powers of two, so they add up without rounding: 0.5 + 0.375 + 0.125 is
    // exactly 1. Steps such as 0.1 could end just short of a whole second.
    const Frame frames[] = {
        {0.5, false},   // 0.5 s
        {0.375, false}, // 0.875 s
        {0.125, true},  // 1.0 s
        {0.5, false},   // 1.5 s
        {2.25, true},   // 3.75 s: once for a frame that spans two seconds
        {0.125, false}, // 3.875 s
        {0.125, true},  // 4.0 s
    };
    for (const Frame& f : frames) {
        int before = fired;
        StepBy(f.step);
        EXPECT_EQ(fired - before, f.fires ? 1 : 0) << "at " << Engine().GetTime().RealtimeSinceStartup();
    }
    // Game time does not matter: at time scale 0 the real seconds still tick.
    Engine().GetTime().SetTimeScale(0);
    int before = fired;
    // Real time stood at 4.0 s and reaches 5.0 s, while game time stands still.
    StepBy(1.0);
    EXPECT_EQ(fired - before, 1);
}

TEST_F(FrameHooksTest, HandlerAddedDuringThePassWaitsForTheNextFrame) {
    int runs = 0;
    // Held in a named std::function because a lambda has no name by which it could add itself
    // again.
    std::function<void()> again = [&] {
        ++runs;
        // Adds itself during the first and second runs only. Each addition waits for the following
        // frame, so the three runs take three steps and the fourth finds the list empty.
        if (runs < 3) Lifecycle::OnNextFrame.Add(again);
    };
    Lifecycle::OnNextFrame.Add(again);
    int twice = 0;
    auto count = [&] { ++twice; };
    Lifecycle::OnNextFrame.Add(count);
    Lifecycle::OnNextFrame.Add(count); // added twice, called twice
    Step();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(twice, 2);
    Step();
    Step();
    Step();
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(twice, 2);
    EXPECT_EQ(Lifecycle::OnNextFrame.Count(), 0u);
}

TEST_F(FrameHooksTest, RemovedHandlerStillRunsInThePassThatRemovedIt) {
    std::vector<std::string> calls;
    // Declared ahead of the handler that captures it, as the token is known only after the second
    // handler has been added. It is filled in before the first step, so the handler removes the
    // right one.
    Action::Token second = 0;
    Lifecycle::OnUpdate.Add([&] {
        calls.push_back("first");
        Lifecycle::OnUpdate.Remove(second);
    });
    second = Lifecycle::OnUpdate.Add([&] { calls.push_back("second"); });
    // The first frame calls both handlers although the second is removed half way through. The
    // next frame calls only the first, and its repeated Remove finds nothing to take off.
    Step();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));
}

TEST_F(FrameHooksTest, ThrowingHandlerIsLoggedAndTheOthersRun) {
    std::vector<std::string> calls;
    Action action;
    action.Add([&] { calls.push_back("first"); });
    action.Add([] { throw std::runtime_error("second failed"); });
    action.Add([&] { calls.push_back("third"); });
    // Each handler is guarded on its own, so the throw of the second is logged and the third still
    // gets its turn.
    ActionExtensions::SafeInvoke(action);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(logs.Count(Level::Exception), 1);
    EXPECT_TRUE(logs.Contains("second failed", Level::Exception));

    // A one-shot handler that throws is dropped all the same.
    int tries = 0;
    Lifecycle::OnNextFrame.Add([&] {
        ++tries;
        throw std::runtime_error("next frame failed");
    });
    Step();
    Step();
    EXPECT_EQ(tries, 1);
    // The count includes the exception logged by the action above, as the log was not cleared in
    // between: one from each part.
    EXPECT_EQ(logs.Count(Level::Exception), 2);
}

// The first graft was made in SetUp, so its messages are already in the log when the test begins.
TEST_F(FrameHooksTest, SecondGraftLeavesTheLoopUnchanged) {
    EXPECT_TRUE(
        logs.Contains("[Qor.Toolbox] Injecting 'Lifecycle.SecondPassed' subsystem after 'TimeUpdate' in Root "
                      "System List"));
    EXPECT_TRUE(logs.Contains(
        "[Qor.Toolbox] Injecting 'Lifecycle.Update' subsystem after 'ComponentUpdate' in 'Update'"));
    // Emptied so that the check below sees only what the repeated call writes, which must be
    // nothing.
    logs.Clear();
    EXPECT_FALSE(Lifecycle::ModifyPlayerLoop(Engine()));
    EXPECT_TRUE(logs.Lines().empty());
    int updates = 0;
    Lifecycle::OnUpdate.Add([&] { ++updates; });
    Step();
    // Had the hook been installed a second time, one frame would have called the handler twice.
    EXPECT_EQ(updates, 1);
}

TEST_F(FrameHooksTest, OtherThreadsMayQueueNextFrameWork) {
    // Records the calling thread as the main one, so it has to run here and before the worker
    // asks.
    MainThreadInfo::Touch();
    // Both flags start at the opposite of the expected value, so a handler or worker that did not
    // run would fail the test.
    bool ranOnMain = false;
    bool workerIsMain = true;
    std::thread worker([&] {
        workerIsMain = MainThreadInfo::IsMainThread();
        Lifecycle::OnNextFrame.Add([&] { ranOnMain = MainThreadInfo::IsMainThread(); });
    });
    // The join puts the worker's writes before the reads below and makes sure its handler is
    // queued before the frame that should run it.
    worker.join();
    EXPECT_FALSE(workerIsMain);
    Step();
    EXPECT_TRUE(ranOnMain);
    EXPECT_TRUE(MainThreadInfo::IsPlaying());
}

} // namespace
