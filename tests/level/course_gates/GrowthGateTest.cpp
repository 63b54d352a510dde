/*
 * Builds growth gates in code, sends units through them and checks the crowd, the labels, the
 * colours and the haptic count. A unit's collider goes to GrowthEffector::OnTrigger, which leads
 * either to the multiplier, whose copies come from the fake pool, or to the subtractor, which
 * kills units until its count is spent. Units are handed over directly, except in the last test,
 * where a moving body reaches the band and the trigger listener passes it on. Random and mystery
 * gates settle on the first unit, and Init re-arms a spent subtractor.
 */
#include "framework/util/Trigger2DListener.h"
#include "level/course/CourseGateSupport.h"
#include "level/course/GrowthEffector.h"
#include "level/course/GrowthMultiplier.h"
#include "level/course/GrowthSubtractor.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/ui/Text.h"
#include "shell/player/QvGameGlobals.h"
#include "tests/level/course_gates/FakeCrowd.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace course_gates_test {
namespace {

using platform::Object;
using platform::Vec3;
namespace ph = platform::physics;

const platform::Color kRed{1, 0, 0, 1};
const platform::Color kBlue{0, 0, 1, 1};
const platform::Color kGreen{0, 1, 0, 1};

// Only 2 and 3 have entries, so any other multiplier falls back to yellow. The colours have alpha
// 1 while the theme has 0.5, so a colour returned without the theme's alpha would fail the
// comparison.
GrowthEffectorTheme TestTheme() {
    GrowthEffectorTheme theme;
    theme.colors = {{2, kGreen}, {3, kRed}};
    theme.subtractColor = kBlue;
    theme.fallback = {1, 1, 0, 1};
    theme.alpha = 0.5f;
    return theme;
}

TEST(GrowthEffectorThemeTest, AnswersTheEntryTheSubtractColourOrTheFallbackAlwaysWithTheThemeAlpha) {
    const GrowthEffectorTheme theme = TestTheme();
    EXPECT_EQ(theme.Get(GrowthOperation::Multiply, 3), (platform::Color{1, 0, 0, 0.5f}));
    // The table does hold an entry for 3, red, yet blue is expected: for Subtract the operation
    // decides and the value is not looked up.
    EXPECT_EQ(theme.Get(GrowthOperation::Subtract, 3), (platform::Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(theme.Get(GrowthOperation::Multiply, 7), (platform::Color{1, 1, 0, 0.5f}));
}

class GrowthGateTest : public CourseTest {
protected:
    // The haptic hook counts calls instead of vibrating. It holds a pointer to this fixture and
    // the hooks are shared between tests, so TearDown has to empty them.
    void SetUp() override {
        CourseTest::SetUp();
        CourseGateHooks::Get().vibrateMedium = [this] { ++vibrations; };
    }
    void TearDown() override {
        CourseGateHooks::Get() = {};
        CourseTest::TearDown();
    }

    // A gate across the track at y = 5, built as its template would be: band trigger, both
    // behaviours with a label each, a toggleable part and a background.
    GrowthEffector& MakeGate(GrowthOperation operation, int value, bool random = false,
                             bool mystery = false) {
        // The gate stays inactive while it is put together, because its components read their
        // fields when they wake. Activating the root before the last field is set would start it
        // with default values and without its parts.
        Object* root = Dormant("Gate");
        root->GetTransform().SetPosition({0, 5, 0});
        root->AddComponent<ph::BoxCollider2D>(platform::Vec2{7, 0.5f});
        auto* trigger = root->AddComponent<Trigger2DListener>();
        background = root->AddComponent<platform::render::MeshRenderer>();

        multiplier = Create("Multiplier", root)->AddComponent<GrowthMultiplier>();
        multiplierLabel = Create("Label", &multiplier->GetObject())->AddComponent<platform::ui::Text>();
        // Stands for the text a template would carry. A gate that hides its value leaves this in
        // place; otherwise it is overwritten with prefix and value, such as "x3".
        multiplierLabel->SetText("?");
        multiplier->valueText = {multiplierLabel};
        multiplier->valuePrefix = "x";
        multiplier->theme = &theme;

        subtractor = Create("Subtractor", root)->AddComponent<GrowthSubtractor>();
        subtractorLabel = Create("Label", &subtractor->GetObject())->AddComponent<platform::ui::Text>();
        subtractor->valueText = {subtractorLabel};
        subtractor->valuePrefix = "-";
        subtractor->theme = &theme;
        toggle = Create("Spikes", &subtractor->GetObject());
        subtractor->toggleable = {toggle};

        gate = root->AddComponent<GrowthEffector>();
        gate->operation = operation;
        gate->value = value;
        gate->random = random;
        gate->mysteryBox = mystery;
        gate->trigger = trigger;
        gate->multiplier = multiplier;
        gate->subtractor = subtractor;
        gate->backgroundSprite = background;
        root->SetActive(true);
        return *gate;
    }

    // Every own unit of the level enters the gate once, in order.
    void RunCrowdThrough() {
        // A copy of the list is walked because OnTrigger changes level->goodGuys: multiplying
        // appends to it and a dying unit removes itself, either of which would upset a loop over
        // the original. It also keeps copies made during this pass from entering the gate in the
        // same pass.
        const std::vector<Crowd::IGuyController*> crowd = level->goodGuys;
        for (Crowd::IGuyController* guy : crowd)
            gate->OnTrigger(static_cast<FakeGuy*>(guy)->Collider());
    }
    void MakeCrowd(int count) {
        // Units stand on the gate's line y = 5, from x = -1 in steps of 0.2, so eight of them end
        // at x = 0.4. Unit sets their birth 10 lower, which keeps the gate from passing them over
        // as newly born.
        for (int i = 0; i < count; ++i)
            Unit({static_cast<float>(i) * 0.2f - 1, 5, 0});
    }

    GrowthEffectorTheme theme = TestTheme();
    GrowthEffector* gate = nullptr;
    GrowthMultiplier* multiplier = nullptr;
    GrowthSubtractor* subtractor = nullptr;
    platform::ui::Text* multiplierLabel = nullptr;
    platform::ui::Text* subtractorLabel = nullptr;
    platform::render::MeshRenderer* background = nullptr;
    Object* toggle = nullptr;
    int vibrations = 0;
};

// vibrations equals the number of units the gate handled, which can differ from the change in
// crowd size.
struct OperationCase {
    GrowthOperation operation;
    int value;
    int crowd;
    int crowdAfter;
    int vibrations;
};

class GrowthOperationTest : public GrowthGateTest, public testing::WithParamInterface<OperationCase> {};

TEST_P(GrowthOperationTest, ChangesTheCrowdByTheValueItShows) {
    const OperationCase c = GetParam();
    MakeGate(c.operation, c.value);
    MakeCrowd(c.crowd);
    RunCrowdThrough();
    EXPECT_EQ(CrowdSize(), c.crowdAfter);
    EXPECT_EQ(vibrations, c.vibrations);
}

// Multiply counts the runner itself: 6 units at value 3 gain two copies each, 6 + 12 = 18, with
// one haptic per runner. Subtract 5 on a crowd of 8 handles five units and lets three pass without
// a haptic; Subtract 0 is spent from the start, so it handles none.
INSTANTIATE_TEST_SUITE_P(
    Crowds, GrowthOperationTest,
    testing::Values(OperationCase{GrowthOperation::Multiply, 3, 0, 0, 0},
                    OperationCase{GrowthOperation::Multiply, 3, 1, 3, 1},
                    OperationCase{GrowthOperation::Multiply, 3, 6, 18, 6},
                    // Value 1 or 0 adds no unit but still counts as handled (haptic and flash).
                    OperationCase{GrowthOperation::Multiply, 1, 4, 4, 4},
                    OperationCase{GrowthOperation::Multiply, 0, 2, 2, 2},
                    OperationCase{GrowthOperation::Subtract, 5, 0, 0, 0},
                    OperationCase{GrowthOperation::Subtract, 5, 1, 0, 1},
                    // A gate labelled 5 takes exactly 5 units.
                    OperationCase{GrowthOperation::Subtract, 5, 5, 0, 5},
                    OperationCase{GrowthOperation::Subtract, 5, 8, 3, 5},
                    OperationCase{GrowthOperation::Subtract, 0, 3, 3, 0}));

TEST_F(GrowthGateTest, MultiplyCopiesAppearAroundTheGateAndAreNeverMultipliedThereAgain) {
    MakeGate(GrowthOperation::Multiply, 4);
    // The runner is off centre at x = 0.5, while the copies are measured from the gate's centre.
    // The fake pool creates units at the origin, 5 away, so a copy within the radius must have
    // been moved there.
    FakeGuy& runner = Unit({0.5f, 5, 0});
    RunCrowdThrough();
    ASSERT_EQ(CrowdSize(), 4);
    EXPECT_EQ(pools->requested, (std::vector<std::string>{"GoodGuy", "GoodGuy", "GoodGuy"}));
    for (Crowd::IGuyController* copy : level->goodGuys) {
        if (copy == &runner) continue;
        const Vec3 p = copy->Position();
        EXPECT_LE(Vec3::Distance(p, {0, 5, 0}), multiplier->spawnAreaRadius + 1e-5f);
        EXPECT_GE(static_cast<FakeGuy*>(copy)->setLevels, 1);
    }

    // The copies and the runner come back through the same band: nothing more.
    RunCrowdThrough();
    RunCrowdThrough();
    EXPECT_EQ(CrowdSize(), 4);
    // Still one haptic after three passes: units that come back are not treated as handled a
    // second time.
    EXPECT_EQ(vibrations, 1);
}

TEST_F(GrowthGateTest, ALargeKnightIsMultipliedIntoLargeKnights) {
    MakeGate(GrowthOperation::Multiply, 2);
    Unit({0, 5, 0}).largeKnight = true;
    RunCrowdThrough();
    ASSERT_EQ(CrowdSize(), 2);
    EXPECT_EQ(pools->requested, std::vector<std::string>{"LargeKnight"});
    // The fake pool returns a plain unit whatever name it is asked for, so the copy is a large
    // knight only because BecomeLargeKnight was called on it.
    EXPECT_TRUE(level->goodGuys[1]->IsLargeKnight());
}

TEST_F(GrowthGateTest, AUnitThatHasBarelyMovedSinceItsBirthPassesWithoutCopies) {
    MakeGate(GrowthOperation::Multiply, 3);
    FakeGuy& fresh = Unit({0, 5, 0});
    // Born at y = 3.5 and met at y = 5, the unit has moved 1.5, the figure in the log line below.
    // Moving the birth to 0 makes that 5, which is enough.
    fresh.birth = {0, 3.5f, 0};
    RunCrowdThrough();
    EXPECT_EQ(CrowdSize(), 1);
    EXPECT_EQ(vibrations, 0);
    EXPECT_TRUE(logs.Contains("Failsafe - Do not spawn guy because his has only moved 1.5 since birth"));
    // Not recorded: once it has run on, it is multiplied.
    fresh.birth = {0, 0, 0};
    RunCrowdThrough();
    EXPECT_EQ(CrowdSize(), 3);
}

TEST_F(GrowthGateTest, EnemiesAndUnitsFallingIntoAHoleAreIgnored) {
    MakeGate(GrowthOperation::Subtract, 3);
    FakeGuy& enemy = Unit({0, 5, 0}, Crowd::GuyFaction::Bad);
    FakeGuy& falling = Unit({0, 5, 0});
    falling.inHole = true;
    gate->OnTrigger(enemy.Collider());
    gate->OnTrigger(falling.Collider());
    EXPECT_FALSE(enemy.dead);
    EXPECT_FALSE(falling.dead);
    // The count is untouched, so an ignored unit does not use up any of the gate's value either.
    EXPECT_EQ(subtractor->Value(), 3);
}

TEST_F(GrowthGateTest, SubtractCountsDownOnItsLabelAndHidesItsPartsWhenSpent) {
    MakeGate(GrowthOperation::Subtract, 2);
    EXPECT_EQ(subtractorLabel->GetText(), "-2");
    EXPECT_FALSE(multiplier->GetObject().ActiveSelf());
    EXPECT_TRUE(toggle->ActiveSelf());
    // At full count the gate has a depth of 0.5; this is the base from which the z scale shrinks
    // as units are taken.
    EXPECT_EQ(subtractor->GetTransform().LocalScale(), (Vec3{1, 1, 0.5f}));

    FakeGuy& first = Unit();
    gate->OnTrigger(first.Collider());
    EXPECT_TRUE(first.dead);
    EXPECT_EQ(first.dieArgs, (std::pair<bool, bool>{true, false}));
    EXPECT_EQ(subtractorLabel->GetText(), "-1");
    EXPECT_TRUE(subtractor->Animating());
    StepSeconds(0.05);
    // Half-way through the pulse the gate is at its widest, flattened to half its count.
    const Vec3 wide = subtractor->GetTransform().LocalScale();
    // One of two is left, so the depth falls from 0.5 to 0.25. The pulse adds up to 0.15 on x and
    // z alike, giving 1.15 and 0.4; the tolerance covers a frame that does not land exactly on the
    // peak.
    EXPECT_NEAR(wide.x, 1.15f, 0.03f);
    EXPECT_NEAR(wide.z, 0.25f + 0.15f, 0.03f);
    StepSeconds(0.1);
    EXPECT_FALSE(subtractor->Animating());

    FakeGuy& second = Unit();
    gate->OnTrigger(second.Collider());
    EXPECT_TRUE(second.dead);
    EXPECT_FALSE(toggle->ActiveSelf());
    // The second unit brought the count to 0, so the gate now lets units through alive.
    FakeGuy& third = Unit();
    gate->OnTrigger(third.Collider());
    EXPECT_FALSE(third.dead);

    // The next build re-arms it.
    gate->Init();
    EXPECT_EQ(subtractorLabel->GetText(), "-2");
    EXPECT_TRUE(toggle->ActiveSelf());
}

TEST_F(GrowthGateTest, AHandledUnitFlashesTheBackgroundBackToTheGateColour) {
    MakeGate(GrowthOperation::Multiply, 3);
    gate->OnTrigger(Unit().Collider());
    EXPECT_TRUE(gate->Flashing());
    Step();
    const platform::Color mid = background->UniqueMaterial().GetColor(platform::render::Material::kColor);
    // White has green 1 and the gate's red has green 0, so a value clearly above 0 shows that the
    // fade has not finished after one frame.
    EXPECT_GT(mid.g, 0.05f); // on its way from white
    StepSeconds(0.12);
    EXPECT_FALSE(gate->Flashing());
    EXPECT_EQ(background->UniqueMaterial().GetColor(platform::render::Material::kColor),
              (platform::Color{1, 0, 0, 0.5f}));
}

TEST_F(GrowthGateTest, TheBuilderReadsOnlyMultiplyValues) {
    MakeGate(GrowthOperation::Multiply, 4);
    EXPECT_EQ(gate->MultiplyValue(), std::optional<float>(4));
    // The operation is changed on the live gate without another Init, so MultiplyValue has to look
    // at the current operation. Subtract gives no value rather than 0.
    gate->operation = GrowthOperation::Subtract;
    EXPECT_EQ(gate->MultiplyValue(), std::nullopt);
}

TEST_F(GrowthGateTest, ARandomGateCyclesUntilTheFirstUnitThenAppliesWhatItShows) {
    const std::vector<int> cycle = QvGameGlobals::randomGrowthValues;
    MakeGate(GrowthOperation::Multiply, 9, true);
    std::vector<int> shown;
    // Half a period of offset puts each later sample in the middle of an interval, away from the
    // moment the value changes, where frame rounding could make it read either neighbour.
    StepSeconds(QvGameGlobals::randomGrowthTime / 2);
    for (int i = 0; i < 8; ++i) {
        shown.push_back(gate->Value());
        EXPECT_EQ(multiplierLabel->GetText(), "x" + std::to_string(gate->Value()));
        StepSeconds(QvGameGlobals::randomGrowthTime);
    }
    bool rotation = false;
    // The gate may begin anywhere in the cycle, so each starting index is tried and the samples
    // are compared with wrap-around. In a cycle of four, start 2 is matched against entries 2, 3,
    // 0, 1, 2 and so on.
    for (size_t start = 0; start < cycle.size() && !rotation; ++start) {
        rotation = true;
        for (size_t i = 0; i < shown.size(); ++i)
            rotation = rotation && shown[i] == cycle[(start + i) % cycle.size()];
    }
    EXPECT_TRUE(rotation) << "the gate did not step through the cycle in order";

    // Relies on randomGrowthValues containing 4. The gate is then caught while showing 4, so one
    // unit must become four.
    while (gate->Value() != 4)
        StepSeconds(QvGameGlobals::randomGrowthTime);
    gate->OnTrigger(Unit().Collider());
    EXPECT_EQ(CrowdSize(), 4);
    EXPECT_FALSE(gate->random);
    // The first unit ended the cycling, so the value must hold however much time passes.
    StepSeconds(3);
    EXPECT_EQ(gate->Value(), 4);
}

struct MysteryCase {
    std::optional<std::string> cohort;
    bool hidden;
};

class MysteryGateTest : public GrowthGateTest, public testing::WithParamInterface<MysteryCase> {};

TEST_P(MysteryGateTest, HidesItsValueFromTheMysteryCohortUntilTheFirstUnit) {
    // The cohort has to be set before the gate is built, because the label is checked straight
    // after the gate wakes.
    Engine().Service<platform::sdk::PublisherSdk>().Remote().SetCohort(GetParam().cohort);
    MakeGate(GrowthOperation::Multiply, 3, false, true);
    EXPECT_EQ(multiplierLabel->GetText(), GetParam().hidden ? "?" : "x3");
    gate->OnTrigger(Unit().Collider());
    EXPECT_EQ(multiplierLabel->GetText(), "x3");
    EXPECT_EQ(CrowdSize(), 3);
    // The first unit clears mysteryBox where the value was hidden. For another cohort, or none,
    // the flag was not acted on and stays true.
    EXPECT_EQ(gate->mysteryBox, !GetParam().hidden);
}

INSTANTIATE_TEST_SUITE_P(Cohorts, MysteryGateTest,
                         testing::Values(MysteryCase{"MysteryBox", true}, MysteryCase{"Other", false},
                                         MysteryCase{std::nullopt, false}));

// The whole path: a unit body runs into the band and the trigger relay hands it to the gate.
TEST_F(GrowthGateTest, AUnitRunningIntoTheBandIsMultipliedOnce) {
    MakeGate(GrowthOperation::Multiply, 2);
    // Unit makes units without a body, so this one is made by the pool directly and added to the
    // crowd by hand. Its birth lies 10 behind its start, well clear of the newly born check.
    FakeGuy& runner = pools->Make({0, 0, 0}, Crowd::GuyFaction::Good, true);
    runner.birth = {0, -10, 0};
    level->goodGuys.push_back(&runner);
    runner.GetComponent<ph::Rigidbody2D>()->SetVelocity({0, 5});
    StepSeconds(2.5);
    // At speed 5 the runner meets the gate at y = 5 after about one second. Being beyond 6 shows
    // that neither the band nor its copy stopped it.
    EXPECT_GT(runner.Position().y, 6);
    EXPECT_EQ(CrowdSize(), 2);
}

} // namespace
} // namespace course_gates_test
