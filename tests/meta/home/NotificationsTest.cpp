// The daily invitation back: each composition of the home scope cancels what is pending and
// schedules the one daily notification again, 20 hours ahead, its text by the castle's unlock.
#include "platform/services/Notifications.h"
#include "framework/di/ProjectContext.h"
#include "framework/signals/SignalHub.h"
#include "meta/home/HomeScope.h"
#include "platform/services/Localization.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/feedback/MobileNotificationManager.h"
#include "shell/feedback/QvNotificationManager.h"
#include "shell/flow/FlowSignals.h"
#include "shell/player/QvPlayerData.h"
#include "tests/platform/sdk/SdkTestSupport.h"

#include <string>

namespace {

using platform::services::Notifications;

// Composes a small home scene and reads the notification service's pending list to see what the
// composition left behind. SetUp fills the project container with the remote configuration and the
// signal hub, which must be there before EnterHome activates the scene. The later tests use the
// same scene to check the log of a launch, notifications created directly and the home manager's
// listening. The project context, the stored preferences and the level index outlive a test, so
// they are reset around each one.
class NotificationsTest : public sdk_test::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        platform::storage::PlayerPrefs::Reset();
        // A fresh context comes before the registrations below, which would otherwise go into the
        // container being replaced.
        Corvane::InjectionFramework::ProjectContext::ReloadInstance();
        // Puts the castle's unlock at level 4, the boundary that the test of the text relies on.
        // The file is written and named to the SDK before the remote manager is initialised.
        WriteFile(DataDir() / "remote.json", R"({"items": {"CastleSettings": {"unlocksAfterLevel": 4}}})");
        Sdk().SetRemoteItemsFile(DataDir() / "remote.json");
        remoteConfig.Initialize(nullptr);
        Container().RegisterInstance(remoteConfig);
        Container().RegisterInstance(hub);
        // Something of an earlier run still pending.
        Notifications::Get().Schedule({"old", "Default_Channel", "Old", "Left over", 600});
    }
    void TearDown() override {
        // Both objects are fixture members registered by reference, so the container must let go
        // of them before they are destroyed.
        Container().UnregisterInstance(remoteConfig);
        Container().UnregisterInstance(hub);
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
        platform::Object* home = Create("Home");
        // The object stays inactive while it is wired, so the installer cannot run before its home
        // manager and notification manager are set. Activating it afterwards starts the
        // composition.
        home->SetActive(false);
        auto* installer = home->AddComponent<Home::HomeInstaller>();
        installer->_homeManager = home->AddComponent<Home::HomeManager>();
        installer->notificationManager = Create("Notifications", home)->AddComponent<QvNotificationManager>();
        home->SetActive(true);
        return home;
    }
    // Expected texts go through the same translation as the real ones, so the tests do not depend
    // on the language.
    static std::string Text(std::string_view key) {
        return platform::services::Localization::Get().Translate(key);
    }

    Project::RemoteConfigManager remoteConfig;
    Corvane::SignalHub::SignalHub hub;
};

TEST_F(NotificationsTest, EachHomeSetUpLeavesOnlyTheDailyNotificationDueTwentyHoursLater) {
    platform::Object* first = EnterHome();
    auto pending = Notifications::Get().PendingNotifications();
    ASSERT_EQ(pending.size(), 1u) << "the earlier one is cancelled";
    EXPECT_EQ(pending[0].notification.id, "daily");
    EXPECT_EQ(pending[0].notification.channel, "daily");
    EXPECT_EQ(pending[0].notification.badgeNumber, 1);
    const platform::services::NotificationChannel* channel = Notifications::Get().Channel("daily");
    ASSERT_NE(channel, nullptr);
    // The registered channel must equal the one the manager describes; the lines after it pin the
    // values. The id is daily, while the name shown to the user is Default_Channel.
    EXPECT_EQ(*channel, MobileNotificationManager::ChannelFor("daily"));
    EXPECT_EQ(channel->name, "Default_Channel");
    EXPECT_EQ(channel->description, "Generic notifications");
    EXPECT_EQ(channel->importance, 4);
    EXPECT_FALSE(channel->canBypassDnd);
    EXPECT_TRUE(channel->canShowBadge && channel->enableLights && channel->enableVibration);
    EXPECT_EQ(pending[0].notification.title, Text("notification-daily-title"));
    // Measuring from the notification's own scheduling time, 72,000 seconds, keeps the check
    // independent of the current time.
    EXPECT_EQ(pending[0].fireAtUnix - pending[0].scheduledAtUnix, 20 * 3600);
    Engine().Destroy(first);
    Step();

    // A second composition must again leave one entry instead of adding to the list, with the full
    // 20 hours counted anew.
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
    // Level 3 lies just below the unlock, 4 is exactly on it and 9 well past it, so the comparison
    // has to include the unlock level itself.
    for (const Case& c :
         {Case{3, "notification-default-description"}, Case{4, "notification-raid-description"},
          Case{9, "notification-raid-description"}}) {
        SCOPED_TRACE(c.level);
        // Set before the home is composed, because the text is chosen during the composition.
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

namespace {

// Opened from the reminder: the launch is logged with the platform's id, channel and title,
// and the reminder is set again 20 hours on; a notification due in no time fires at once.
TEST_F(NotificationsTest, ALaunchFromTheReminderIsLoggedAndTheReminderSetAgain) {
    // The opened notification must be known before the home is composed, since the launch is
    // logged during that step.
    Notifications::Get().SetLastOpened(platform::services::OpenedNotification{7, "daily", "Come back"});
    platform::Object* home = EnterHome();
    EXPECT_TRUE(logs.Contains("AndroidNotification id: 7 Channel: daily Notification Title: Come back",
                              platform::log::Level::Info));
    auto pending = Notifications::Get().PendingNotifications();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].fireAtUnix - pending[0].scheduledAtUnix, 20 * 3600);

    // The fixture never registers this service, so finding it here shows that composing the home
    // bound it.
    auto& service = Container().Get<MobileNotificationManager>();
    service.CreateNotification("now", "Now", "At once", 0, 0, 0);
    // The three numbers are hours, minutes and seconds: 1, 2 and 3 make 3600 + 120 + 3 = 3723
    // seconds.
    service.CreateNotification("later", "Later", "Soon", 1, 2, 3);
    pending = Notifications::Get().PendingNotifications();
    // Creating a notification directly cancels nothing, so both join the daily one. The list keeps
    // the order of scheduling, which the indices below rely on.
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[1].fireAtUnix, pending[1].scheduledAtUnix);
    EXPECT_EQ(pending[2].fireAtUnix - pending[2].scheduledAtUnix, 3600 + 120 + 3);
    // Distinct numbers keep the two notifications apart.
    EXPECT_NE(pending[1].number, pending[2].number);
    Engine().Destroy(home);
    Step();
}

// The home manager is bound in the home scope; opened, it answers a survival unlock with its
// error line and ignores other modes; closed, it hears nothing.
TEST_F(NotificationsTest, TheHomeManagerIsBoundAndOnlyASurvivalUnlockIsReported) {
    platform::Object* home = EnterHome();
    auto& manager = Container().Get<Home::HomeManager>();
    // The container must hand out the component from the scene, not a second manager of its own.
    EXPECT_EQ(&manager, home->GetComponent<Home::HomeManager>());
    EXPECT_EQ(manager.signalHub, &hub);
    // The manager listens from Open until Close, so signals are sent in both states.
    manager.Open();
    hub.Get<Signals::GameModeUnlockedSignal>().Dispatch(Signals::GameMode::Main);
    // Zero errors here also shows that composing and opening the home logged none.
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
    hub.Get<Signals::GameModeUnlockedSignal>().Dispatch(Signals::GameMode::Survival);
    EXPECT_TRUE(logs.Contains("SURVIVAL UNLOCKED. DO SOMETHING!!", platform::log::Level::Error));
    manager.Close();
    hub.Get<Signals::GameModeUnlockedSignal>().Dispatch(Signals::GameMode::Survival);
    // The count stays at the one error from before Close, so the second survival signal went
    // unheard.
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 1);
    Engine().Destroy(home);
    Step();
}

} // namespace
