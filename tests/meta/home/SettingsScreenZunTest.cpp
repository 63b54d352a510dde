// The newer meta's settings: the switches read as on only at exactly 1 and are written back, and
// only the no-ads product grants the no-ads state.
#include "meta/home/SettingsScreenZun.h"

#include "platform/core/Object.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/player/QvPlayerData.h"
#include "tests/support/Headless.h"

using platform::storage::PlayerPrefs;

namespace {

// Puts a settings component on a headless object and checks it against stored preferences and the
// static player data. One test seeds the switch values before the component is added, then
// compares its getters and what it left in the store; the other feeds product ids to
// OnPurchaseComplete and watches the no-ads flag. That flag outlives a test, so TearDown sets it
// back to false.
class SettingsScreenZunTest : public testing_support::HeadlessTest {
protected:
    void TearDown() override {
        QvPlayerData::set_no_ads(false);
        HeadlessTest::TearDown();
    }
};

TEST_F(SettingsScreenZunTest, EachEnableReadsTheSwitchesAndWritesThemBack) {
    struct Case {
        int stored;
        bool on;
        int written;
    } cases[] = {{1, true, 1}, {0, false, 0}, {2, false, 0}, {-1, false, 0}};
    for (const Case& c : cases) {
        // Both keys must be set before AddComponent, because the component reads them as it starts
        // and stores its reading: 2 counts as off and comes back as 0.
        PlayerPrefs::SetInt("vibrateOn", c.stored);
        PlayerPrefs::SetInt("sound_On", c.stored);
        platform::Object* o = Create("Settings");
        auto* settings = o->AddComponent<SettingsScreenZun>();
        EXPECT_EQ(settings->vibrateOn(), c.on) << c.stored;
        EXPECT_EQ(settings->soundOn(), c.on) << c.stored;
        EXPECT_EQ(PlayerPrefs::GetInt("vibrateOn"), c.written);
        EXPECT_EQ(PlayerPrefs::GetInt("sound_On"), c.written);
        Engine().Destroy(o);
        Step();
    }
    // With the keys gone the defaults show: sound and music on, vibration off.
    PlayerPrefs::Store().DeleteAll();
    auto* defaults = Create("Defaults")->AddComponent<SettingsScreenZun>();
    EXPECT_TRUE(defaults->soundOn());
    EXPECT_TRUE(defaults->musicOn());
    EXPECT_FALSE(defaults->vibrateOn());
}

TEST_F(SettingsScreenZunTest, OnlyTheNoAdsProductRemovesAds) {
    auto* settings = Create("Settings")->AddComponent<SettingsScreenZun>();
    settings->OnPurchaseComplete("com.example.coins1");
    EXPECT_FALSE(QvPlayerData::no_ads());
    settings->OnPurchaseComplete(settings->noAdsBundleId);
    EXPECT_TRUE(QvPlayerData::no_ads());

    // The purchase above left the flag on; unless it is cleared here, the last check would fail
    // whatever the next purchase did.
    QvPlayerData::set_no_ads(false);
    settings->noAdsBundleId.clear(); // the publisher settings are missing
    settings->OnPurchaseComplete("anything");
    EXPECT_FALSE(QvPlayerData::no_ads());
    EXPECT_TRUE(logs.Contains("[NoAdsButton] Couldn't find TavikSettings."));
}

} // namespace
