// The newer meta's command queue and its stars command, on the game scope's container.
#include "shell/flow/CommandQueue.h"
#include "shell/flow/DooberSignals.h"
#include "shell/flow/ShowStarsAddedCommand.h"
#include "tests/shell/flow/FlowTestSupport.h"

namespace flow_test {
namespace {

using Zun::Command::CommandQueue;
using Zun::Command::ShowStarsAddedCommand;

// A command that records its runs and says what the test tells it.
class Probe final : public Zun::Command::InjectedCommand<Probe>,
                    public Corvane::InjectionFramework::IInjectable {
    // Names the field the container fills. The pointer starts null, so Execute() can tell from it
    // whether injection took place.
    CORVANE_INJECTABLE(Probe, d) { d.Field(&Probe::_gameInfo); }

public:
    // The log is held by reference and must outlive the queue that owns the probe; the test
    // declares it before the queue for that reason.
    Probe(std::vector<std::string>& log, std::string name, bool removable, bool executable)
        : m_Log(log), m_Name(std::move(name)), m_Removable(removable), m_Executable(executable) {}
    bool CanBeRemoved() const override { return m_Removable; }
    bool CanExecute() const override { return m_Executable; }
    // Awaits nothing, so a pass made up of probes finishes inside ExecuteCommands() without a
    // frame being stepped.
    platform::async::Task<> Execute(platform::async::CancellationToken) override {
        m_Log.push_back(m_Name + (_gameInfo ? " injected" : " bare"));
        co_return;
    }

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
    bool m_Removable, m_Executable;
    Game::GameInfo* _gameInfo = nullptr;
};

// Boots the game scope and notes the game time of each star flight signalled on the hub, so tests
// can check both how many stars flew and when. The listener also checks the size and the end
// points of every flight.
class CommandQueueTest : public GameFlowTest {
protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        Boot();
        // Compose() binds no GameInfo of its own, so it is resolved after Boot() has released the
        // installer. The container's object is the one the commands change.
        gameInfo = &Container().Get<Game::GameInfo>();
        hub.Get<Castle::Signals::DooberSignal>().AddListener(
            this, [this](const Qor::UI::DooberPayload& payload) {
                flights.push_back(Engine().GetTime().TimeSinceStart());
                EXPECT_EQ(payload.Size.x, 60);
                EXPECT_EQ(payload.OriginType, std::type_index(typeid(Home::NavBarButtonKey)));
                EXPECT_EQ(payload.TargetType, std::type_index(typeid(Home::CurrencyHudZunKey)));
            });
        screens.open.insert(FlowScreen::CurrencyHudScreenZun);
    }
    void TearDown() override {
        // The listener captures this fixture and is registered under its address, so it is removed
        // by the same key before the base tears down.
        hub.Get<Castle::Signals::DooberSignal>().RemoveListener(this);
        GameFlowTest::TearDown();
    }

    Game::GameInfo* gameInfo = nullptr;
    std::vector<double> flights;
};

TEST_F(CommandQueueTest, CommandsRunInOrderSkippingTheNotExecutableAndKeepingTheNotRemovable) {
    std::vector<std::string> log;
    CommandQueue queue(Container());
    queue.AddCommand(std::make_unique<Probe>(log, "a", true, true));
    queue.AddCommand(std::make_unique<Probe>(log, "skipped-kept", false, false));
    queue.AddCommand(std::make_unique<Probe>(log, "skipped-dropped", true, false));
    queue.AddCommand(std::make_unique<Probe>(log, "kept", false, true));
    queue.ExecuteCommands({});
    // Already-complete steps do not wait a frame: the pass is over at once.
    EXPECT_FALSE(queue.Running());
    // The four probes cover each pairing of removable and executable. Being skipped does not
    // protect a command: "a" and "skipped-dropped" leave the queue, while "skipped-kept" and
    // "kept" stay, which makes the count 2.
    EXPECT_EQ(log, (std::vector<std::string>{"a injected", "kept injected"}));
    EXPECT_EQ(queue.Count(), 2u);

    log.clear();
    // Both kept commands are visited again, but "skipped-kept" is still not executable, so one
    // line is logged.
    queue.ExecuteCommands({});
    EXPECT_EQ(log, (std::vector<std::string>{"kept injected"}));
}

TEST_F(CommandQueueTest, ThreeStarsFlyHalfASecondApartThenTheCountClears) {
    gameInfo->StarsEarned = 3;
    CommandQueue queue(Container());
    // The argument sets how many stars fly; StarsEarned is set apart from it and is just the count
    // to be cleared.
    queue.AddCommand(std::make_unique<ShowStarsAddedCommand>(3));
    const double start = Engine().GetTime().TimeSinceStart();
    queue.ExecuteCommands({});
    StepSeconds(2.0);
    ASSERT_EQ(flights.size(), 3u);
    // A wait comes before each star, the first included, so they fly at 0.5, 1.0 and 1.5 seconds,
    // inside the 2 seconds stepped. The tolerance allows for time moving in whole frames.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(flights[i] - start, 0.5 * static_cast<double>(i + 1), 0.02) << i;
    EXPECT_EQ(gameInfo->StarsEarned, 0);
    EXPECT_EQ(queue.Count(), 0u);
}

TEST_F(CommandQueueTest, NoStarsClearsTheCountAtOnce) {
    gameInfo->StarsEarned = 2;
    CommandQueue queue(Container());
    queue.AddCommand(std::make_unique<ShowStarsAddedCommand>(0));
    // No frame is stepped after this call, so the checks below show that a command with no stars
    // completes without waiting.
    queue.ExecuteCommands({});
    EXPECT_TRUE(flights.empty());
    EXPECT_EQ(gameInfo->StarsEarned, 0);
    EXPECT_FALSE(queue.Running());
}

TEST_F(CommandQueueTest, CancellingDuringAWaitStillFliesThatStarThenEnds) {
    gameInfo->StarsEarned = 3;
    CommandQueue queue(Container());
    queue.AddCommand(std::make_unique<ShowStarsAddedCommand>(3));
    platform::async::CancellationTokenSource source;
    queue.ExecuteCommands(source.Token());
    StepSeconds(0.7); // first star flown, second wait running
    source.Cancel();
    // Runs to 2.2 seconds, well past the 1.5 at which the third star would have flown. Two flights
    // therefore mean the cancelled wait released the second star and the third was dropped, with
    // the count still cleared and the command removed.
    StepSeconds(1.5);
    EXPECT_EQ(flights.size(), 2u);
    EXPECT_EQ(gameInfo->StarsEarned, 0);
    EXPECT_EQ(queue.Count(), 0u);
}

TEST_F(CommandQueueTest, AddingDuringAPassFailsThatPass) {
    CommandQueue queue(Container());
    queue.AddCommand(std::make_unique<ShowStarsAddedCommand>(1));
    queue.ExecuteCommands({});
    // The first command is still in its half-second wait, so the pass is open when this one
    // arrives. The queue accepts the newcomer, and it is the running pass that ends with a logged
    // error.
    queue.AddCommand(std::make_unique<ShowStarsAddedCommand>(1));
    StepSeconds(1.0);
    EXPECT_FALSE(queue.Running());
    EXPECT_EQ(queue.Count(), 2u); // the failed pass removes nothing
    EXPECT_TRUE(logs.Contains("added during a pass"));
}

} // namespace
} // namespace flow_test
