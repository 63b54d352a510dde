// Trauma accumulates, recovers with game time and drives a noise pose.
#include "framework/commons/Shaker.h"
#include "tests/support/Headless.h"

using LudrekVantorel::Commons::Shake::Shaker;
using LudrekVantorel::Commons::Shake::ShakerPreset;

// Gives each test a fresh object with a Shaker, so no trauma carries over from one test to the
// next.
class ShakerTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        shaker = Create("Camera")->AddComponent<Shaker>();
    }
    // The distance from the parent's origin, not from where the object stood before the shake.
    float Offset() const { return shaker->GetTransform().LocalPosition().Length(); }
    Shaker* shaker = nullptr;
};

TEST_F(ShakerTest, TraumaClampsAndResets) {
    ShakerPreset preset;
    preset._stress = 0.6f;
    shaker->Shake(preset, false);
    // Stress adds up: 0.6 + 0.6 = 1.2, which is cut to 1.
    shaker->Shake(preset, false);
    EXPECT_FLOAT_EQ(shaker->Trauma(), 1);
    // With true the old trauma is discarded first, so the result is 0.6 and not 1 again.
    shaker->Shake(preset, true);
    EXPECT_FLOAT_EQ(shaker->Trauma(), 0.6f);
    ShakerPreset calm;
    // A negative stress calms: 0.6 - 2 falls below 0 and is held there.
    calm._stress = -2;
    shaker->Shake(calm, false);
    EXPECT_FLOAT_EQ(shaker->Trauma(), 0);
}

TEST_F(ShakerTest, RecoversOverOneSecondAndLeavesTheObjectAloneBeforeAnyShake) {
    shaker->GetTransform().SetLocalPosition({5, 5, 5});
    Step(3);
    EXPECT_EQ(shaker->GetTransform().LocalPosition(), (platform::Vec3{5, 5, 5}));
    ShakerPreset preset;
    preset._stress = 1;
    shaker->Shake(preset, false);
    // Trauma falls from 1 to 0 in one second. The tolerance of 0.02 is a little more than one
    // frame's loss of 1/60.
    StepSeconds(0.5);
    EXPECT_NEAR(shaker->Trauma(), 0.5f, 0.02f);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(shaker->Trauma(), 0);
    // The pose is written outright rather than added to the old one, so the object does not return
    // to (5, 5, 5).
    Step();
    EXPECT_NEAR(Offset(), 0, 1e-6); // trauma 0: the object sits at its parent's origin
}

TEST_F(ShakerTest, EndlessKeepsShakingAndTimeScaleZeroFreezes) {
    ShakerPreset endless;
    endless._stress = 1;
    endless._endless = true;
    shaker->Shake(endless, false);
    StepSeconds(2);
    EXPECT_FLOAT_EQ(shaker->Trauma(), 1);
    float maxOffset = 0;
    // Noise can pass through zero in a given frame, so the largest offset over a second is taken.
    for (int i = 0; i < 60; ++i) {
        Step();
        maxOffset = std::max(maxOffset, Offset());
    }
    EXPECT_GT(maxOffset, 0.05f);
    Engine().GetTime().SetTimeScale(0);
    // One frame passes at scale zero before the pose is recorded, and the five after it must leave
    // it unchanged.
    Step();
    platform::Vec3 frozen = shaker->GetTransform().LocalPosition();
    Step(5);
    EXPECT_EQ(shaker->GetTransform().LocalPosition(), frozen);
}

TEST_F(ShakerTest, ExponentZeroGivesFullAmplitude) {
    ShakerPreset preset;
    preset._stress = 0.01f;
    // Any trauma above 0 raised to the power 0 is 1, so even a stress of 0.01 gives the full
    // amplitude.
    preset._traumaExponent = 0;
    // Without this a trauma of 0.01 would be gone within the first frame.
    preset._endless = true;
    preset._maximumTranslationShake = {1, 0, 0};
    preset._maximumAngularShake = {0, 0, 0};
    shaker->Shake(preset, false);
    float maxOffset = 0;
    for (int i = 0; i < 120; ++i) {
        Step();
        maxOffset = std::max(maxOffset, Offset());
    }
    EXPECT_GT(maxOffset, 0.2f); // full amplitude, not 1% of it
}

TEST_F(ShakerTest, ShakeWithoutPresetIsAnError) {
    // This overload takes no preset and the component was never given one. The call logs an error
    // instead of throwing.
    shaker->Shake(false);
    EXPECT_TRUE(logs.Contains("without a preset", platform::log::Level::Error));
}
