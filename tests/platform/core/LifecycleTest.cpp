// Component callback order, activation, deferred destroy and weak handles.
#include "tests/platform/core/Recorder.h"
#include "tests/support/Headless.h"

using core_test::Journal;
using core_test::Recorder;
using platform::Handle;
using platform::Object;

class LifecycleTest : public testing_support::HeadlessTest {
protected:
    // Fixed steps come due on their own clock; most tests here are about the rest.
    Journal WithoutFixed() const {
        // Keeps the order of the remaining entries, so the result can be compared with a whole
        // expected sequence.
        Journal out;
        for (const auto& e : journal)
            if (e.find("FixedUpdate") == std::string::npos) out.push_back(e);
        return out;
    }
    Journal journal;
};

TEST_F(LifecycleTest, CallbacksRunInEngineOrder) {
    Object* o = Create("A");
    auto* r = o->AddComponent<Recorder>(journal, "a");
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"})); // at once, on an active object
    Step();
    // Clock step 1/60 < fixed step 0.02: no fixed step in the first frame.
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    journal.clear();
    Step(2); // 3/60 = 0.05 s: two fixed steps have come due by now
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.FixedUpdate"), 2);
    journal.clear();
    // Disabling logs OnDisable at once, so the later destroy adds OnDestroy alone and not a second
    // OnDisable. OnDestroy waits for the end of the next frame.
    r->SetEnabled(false);
    Engine().Destroy(o);
    EXPECT_EQ(journal, (Journal{"a.OnDisable"}));
    Step();
    EXPECT_EQ(journal, (Journal{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, WakeWaitsForFirstActivation) {
    Object* o = Create("A");
    // The object is switched off before the component is added; otherwise Awake would run inside
    // AddComponent.
    o->SetActive(false);
    o->AddComponent<Recorder>(journal, "a");
    Step();
    EXPECT_TRUE(journal.empty());
    o->SetActive(true);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    // Toggling before the first frame repeats OnDisable and OnEnable but not Awake, and the
    // pending Start still runs just once.
    o->SetActive(false);
    o->SetActive(true);
    Step();
    EXPECT_EQ(WithoutFixed(), (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start",
                                       "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentWakesButStartsOnlyWhenEnabled) {
    Object* o = Create("A");
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>(journal, "a");
    // Awake depends on the object being active, while OnEnable and Start also need the component
    // enabled. That is why activation alone logs a single entry.
    r->SetEnabled(false);
    o->SetActive(true);
    Step();
    EXPECT_EQ(journal, (Journal{"a.Awake"}));
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(WithoutFixed(), (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, HierarchyActivationReachesChildren) {
    Object* parent = Create("P");
    Object* child = Create("C", parent);
    parent->AddComponent<Recorder>(journal, "p");
    child->AddComponent<Recorder>(journal, "c");
    journal.clear();
    // Switching the parent off reaches the child, parent first, and leaves the child's own flag
    // set. ActiveInHierarchy needs that flag and those of all ancestors.
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(journal, (Journal{"p.OnDisable", "c.OnDisable"}));
    journal.clear();
    // The child is already off through its parent, so clearing its own flag logs nothing now but
    // keeps it off when the parent returns.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"p.OnEnable"})); // the child stays off by its own flag
}

TEST_F(LifecycleTest, HeldTreeWakesWhole) {
    // A component's Awake must see siblings and children that were added after it.
    struct Finder : platform::Component {
        bool sawChild = false;
        void Awake() override { sawChild = GetObject().Find("Child") != nullptr; }
    };
    // A held object stays inactive, so adding the component does not wake it. On an ordinary
    // object Awake would run before the child below exists, and sawChild would stay false.
    Object* root = Engine().CreateHeldObject("Root");
    auto* finder = root->AddComponent<Finder>();
    Engine().CreateObject("Child", root);
    EXPECT_FALSE(root->ActiveInHierarchy());
    // Release activates the whole tree, and Awake runs inside this call.
    Engine().Release(*root);
    EXPECT_TRUE(finder->sawChild);
    EXPECT_TRUE(root->Find("Child")->ActiveInHierarchy());
}

TEST_F(LifecycleTest, DestroyIsDeferredAndChildrenMovedAwaySurvive) {
    Object* doomed = Create("Doomed");
    Object* kept = Create("Kept", doomed);
    Object* lost = Create("Lost", doomed);
    // Handles are taken before the destroy because they can be tested afterwards, while the raw
    // pointers to doomed and lost must not be used once the frame has ended.
    Handle<Object> hDoomed = doomed, hKept = kept, hLost = lost;
    Engine().Destroy(doomed);
    EXPECT_TRUE(hDoomed); // still there until the end of the frame
    // The children that die are those still attached at the end of the frame. Moving this one out
    // after the Destroy call saves it, and it becomes a root of the active scene.
    kept->SetParent(nullptr);
    Step();
    EXPECT_FALSE(hDoomed);
    EXPECT_FALSE(hLost);
    ASSERT_TRUE(hKept);
    EXPECT_EQ(hKept->Parent(), nullptr);
    EXPECT_EQ(Engine().Scenes().ActiveScene().Find("Kept"), kept);
}

TEST_F(LifecycleTest, DestroyDuringUpdateStopsLaterCallbacks) {
    struct Killer : platform::Component {
        Handle<Object> victim;
        // Reads the handle anew each frame, since the victim does not outlive the first one.
        void Update() override { GetEngine().Destroy(victim.Get()); }
    };
    Object* a = Create("A");
    Object* b = Create("B");
    // This component is added before the recorder, so its Update runs first and b is already
    // marked for destruction when its own turn comes.
    a->AddComponent<Killer>()->victim = b;
    auto* rb = b->AddComponent<Recorder>(journal, "b");
    rb->logFrames = true;
    Step();
    // The second frame is where an update of a destroyed component would show.
    Step();
    // b updated in the first frame (queued after a), then destroyed at its end: no second update.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.Update"), 1);
    EXPECT_EQ(journal.back(), "b.OnDestroy");
}

TEST_F(LifecycleTest, HandlesReadMissingAfterPooledRenewal) {
    Object* o = Create("Pooled");
    auto* r = o->AddComponent<Recorder>(journal, "r");
    Handle<Object> oldObject = o;
    Handle<Recorder> oldComponent = r;
    // The object lives on at the same address, but handles taken earlier, to it or to its
    // components, stop resolving. Whoever held it before it went back to a pool cannot reach its
    // next use.
    o->RenewHandles();
    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldComponent);
    Handle<Object> fresh = o;
    EXPECT_EQ(fresh.Get(), o);
}

TEST_F(LifecycleTest, ComponentsWithoutFrameCallbacksCostTheLoopNothing) {
    struct Inert : platform::Component {};
    // The override does nothing, yet it counts: having one puts a component on the list, whatever
    // its body does.
    struct Ticking : platform::Component {
        void Update() override {}
    };
    for (int i = 0; i < 10; ++i)
        Create("I")->AddComponent<Inert>();
    EXPECT_EQ(Engine().UpdateListSize(), 0u);
    Object* t = Create("T");
    // The list changes as soon as a component is added or its object is switched off, with no
    // frame in between.
    t->AddComponent<Ticking>();
    EXPECT_EQ(Engine().UpdateListSize(), 1u);
    t->SetActive(false);
    EXPECT_EQ(Engine().UpdateListSize(), 0u);
}

TEST_F(LifecycleTest, HierarchyOrderAndLookups) {
    Object* root = Create("Root");
    Object* a = Create("A", root);
    Object* b = Create("B", root);
    Object* c = Create("C", root);
    // The order goes from A, B, C to C, A, B, which puts A at index 1.
    c->SetAsFirstSibling();
    EXPECT_EQ(root->Child(0), c);
    EXPECT_EQ(a->SiblingIndex(), 1);
    // Now B, C, A. Making A the last sibling afterwards leaves it at index 2.
    b->SetSiblingIndex(0);
    EXPECT_EQ(root->Child(0), b);
    a->SetAsLastSibling();
    EXPECT_EQ(root->Child(2), a);
    Object* deep = Create("Deep", a);
    EXPECT_EQ(root->Find("A/Deep"), deep);
    // Two dots climb one level: from Deep to A, then to Root, and down to B.
    EXPECT_EQ(deep->Find("../../B"), b);
    EXPECT_EQ(deep->Path(), "Root/A/Deep");
    deep->AddComponent<Recorder>(journal, "d");
    EXPECT_NE(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(deep->GetComponentInParent<Recorder>(), nullptr);
    // With A off, everything below it is inactive too. The search passes over inactive objects
    // unless its argument is true.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
    // Cleared so that the error found below can only come from the refused move.
    logs.Clear();
    root->SetParent(deep); // a cycle is refused
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_TRUE(logs.Contains("descendant", platform::log::Level::Error));
}

TEST_F(LifecycleTest, WorldTransformFollowsParents) {
    Object* parent = Create("P");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalRotation(platform::Quat::Euler({0, 0, 90}));
    parent->GetTransform().SetLocalScale({2, 2, 2});
    Object* child = Create("C", parent);
    // Scale, then rotation, then position: (1, 0, 0) doubles to (2, 0, 0), turns 90 degrees about
    // z to (0, 2, 0) and moves to (10, 2, 0).
    child->GetTransform().SetLocalPosition({1, 0, 0});
    platform::Vec3 world = child->GetTransform().Position();
    EXPECT_NEAR(world.x, 10, 1e-5);
    EXPECT_NEAR(world.y, 2, 1e-5);
    child->SetParent(nullptr); // world position stays
    EXPECT_NEAR(child->GetTransform().Position().y, 2, 1e-5);
    EXPECT_NEAR(child->GetTransform().LossyScale().x, 2, 1e-5);
    child->GetTransform().SetPosition({3, 4, 5});
    // By default SetParent keeps the world position and works out new local values against the
    // turned and scaled parent. The extra arithmetic is why the tolerance is wider here.
    child->SetParent(parent);
    platform::Vec3 back = child->GetTransform().Position();
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, 4, 1e-4);
    EXPECT_NEAR(back.z, 5, 1e-4);
}

// World matrices are cached; every change above a transform must reach it, read in any order.
TEST_F(LifecycleTest, CachedWorldMatricesFollowEveryChangeAbove) {
    Object* grand = Create("G");
    Object* parent = Create("P", grand);
    Object* child = Create("C", parent);
    Object* other = Create("O");
    other->GetTransform().SetLocalPosition({0, 100, 0});
    child->GetTransform().SetLocalPosition({1, 0, 0});
    // Maps the local origin through the world matrix, so the result is the position that matrix
    // holds.
    auto worldOf = [](const Object* o) { return o->GetTransform().LocalToWorld().MultiplyPoint({0, 0, 0}); };
    auto expectAt = [&](platform::Vec3 want, const char* what) {
        const platform::Vec3 got = worldOf(child);
        EXPECT_NEAR(got.x, want.x, 1e-4) << what;
        EXPECT_NEAR(got.y, want.y, 1e-4) << what;
        EXPECT_NEAR(got.z, want.z, 1e-4) << what;
        // Position is asked as well, so a matrix that has fallen behind shows up as a disagreement
        // between the two.
        const platform::Vec3 direct = child->GetTransform().Position();
        EXPECT_NEAR(got.x, direct.x, 1e-4) << what;
        EXPECT_NEAR(got.y, direct.y, 1e-4) << what;
    };
    expectAt({1, 0, 0}, "start");
    grand->GetTransform().SetLocalPosition({0, 0, 5});
    expectAt({1, 0, 5}, "grandparent moved");
    worldOf(parent); // the parent's matrix is refreshed first, the child's later
    parent->GetTransform().SetLocalScale({3, 3, 3});
    // The parent's matrix is now fresh again while the child's is not. A child that only asked
    // whether its parent had pending changes would keep the old result; it should be at 1 * 3 = 3.
    worldOf(parent);
    expectAt({3, 0, 5}, "parent scaled after its matrix was read");
    // The turn carries (3, 0, 0) to (0, 3, 0), and the grandparent's own offset of 5 along z is
    // unaffected.
    grand->GetTransform().Rotate({0, 0, 90});
    expectAt({0, 3, 5}, "grandparent turned");
    // False keeps the local values, so the child jumps: its (1, 0, 0) is now added to the new
    // parent's (0, 100, 0).
    child->SetParent(other, false);
    expectAt({1, 100, 0}, "moved to another parent");
    // The child has already moved away, so it survives. The object made next could occupy the
    // freed storage, so an unchanged parent address must not be taken as proof that the cached
    // matrix is still good.
    Engine().DestroyImmediate(parent);
    Object* fresh = Create("F");
    fresh->GetTransform().SetLocalPosition({7, 0, 0});
    child->SetParent(fresh, false);
    expectAt({8, 0, 0}, "under a parent made after one was destroyed");
    // Sets the world position through the parent at x = 7, so the local x becomes -9.
    child->GetTransform().SetPosition({-2, -2, 0});
    expectAt({-2, -2, 0}, "world position set");
}

TEST_F(LifecycleTest, OverloadedUpdateStillCountsAsOverride) {
    // Two functions named Update; the one without arguments is the override and puts the component
    // on the list.
    struct Stepper : platform::Component {
        int steps = 0;
        void Update() override { Update(1.0f); }
        void Update(float n) { steps += static_cast<int>(n); }
    };
    struct OnlyManualStep : platform::Component {
        using Component::Update;
        // Takes an argument, so it overrides nothing and the component must stay off the list,
        // even though the base Update remains visible beside it.
        void Update(float) {}
    };
    auto* s = Create("S")->AddComponent<Stepper>();
    Create("M")->AddComponent<OnlyManualStep>();
    EXPECT_EQ(Engine().UpdateListSize(), 1u);
    // Each frame calls the override once, which forwards 1 to the overload, so two frames make two
    // steps.
    Step(2);
    EXPECT_EQ(s->steps, 2);
}
