/*
 * Each fake privately inherits a small recorder that appends a line to a journal owned by the
 * test. Methods that ask for an action mostly do nothing beyond that line, while queries answer
 * from public fields the test sets beforehand, so the code under test can be steered down one
 * branch or another. FakeFlowScreens goes further and keeps a working set of open screens with
 * opening hooks and closing handlers, so calls made from inside those callbacks land in the
 * journal at the point where they happen.
 */
#pragma once
// Stand-ins for what the game flow asks of the level run, the crowd, the original game and the
// castle meta's screens. Every fake writes what it was asked into one shared journal, in call
// order ("RunLoop.ResetLevel", "Screens.Open Home.NavBarScreen"), so a test reads the whole
// road; each is filed under its interface when bound.
#include "framework/di/InjectDescriptor.h"
#include "shell/flow/FlowContracts.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace flow_fakes {

using Journal = std::vector<std::string>;

// Each fake inherits this constructor, so it is built from the test's journal. Only the address is
// kept: the journal must outlive the fakes, and passing the same one to all of them is what puts
// their calls in one order.
class Recorder {
public:
    explicit Recorder(Journal& journal) : m_Journal(&journal) {}

protected:
    void Note(std::string entry) const { m_Journal->push_back(std::move(entry)); }

private:
    Journal* m_Journal;
};

class FakeRunLoop final : public Game::IRunLoop, public Corvane::InjectionFramework::IInjectable, Recorder {
    CORVANE_INJECTABLE(FakeRunLoop, d) { d.Implements<Game::IRunLoop>(); }
    using Recorder::Recorder;

    void ResetLevel() override { Note("RunLoop.ResetLevel"); }
    void ClearLevel() override { Note("RunLoop.ClearLevel"); }
    void ShowUpgradeScreen() override { Note("RunLoop.ShowUpgradeScreen"); }
    void HideUpgradeScreen() override { Note("RunLoop.HideUpgradeScreen"); }
    bool IsSurvival() const override { return isSurvival; }
    void SetSurvival(bool survival) override { isSurvival = survival; }
    void SetPlayerLevelCheat(int levelIndex) override {
        Note("RunLoop.SetPlayerLevelCheat " + std::to_string(levelIndex));
    }
    void LevelCompleted() override { Note("RunLoop.LevelCompleted"); }
    void GameOver() override { Note("RunLoop.GameOver"); }

    bool isSurvival = false;
};

class FakeLevelManager final : public Game::ILevelManager,
                               public Corvane::InjectionFramework::IInjectable,
                               Recorder {
    CORVANE_INJECTABLE(FakeLevelManager, d) { d.Implements<Game::ILevelManager>(); }
    using Recorder::Recorder;

    // The index shows up in the journal but does not affect the answer: asking for 3 or 7 returns
    // the same opponentLevel.
    int GetOpponentLevel(int levelIndex) const override {
        Note("LevelManager.GetOpponentLevel " + std::to_string(levelIndex));
        return opponentLevel;
    }
    void LevelUp() override { Note("LevelManager.LevelUp"); }
    int GoodGuyCount() const override { return goodGuys; }

    int opponentLevel = -1; // what the catalogue answers
    int goodGuys = 0;
};

class FakePowerManager final : public Powers::IPowerManager,
                               public Corvane::InjectionFramework::IInjectable,
                               Recorder {
    CORVANE_INJECTABLE(FakePowerManager, d) { d.Implements<Powers::IPowerManager>(); }
    using Recorder::Recorder;

    void OnLevelCompleted() override { Note("Powers.OnLevelCompleted"); }
    void UnlockAllPowers() override { Note("Powers.UnlockAllPowers"); }
};

class FakeOriginalGame final : public Original::IOriginalGame,
                               public Corvane::InjectionFramework::IInjectable,
                               Recorder {
    CORVANE_INJECTABLE(FakeOriginalGame, d) { d.Implements<Original::IOriginalGame>(); }
    using Recorder::Recorder;

    void HideUpgradeScreenView() override { Note("Original.HideUpgradeScreenView"); }
    void InitSurvivalScreen() override { Note("Original.InitSurvivalScreen"); }
    void ShowSurvivalScreen() override { Note("Original.ShowSurvivalScreen"); }
    void HideSurvivalScreen() override { Note("Original.HideSurvivalScreen"); }
    int SurvivalUnlocksAtLevel() const override { return survivalUnlocksAt; }
    bool SurvivalPopupDisplayed() const override { return survivalPopupDisplayed; }
    void ShowSurvivalPopup() override { Note("Original.ShowSurvivalPopup"); }
    bool CanOpenChestRoom() const override { return canOpenChestRoom; }
    void ResetChestRoomKeys() override { Note("Original.ResetChestRoomKeys"); }
    void ShowChestRoom() override { Note("Original.ShowChestRoom"); }
    void FadeOutDangerScreen() override { Note("Original.FadeOutDangerScreen"); }
    // The status is written as its enumerator's number, so expected journal lines depend on the
    // values in GameStatus.
    void LevelFinished(Original::GameStatus status) override {
        Note("Original.LevelFinished " + std::to_string(static_cast<int>(status)));
    }
    void LevelStart() override { Note("Original.LevelStart"); }
    void SurvivalModeEnd(int maxLevel) override {
        Note("Original.SurvivalModeEnd " + std::to_string(maxLevel));
    }
    void Raid(const Original::RaidReport& report) override {
        // The line carries no details; the report itself is copied into raids, whose entries
        // follow the order of these lines.
        Note("Original.Raid");
        raids.push_back(report);
    }
    void FillChestRoomKeys() override { Note("Original.FillChestRoomKeys"); }

    int survivalUnlocksAt = 30;
    // ShowSurvivalPopup does not set this; a test that needs the popup to count as shown sets it
    // itself.
    bool survivalPopupDisplayed = false;
    bool canOpenChestRoom = false;
    std::vector<Original::RaidReport> raids;
};

// Screens open and close at once; a close of an open screen runs its closing handlers first.
class FakeFlowScreens final : public Game::Flow::IFlowScreens,
                              public Corvane::InjectionFramework::IInjectable,
                              Recorder {
    CORVANE_INJECTABLE(FakeFlowScreens, d) { d.Implements<Game::Flow::IFlowScreens>(); }
    using Recorder::Recorder;
    using FlowScreen = Game::Flow::FlowScreen;

    // The screen joins the open set before its hook runs, so the hook finds IsOpen true and
    // whatever it records follows this line. Opening a screen that is already open records again
    // and runs the hook again.
    void Open(FlowScreen screen) override {
        Note("Screens.Open " + std::string(Game::Flow::ToString(screen)));
        open.insert(screen);
        if (auto it = onOpen.find(screen); it != onOpen.end()) it->second();
    }
    // Closing a screen that is not open leaves no line and runs no handlers. Otherwise handlers
    // run in the order they were added, since tokens only grow and the map sorts by them. The
    // screen still counts as open until the last one returns, so a handler must not close the same
    // screen again. Handlers stay registered for the next close until removed.
    void Close(FlowScreen screen) override {
        if (!open.contains(screen)) return;
        Note("Screens.Close " + std::string(Game::Flow::ToString(screen)));
        auto handlers = closing[screen]; // a handler may remove itself
        // The loop walks the copy, so a handler taken off by an earlier one still runs in this
        // close.
        for (auto& [token, handler] : handlers)
            handler();
        open.erase(screen);
    }
    bool IsOpen(FlowScreen screen) const override { return open.contains(screen); }
    bool IsBuilt(FlowScreen screen) const override { return !standIns.contains(screen); }
    bool WasDisplayed(FlowScreen screen) const override { return displayed.contains(screen); }
    // One counter serves all screens: the first handler gets 1, the next gets 2 even on another
    // screen. A token must be removed with the screen it was issued for.
    int AddClosingHandler(FlowScreen screen, std::function<void()> handler) override {
        closing[screen].emplace(++lastToken, std::move(handler));
        return lastToken;
    }
    void RemoveClosingHandler(FlowScreen screen, int token) override { closing[screen].erase(token); }

    size_t ClosingHandlerCount(FlowScreen screen) const {
        auto it = closing.find(screen);
        return it == closing.end() ? 0 : it->second.size();
    }

    std::set<FlowScreen> open;
    // Filled by the test; Open does not add to it.
    std::set<FlowScreen> displayed;                     // once-only flags already set
    std::set<FlowScreen> standIns;                      // screens shown only by their stand-in
    std::map<FlowScreen, std::function<void()>> onOpen; // e.g. the bar entering its default tab
    std::map<FlowScreen, std::map<int, std::function<void()>>> closing;
    int lastToken = 0;
};

class FakeFlowAds final : public Game::Flow::IFlowAds,
                          public Corvane::InjectionFramework::IInjectable,
                          Recorder {
    CORVANE_INJECTABLE(FakeFlowAds, d) { d.Implements<Game::Flow::IFlowAds>(); }
    using Recorder::Recorder;

    void ShowBanner() override { Note("Ads.ShowBanner"); }
    void HideBanner() override { Note("Ads.HideBanner"); }
    void ShowInterstitial(std::string_view placement) override {
        Note("Ads.ShowInterstitial " + std::string(placement));
    }
};

class FakeMatchmakingLoot final : public Game::Flow::IMatchmakingLoot,
                                  public Corvane::InjectionFramework::IInjectable,
                                  Recorder {
    CORVANE_INJECTABLE(FakeMatchmakingLoot, d) { d.Implements<Game::Flow::IMatchmakingLoot>(); }
    using Recorder::Recorder;

    int DrawMatchmakingLevel() override {
        Note("Loot.DrawMatchmakingLevel");
        // Each draw gives the same drop until the test changes it.
        return drop;
    }
    int drop = 0;
};

} // namespace flow_fakes
