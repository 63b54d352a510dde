/*
 * Drives wall gates, timed gates and a switch by handing unit colliders straight to
 * OnTriggerEnter2D and stepping time by hand. Enemies tell the wall gate, which they can open,
 * from the switch, which ignores them. Timed gates are tested as a row under one manager: a
 * crossing starts a countdown and switches off the gates before it, and Init puts the row back as
 * it was built.
 */
#include "level/course/Gate.h"
#include "level/course/CourseGateSupport.h"
#include "level/course/GateTimer.h"
#include "level/course/Switch.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/level/course_gates/FakeCrowd.h"

#include <gtest/gtest.h>

namespace course_gates_test {
namespace {

using platform::Object;
namespace ph = platform::physics;

class GateTest : public CourseTest {
protected:
    // The hooks are shared between tests, and playLightShake captures a test's local counter by
    // reference, so it must not survive into the next test.
    void TearDown() override {
        CourseGateHooks::Get() = {};
        CourseTest::TearDown();
    }
};

TEST_F(GateTest, WallsOpenOnTheFirstEntryOfAnythingAndCloseAgainAtTheNextBuild) {
    int shakes = 0;
    CourseGateHooks::Get().playLightShake = [&](Object*) { ++shakes; };
    Object* root = Create("Gate");
    auto* gate = root->AddComponent<Gate>();
    Object* wall = Create("Wall", root);
    gate->walls = {wall};
    gate->Init();
    EXPECT_TRUE(wall->ActiveSelf());

    FakeGuy& enemy = Unit({}, Crowd::GuyFaction::Bad);
    gate->OnTriggerEnter2D(enemy.Collider());
    // The enemy has already opened the gate, so this second entry changes nothing and the shake
    // count stays at 1.
    gate->OnTriggerEnter2D(Unit().Collider());
    EXPECT_FALSE(wall->ActiveSelf());
    EXPECT_TRUE(gate->Activated());
    EXPECT_EQ(shakes, 1);

    gate->Init();
    EXPECT_TRUE(wall->ActiveSelf());
    EXPECT_FALSE(gate->Activated());
}

class TimedGateTest : public CourseTest {
protected:
    // The root stays inactive until the countdowns and the gates list are filled, so the manager
    // and timers wake fully wired. List order is track order: index 0 lies behind index 1.
    void MakeRow(int count, float countdown) {
        Object* root = Dormant("TimedGates");
        manager = root->AddComponent<GateManager>();
        for (int i = 0; i < count; ++i) {
            auto* timer = Create("Timer", root)->AddComponent<GateTimer>();
            timer->countdownSeconds = countdown;
            timers.push_back(timer);
            manager->gates.emplace_back(timer);
        }
        root->SetActive(true);
    }
    void Cross(int i) { timers[static_cast<size_t>(i)]->OnTriggerEnter2D(Unit().Collider()); }

    GateManager* manager = nullptr;
    std::vector<GateTimer*> timers;
};

struct CrossingCase {
    std::vector<int> crossed;
    std::vector<bool> enabledAfter;
};

class GateRowTest : public TimedGateTest, public testing::WithParamInterface<CrossingCase> {};

TEST_P(GateRowTest, CrossingAGateSwitchesOffEveryGateBehindIt) {
    MakeRow(3, 5);
    for (int i : GetParam().crossed)
        Cross(i);
    Step();
    for (size_t i = 0; i < timers.size(); ++i)
        EXPECT_EQ(timers[i]->Enabled(), GetParam().enabledAfter[i]) << "gate " << i;
}

// Crossing gate 0 disables nothing, as no gate lies behind it. In the last case crossing 2
// disables 0 and 1 but leaves 2 itself on.
INSTANTIATE_TEST_SUITE_P(Rows, GateRowTest,
                         testing::Values(CrossingCase{{}, {true, true, true}},
                                         CrossingCase{{0}, {true, true, true}},
                                         CrossingCase{{1}, {false, true, true}},
                                         CrossingCase{{0, 2}, {false, false, true}}));

TEST_F(TimedGateTest, OnlyTheNewestCountdownTimesOutAndABuildRearmsTheRow) {
    MakeRow(2, 1);
    Cross(0);
    StepSeconds(0.5);
    Cross(1);
    StepSeconds(0.75);
    // Gate 0 has run 1.25 s but is switched off; gate 1 has 0.25 s left.
    EXPECT_FALSE(timers[0]->HasTimedOut());
    EXPECT_FALSE(manager->HasTimedOut());
    // This brings gate 1 to 1.05 s, just past its 1 s countdown.
    StepSeconds(0.3);
    EXPECT_TRUE(manager->HasTimedOut());

    manager->Init();
    EXPECT_TRUE(timers[0]->Enabled());
    EXPECT_FALSE(timers[1]->Crossed());
    EXPECT_FLOAT_EQ(timers[1]->RemainingSeconds(), 1);
    EXPECT_FALSE(manager->HasTimedOut());
}

TEST_F(TimedGateTest, ALaterCrossingRestartsTheCountdown) {
    MakeRow(1, 1);
    Cross(0);
    StepSeconds(0.8);
    Cross(0);
    // Now 1.6 s have passed since the first crossing but 0.8 s since the second, so the 1 s
    // countdown is still open; 0.3 s more makes 1.1 s and ends it.
    StepSeconds(0.8);
    EXPECT_FALSE(timers[0]->HasTimedOut());
    StepSeconds(0.3);
    EXPECT_TRUE(timers[0]->HasTimedOut());
}

TEST_F(CourseTest, ASwitchIsPressedOnceByAUnitOnTheGuyLayer) {
    Object* root = Create("Switch");
    root->GetTransform().SetPosition({1, 2, 0});
    auto* collider = root->AddComponent<ph::CircleCollider2D>(0.5f);
    collider->SetTrigger(true);
    auto* mesh = root->AddComponent<platform::render::MeshRenderer>();
    auto* button = root->AddComponent<Switch>();
    Object* wall = Create("Wall");
    button->collider2D = collider;
    button->mesh = mesh;
    button->deactivateOnPress = {wall};
    int fired = 0;
    button->onSwitchTriggered.Add([&] { ++fired; });

    button->OnTriggerEnter2D(Unit({}, Crowd::GuyFaction::Bad).Collider());
    EXPECT_EQ(fired, 0);
    button->OnTriggerEnter2D(Unit().Collider());
    // A direct call bypasses physics, so the switch itself has to refuse the second press, whether
    // or not its collider is still on.
    button->OnTriggerEnter2D(Unit().Collider());
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(wall->ActiveSelf());
    EXPECT_FALSE(collider->Enabled());
    EXPECT_EQ(mesh->UniqueMaterial().GetColor(platform::render::Material::kColor), button->disabledColor);
    // By 0.6 s the press has brought z to kPressedZ, while x is still the 1 set above.
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(root->GetTransform().Position().z, Switch::kPressedZ);
    EXPECT_FLOAT_EQ(root->GetTransform().Position().x, 1);
}

} // namespace
} // namespace course_gates_test
