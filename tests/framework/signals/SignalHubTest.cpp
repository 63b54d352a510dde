// Attach, detach and dispatch through the signal hub.
#include "framework/signals/SignalHub.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Corvane::SignalHub;

namespace {

// The numeric values appear in the expected text: Raid is 2, hence "start 2" below.
enum class GameMode { Main, Survival, Raid };
class ModeStartSignal : public ASignal<GameMode> {};
class ModeEndSignal : public ASignal<GameMode> {};
class PingSignal : public ASignal<> {};
class DooberSignal : public ASignal<std::string, int, float> {};

// The tests pass the address of a Key, not its contents, so two keys with the same id would still
// be two listeners.
struct Key {
    int id;
};

class SignalHubTest : public ::testing::Test {
protected:
    SignalHub hub;
    std::vector<std::string> calls;
    Key a{1}, b{2}, c{3};
};

TEST_F(SignalHubTest, OneInstancePerSignalClassCarryingItsValues) {
    EXPECT_EQ(&hub.Get<ModeStartSignal>(), &hub.Get<ModeStartSignal>());
    hub.Get<ModeStartSignal>().AddListener(
        &a, [&](GameMode m) { calls.push_back("start " + std::to_string(static_cast<int>(m))); });
    // Same value type as the start signal but another class. The hub's end signal is not
    // dispatched here, so an "end" entry would mean that the two classes share an instance.
    hub.Get<ModeEndSignal>().AddListener(
        &a, [&](GameMode m) { calls.push_back("end " + std::to_string(static_cast<int>(m))); });
    hub.Get<PingSignal>().AddListener(&a, [&] { calls.push_back("ping"); });
    hub.Get<DooberSignal>().AddListener(&a, [&](const std::string& what, int count, float seconds) {
        calls.push_back(what + " " + std::to_string(count) + " " + std::to_string(seconds));
    });
    hub.Get<ModeStartSignal>().Dispatch(GameMode::Raid);
    hub.Get<PingSignal>().Dispatch();
    hub.Get<DooberSignal>().Dispatch("gem", 5, 0.5f);
    // std::to_string writes a float with six decimals, which turns 0.5 into "0.500000".
    EXPECT_EQ(calls, (std::vector<std::string>{"start 2", "ping", "gem 5 0.500000"}));
    ModeEndSignal unheard;
    unheard.Dispatch(GameMode::Main); // nobody listens: nothing happens
}

TEST_F(SignalHubTest, SecondAttachOfOneKeyThrowsAndKeepsTheFirst) {
    auto& signal = hub.Get<PingSignal>();
    signal.AddListener(&a, [&] { calls.push_back("first"); });
    // The key decides, not the handler: another lambda under the same key is refused, and the
    // first one stays attached, as the dispatch below shows.
    EXPECT_THROW(signal.AddListener(&a, [&] { calls.push_back("second"); }), SignalAlreadyAttachedException);
    signal.AddListener(nullptr, [&] { calls.push_back("null key"); }); // ignored
    signal.Dispatch();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_EQ(signal.ListenerCount(), 1u);
}

TEST_F(SignalHubTest, EachKeyDetachesOnlyItsOwnAttachment) {
    auto& signal = hub.Get<PingSignal>();
    // One function under two keys, so a detach has to go by key. If it matched the handler,
    // removing a would silence b as well.
    std::function<void()> shared = [&] { calls.push_back("shared"); };
    signal.AddListener(&a, shared);
    signal.AddListener(&b, shared);
    signal.RemoveListener(&a);
    signal.RemoveListener(&c);      // never attached
    signal.RemoveListener(nullptr); // ignored
    signal.Dispatch();
    EXPECT_EQ(calls, std::vector<std::string>{"shared"});
    EXPECT_FALSE(signal.IsAttached(&a));
    EXPECT_TRUE(signal.IsAttached(&b));
}

TEST_F(SignalHubTest, ReattachedKeyIsDetachedOnceByRemoveAll) {
    auto& ping = hub.Get<PingSignal>();
    auto& start = hub.Get<ModeStartSignal>();
    // Attach, detach and attach again leaves two entries for ping in the key's list but one live
    // attachment. RemoveAllListeners has to cope with the entry that finds nothing left to detach.
    ping.AddListener(&a, [&] { calls.push_back("ping a"); });
    ping.RemoveListener(&a);
    ping.AddListener(&a, [&] { calls.push_back("ping a again"); }); // listed twice for the key now
    start.AddListener(&a, [&](GameMode) { calls.push_back("start a"); });
    start.AddListener(&b, [&](GameMode) { calls.push_back("start b"); });
    ping.Dispatch();
    // Takes a off both signals in one call. The listener of b on the start signal stays, which
    // gives "start b".
    hub.RemoveAllListeners(&a);
    hub.RemoveAllListeners(&c); // never attached: nothing
    ping.Dispatch();
    start.Dispatch(GameMode::Main);
    EXPECT_EQ(calls, (std::vector<std::string>{"ping a again", "start b"}));
    // Once detached the key can join again.
    ping.AddListener(&a, [&] { calls.push_back("back"); });
    ping.Dispatch();
    EXPECT_EQ(calls.back(), "back");
}

TEST_F(SignalHubTest, DispatchRunsTheHandlersPresentWhenItStarted) {
    auto& signal = hub.Get<PingSignal>();
    // The handler changes the list that is being walked. The first dispatch still runs a and b and
    // leaves out c; the second sees the changed list and runs c alone.
    signal.AddListener(&a, [&] {
        calls.push_back("a");
        // After detaching itself the lambda goes on using its captures, so the dispatch has to
        // keep the running handler alive until it returns.
        signal.RemoveListener(&a); // itself
        signal.RemoveListener(&b); // a later one
        signal.AddListener(&c, [&] { calls.push_back("c"); });
    });
    signal.AddListener(&b, [&] { calls.push_back("b"); });
    signal.Dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    signal.Dispatch();
    EXPECT_EQ(calls, std::vector<std::string>{"c"});
}

TEST_F(SignalHubTest, RemoveAllDuringDispatchStillCallsThatDispatchsHandlers) {
    auto& signal = hub.Get<PingSignal>();
    // The first dispatch calls a and then b, although b is already detached by then. The second
    // calls a only, hence a, b, a.
    signal.AddListener(&a, [&] {
        calls.push_back("a");
        hub.RemoveAllListeners(&b);
    });
    signal.AddListener(&b, [&] { calls.push_back("b"); });
    signal.Dispatch();
    signal.Dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(SignalHubTest, ThrowingHandlerEndsTheDispatch) {
    auto& signal = hub.Get<PingSignal>();
    // The exception leaves Dispatch and reaches the caller, so b, attached later, gets no call.
    signal.AddListener(&a, [] { throw std::runtime_error("handler failed"); });
    signal.AddListener(&b, [&] { calls.push_back("b"); });
    EXPECT_THROW(signal.Dispatch(), std::runtime_error);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SignalHubTest, NewHubStartsTheSharedKeyListsAfresh) {
    auto& first = hub.Get<PingSignal>();
    first.AddListener(&a, [&] { calls.push_back("a"); });
    // Constructing a second hub resets the per-key lists that hubs share. The attachments
    // themselves live in the signals and survive, so the first hub's signal still calls a.
    SignalHub second;
    hub.RemoveAllListeners(&a); // the lists that named the attachment are gone
    first.Dispatch();
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    // Detaching at the signal does not depend on the shared lists, so it still works after they
    // were reset.
    first.RemoveListener(&a);
    EXPECT_EQ(first.ListenerCount(), 0u);
}

} // namespace
