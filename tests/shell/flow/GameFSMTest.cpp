// The flat machine on its own: filing, changes, re-entry, nesting and the programming errors.
#include "shell/flow/GameFSM.h"

#include "framework/di/DiContainer.h"
#include "tests/shell/support/FlowFakes.h"
#include "tests/support/Headless.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Game::Flow;
using Corvane::InjectionFramework::DiContainer;

namespace {

// The states are default constructed and hold no link to the fixture, so they write their entries
// through this pointer. It is set in SetUp and cleared in TearDown; entering or leaving a state
// outside that span would dereference null.
std::vector<std::string>* g_Journal = nullptr;

// The name is a template argument, so each letter yields its own class. That matters here because
// the machine files and finds states by class.
template <const char* Name> class JournalState : public FSMState {
public:
    // Two entries bracket the hook, so a change made from inside it shows up between "enter" and
    // "enter done".
    void OnEnter() override {
        g_Journal->push_back(std::string(Name) + ".enter");
        if (onEnter) onEnter(*this);
        g_Journal->push_back(std::string(Name) + ".enter done");
    }
    void OnExit() override { g_Journal->push_back(std::string(Name) + ".exit"); }
    // A public way to reach GoTo for hooks, which are lambdas living outside the class.
    template <class T> void Go() { GoTo<T>(); }
    std::function<void(JournalState&)> onEnter;
};
constexpr char kA[] = "A";
constexpr char kB[] = "B";
constexpr char kC[] = "C";
class StateA final : public JournalState<kA> {};
class StateB : public JournalState<kB> {};
class StateBChild final : public StateB {};
class Unregistered final : public JournalState<kC> {};

class GameFSMTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_Journal = &journal;
        container.RegisterInstance(screens);
    }
    void TearDown() override {
        g_Journal = nullptr;
        HeadlessTest::TearDown();
    }
    // The comma fold registers the states from left to right, and that order decides which one
    // GetState finds first. Registration has to come before CreateFromNew, which hands the filed
    // states to the new machine.
    template <class... S> std::unique_ptr<GameFSM> Build(S&... states) {
        (container.RegisterInstance(states), ...);
        return container.CreateFromNew<GameFSM>();
    }

    // Declared ahead of screens, which is constructed from it; members are initialised in
    // declaration order.
    std::vector<std::string> journal;
    flow_fakes::FakeFlowScreens screens{journal};
    DiContainer container;
    StateA a;
    StateB b;
};

TEST_F(GameFSMTest, ChangesExitTheCurrentStateThenEnterTheNextAndReentryRunsBothOnce) {
    auto fsm = Build(a, b);
    EXPECT_EQ(fsm->CurrentState(), nullptr);
    fsm->ChangeState<StateA>();
    fsm->ChangeState<StateB>();
    fsm->ChangeState<StateB>(); // no guard against the current class
    EXPECT_EQ(journal, (std::vector<std::string>{"A.enter", "A.enter done", "A.exit", "B.enter",
                                                 "B.enter done", "B.exit", "B.enter", "B.enter done"}));
    EXPECT_EQ(fsm->CurrentState(), &b);
    EXPECT_TRUE(logs.Contains("GameFSM: none -> StateA"));
    EXPECT_TRUE(logs.Contains("GameFSM: StateA -> StateB"));
    EXPECT_TRUE(logs.Contains("GameFSM: StateB -> StateB"));
}

TEST_F(GameFSMTest, AGoToInsideOnEnterNestsAWholeChange) {
    // self has a deduced type, so the template keyword is needed for Go<StateB> to parse as a
    // template call.
    a.onEnter = [](auto& self) { self.template Go<StateB>(); };
    auto fsm = Build(a, b);
    fsm->ChangeState<StateA>();
    // A's entry is still running when Go exits A and enters B in full. Control then returns to A's
    // OnEnter, which is why "A.enter done" comes last, after A has already been exited.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"A.enter", "A.exit", "B.enter", "B.enter done", "A.enter done"}));
    EXPECT_EQ(fsm->CurrentState(), &b);
}

TEST_F(GameFSMTest, AnUnregisteredStateThrowsAndLeavesTheCurrentStateEntered) {
    auto fsm = Build(a);
    fsm->ChangeState<StateA>();
    // Drops the entries of the first change, so an empty journal below proves that neither an exit
    // nor an entry ran.
    journal.clear();
    EXPECT_THROW(fsm->ChangeState<Unregistered>(), std::out_of_range);
    EXPECT_TRUE(journal.empty()) << "the current state must not be left for a state that is not there";
    EXPECT_EQ(fsm->CurrentState(), &a);
    EXPECT_TRUE(logs.Contains("GameFSM: state Unregistered is not registered", platform::log::Level::Error));
}

TEST_F(GameFSMTest, TwoStatesOfOneClassAreAProgrammingError) {
    StateA second;
    container.RegisterInstance(a);
    container.RegisterInstance(second);
    // The duplicate is caught while the machine is being constructed, before any ChangeState.
    EXPECT_THROW(container.CreateFromNew<GameFSM>(), std::logic_error);
    EXPECT_TRUE(logs.Contains("GameFSM: state StateA is registered twice", platform::log::Level::Error));
}

TEST_F(GameFSMTest, GetStateFindsTheFirstFiledStateOfAClassOrNothing) {
    StateBChild child;
    auto fsm = Build(a, child, b);
    EXPECT_EQ(fsm->GetState<StateA>(), &a);
    EXPECT_EQ(fsm->GetState<StateB>(), &child); // a subclass is a B, and it was filed first
    EXPECT_EQ(fsm->GetState<Unregistered>(), nullptr);
    // The concrete class is the key: the subclass does not answer for its parent.
    fsm->ChangeState<StateB>();
    // child was filed before b and is also a StateB, so a lookup by cast would have entered child.
    // ChangeState matches the exact class and reaches b.
    EXPECT_EQ(fsm->CurrentState(), &b);
}

} // namespace
