// The digging tutorial over the run loop: its path points, which touches start and follow a
// path, the crowd's pause while a path is dug, the next step on lift and the last step taught
// again, and that teaching waits for the level to be in play.
#include "original/tutorial/TutorialManager.h"
#include "original/tutorial/TutorialStep.h"

#include "tests/level/run/RunLoopFixture.h"

#include <vector>

namespace {

using Original::TutorialManager;
using Original::TutorialStep;
using platform::Vec3;
using platform::input::TouchPhase;

class TutorialTest : public level_test::RunLoopTest {
protected:
    // A step from `from` to `to` under the tutorial object.
    TutorialStep* AddStep(platform::Object* parent, Vec3 from, Vec3 to) {
        platform::Object* object = Create("Step", parent);
        object->GetTransform().SetPosition(from);
        platform::Object* endNode = Create("End", object);
        endNode->GetTransform().SetPosition(to);
        auto* step = object->AddComponent<TutorialStep>();
        step->endTransform = endNode;
        return step;
    }
    // Two vertical paths, 3 units then 1 unit long, and the manager, not started.
    void MakeTutorial() {
        // Woken once its steps are set, as a template's manager is.
        platform::Object* root = Create("Tutorial");
        root->SetActive(false);
        first = AddStep(root, {0, 0, 0}, {0, 3, 0});
        second = AddStep(root, {1, 3, 0}, {1, 4, 0});
        manager = root->AddComponent<TutorialManager>();
        manager->steps = {first, second};
        root->SetActive(true);
        guy = AddGuy();
    }
    bool Touch(Vec3 at, TouchPhase phase, Vec3* dug = nullptr) {
        Vec3 out;
        const bool dig = manager->HandleTouch(at, phase, out);
        if (dug) *dug = out;
        return dig;
    }
    // Digs the current step's whole path with one finger that climbs 0.1 a move.
    void DigCurrentStep() {
        const TutorialStep* step = manager->currentStep.Get();
        ASSERT_NE(step, nullptr);
        Vec3 at = step->posList.front();
        ASSERT_TRUE(Touch(at, TouchPhase::Began));
        for (int moves = 0; !manager->stepDone && moves < 200; ++moves) {
            at.y += 0.1f;
            Touch(at, TouchPhase::Moved);
        }
        ASSERT_TRUE(manager->stepDone);
    }

    TutorialStep* first = nullptr;
    TutorialStep* second = nullptr;
    TutorialManager* manager = nullptr;
    level_test::FakeGuy* guy = nullptr;
};

TEST_F(TutorialTest, PathsHaveAPointEveryQuarterUnitFromStartToEnd) {
    struct Case {
        Vec3 to;
        size_t points;
    };
    for (const Case& c :
         {Case{{0, 3, 0}, 13}, Case{{0, 0.1f, 0}, 2}, Case{{3, 4, 0}, 21}, Case{{0, 0, 0}, 1}}) {
        TutorialStep* step = AddStep(nullptr, {1, 2, 0}, Vec3{1, 2, 0} + c.to);
        step->Init();
        ASSERT_EQ(step->posList.size(), c.points) << c.to.x << "," << c.to.y;
        EXPECT_EQ(step->posList.front(), (Vec3{1, 2, 0}));
        EXPECT_EQ(step->posList.back(), (Vec3{1, 2, 0} + c.to));
        EXPECT_EQ(step->startPos, step->posList.front());
        EXPECT_EQ(step->endPos, step->posList.back());
        EXPECT_LT(Vec3::Distance(step->endTransform.Get()->GetTransform().Position(), step->endPos), 1e-4f)
            << "the end node stays at the path's end although the step turned along it";
    }
}

TEST_F(TutorialTest, OnlyATouchThatBeginsNearTheStartStartsTheStep) {
    MakeTutorial();
    manager->StartTutorial();
    struct Case {
        Vec3 at;
        TouchPhase phase;
        bool starts;
    };
    for (const Case& c :
         {Case{{1.9f, 0, -0.5f}, TouchPhase::Began, true}, Case{{0, -2.1f, 0}, TouchPhase::Began, false},
          Case{{0, 0.5f, 0}, TouchPhase::Moved, false}, Case{{0, 0.5f, 0}, TouchPhase::Stationary, false}}) {
        first->Init();
        Vec3 dug;
        EXPECT_EQ(Touch(c.at, c.phase, &dug), c.starts) << c.at.x << "," << c.at.y;
        EXPECT_EQ(dug, (c.starts ? Vec3{0, 0, 0} : c.at)) << "a rejected touch digs nothing of the path";
        EXPECT_EQ(first->progressIndex, c.starts ? 1 : 0);
    }
    EXPECT_EQ(guy->pauses, 1) << "the crowd pauses only when a step starts";

    // A finger that went down away from the start and slides onto it never starts the step.
    first->Init();
    EXPECT_FALSE(Touch({3, 0, 0}, TouchPhase::Began));
    EXPECT_FALSE(Touch({0, 0, 0}, TouchPhase::Moved));
    EXPECT_EQ(first->progressIndex, 0);
}

TEST_F(TutorialTest, EachMoveDigsTheNextPointAndARunningFingerOneMore) {
    MakeTutorial();
    manager->StartTutorial();
    ASSERT_TRUE(Touch({0, 0, 0}, TouchPhase::Began));
    Vec3 dug;
    EXPECT_FALSE(Touch({0, 0.04f, 0}, TouchPhase::Moved, &dug)) << "0.04 is no move";
    EXPECT_EQ(dug, (Vec3{0, 0.04f, 0}));
    EXPECT_EQ(first->progressIndex, 1);

    EXPECT_TRUE(Touch({0, 0.1f, 0}, TouchPhase::Moved, &dug));
    EXPECT_EQ(dug, first->posList[1]) << "the dig lands on the path, not under the finger";
    EXPECT_EQ(first->progressIndex, 2);

    // The finger far ahead of the next point (0.5): that point and the one after it.
    EXPECT_TRUE(Touch({0, 2, 0}, TouchPhase::Moved, &dug));
    EXPECT_EQ(dug, first->posList[2]);
    EXPECT_EQ(first->progressIndex, 4);
    EXPECT_FALSE(manager->stepDone);
}

TEST_F(TutorialTest, TheLastPointEndsTheStepWithoutLookingPastIt) {
    MakeTutorial();
    manager->StartTutorial();
    ASSERT_TRUE(Touch({0, 0, 0}, TouchPhase::Began));
    first->progressIndex = 12; // the last point next
    Vec3 dug;
    // Far beyond the end: the look-ahead stops at the last point (once a lock-up).
    EXPECT_TRUE(Touch({0, 9, 0}, TouchPhase::Moved, &dug));
    EXPECT_EQ(dug, first->posList[12]);
    EXPECT_TRUE(manager->stepDone);
    EXPECT_FALSE(Touch({0, 9.5f, 0}, TouchPhase::Moved, &dug)) << "a done path digs nothing more";
    EXPECT_EQ(dug, (Vec3{0, 9.5f, 0}));
}

TEST_F(TutorialTest, LiftingAfterAPathResumesTheCrowdAndTeachesTheNextStep) {
    MakeTutorial();
    manager->StartTutorial();
    ASSERT_TRUE(Touch({0, 0, 0}, TouchPhase::Began));
    ASSERT_TRUE(Touch({0, 0.3f, 0}, TouchPhase::Moved));

    // Lifted half way: the progress and the pause hold, and a new finger goes on from there.
    manager->TouchEnded();
    EXPECT_EQ(guy->resumes, 0);
    EXPECT_EQ(manager->currentStep.Get(), first);
    const int reached = first->progressIndex;
    EXPECT_FALSE(Touch({0, 0.3f, 0}, TouchPhase::Began)) << "a new finger where the last one was";
    EXPECT_TRUE(Touch({0, 1.0f, 0}, TouchPhase::Moved));
    EXPECT_GT(first->progressIndex, reached);

    for (int moves = 0; !manager->stepDone && moves < 100; ++moves)
        Touch({0, 1.0f + 0.1f * static_cast<float>(moves + 1), 0}, TouchPhase::Moved);
    ASSERT_TRUE(manager->stepDone);
    manager->TouchEnded();
    EXPECT_EQ(guy->pauses, 1);
    EXPECT_EQ(guy->resumes, 1);
    EXPECT_FALSE(manager->stepDone);
    EXPECT_EQ(manager->currentStep.Get(), second);
    EXPECT_FALSE(first->GetObject().ActiveSelf()) << "a taught step hides";
    EXPECT_TRUE(second->GetObject().ActiveSelf());
    EXPECT_EQ(second->posList.front(), (Vec3{1, 3, 0}));

    // After the last step it is taught again from its first point.
    DigCurrentStep();
    manager->TouchEnded();
    EXPECT_EQ(manager->currentStep.Get(), second);
    EXPECT_EQ(manager->index, 1);
    EXPECT_EQ(second->progressIndex, 0);
    EXPECT_TRUE(second->GetObject().ActiveSelf());
    EXPECT_EQ(guy->resumes, 2);
}

TEST_F(TutorialTest, TeachingWaitsForPlayAndStartsOncePerLevel) {
    MakeTutorial();
    Step(3);
    EXPECT_FALSE(manager->Teaching()) << "in the start screen a swipe digs and starts the level as anywhere";
    EXPECT_FALSE(first->GetObject().ActiveSelf());
    EXPECT_FALSE(second->GetObject().ActiveSelf());
    EXPECT_EQ(Delvo::ITouchTutorial::Instance(), manager);

    StartPlaying();
    Step();
    ASSERT_TRUE(manager->Teaching());
    EXPECT_EQ(manager->currentStep.Get(), first);
    EXPECT_TRUE(first->GetObject().ActiveSelf());
    EXPECT_EQ(first->posList.size(), 13u);

    DigCurrentStep();
    manager->TouchEnded();
    Step(3);
    EXPECT_EQ(manager->currentStep.Get(), second) << "play going on does not start the tutorial over";

    Engine().DestroyImmediate(&manager->GetObject());
    EXPECT_EQ(Delvo::ITouchTutorial::Instance(), nullptr) << "a cleared level leaves digging free";
}

} // namespace
