#pragma once
// Shared set-up of the tween tests: a headless engine, tweens on fresh objects, and counters of
// the events a tween raises.
#include "framework/tween/MBTweenBase.h"
#include "tests/support/Headless.h"

#include <string>

namespace tween_test {

// Opens a kind's factor application to the tests.
template <class T> class Exposed : public T {
public:
    using T::UpdateTweenWithFactor;
};

struct Counts {
    int endSet = 0, beginSet = 0, endStarted = 0, beginStarted = 0, complete = 0;
};

inline void Count(MBTweens::MBTweenBase& tween, Counts& counts) {
    tween.OnEndStateSet.Add([&counts] { ++counts.endSet; });
    tween.OnBeginStateSet.Add([&counts] { ++counts.beginSet; });
    tween.OnEndStateSetStarted.Add([&counts] { ++counts.endStarted; });
    tween.OnBeginStateSetStarted.Add([&counts] { ++counts.beginStarted; });
    tween.OnCompleteAction = [&counts] { ++counts.complete; };
}

class TweenTest : public testing_support::HeadlessTest {
protected:
    platform::Engine& engine() { return Engine(); }
    // Steps until `done` holds, at most `limitSeconds`; answers the virtual seconds it took.
    template <class F> double StepUntil(F done, double limitSeconds = 10) {
        double elapsed = 0;
        while (!done() && elapsed < limitSeconds) {
            Step();
            elapsed += 1.0 / 60.0;
        }
        return elapsed;
    }
};

} // namespace tween_test
