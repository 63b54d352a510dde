// The level end: the finish line registers own units, the final line wins at once, and the sleep
// rule wins once every registered unit still in play has rested for the threshold.
#include "framework/util/Trigger2DListener.h"
#include "level/run/IInitializable.h"
#include "level/run/LevelEndManager.h"
#include "platform/physics/LayerNumber.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SimpleColliders.h"
#include "tests/level/support/FakeGuy.h"
#include "tests/support/Headless.h"

using level_test::FakeGuy;
using namespace platform::physics;

namespace {
// Lets the first test see whether LevelEndManager::Init reaches components through IInitializable
// on child objects: the fixture puts one on the Chest object, not on the root.
class CountingInit final : public platform::Component, public IInitializable {
public:
    void Init() override { ++inits; }
    int inits = 0;
};
} // namespace

class LevelEndTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The returned world is not used here; the call gets the physics service going before the
        // first collider is created.
        Engine().Service<PhysicsWorld>();
        // The root stays held while the lines and the manager's fields are filled in, and is
        // released only then, so Init below runs on a complete level end.
        platform::Object* root = Engine().CreateHeldObject("LevelEnd");
        finish = Line(*root, "FinishLine", 0);
        final = Line(*root, "FinalLine", 10);
        course = Engine().CreateObject("Chest", root)->AddComponent<CountingInit>();
        end = root->AddComponent<LevelEndManager>();
        // Half a second keeps the sleep tests short; they step 0.3 s twice or 0.6 s once to land
        // on either side of it.
        end->_maxSleepSeconds = 0.5f;
        end->_finishLine = finish;
        end->_finalLine = final;
        Engine().Release(*root);
        end->Init();
    }

    // Both lines are 6 wide and 1 high, the finish line at y 0 and the final line at y 10. Units
    // placed at x 20 or more are therefore clear of both.
    Trigger2DListener* Line(platform::Object& parent, const char* name, float y) {
        platform::Object* line = Engine().CreateObject(name, &parent);
        line->GetTransform().SetPosition({0, y, 0});
        line->AddComponent<BoxCollider2D>()->SetSize({6, 1});
        return line->AddComponent<Trigger2DListener>();
    }
    // A unit with a body on the crowd layer, known to the pools by its collider.
    FakeGuy* Guy(Crowd::GuyFaction faction, platform::Vec2 at) {
        platform::Object* o = Create("Guy");
        o->SetLayer(LayerNumber::Guy);
        o->GetTransform().SetPosition({at.x, at.y, 0});
        // Without gravity a unit stays where the test puts it, however many frames are stepped.
        o->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        auto* collider = o->AddComponent<CircleCollider2D>();
        collider->SetRadius(0.25f);
        auto* guy = o->AddComponent<FakeGuy>(faction);
        // A line reports only a collider. Without this entry GetGuyForCollider would return null
        // and the crossing could not be tied to the unit.
        pool.byCollider[collider] = guy;
        return guy;
    }
    // Raises the finish line's event directly, without physics, so units far from the line can
    // cross it and can do so more than once.
    void Cross(FakeGuy& guy) { finish->Entered.Raise(*guy.GetObject().GetComponent<CircleCollider2D>()); }

    level_test::FakeGuyPool pool;
    Trigger2DListener* finish = nullptr;
    Trigger2DListener* final = nullptr;
    CountingInit* course = nullptr;
    LevelEndManager* end = nullptr;
};

TEST_F(LevelEndTest, UnitsCrossingTheLinesThroughPhysics) {
    EXPECT_EQ(course->inits, 1) << "course objects below the level end are re-armed by Init";
    FakeGuy* guy = Guy(Crowd::GuyFaction::Good, {0, 0});
    Step(3);
    EXPECT_TRUE(guy->allowedOutside);
    EXPECT_TRUE(end->levelEndEntered());
    EXPECT_FALSE(end->levelCompleted());
    guy->SetPosition({0, 10, 0});
    // Transform and body are both moved, so neither still holds the unit at the finish line when
    // physics next steps.
    guy->GetObject().GetComponent<Rigidbody2D>()->SetPosition({0, 10});
    Step(3);
    EXPECT_TRUE(end->levelCompleted()) << "one unit on the final line wins at once";
    end->Init();
    EXPECT_FALSE(end->levelCompleted());
    EXPECT_FALSE(end->levelEndEntered());
    EXPECT_EQ(end->RegisteredUnits(), 0u);
}

TEST_F(LevelEndTest, FinishLineRegistersOwnUnitsOnce) {
    FakeGuy* own = Guy(Crowd::GuyFaction::Good, {20, 0});
    FakeGuy* enemy = Guy(Crowd::GuyFaction::Bad, {25, 0});
    Cross(*enemy);
    EXPECT_TRUE(enemy->allowedOutside);
    EXPECT_FALSE(end->levelEndEntered());
    EXPECT_EQ(end->RegisteredUnits(), 0u);
    Cross(*own);
    // The second crossing by the same unit must leave the count at 1, while the enemy before it
    // was allowed outside without being counted.
    Cross(*own);
    EXPECT_TRUE(end->levelEndEntered());
    EXPECT_EQ(end->RegisteredUnits(), 1u);
}

TEST_F(LevelEndTest, SleepRuleWaitsTheWholeThresholdWhateverTheCrowdSize) {
    std::vector<FakeGuy*> guys;
    for (int i = 0; i < 5; ++i)
        guys.push_back(Guy(Crowd::GuyFaction::Good, {20.0f + static_cast<float>(i), 0}));
    // Each unit rests before it crosses, so no frame sees a registered unit that moves.
    for (FakeGuy* g : guys) {
        g->sleeping = true;
        Cross(*g);
    }
    StepSeconds(0.3); // well past 0.5 / 5 s
    EXPECT_FALSE(end->levelCompleted());
    // This brings the rest to 0.6 s in all, past the threshold of 0.5 s.
    StepSeconds(0.3);
    EXPECT_TRUE(end->levelCompleted());
}

TEST_F(LevelEndTest, OneMovingUnitStartsTheRestCountAgain) {
    FakeGuy* resting = Guy(Crowd::GuyFaction::Good, {20, 0});
    FakeGuy* moving = Guy(Crowd::GuyFaction::Good, {22, 0});
    resting->sleeping = true;
    Cross(*resting);
    Cross(*moving);
    // Four times the threshold passes, yet the one moving unit keeps the count at 0 throughout.
    StepSeconds(2);
    EXPECT_FALSE(end->levelCompleted());
    EXPECT_FLOAT_EQ(end->SecondsPassed(), 0);
    // A registered unit that dies no longer holds the count back.
    moving->dead = true;
    // The count starts from 0 here, so the resting unit still needs its full 0.5 s after the other
    // one dies.
    StepSeconds(0.6);
    EXPECT_TRUE(end->levelCompleted());
}

// With nobody registered, "all registered units rest" would hold trivially, so the empty case must
// be kept from winning.
TEST_F(LevelEndTest, NoRegisteredUnitNeverCompletesBySleep) {
    StepSeconds(2);
    EXPECT_FALSE(end->levelCompleted());
}
