// Pooled collections, the generic pool and the template pool.
#include "framework/toolbox/CollectionPools.h"
#include "framework/toolbox/GenericPool.h"
#include "framework/toolbox/ListExtensions.h"
#include "framework/toolbox/TemplatePool.h"
#include "tests/support/Headless.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Qor::Toolbox;

namespace {

// Checks object reuse at three levels: collections lent through leases, a generic pool driven by
// callbacks, and component instances pooled by template name. The cases mostly borrow, keep the
// raw pointer, give back and borrow again, then compare pointers to tell reuse from creation. The
// generic pool's fixture writes its factory calls and actions into one journal, so their order can
// be compared as text. The template pool's fixture installs a global instantiation hook before
// each test and removes it afterwards. Idle counts come from static calls, so they are compared
// with an earlier reading instead of a fixed number.
TEST(CollectionPoolsTest, DisposedListComesBackEmptyLastInFirstOut) {
    auto first = ListPool::Get<int>();
    auto* firstItem = first.Get();
    first->assign({1, 2, 3});
    size_t capacity = first->capacity();
    auto second = ListPool::Get<int>();
    auto* secondItem = second.Get();
    EXPECT_NE(firstItem, secondItem);
    first.Dispose();
    // The raw pointer is read after its lease has let go, which works because the pool keeps the
    // list allocated.
    EXPECT_TRUE(firstItem->Pooled());
    first.Dispose(); // given back already: nothing
    second.Dispose();
    // Both lists are back at this point, so the two Gets below must lower the count by exactly
    // two, whatever was idle before.
    size_t idle = CollectionPools::IdleCount<CollectionPools::List<int>>();

    auto again = ListPool::Get<int>();
    EXPECT_EQ(again.Get(), secondItem); // the one returned last
    auto next = ListPool::Get<int>();
    EXPECT_EQ(next.Get(), firstItem);
    EXPECT_FALSE(next->Pooled());
    EXPECT_TRUE(next->empty());
    EXPECT_EQ(next->capacity(), capacity); // cleared, not shrunk
    EXPECT_EQ(CollectionPools::IdleCount<CollectionPools::List<int>>(), idle - 2);
}

TEST(CollectionPoolsTest, ListFromContentKeepsItsOrder) {
    std::vector<std::string> names{"b", "a", "c"};
    auto copy = ListPool::Get(names);
    EXPECT_EQ(std::vector<std::string>(copy->begin(), copy->end()), names);
    auto none = CollectionPools::GetList<int>(std::vector<int>{});
    EXPECT_TRUE(none->empty());
    // A lease that goes out of scope gives its list back, and one assigned over gives back the old.
    auto* held = none.Get();
    // The right-hand side is evaluated first, while the old list is still lent. The new lease
    // therefore cannot receive that same list, and it stays pooled after the assignment.
    none = CollectionPools::GetList<int>();
    EXPECT_TRUE(held->Pooled());
}

// Runs one borrow, fill, return and borrow round for a collection type. The fill must add
// something, or the later check for emptiness would prove nothing. The pointers match even if
// other collections were idle, because the last one returned comes out first.
template <class C, class Fill> void ExpectPooledKind(Fill fill) {
    auto lease = CollectionPools::Take<C>();
    C* item = lease.Get();
    fill(*item);
    lease.Dispose();
    EXPECT_TRUE(item->Pooled());
    auto again = CollectionPools::Take<C>();
    EXPECT_EQ(again.Get(), item);
    EXPECT_TRUE(again->empty());
    EXPECT_FALSE(again->Pooled());
}

TEST(CollectionPoolsTest, EveryKindFollowsTheSameRules) {
    ExpectPooledKind<CollectionPools::HashSet<int>>([](auto& s) { s.insert(4); });
    ExpectPooledKind<CollectionPools::Stack<int>>([](auto& s) { s.push(4); });
    ExpectPooledKind<CollectionPools::Queue<int>>([](auto& q) { q.push(4); });
    ExpectPooledKind<CollectionPools::Dictionary<std::string, int>>([](auto& d) { d["four"] = 4; });
}

struct Thing {
    int id;
};

// A pool of things that records every action it runs.
class GenericPoolTest : public ::testing::Test {
protected:
    // The id is the number of things before the insertion, so the first is 0. The vector owns each
    // object through a unique_ptr, so the raw pointer given to the pool stays valid when the
    // vector grows.
    Thing* Make() {
        things.push_back(std::make_unique<Thing>(Thing{static_cast<int>(things.size())}));
        journal.push_back("create " + std::to_string(things.back()->id));
        return things.back().get();
    }
    // The action keeps the bare character pointer, so the text passed in must outlive the pool;
    // the callers pass literals.
    std::function<void(Thing* const&)> Record(const char* what) {
        return [this, what](Thing* const& t) {
            journal.push_back(std::string(what) + " " + std::to_string(t->id));
        };
    }
    // Declared ahead of the pool because members are destroyed in reverse order: the objects and
    // the journal outlive the pool whose callbacks use them.
    std::vector<std::unique_ptr<Thing>> things;
    std::vector<std::string> journal;
    GenericPool<Thing*> pool{[this] { return Make(); }, Record("dispose"), Record("pool"), Record("unpool")};
    testing_support::LogCapture logs;
};

TEST_F(GenericPoolTest, GetCreatesWhenEmptyAndReusesWhatWasPooled) {
    Thing* made = pool.Get();
    // A newly created object does not run the unpool action; that one is for objects coming off
    // the stack.
    EXPECT_EQ(journal, std::vector<std::string>{"create 0"});
    pool.Pool(made);
    EXPECT_EQ(pool.Get(), made);
    EXPECT_EQ(journal, (std::vector<std::string>{"create 0", "pool 0", "unpool 0"}));
    EXPECT_EQ(pool.Unpooled().size(), 1u);
}

TEST_F(GenericPoolTest, RetrievingAllDecidesWhichEndComesOutFirst) {
    struct Case {
        bool reverse;
        std::vector<int> nextOrder;
    };
    // Taken back in lending order, 0, 1, 2 leaves 2 on top, so the next Gets give 2, 1, 0. In
    // reverse, 0 goes back last and comes out first.
    for (const Case& c : {Case{false, {2, 1, 0}}, Case{true, {0, 1, 2}}}) {
        GenericPool<Thing*> fresh{[this] { return Make(); }};
        // Restarts the ids at 0 for this pass. The previous pass's pool is already gone, so
        // nothing still points at the objects freed here.
        things.clear();
        for (int i = 0; i < 3; ++i)
            fresh.Get();
        fresh.RetreiveAllUnpooled(c.reverse);
        EXPECT_TRUE(fresh.Unpooled().empty());
        std::vector<int> order;
        for (int i = 0; i < 3; ++i)
            order.push_back(fresh.Get()->id);
        EXPECT_EQ(order, c.nextOrder) << "reverse " << c.reverse;
    }
}

TEST_F(GenericPoolTest, ClearPoolTakesBackThenDisposesEverything) {
    Thing* a = pool.Get();
    pool.Get();
    pool.Get();
    pool.Pool(a);
    journal.clear();
    pool.ClearPool();
    // Thing 0 was pooled beforehand, so 1 and 2 are taken back on top of it. Disposal then works
    // down from the top: 2, 1, 0.
    EXPECT_EQ(journal, (std::vector<std::string>{"pool 1", "pool 2", "dispose 2", "dispose 1", "dispose 0"}));
    EXPECT_TRUE(pool.Unpooled().empty());
    EXPECT_EQ(pool.PooledCount(), 0u);
    // The dispose action just writes to the journal, so the fixture still owns three things and
    // the next one gets id 3.
    EXPECT_EQ(pool.Get()->id, 3); // still usable
}

TEST_F(GenericPoolTest, ForeignObjectIsLoggedAndPooledAllTheSame) {
    Thing stranger{99};
    pool.Pool(&stranger);
    ASSERT_EQ(logs.Lines().size(), 1u);
    EXPECT_EQ(logs.Lines()[0].text, "Pooling an object that was not created from this pool");
    EXPECT_EQ(logs.Lines()[0].level, platform::log::Level::Error);
    EXPECT_EQ(pool.Get(), &stranger);
}

// Given back twice, an object would sit twice in the stack and go to two borrowers: the second
// return is refused, and the next two Gets hand out two different objects.
TEST_F(GenericPoolTest, SecondReturnOfOneObjectIsRefused) {
    Thing* a = pool.Get();
    Thing* b = pool.Get();
    pool.Pool(a);
    journal.clear();
    pool.Pool(a);
    EXPECT_TRUE(journal.empty()) << "no pool action for the refused return";
    EXPECT_TRUE(logs.Contains("already in the pool", platform::log::Level::Error));
    EXPECT_EQ(pool.PooledCount(), 1u);
    pool.Pool(b);
    Thing* first = pool.Get();
    Thing* second = pool.Get();
    EXPECT_NE(first, second);
    // Ids 0 and 1 are both lent out again, so a third, created object must have id 2.
    EXPECT_EQ(pool.Get()->id, 2) << "the stack was empty: a new one";
}

TEST_F(GenericPoolTest, ThrowingActionStillGivesTheTemporaryListBack) {
    // There is no dispose action here, and the pool action throws, which interrupts the retrieval
    // halfway.
    GenericPool<Thing*> failing{
        [this] { return Make(); }, {}, [](Thing* const&) { throw std::runtime_error("x"); }};
    failing.Get();
    size_t idle = CollectionPools::IdleCount<CollectionPools::List<Thing*>>();
    EXPECT_THROW(failing.RetreiveAllUnpooled(false), std::runtime_error);
    // With no idle list beforehand, the call has to create one and leaves it behind, giving 1.
    // With two idle, it borrows one and returns it, giving 2 again; a list lost to the exception
    // would give 1.
    EXPECT_EQ(CollectionPools::IdleCount<CollectionPools::List<Thing*>>(), std::max<size_t>(idle, 1));
}

class Unit : public platform::Component {};

class TemplatePoolTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The path selects the outcome: "Missing" yields no object, "Bare" a root without the
        // component, and other names a root with it. The counter goes up after the "Missing" test,
        // so a failed request is not counted.
        TemplateInstantiation::Set(
            [this](std::string_view path, platform::Object* parent) -> platform::Object* {
                if (path == "Missing") return nullptr;
                ++made;
                platform::Object* root = Engine().CreateObject(std::string(path), parent);
                if (path != "Bare") root->AddComponent<Unit>();
                return root;
            });
    }
    // The pool is cleared while the engine still exists, and the hook is removed because it
    // captures this fixture.
    void TearDown() override {
        pool.Clear();
        TemplateInstantiation::Set(nullptr);
        HeadlessTest::TearDown();
    }
    TemplatePool<Unit> pool;
    int made = 0;
};

TEST_F(TemplatePoolTest, InstancesGoBackToTheirOwnTemplatesPool) {
    platform::Object* root = Create("Units");
    pool.SetInstanceRoot(root);
    Unit* knight = pool.Get("Knight");
    Unit* archer = pool.Get("Archer");
    ASSERT_TRUE(knight && archer);
    EXPECT_EQ(knight->GetObject().Parent(), root);
    // Taken while the instance is lent. After Put it reads as dead, although the raw pointer still
    // reaches the same component.
    platform::Handle<Unit> oldLife = knight;
    pool.Put(knight);
    pool.Put(archer);
    EXPECT_FALSE(knight->GetObject().ActiveSelf());
    EXPECT_FALSE(oldLife); // a pooled instance begins another life
    EXPECT_EQ(pool.Get("Archer"), archer);
    EXPECT_EQ(pool.Get("Knight"), knight);
    EXPECT_TRUE(knight->GetObject().ActiveSelf());
    EXPECT_EQ(made, 2);
    EXPECT_NE(pool.Get("Knight"), knight); // the pool is empty again: a new one
    EXPECT_EQ(made, 3);
}

TEST_F(TemplatePoolTest, MisuseIsLoggedAndLeavesThePoolsAlone) {
    Unit* stray = Create("Stray")->AddComponent<Unit>();
    pool.Put(stray);
    EXPECT_FALSE(stray->GetObject().ActiveSelf());
    EXPECT_TRUE(
        logs.Contains("TemplatePool: 'Stray' was not lent by this pool", platform::log::Level::Error));
    EXPECT_EQ(pool.Get("Missing"), nullptr);
    EXPECT_TRUE(logs.Contains("TemplatePool: template 'Missing' could not be instantiated",
                              platform::log::Level::Error));
    EXPECT_EQ(pool.Get("Bare"), nullptr);
    EXPECT_TRUE(
        logs.Contains("TemplatePool: template 'Bare' has no component of the pooled type on its root"));
    // A frame passes so that a destruction queued for its end has happened before the lookup.
    Step();
    EXPECT_EQ(Engine().Scenes().ActiveScene().Find("Bare"), nullptr); // what was made is destroyed
}

TEST_F(TemplatePoolTest, ClearDestroysEveryInstanceAndForgetsTemplates) {
    // One instance stays lent and one is pooled, so Clear has to deal with both.
    Unit* lent = pool.Get("Knight");
    pool.Put(pool.Get("Archer"));
    platform::Handle<platform::Object> lentObject = &lent->GetObject();
    pool.Clear();
    Step();
    EXPECT_FALSE(lentObject);
    EXPECT_EQ(Engine().Scenes().ActiveScene().RootCount(), 0u);
    pool.Get("Knight");
    // Two instances came before the clear and one after it; a Knight kept by the pool would have
    // left the count at 2.
    EXPECT_EQ(made, 3);
}

TEST(ListExtensionsTest, NullsAndRepeatsAreRefused) {
    int x = 0, y = 0;
    std::vector<int*> list{&x};
    struct Case {
        int* element;
        bool unique;
        bool added;
    };
    const Case cases[] = {{nullptr, false, false},
                          {nullptr, true, false},
                          {&x, true, false},
                          {&x, false, true},
                          {&y, true, true}};
    size_t size = list.size();
    // The list carries over from case to case, so the order of the table matters: the second x is
    // let in by the non-unique call, and y is new, which gives x, x, y.
    for (const Case& c : cases) {
        bool added = c.unique ? ListExtensions::AddUniqueIfNotNull(list, c.element)
                              : ListExtensions::AddIfNotNull(list, c.element);
        EXPECT_EQ(added, c.added);
        size += c.added ? 1 : 0;
        EXPECT_EQ(list.size(), size);
    }
    EXPECT_EQ(list, (std::vector<int*>{&x, &x, &y}));
}

} // namespace
