// The plain tab screens: the play screen shows the level world with the start view or the
// upgrade view of the original game, by mode and level, and takes both away again; the powers
// and upgrade screens switch to the menu music.
#include "meta/home/TabScreens.h"

#include "framework/signals/SignalHub.h"
#include "level/run/RunViews.h"
#include "platform/core/Object.h"
#include "shell/config/DebugRemoteConfigSettings.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/feedback/SoundManager.h"
#include "shell/flow/FlowContracts.h"
#include "shell/flow/FlowSignals.h"
#include "shell/player/QvPlayerData.h"
#include "tests/platform/sdk/SdkTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

struct FakeRun final : Game::IRunLoop {
    void ResetLevel() override {}
    void ClearLevel() override {}
    void ShowUpgradeScreen() override {}
    void HideUpgradeScreen() override {}
    bool IsSurvival() const override { return survival; }
    void SetSurvival(bool on) override { survival = on; }
    void SetPlayerLevelCheat(int) override {}
    void LevelCompleted() override {}
    void GameOver() override {}
    bool survival = true;
};

// Writes each Show and Hide into the journal by view name and answers the other queries with
// constants. IsShown stays false whatever was shown, so the journal is the record to check.
struct FakeViews final : Level::IRunViews {
    void Show(Level::RunView view) override {
        journal.push_back("show " + std::string(Level::ToString(view)));
    }
    void Hide(Level::RunView view) override {
        journal.push_back("hide " + std::string(Level::ToString(view)));
    }
    bool IsShown(Level::RunView) const override { return false; }
    bool TapLabelShown() const override { return true; }
    bool RetryButtonShown() const override { return true; }
    bool LevelCompletedTapShown() const override { return true; }
    bool ReviveAlreadyUsed() const override { return true; }
    void SetReviveAlreadyUsed(bool) override {}
    void DangerDone() override {}
    void StopTutorialHand() override {}
    void CancelBonusWheel() override {}
    void SetOfflinePopupLastTime(float) override {}
    // The callback runs on the spot, so a caller that waits for the offline popup goes on at once.
    // It must not be empty, as calling an empty std::function throws.
    void ShowOffline(std::function<void()> done) override { done(); }
    void HideGemCounter() override {}
    void OpenSurvivalHomeTab(bool) override {}
    Journal journal;
};

// Holds the play screen, the level world it switches on and off, and the fakes. The fakes are
// plain members, which the global bindings only point to.
class TabScreensTest : public sdk_test::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        sound = Create("SoundManager")->AddComponent<SoundManager>();
        world = Create("World");
        gameManager = world->AddComponent<Game::GameManager>();
        // The world starts hidden so that a later ActiveSelf of true can only come from Open.
        world->SetActive(false);
        platform::Object* object = Create("PlayScreen");
        screen = object->AddComponent<Home::PlayScreen>();
        screen->_gameManager = gameManager;
        screen->_signalHub = &hub;
        // The mode signal is written to the views' journal, not to a list of its own, which lets a
        // test require that the mode is announced before the start view shows.
        hub.Get<Signals::GameModeStartSignal>().AddListener(this, [this](Signals::GameMode mode) {
            views.journal.push_back("start mode " + std::to_string(static_cast<int>(mode)));
        });
    }
    void TearDown() override {
        // Both bindings point into this fixture and would dangle once it is destroyed, so they are
        // cleared first. The level index is static and would carry over into the next test.
        Level::IRunViews::Bind(nullptr);
        Game::IRunLoop::SetInstance(nullptr);
        QvPlayerData::set_levelIndex(0);
        hub.RemoveAllListeners(this);
        SdkTest::TearDown();
    }
    // Turns the flag into a loaded preserveOriginalGame setting, so the screen learns the mode
    // through the config manager as it would from remote values.
    void Mode(bool original) {
        auto settings = std::make_shared<DebugRemoteConfigSettings>();
        settings->Load(
            {{"Enabled", true},
             {"items", {{"QvGameManager.GameGlobalsRemote", {{"preserveOriginalGame", original}}}}}},
            "test");
        // A manager takes its settings once: each mode has its own.
        remote = std::make_unique<Project::RemoteConfigManager>();
        remote->Initialize(settings);
        // Replacing the manager destroyed the one before it, and the screen still holds that old
        // pointer until this line, so it must run before the next Open.
        screen->_remoteConfigManager = remote.get();
    }
    void WithRun() {
        Game::IRunLoop::SetInstance(&run);
        Level::IRunViews::Bind(&views);
    }

    std::unique_ptr<Project::RemoteConfigManager> remote;
    Corvane::SignalHub::SignalHub hub;
    FakeRun run;
    FakeViews views;
    SoundManager* sound = nullptr;
    platform::Object* world = nullptr;
    Game::GameManager* gameManager = nullptr;
    Home::PlayScreen* screen = nullptr;
};

TEST_F(TabScreensTest, PlayScreenShowsTheViewOfTheModeAndLevel) {
    struct Case {
        bool original;
        int levelIndex;
        Journal opening;
    } cases[] = {
        // The newer meta announces the main mode and always starts from the start view.
        {false, 5, {"start mode 0", "show ClassicScreen"}},
        // The original game's first two levels start at once; later ones from the upgrades.
        {true, 0, {"hide UpgradeScreen", "show ClassicScreen"}},
        {true, 1, {"hide UpgradeScreen", "show ClassicScreen"}},
        {true, 2, {"show UpgradeScreen", "hide ClassicScreen"}},
    };
    WithRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "original " << c.original << " level " << c.levelIndex);
        Mode(c.original);
        QvPlayerData::set_levelIndex(c.levelIndex);
        // Survival mode and game music are the opposite of what Open should leave behind. Without
        // setting them again in each pass, later cases would pass on the state left by the first.
        run.survival = true;
        sound->PlayGameMusic();
        views.journal.clear();

        screen->Open(nullptr, {});
        EXPECT_EQ(views.journal, c.opening);
        EXPECT_TRUE(world->ActiveSelf()) << "the level world shows";
        EXPECT_FALSE(run.survival) << "the play tab is the main mode";
        EXPECT_EQ(sound->state, MusicState::menu);

        // Dropping the opening entries leaves just those of Close, which hides both views in the
        // same order in each case, whichever of them was showing.
        views.journal.clear();
        screen->Close({});
        EXPECT_EQ(views.journal, (Journal{"hide UpgradeScreen", "hide ClassicScreen"}));
        EXPECT_FALSE(world->ActiveSelf());
    }
}

TEST_F(TabScreensTest, PlayScreenWithoutALevelRunOnlyShowsTheWorld) {
    Mode(false);
    Level::IRunViews::Bind(&views); // views alone: no run loop to play them
    screen->Open(nullptr, {});
    EXPECT_TRUE(world->ActiveSelf());
    EXPECT_EQ(sound->state, MusicState::menu);
    screen->Close({});
    EXPECT_FALSE(world->ActiveSelf());
    // The mode signal would land in this journal too, so an empty one also means that the mode is
    // not announced without a run loop.
    EXPECT_TRUE(views.journal.empty()) << "nothing is told when there is no level run";
}

TEST_F(TabScreensTest, PowersAndUpgradeScreensPlayTheMenuMusic) {
    auto* powers = Create("Powers")->AddComponent<Home::PowersScreen>();
    auto* upgrades = Create("Upgrades")->AddComponent<Home::UpgradeScreen>();
    for (Corvane::UIFramework::UIScreenBase* s :
         std::initializer_list<Corvane::UIFramework::UIScreenBase*>{powers, upgrades}) {
        // Moves the music off the menu state before each Open; otherwise the second screen would
        // pass on what the first one left.
        sound->PlayCityMusic();
        s->Open(nullptr, {});
        EXPECT_EQ(sound->state, MusicState::menu);
        s->Close({});
    }
}

} // namespace
