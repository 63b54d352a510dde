// The screen queue over a real frame: priority order, one screen at a time, the start delay of
// an idle queue, and closes of other types left alone.
#include "tests/framework/ui/UiFrameTestSupport.h"

#include "framework/ui/ScreenQueueManager.h"
#include "framework/ui/ScreenTask.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace ui_frame_test;

namespace {

// Builds a frame with a panel layer and a popup layer, beside a queue that is not tied to it: each
// task carries the frame it opens its screen on.
class QueueTest : public UiFrameTest {
protected:
    void SetUp() override {
        UiFrameTest::SetUp();
        frame =
            Build({Layer("Panels", LayerType::Panel, {Info("Test/PanelA"), Info("Test/PanelB", true)}),
                   Layer("Popups", LayerType::Popup,
                         {Info("Test/PopupA"), Info("Test/PopupB", true), Info("Test/MessagePopup", true)})});
    }
    // Dereferences the frame, so it can be called only after SetUp. The shared pointer lets a test
    // hold on to a task that the queue also holds.
    template <class T> std::shared_ptr<ScreenTask<T>> Task(int priority) {
        return std::make_shared<ScreenTask<T>>(priority, nullptr, *frame);
    }
    // The screens opened so far, in order.
    std::vector<std::string> Opened() const {
        // Takes the part before the dot, so "PopupA.OnOpened" gives "PopupA", and skips the
        // entries of other hooks. The journal only grows here, so screens closed since then stay
        // in the list.
        std::vector<std::string> out;
        for (const std::string& entry : journal)
            if (entry.ends_with(".OnOpened")) out.push_back(entry.substr(0, entry.find('.')));
        return out;
    }
    using Names = std::vector<std::string>;

    UIFrame* frame = nullptr;
    ScreenQueueManager queue;
};

// Tasks go in as 5, 1, 3 and must run as 1, 3, 5. That works for the first one only because
// nothing opens inside AddToQueue: PopupB arrives second and still runs first.
TEST_F(QueueTest, RunsByAscendingPriorityEachAfterThePreviousClosed) {
    queue.AddToQueue(Task<PopupA>(5));
    queue.AddToQueue(Task<PopupB>(1));
    queue.AddToQueue(Task<MessagePopup>(3));
    EXPECT_EQ(Opened(), Names{}) << "the start waits for the delay";
    EXPECT_FALSE(queue.InProgress());
    Step();
    EXPECT_EQ(Opened(), Names{"PopupB"});
    EXPECT_TRUE(queue.InProgress());
    Step(3);
    EXPECT_EQ(Opened(), Names{"PopupB"}) << "the next waits for the close";

    // No step between the close and the check: the next task opens inside the Close call, without
    // the start delay.
    frame->Close<PopupB>();
    EXPECT_EQ(Opened(), (Names{"PopupB", "MessagePopup"}));
    frame->Close<MessagePopup>();
    frame->Close<PopupA>();
    EXPECT_EQ(Opened(), (Names{"PopupB", "MessagePopup", "PopupA"}));
    EXPECT_FALSE(queue.InProgress());
    EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST_F(QueueTest, LateTaskJoinsBeforePendingHigherNumbers) {
    queue.AddToQueue(Task<PopupA>(1));
    queue.AddToQueue(Task<PopupB>(9));
    Step();
    // Priority 4 goes ahead of the waiting 9 but does not interrupt the running 1.
    queue.AddToQueue(Task<MessagePopup>(4)); // while PopupA shows
    Step();
    EXPECT_EQ(Opened(), Names{"PopupA"});
    frame->Close<PopupA>();
    frame->Close<MessagePopup>();
    EXPECT_EQ(Opened(), (Names{"PopupA", "MessagePopup", "PopupB"}));
}

TEST_F(QueueTest, IdleQueueStartsAgainAfterTheDelay) {
    queue.AddToQueue(Task<PopupA>(0));
    Step();
    frame->Close<PopupA>();
    EXPECT_FALSE(queue.InProgress());
    // The queue has run empty, so this task waits for the delay again, unlike a follow-up task,
    // which opens as the previous screen closes.
    queue.AddToQueue(Task<PopupB>(0));
    EXPECT_EQ(Opened(), Names{"PopupA"});
    Step();
    EXPECT_EQ(Opened(), (Names{"PopupA", "PopupB"}));
}

TEST_F(QueueTest, OnlyACloseOfExactlyTheTaskTypeCompletesIt) {
    // Opened outside the queue, so its close below reaches the frame while the PopupA task is
    // still running.
    frame->Open<PanelB>();
    auto task = Task<PopupA>(0);
    int completed = 0;
    task->OnComplete().Add([&](IQueueableTask& done) {
        EXPECT_EQ(&done, task.get());
        ++completed;
    });
    queue.AddToQueue(task);
    Step();
    frame->Close<PanelB>();
    EXPECT_EQ(completed, 0);
    frame->Close<PopupA>();
    // Opened directly this time. If the finished task still listened to the frame, this second
    // close would count it twice.
    frame->Open<PopupA>();
    frame->Close<PopupA>();
    EXPECT_EQ(completed, 1) << "unhooked after its close";
}

// A refused open (the screen already shows) still completes on that screen's close.
TEST_F(QueueTest, TaskForAScreenAlreadyOpenCompletesOnItsClose) {
    frame->Open<PopupA>();
    queue.AddToQueue(Task<PopupA>(0));
    queue.AddToQueue(Task<PopupB>(1));
    Step();
    EXPECT_TRUE(Logged("Screen is not in 'Closed' state, can not open: " + ScreenTypeOf<PopupA>()->fullName));
    frame->Close<PopupA>();
    // PopupA is listed once, from the direct open: the refused one adds no entry. PopupB follows
    // only after the close, so the refusal did not end the task early.
    EXPECT_EQ(Opened(), (Names{"PopupA", "PopupB"}));
}

// A task dropped by everyone but the queue, and a queue gone before its start, stay harmless.
TEST_F(QueueTest, QueueDestroyedBeforeItsStartRunsNothing) {
    {
        ScreenQueueManager shortLived;
        shortLived.AddToQueue(Task<PopupA>(0));
    }
    // One step is enough to start a queue in the tests above, so two would show a start that
    // outlived its queue.
    Step(2);
    EXPECT_EQ(Opened(), Names{});
}

} // namespace
