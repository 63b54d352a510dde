// Playing tweens allocates nothing once the pool has grown. This program replaces the global
// operator new to count allocations (for every test in it; they only forward to malloc).
#include "tests/platform/tween/TweenTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include "platform/tween/Animator.h"

#include <deque>

namespace {

using platform::tween::LoopType;
using tween_test::Box;

class SteadyStateTest : public tween_test::TweenTest {};

TEST_F(SteadyStateTest, PlayingTweensSequencesAndAnimatorsAllocatesNothing) {
    std::deque<Box> boxes(64);
    int ticks = 0;
    for (Box& box : boxes)
        FloatTo(box, 1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnUpdate([&ticks] { ++ticks; });
    platform::Object* mover = Create("Mover");
    Tweens().Move(*mover, {0, 5, 0}, 1).SetLoops(-1, LoopType::Incremental);
    Box a, b;
    Tweens()
        .CreateSequence()
        .Append(FloatTo(a, 1, 0.3f))
        .AppendCallback([&ticks] { ++ticks; })
        .Join(FloatTo(b, 1, 0.2f))
        .SetLoops(-1, LoopType::Restart);
    auto* animator = Create("Anim")->AddComponent<platform::tween::Animator>();
    animator->AddState("Run", 0.4f, true);
    animator->AddEvent("Run", 0.5f, [&ticks] { ++ticks; });
    Step(10); // warm: pool, lists and start values in place

    long before = testing_support::AllocationCount();
    Step(120);
    EXPECT_EQ(testing_support::AllocationCount() - before, 0);
    EXPECT_GT(ticks, 64 * 120);
}

} // namespace
