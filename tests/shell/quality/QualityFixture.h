#pragma once
// A governor on its own scene object with the globals it touches reset around each test, the
// device check injected and a canvas object to take its labels.
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"
#include "shell/quality/OptimizeFPS.h"
#include "tests/support/Headless.h"

#include <functional>

namespace quality_test {

class QualityTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ResetGlobals();
        QvPlayerData::set_levelIndex(0);
    }
    void TearDown() override {
        ResetGlobals();
        QvPlayerData::set_levelIndex(0);
        HeadlessTest::TearDown();
    }

    // The governor starts on the next frame; `lowEnd` stands for the device check.
    OptimizeFPS* MakeGovernor(bool lowEnd = false) {
        platform::Object* object = Create("Quality");
        auto* governor = object->AddComponent<OptimizeFPS>();
        governor->lowEndDevice = [lowEnd] { return lowEnd; };
        return governor;
    }
    // `frames` frames at a steady rate.
    void StepAt(double framesPerSecond, int frames) {
        Clock().SetStep(1.0 / framesPerSecond);
        Step(frames);
    }
    platform::Object* UseCanvas() {
        platform::Object* canvas = Create("Canvas");
        OptimizeFPS::labelParent = [canvas] { return canvas; };
        return canvas;
    }

private:
    static void ResetGlobals() {
        QvGameGlobals::creativesManagerOn = false;
        QvGameGlobals::cuteBody = true;
        QualityInForce::level = QualityLevel::High;
        OptimizeFPS::labelParent = nullptr;
        OptimizeFPS::fpsEntryChanged = nullptr;
    }
};

} // namespace quality_test
