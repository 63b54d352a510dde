#pragma once
// A fixture for tween tests: the engine's tween service and a plain float to tween.
#include "tests/support/Headless.h"

#include "platform/tween/TweenEngine.h"

namespace tween_test {

struct Box {
    float value = 0;
};

class TweenTest : public testing_support::HeadlessTest {
protected:
    platform::tween::TweenEngine& Tweens() { return Engine().Service<platform::tween::TweenEngine>(); }

    // A linear tween of box.value, keyed by the box.
    platform::tween::Tween FloatTo(Box& box, float end, float duration) {
        return Tweens()
            .To(
                &box, [&box] { return box.value; }, [&box](float v) { box.value = v; }, end, duration)
            .SetEase(platform::tween::Ease::Linear);
    }
};

} // namespace tween_test
