#pragma once
// Shared pieces of the async tests: a fixture that keeps a trace of "label@frame" marks, and a
// component that runs one callback from its Update (to start or await work inside a frame).
#include "platform/async/Async.h"
#include "platform/core/Component.h"
#include "tests/support/Headless.h"

#include <functional>
#include <string>
#include <vector>

namespace async_test {

using Trace = std::vector<std::string>;

class UpdateHook : public platform::Component {
public:
    void Update() override {
        if (!next) return;
        auto call = std::move(next);
        next = nullptr;
        call();
    }
    std::function<void()> next;
};

class AsyncTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        hook = Create("Hook")->AddComponent<UpdateHook>();
    }

    int64_t Frame() { return Engine().GetTime().FrameCount(); }
    platform::async::Scheduler& Scheduler() { return platform::async::Scheduler::Current(); }
    bool InPump() { return Engine().CurrentPhase() == platform::FramePhase::Routines; }
    void Step(int frames = 1) {
        m_Stepping = true;
        HeadlessTest::Step(frames);
        m_Stepping = false;
    }
    void StepSeconds(double seconds) {
        m_Stepping = true;
        HeadlessTest::StepSeconds(seconds);
        m_Stepping = false;
    }

    void Mark(const std::string& label) { trace.push_back(label + "@" + std::to_string(Frame())); }
    // A mark for code that may run after a wait: within a frame, the scheduler resumes only in
    // its pump.
    void MarkResumed(const std::string& label) {
        EXPECT_TRUE(!m_Stepping || InPump()) << label << " resumed outside the Routines phase";
        Mark(label);
    }

    // Awaits what `makeWait` returns, then marks `label`. A member coroutine keeps its state in
    // its frame; a capturing lambda coroutine would read captures from a closure that may be gone.
    template <class MakeWait> platform::async::Task<> MarkAfterWait(MakeWait makeWait, std::string label) {
        co_await makeWait();
        MarkResumed(label);
    }

    UpdateHook* hook = nullptr;
    Trace trace;

private:
    bool m_Stepping = false;
};

} // namespace async_test
