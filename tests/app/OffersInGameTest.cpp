// The offers in the whole game: a wiped crowd is offered the revive, and the watched video
// brings back the ten most recent fallen soldiers where they fell, invincible for a moment, while
// play goes on; the settings view's no-ads button opens the no-ads offer, which buys the no-ads
// product through the game's purchase front.
#include "app/GameStart.h"
#include "crowd/units/GuyController.h"
#include "level/build/LevelManager.h"
#include "level/run/QvGameManager.h"
#include "level/run/RunViews.h"
#include "original/offers/NoAdsPopup.h"
#include "original/offers/ReviveManager.h"
#include "original/offers/ReviveScreen.h"
#include "original/views/SettingsView.h"
#include "shell/monetization/Brindle.h"
#include "shell/player/QvPlayerData.h"
#include "tests/app/WholeGameTest.h"

#include <functional>
#include <vector>

namespace {

// Boots the whole game headless, waits until the main menu stands with a crowd behind it, and then
// drives it through the game's own singletons. One test starts a run, kills every soldier and
// accepts the revive offer that follows; the other goes from the settings view to the no-ads
// offer, closes it once and buys the second time. Time passes only through stepped frames, counted
// at 60 to the second, so each wait has a fixed upper bound. Buying no ads changes state that
// outlives the engine, which is why the teardown puts it back.
class OffersInGameTest : public app_test::WholeGameTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        app::Options options;
        options.headless = true;
        ASSERT_TRUE(app::StartGame(Engine(), options));
        // The singletons are looked up afresh each frame and tested for null first, because
        // StartGame can return before the run and the level exist.
        ASSERT_TRUE(StepUntil(10, [] {
            QvGameManager* run = QvGameManager::Instance();
            return run && run->state == GameState::mainMenu && LevelManager::instance &&
                   !LevelManager::instance->goodGuys.empty();
        }));
        StepSeconds(1);
    }
    void TearDown() override {
        // The no-ads state is process-wide: the next test starts with ads.
        QvPlayerData::set_no_ads(false);
        WholeGameTest::TearDown();
    }
    // Hides the inherited StepUntil, which takes the condition first and the seconds second; here
    // the seconds come first.
    bool StepUntil(double seconds, const std::function<bool()>& done) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame)
            Step();
        // Asked once more because the condition may come true on the last allowed step; it must
        // therefore bear being called again after it has held.
        return done();
    }
};

TEST_F(OffersInGameTest, AWatchedVideoBringsBackTheTenLatestFallenWhereTheyFell) {
    QvGameManager& run = *QvGameManager::Instance();
    run.ClickScreen();
    ASSERT_EQ(run.state, GameState::game);
    StepSeconds(1);
    LevelManager& level = *LevelManager::instance;
    // A copy, because soldiers leave level.goodGuys as they die and the loop below must not walk a
    // list that changes under it.
    std::vector<Crowd::IGuyController*> crowd = level.goodGuys;
    ASSERT_GT(crowd.size(), 10u) << "the test needs more soldiers than come back";
    std::vector<platform::Vec3> fallen;
    for (Crowd::IGuyController* guy : crowd) {
        // The position is read before the death and put in front, so fallen[0] is the latest to
        // fall: of 12 soldiers, fallen[0] is crowd[11] and fallen[9] is crowd[2].
        fallen.insert(fallen.begin(), guy->Position());
        guy->Die(false, true);
    }
    Original::ReviveManager& records = *Original::ReviveManager::Instance();
    // Every death is recorded at this point; the cut to ten happens only when the revive is taken.
    ASSERT_EQ(records.latestGoodGuyPosition.size(), crowd.size());
    ASSERT_TRUE(StepUntil(1.5, [&run] { return run.state == GameState::gameover; }));
    Original::ReviveScreen& offer = *Original::ReviveScreen::view();
    ASSERT_TRUE(offer.active());

    offer.OnReviveClicked();
    ASSERT_TRUE(StepUntil(8, [&run] { return run.state == GameState::game; })) << "the video ends by itself";
    ASSERT_EQ(level.goodGuys.size(), 10u);
    // The revived stand in goodGuys latest death first, the same order as fallen, so one index
    // serves both.
    for (size_t i = 0; i < 10; ++i) {
        auto* unit = dynamic_cast<Crowd::GuyController*>(level.goodGuys[i]);
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(unit->IsInvincible()) << "soldier " << i;
        EXPECT_NEAR(unit->Position().x, fallen[i].x, 0.3) << "soldier " << i;
        EXPECT_NEAR(unit->Position().y, fallen[i].y, 0.3) << "soldier " << i;
    }
    EXPECT_TRUE(records.latestGoodGuyPosition.empty()) << "the others are forgotten";
    StepSeconds(1.2);
    EXPECT_EQ(run.state, GameState::game) << "play goes on";
    EXPECT_FALSE(dynamic_cast<Crowd::GuyController*>(level.goodGuys.front())->IsInvincible());
    EXPECT_TRUE(offer.alreadyUse);
}

TEST_F(OffersInGameTest, TheNoAdsOfferOpensFromTheSettingsAndBuysTheNoAdsProduct) {
    ASSERT_FALSE(Brindle::IsPremium());
    Original::SettingsView::view()->NoAdsButtonTapped();
    Original::NoAdsPopup& offer = *Original::NoAdsPopup::view();
    ASSERT_TRUE(offer.active());
    offer.CloseButtonTapped();
    EXPECT_FALSE(offer.active());
    EXPECT_FALSE(Brindle::IsPremium()) << "closing buys nothing";

    Original::SettingsView::view()->NoAdsButtonTapped();
    offer.BuyButtonTapped();
    EXPECT_FALSE(offer.active());
    // The popup closes within the click, but the purchase is answered some frames later, so the
    // premium state has to be waited for.
    ASSERT_TRUE(StepUntil(5, [] { return Brindle::IsPremium(); })) << "the store's answer grants the product";
    EXPECT_TRUE(QvPlayerData::no_ads());
}

} // namespace
