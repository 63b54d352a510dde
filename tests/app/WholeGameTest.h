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
    void TearDown() override {
        HeadlessTest::TearDown();
        Level::RunPlayerDataHost::SetSelfPlaying(false);
        Corvane::InjectionFramework::ProjectContext::SetTemplateInstantiator({});
        Boot::BootFailure::Reset();
        MetaServices::Reset();
    }
};

} // namespace app_test
