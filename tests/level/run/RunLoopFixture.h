/*
 * Puts a run loop on a scene whose surroundings are all fakes, ready for a test to tap and step.
 * SetUp binds the fakes to their static access points, lets a derived fixture add objects through
 * BeforeScene, then creates the scene and steps one frame, so a test starts in the main menu with
 * an empty journal. Tests steer the loop by setting plain fields on the fakes and read the outcome
 * from those fields, from counters and from the journal. Because the journal is shared, entries
 * from different fakes stand in the order in which they happened.
 */
#pragma once
// A game scene for the run loop: the SDK simulators with a channel bridge (so rewarded videos
// take time), fakes of the level builder, the views, the other level services and the camera
// rig, all writing into one journal, the run loop with its watchers on a scene object, and a
// digger without terrain (its switch is what the run loop turns).
#include "level/run/CrowdVisibilityManager.h"
#include "level/run/IdleTimer.h"
#include "level/run/LevelEndManager.h"
#include "level/run/QvGameManager.h"
#include "level/run/RunLevel.h"
#include "level/run/RunServices.h"
#include "level/run/RunViews.h"
#include "level/terrain/RuntimeCircleClipper.h"
#include "shell/monetization/VornSDK.h"
#include "tests/level/support/FakeGuy.h"
#include "tests/platform/sdk/SdkTestSupport.h"
#include "tests/shell/support/FlowFakes.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace level_test {

using flow_fakes::Journal;

// Building and clearing only leave journal entries. The unit lists belong to the test, so units
// added for one level are still there after a rebuild until the test removes them.
class FakeLevel final : public Level::IRunLevel {
public:
    explicit FakeLevel(Journal& journal) : m_Journal(&journal) {}
    void Init() override { m_Journal->push_back("Level.Init"); }
    void BuildLevel(int levelNumber) override {
        // The level number is part of the entry, so a test that looks for "Level.Build 0" counts
        // builds of level 0 alone.
        m_Journal->push_back("Level.Build " + std::to_string(levelNumber));
    }
    void ClearLevel() override { m_Journal->push_back("Level.Clear"); }
    void LevelUp() override { m_Journal->push_back("Level.LevelUp"); }
    // The span looks straight into the vector. Adding or clearing units can invalidate a span
    // taken earlier, so tests change the lists between frames.
    std::span<Crowd::IGuyController* const> GoodGuys() const override { return good; }
    std::span<Crowd::IGuyController* const> BadGuys() const override { return bad; }

    std::vector<Crowd::IGuyController*> good;
    std::vector<Crowd::IGuyController*> bad;

private:
    Journal* m_Journal;
};

// The defaults let a tap through: tap label, retry button and completed tap all read as shown. The
// revive reads as unused, so a lost level goes to the revive offer unless a test sets reviveUsed.
class FakeViews final : public Level::IRunViews {
public:
    explicit FakeViews(Journal& journal) : m_Journal(&journal) {}
    // Showing a view twice leaves one member in the set but two journal entries. Hide leaves no
    // entry, so only IsShown tells that a view has gone.
    void Show(Level::RunView view) override {
        shown.insert(view);
        m_Journal->push_back("Show " + std::string(Level::ToString(view)));
    }
    void Hide(Level::RunView view) override { shown.erase(view); }
    bool IsShown(Level::RunView view) const override { return shown.contains(view); }
    bool TapLabelShown() const override { return tapLabel; }
    bool RetryButtonShown() const override { return retryButton; }
    bool LevelCompletedTapShown() const override { return completedTap; }
    bool ReviveAlreadyUsed() const override { return reviveUsed; }
    void SetReviveAlreadyUsed(bool used) override { reviveUsed = used; }
    void DangerDone() override {}
    void StopTutorialHand() override {}
    void CancelBonusWheel() override { m_Journal->push_back("CancelBonusWheel"); }
    void SetOfflinePopupLastTime(float) override {}
    // The popup finishes inside the call, so whatever waits for it goes on in the same frame; an
    // empty callback is accepted.
    void ShowOffline(std::function<void()> done) override {
        m_Journal->push_back("ShowOffline");
        if (done) done();
    }
    void HideGemCounter() override {}
    void OpenSurvivalHomeTab(bool) override {}

    std::set<Level::RunView> shown;
    bool tapLabel = true;
    bool retryButton = true;
    bool completedTap = true;
    bool reviveUsed = false;

private:
    Journal* m_Journal;
};

class FakeServices final : public Level::IRunServices {
public:
    explicit FakeServices(Journal& journal) : m_Journal(&journal) {}
    void SetHapticsEnabled(bool enabled) override { haptics = enabled; }
    void VibrateLightImpact() override {}
    void QualityStartLevel() override {}
    void ClearRevives() override {}
    void AnalyticsLevelStart() override { m_Journal->push_back("Analytics.LevelStart"); }
    void AnalyticsSurvivalModeEnd(int) override {}
    QvOverride LevelOverride() const override { return {}; }

    bool haptics = false;

private:
    Journal* m_Journal;
};

// The camera rests by default, so it does not hold the idle count at 0; a test clears the sleeping
// field to imitate movement.
class FakeCamera final : public Crowd::ICrowdFollow {
public:
    void Init() override {}
    void SetFinalBattleStarted(bool started) override { finalBattle = started; }
    void SetLastTouch(const platform::Vec2&, const platform::Vec3&) override {}
    platform::Vec3 Position() const override { return {}; }
    bool Sleeping() const override { return sleeping; }
    bool sleeping = true;
    bool finalBattle = false;
};

class FakePowers final : public Powers::IPowerManager {
public:
    void StartLevel() override { ++levelsStarted; }
    void OnLevelCompleted() override {}
    // Only mission types 0 and 2 are added up, each in its own counter; progress for other types
    // is dropped.
    void IncrementMissionProgress(int missionType, int amount) override {
        if (missionType == 0) grassSteps += amount;
        if (missionType == 2) days += amount;
    }
    int levelsStarted = 0;
    int grassSteps = 0;
    int days = 0;
};

struct FakeHost final : IQvPlayerDataHost {
    // Reads the run loop's own static flag, so a test switches the mode in one place and both
    // sides agree.
    bool IsSurvival() const override { return QvGameManager::isSurvival; }
    QvOverride AttackOverride() const override { return {}; }
    QvOverride DefenseOverride() const override { return {}; }
    QvOverride AddedGuysOverride() const override { return {}; }
    bool SelfPlaying() const override { return selfPlaying; }
    float SurvivalDifficultyIncrease() const override { return 0.05f; }
    bool SurvivalEnabled() const override { return true; }
    // Each call makes a fresh object with default values. Settings a test changes through Brindle
    // are therefore not seen by callers that come through this host.
    std::shared_ptr<const GameGlobalsRemote> Remote() const override {
        return std::make_shared<GameGlobalsRemote>();
    }
    bool selfPlaying = false;
};

class RunLoopTest : public sdk_test::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        // The fakes are bound before any scene object exists, so components can reach them from
        // their first moment.
        Level::IRunLevel::Bind(&level);
        Level::IRunViews::Bind(&views);
        Level::IRunServices::Bind(&services);
        Original::IOriginalGame::SetInstance(&original);
        Crowd::ICrowdFollow::SetInstance(&camera);
        Powers::IPowerManager::SetInstance(&powers);
        QvPlayerDataHost::Install(&host);
        QvGameManager::isSurvival = false;
        Kit().SetVideoReady(true);
        // Two seconds give the tests time to look at the state while a video is still showing.
        Kit().SetVideoSeconds(2);
        Create("VornSDK")->AddComponent<VornSDK>("Ann\n");
        BeforeScene();
        platform::Object* scene = Create("GameScene");
        run = scene->AddComponent<QvGameManager>();
        run->gameInfo = &gameInfo;
        run->signalHub = &hub;
        end = scene->AddComponent<LevelEndManager>();
        visibility = scene->AddComponent<CrowdVisibilityManager>();
        idle = scene->AddComponent<IdleTimer>();
        digger = Create("Digger")->AddComponent<Delvo::RuntimeCircleClipper>();
        Step(); // the scene's first frame builds the first level
        // The entries of the first build are dropped, so counts in a test cover only what the test
        // itself sets off.
        journal.clear();
    }
    void TearDown() override {
        // The base goes first, while the fakes are still bound, so scene components that call them
        // during tear-down still find them.
        SdkTest::TearDown();
        QvPlayerDataHost::Install(nullptr);
        Crowd::ICrowdFollow::SetInstance(nullptr);
        Powers::IPowerManager::SetInstance(nullptr);
        Original::IOriginalGame::SetInstance(nullptr);
        Level::IRunServices::Bind(nullptr);
        Level::IRunViews::Bind(nullptr);
        Level::IRunLevel::Bind(nullptr);
        // The flag is static and would otherwise carry survival mode into the next test.
        QvGameManager::isSurvival = false;
    }

    // What a test needs in the scene before the run loop wakes.
    virtual void BeforeScene() {}

    // The unit joins the good list at once, so the lose tests take it into account from the next
    // frame.
    FakeGuy* AddGuy(bool visible = true) {
        auto* guy = Create("Guy")->AddComponent<FakeGuy>();
        guy->visible = visible;
        level.good.push_back(guy);
        return guy;
    }
    // Entries are compared whole, not by prefix: "Level.Build 0" does not match "Level.Build 01".
    int Count(std::string_view entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }
    bool Digging() const { return digger->Enabled(); }
    // Taps the start screen and checks that play began.
    void StartPlaying() {
        // Needs the tap label shown and the main menu state. A failed ASSERT leaves only this
        // helper, not the test that called it.
        run->ClickScreen();
        ASSERT_EQ(run->state, GameState::game);
    }

    // Declared before the fakes because they keep its address: members are built in this order and
    // destroyed in reverse, so the journal outlives them.
    Journal journal;
    FakeLevel level{journal};
    FakeViews views{journal};
    FakeServices services{journal};
    flow_fakes::FakeOriginalGame original{journal};
    FakeCamera camera;
    FakePowers powers;
    FakeHost host;
    Game::GameInfo gameInfo;
    Corvane::SignalHub::SignalHub hub;
    // The scene objects own these components. The pointers are plain views and dangle once a test
    // destroys the object.
    QvGameManager* run = nullptr;
    LevelEndManager* end = nullptr;
    CrowdVisibilityManager* visibility = nullptr;
    IdleTimer* idle = nullptr;
    Delvo::RuntimeCircleClipper* digger = nullptr;
};

} // namespace level_test
