// The pushdown automaton: transition order, FromAny scope, the history stacks and hook order.
#include "framework/commons/Automaton.h"
#include "framework/commons/StateStacks.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace LudrekVantorel::Commons::PushdownAutomaton;

namespace {

// Shared log for the hook calls. States built on the same Journal append to one list, so the order
// of its lines is the order in which hooks of different states ran.
struct Journal {
    std::vector<std::string> lines;
};

class NamedState final : public IState {
public:
    // The state keeps the journal's address, not a copy, so the journal must outlive it.
    NamedState(std::string name, Journal& journal) : m_Name(std::move(name)), m_Journal(&journal) {}
    void OnEntry() override { m_Journal->lines.push_back("enter " + m_Name); }
    void OnExit() override { m_Journal->lines.push_back("exit " + m_Name); }
    void OnTick() override { m_Journal->lines.push_back("tick " + m_Name); }

private:
    std::string m_Name;
    Journal* m_Journal;
};

class AutomatonTest : public ::testing::Test {
protected:
    // Declared before the states that keep its address: members are destroyed in reverse order, so
    // the journal is still alive while they go.
    Journal journal;
    NamedState a{"A", journal}, b{"B", journal}, c{"C", journal}, d{"D", journal}, lone{"Lone", journal};
    static Guard Always() {
        return [] { return true; };
    }
};

} // namespace

TEST_F(AutomatonTest, FirstDeclaredValidTransitionWins) {
    bool toC = true;
    AutomatonBuilder builder;
    // B's refused guard shows that the search goes on past a transition that does not hold. C is
    // then the first that does, and D, declared later for the same state, loses although its guard
    // holds too.
    builder.From(a).To(b, [] { return false; }).To(c, [&] { return toC; });
    builder.From(a).To(d, Always()); // later declaration, also valid
    auto automaton = builder.Build(a);
    automaton->Tick();
    EXPECT_EQ(automaton->CurrentState(), &c);
}

TEST_F(AutomatonTest, NoEntryHookAtConstructionAndTickWithoutTransitionOnlyTicks) {
    AutomatonBuilder builder;
    builder.From(a).To(b, [] { return false; });
    auto automaton = builder.Build(a);
    // Build makes A the current state without calling its OnEntry.
    EXPECT_TRUE(journal.lines.empty());
    automaton->Tick();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"tick A"}));
}

TEST_F(AutomatonTest, FromAnyCoversMentionedStatesExceptTheExcluded) {
    AutomatonBuilder builder;
    // The argument of FromAny is the state left out, not a source. A and C count as mentioned
    // because they are targets here.
    builder.FromAny(b).To(a, Always()).To(c, Always());
    builder.From(lone).ToPrevious(Always()); // mentions Lone too
    builder.From(d);                         // no transitions: mentions nothing
    // A second table is built on its own so that its lists can be queried state by state. Lone
    // does not appear in it.
    auto table = [&] {
        TransitionTable::Builder tb;
        tb.FromAny(b).To(a, Always()).To(c, Always());
        tb.From(d);
        return tb.Build();
    }();
    // The same list serves all four lookups. B and D come after C's two entries, so their count of
    // 0 also shows that a failed lookup leaves nothing stale behind.
    TransitionList list;
    struct Case {
        IState* state;
        bool has;
        size_t count;
    };
    for (const Case& k : {Case{&a, true, 2}, Case{&c, true, 2}, Case{&b, false, 0}, Case{&d, false, 0}}) {
        EXPECT_EQ(table->TryGetTransitions(k.state, list), k.has);
        EXPECT_EQ(list.size(), k.count);
    }
    // Lone is mentioned by a later declaration, so FromAny reaches it as well.
    auto automaton = builder.Build(lone);
    automaton->Tick(); // FromAny was declared before Lone's own back transition
    EXPECT_EQ(automaton->CurrentState(), &a);
}

TEST_F(AutomatonTest, BackToPreviousRunsHooksInOrderAndEmptiesTheStack) {
    bool go = false, back = false;
    AutomatonBuilder builder;
    builder.From(a).To(b, [&] { return go; });
    builder.From(b).ToPrevious([&] { return back; });
    auto automaton = builder.Build(a);
    automaton->OnTransitioning.Add([&] { journal.lines.push_back("transitioning"); });
    automaton->OnTransitioned.Add([&] { journal.lines.push_back("transitioned"); });
    go = true;
    automaton->Tick();
    // TryGetPreviousState looks at the top of the history without removing it; the back transition
    // further down still finds A there.
    IState* previous = nullptr;
    ASSERT_TRUE(automaton->TryGetPreviousState(previous));
    EXPECT_EQ(previous, &a);
    go = false;
    back = true;
    // Drops the lines of the trip from A to B, so that the comparison covers just the way back.
    journal.lines.clear();
    automaton->Tick();
    EXPECT_EQ(automaton->CurrentState(), &a);
    EXPECT_EQ(automaton->Stack().Count(), 0);
    // Both events fall between the exit of the old state and the entry of the new one. The new
    // state is also ticked within the Tick that entered it.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"exit B", "transitioning", "transitioned", "enter A", "tick A"}));
}

TEST_F(AutomatonTest, BackTransitionWithEmptyHistoryGivesTheNextOneItsChance) {
    AutomatonBuilder builder;
    // The first guard holds, but there is no previous state to go to. That counts as no match
    // rather than ending the search, so C is reached in the same Tick.
    builder.From(a).ToPrevious(Always()).To(c, Always());
    auto automaton = builder.Build(a);
    automaton->Tick();
    EXPECT_EQ(automaton->CurrentState(), &c);
}

TEST_F(AutomatonTest, DropOutHistoryForgetsTheOldestAndNeverPopsWhenEmpty) {
    // A -> B -> C -> D pushes A, B, C; capacity 2 keeps B and C.
    int step = 0;
    AutomatonBuilder builder;
    // The guards read step by reference, so the loop below decides on each Tick which of them
    // hold.
    builder.From(a).To(b, [&] { return step == 0; });
    builder.From(b).To(c, [&] { return step == 1; }).ToPrevious([&] { return step >= 4; });
    builder.From(c).To(d, [&] { return step == 2; }).ToPrevious([&] { return step >= 4; });
    // A back transition must not push the state it leaves. If D were remembered at step 3, C would
    // go back to D at step 4 instead of on to B.
    builder.From(d).ToPrevious([&] { return step >= 3; });
    auto automaton = builder.Build(a, 2);
    std::vector<IState*> visited;
    // Steps 0 to 2 go forward to B, C and D, and pushing C drops A. Step 3 pops C, step 4 pops B,
    // and steps 5 and 6 find nothing left, since A has been forgotten.
    for (step = 0; step < 7; ++step) {
        automaton->Tick();
        visited.push_back(automaton->CurrentState());
    }
    // D back to C, C back to B, then B's back transition finds the history empty and stays.
    EXPECT_EQ(visited, (std::vector<IState*>{&b, &c, &d, &c, &b, &b, &b}));
}

TEST_F(AutomatonTest, ResetReturnsToInitialStateWithEmptyHistory) {
    AutomatonBuilder builder;
    builder.From(a).To(b, Always());
    auto automaton = builder.Build(a);
    // Leaves A in the history, so that Reset has something to clear.
    automaton->Tick();
    ASSERT_EQ(automaton->CurrentState(), &b);
    journal.lines.clear();
    automaton->Reset();
    // Starts as a real state, so the null afterwards shows that a failed lookup overwrites the
    // output.
    IState* previous = &c;
    EXPECT_FALSE(automaton->TryGetPreviousState(previous));
    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(automaton->CurrentState(), &a);
    // Reset changes the state silently: B gets no exit call and A no entry call.
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(AutomatonTest, GuardsSkipEmptyEntriesAndStopAtTheFirstFalse) {
    int secondCalls = 0;
    // An empty Guard neither blocks the transition nor gets called; the decision falls to the
    // guard after it.
    Transition nullThenTrue(&b, {Guard{}, [] { return true; }});
    // The second guard would count its own call and return true, so a count of 0 proves that the
    // check stopped at the first false.
    Transition falseFirst(&b, {[] { return false; }, [&] { return ++secondCalls > 0; }});
    // With no guards nothing can refuse, so the transition is valid even without a target.
    // Validity and having a target are separate questions, and a caller has to ask both.
    Transition unguarded(nullptr, {});
    EXPECT_TRUE(nullThenTrue.IsValid());
    EXPECT_FALSE(falseFirst.IsValid());
    EXPECT_EQ(secondCalls, 0);
    EXPECT_TRUE(unguarded.IsValid());
    IState* target = &c;
    EXPECT_FALSE(unguarded.TryGetTarget(target));
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(unguarded.Description(), "Empty description");
}

TEST_F(AutomatonTest, MissingConstructionArgumentsAreNamed) {
    // A usable table, so that each call below has exactly one bad argument and the message can be
    // tied to it.
    auto table = TransitionTable::Builder{}.Build();
    // A generic parameter, because each lambda has a type of its own. Returning without an
    // exception is recorded as a failure, and the message must match character for character.
    auto expectMessage = [](auto make, const char* text) {
        try {
            make();
            ADD_FAILURE() << "no error for " << text;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), text);
        }
    };
    expectMessage([&] { Automaton(nullptr, table, std::make_unique<UnlimitedStack>()); },
                  "Invalid initialState reference.");
    expectMessage([&] { Automaton(&a, nullptr, std::make_unique<UnlimitedStack>()); },
                  "Invalid transitionTable reference.");
    expectMessage([&] { Automaton(&a, table, nullptr); }, "Invalid stack reference.");
}

TEST(StateStackTest, DropOutStackRingAndEmptyFailures) {
    Journal j;
    NamedState s1{"1", j}, s2{"2", j}, s3{"3", j}, s4{"4", j};
    DropOutStack full(3);
    for (IState* s : {&s1, &s2, &s3})
        full.Push(s);
    EXPECT_EQ(full.Count(), 3);
    EXPECT_EQ(full.Peek(), &s3);
    // The ring is full with 1, 2, 3. The fourth push takes the oldest slot, so the count stays 3
    // and the pops give 4, 3, 2.
    full.Push(&s4); // overwrites s1
    EXPECT_EQ(full.Count(), 3);
    EXPECT_EQ(full.Pop(), &s4);
    EXPECT_EQ(full.Pop(), &s3);
    EXPECT_EQ(full.Pop(), &s2);
    // The stack itself throws when empty, whereas the automaton's TryGetPreviousState reports the
    // same situation by returning false.
    EXPECT_THROW(full.Pop(), std::out_of_range);
    // One entry goes in first, so that Clear has something to remove before Peek is tried.
    full.Push(&s1);
    full.Clear();
    EXPECT_THROW(full.Peek(), std::out_of_range);

    // A negative capacity is taken as 0, and a push is then ignored instead of failing.
    DropOutStack none(-4); // remembers nothing
    none.Push(&s1);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.Capacity(), 0);

    UnlimitedStack unlimited;
    EXPECT_THROW(unlimited.Peek(), std::out_of_range);
    EXPECT_THROW(unlimited.Pop(), std::out_of_range);
    unlimited.Push(&s1);
    unlimited.Push(&s2);
    EXPECT_EQ(unlimited.Pop(), &s2);
    EXPECT_EQ(unlimited.Peek(), &s1);
}
