// The daily invitation back: each composition of the home scope cancels what is pending and
// schedules the one daily notification again, 20 hours ahead, its text by the castle's unlock.
#include "platform/services/Notifications.h"
#include "framework/di/ProjectContext.h"
#include "platform/services/Localization.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/feedback/QvNotificationManager.h"
#include "shell/player/QvPlayerData.h"
#include "tests/platform/sdk/SdkTestSupport.h"

#include <string>

namespace {

using platform::services::Notifications;

// Composes a home scene by hand around a real remote config and reads the result from the
// notification service's pending list.
class NotificationsTest : public sdk_test::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        platform::storage::PlayerPrefs::Reset();
        // Starts from a new project container, so that no registration from an earlier test can
        // answer for this one.
        Corvane::InjectionFramework::ProjectContext::ReloadInstance();
        // The castle's unlock level is fixed at 4 here, and the level cases below are built around
        // that number. The file has to be written and named before Initialize() so that the config
        // can pick it up.
        WriteFile(DataDir() / "remote.json", R"({"items": {"CastleSettings": {"unlocksAfterLevel": 4}}})");
        Sdk().SetRemoteItemsFile(DataDir() / "remote.json");
        remoteConfig.Initialize(nullptr);
        Container().RegisterInstance(remoteConfig);
        // Something of an earlier run still pending.
        Notifications::Get().Schedule({"old", "Default_Channel", "Old", "Left over", 600});
    }
    // Takes the config out of the container while the fixture that owns it is still alive, then
    // resets the container, the level and the preferences, which are static and would carry over
    // into the next test.
    void TearDown() override {
        Container().UnregisterInstance(remoteConfig);
        SdkTest::TearDown();
        Corvane::InjectionFramework::ProjectContext::ReloadInstance();
        QvPlayerData::set_levelIndex(0);
        platform::storage::PlayerPrefs::Reset();
    }
    static Corvane::InjectionFramework::DiContainer& Container() {
        return Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
    }
    // The home scene as the game composes it: its installer and the notification manager.
    platform::Object* EnterHome() {
        // The object stays inactive while its parts are added. Switching it on last wakes the
        // installer and the notification manager together, with the whole scope in place.
        platform::Object* home = Create("Home");
        home->SetActive(false);
        home->AddComponent<Home::HomeInstaller>();
        Create("Notifications", home)->AddComponent<QvNotificationManager>();
        home->SetActive(true);
        return home;
    }
    // Expected texts go through the same translation as the real ones, so the tests compare keys
    // and do not depend on the wording.
    static std::string Text(std::string_view key) {
        return platform::services::Localization::Get().Translate(key);
    }

    Project::RemoteConfigManager remoteConfig;
};

TEST_F(NotificationsTest, EachHomeSetUpLeavesOnlyTheDailyNotificationDueTwentyHoursLater) {
    platform::Object* first = EnterHome();
    auto pending = Notifications::Get().PendingNotifications();
    ASSERT_EQ(pending.size(), 1u) << "the earlier one is cancelled";
    EXPECT_EQ(pending[0].notification.id, "daily");
    EXPECT_EQ(pending[0].notification.channel, "Default_Channel");
    EXPECT_EQ(pending[0].notification.title, Text("notification-daily-title"));
    // Measured between the entry's own two times, 72000 s apart, so the result does not depend on
    // the clock at the moment of the check.
    EXPECT_EQ(pending[0].fireAtUnix - pending[0].scheduledAtUnix, 20 * 3600);
    // The first home is destroyed and given a frame to go, so the second one is composed alone.
    // The first notification is still pending then, being 20 hours off.
    Engine().Destroy(first);
    Step();

    EnterHome();
    pending = Notifications::Get().PendingNotifications();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].fireAtUnix - pending[0].scheduledAtUnix, 20 * 3600);
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

TEST_F(NotificationsTest, TheTextInvitesToTheCastleRaidsFromTheCastlesUnlockLevel) {
    struct Case {
        int level;
        const char* key;
    };
    // Level 3 is below the unlock level of 4 and gets the default text; level 4 itself already
    // gets the raid text, so the comparison includes the unlock level.
    for (const Case& c :
         {Case{3, "notification-default-description"}, Case{4, "notification-raid-description"},
          Case{9, "notification-raid-description"}}) {
        SCOPED_TRACE(c.level);
        // The level is set before the home is composed, because the text is chosen when the
        // notification is scheduled.
        QvPlayerData::set_levelIndex(c.level);
        platform::Object* home = EnterHome();
        auto pending = Notifications::Get().PendingNotifications();
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_EQ(pending[0].notification.body, Text(c.key));
        Engine().Destroy(home);
        Step();
    }
}

} // namespace
