#pragma once
// Base of the tests that start the whole game headless: what the start leaves behind in
// process-wide state is put back after each test.
#include "framework/di/ProjectContext.h"
#include "level/run/RunPlayerDataHost.h"
#include "shell/boot/BootFailure.h"
#include "shell/boot/MetaServices.h"
#include "tests/support/Headless.h"

namespace app_test {

class WholeGameTest : public testing_support::HeadlessTest {
protected:
    // Steps until `ready` holds, for at most `seconds` of game time.
    template <class F> bool StepUntil(F ready, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (ready()) return true;
            Step();
        }
        return ready();
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        Level::RunPlayerDataHost::SetSelfPlaying(false);
        Corvane::InjectionFramework::ProjectContext::SetTemplateInstantiator({});
        Boot::BootFailure::Reset();
        MetaServices::Reset();
    }
};

} // namespace app_test
