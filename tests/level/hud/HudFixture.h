/*
 * Sets up the scene, player data and scripted outside calls that the HUD tests share, and clears
 * the global parts afterwards. The canvas is created on top of the base scene, the offers are hung
 * onto it, and one frame is stepped before a test begins. Video requests pass through a single
 * hook that notes the placement and either answers at once or keeps the callback for the test to
 * call. The hooks read the fixture's flags when they are called, so a test can change a flag at
 * any time before the call it should affect. Hooks, preferences and change events outlive a test
 * and are therefore reset in the tear-down.
 */
#pragma once
// The game scene of the run-loop tests with the real in-level canvas bound in place of the fake
// views, the original game's player data on a fresh model (so gems are banked for real), a small
// text table, and the HUD's outside calls scripted: video availability and video results.
#include "level/hud/HudServices.h"
#include "level/hud/LevelCompletedScreen.h"
#include "level/hud/LevelViews.h"
#include "original/offers/BonusRVLabelScript.h"
#include "original/offers/BonusRVScript.h"
#include "original/offers/OfflinePopup.h"
#include "original/offers/ReviveManager.h"
#include "original/offers/ReviveScreen.h"
#include "platform/services/Localization.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/QvPlayerData.h"
#include "tests/level/run/RunLoopFixture.h"
#include "tests/shell/player/PlayerTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace hud_test {

// Derived fixtures call this SetUp first and only then touch the canvas or the offers, whose
// pointers are null until it has run.
class HudTest : public level_test::RunLoopTest {
protected:
    void BeforeScene() override {
        // Cleared before the player data is made, so that nothing stored by an earlier test is
        // there to be read.
        platform::storage::PlayerPrefs::Reset();
        playerData = std::make_unique<QvPlayerData>(model, gem, [] {});
        platform::services::Localization::Get().SetTable("en",
                                                         {{"level-x", "Level {0}"},
                                                          {"world-x", "World {0}"},
                                                          {"boss-level", "Boss"},
                                                          {"bonus-level", "Bonus"},
                                                          {"level-x-completed", "Level {0} completed"}});
        auto& hooks = Level::Hud::HudServices::Hooks();
        hooks.rewardedVideoAvailable = [this] { return videoAvailable; };
        hooks.requestRewarded = [this](std::function<void(bool)> done, std::string_view placement) {
            requests.emplace_back(placement);
            // With answerAtOnce the callback runs inside the request, before the caller gets
            // control back. Otherwise it waits in pending, where a later request replaces it.
            if (answerAtOnce) {
                done(videoSucceeds);
                return;
            }
            pending = std::move(done);
        };
    }
    void SetUp() override {
        RunLoopTest::SetUp();
        canvas = Create("InLevelCanvas")->AddComponent<Level::Hud::LevelViews>();
        // The offers are attached before the first step, so the canvas has its references when the
        // first frame runs.
        AddOffers();
        Step();
    }
    void TearDown() override {
        // The hooks capture this fixture and must not stay installed after it is gone.
        Level::Hud::HudServices::ResetHooks();
        RunLoopTest::TearDown();
        // Released only after the base tear-down, so the player data is still there while that
        // runs.
        playerData.reset();
        // These events are static, so a listener left on them would be carried into the next test.
        for (QvPlayerData::ChangeEvent* e :
             {&QvPlayerData::ChangeCoins, &QvPlayerData::WarnCoins, &QvPlayerData::ChangeCollectedCoins,
              &QvPlayerData::ChangeUpgradeLevel})
            e->Clear();
        platform::storage::PlayerPrefs::Reset();
    }

    // The original game's offers as the canvas template places them: the revive offer with its
    // records, the offline popup, and the level-completed screen's wheel with one label under
    // the arrow's rest (multiplier `wheelLabel->multiplier`).
    void AddOffers() {
        platform::Object& root = canvas->GetObject();
        revive = Create("ReviveScreen", &root)->AddComponent<Original::ReviveScreen>();
        revive->GetObject().AddComponent<Original::ReviveManager>();
        canvas->reviveScreen = revive;
        offline = Create("OfflinePopup", &root)->AddComponent<Original::OfflinePopup>();
        offline->promotions = {{"Promo", "OfflineAds/promo0", "https://example.test/promo", {}}};
        canvas->offlinePopup = offline;
        // The view is dereferenced unchecked: the canvas component has to have been added first.
        Level::Hud::LevelCompletedScreen& done = *Level::Hud::LevelCompletedScreen::view();
        platform::Object* wheelObject = Create("BonusRV", &done.GetObject());
        platform::Object* wheelRoot = Create("Wheel", wheelObject);
        platform::Object* labelObject = Create("Label", wheelRoot);
        auto* rect = labelObject->AddComponent<platform::ui::RectTransform>();
        rect->SetSizeDelta({30, 30});
        wheelLabel = labelObject->AddComponent<Original::BonusRVLabelScript>();
        wheelLabel->rectTRN = rect;
        // With a single label under the arrow, the outcome of the wheel is fixed: 10 gems times 3
        // gives 30.
        wheelLabel->multiplier = 3;
        wheel = wheelObject->AddComponent<Original::BonusRVScript>();
        wheel->parent = wheelRoot;
        wheel->labels = {wheelLabel};
        // Starts hidden, so a wheel that reports itself shown was opened by the screen and not by
        // this set-up.
        wheelRoot->SetActive(false);
        done.bonusRV = wheel;
    }

    Original::ReviveScreen* revive = nullptr;
    Original::OfflinePopup* offline = nullptr;
    Original::BonusRVScript* wheel = nullptr;
    Original::BonusRVLabelScript* wheelLabel = nullptr;
    Data::CurrencyData gem = player_test::MakeCurrency("gem");
    PlayerModel model;
    // Declared after gem and model, which it is built from, and so destroyed before them even
    // without the explicit reset.
    std::unique_ptr<QvPlayerData> playerData;
    Level::Hud::LevelViews* canvas = nullptr;
    bool videoAvailable = true;
    bool videoSucceeds = true;
    bool answerAtOnce = true;
    std::vector<std::string> requests;
    // Empty until a request arrives with answerAtOnce off; calling it before that would throw.
    std::function<void(bool)> pending;
};

} // namespace hud_test
