// The settings view: the three switches as stored, normalised and kept across restarts; the
// mixer and the music following them; the haptics switch; digging given back as it was; the
// privacy and restore buttons through the publisher SDK; the purchase callback; the safe area.
#include "original/views/SettingsView.h"
#include "level/props/HapticManager.h"
#include "level/terrain/RuntimeCircleClipper.h"
#include "original/views/QvSafeZone.h"
#include "platform/audio/Audio.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiService.h"
#include "shell/debug/DeveloperMode.h"
#include "shell/feedback/AudioSwitches.h"
#include "shell/feedback/ShellFeedbackTypes.h"
#include "shell/feedback/SoundManager.h"
#include "shell/monetization/Brindle.h"
#include "shell/monetization/VornSDK.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"
#include "tests/platform/sdk/SdkTestSupport.h"

#include <optional>

using Original::SettingsView;
using platform::storage::PlayerPrefs;

namespace {

// Drives a real SettingsView inside the SDK test engine and reads the results back from the
// preference store, the mixer, the haptics, digging and the publisher SDK. A test calls Open(),
// which builds the object tree, wires the view's fields and steps the engine so that the view
// starts; it then taps the view's methods directly. Much of the state is process-wide, so setup
// and teardown reset it around a test. PlayerPrefs::Reset() stands for a new process: a value that
// can still be read after it must have reached the file.
class SettingsViewTest : public sdk_test::SdkTest {
protected:
    // The store and the audio switches outlive a single test, so both are put back here, after the
    // base class has set up the engine.
    void SetUp() override {
        SdkTest::SetUp();
        PlayerPrefs::Reset();
        AudioSwitches::Install(nullptr);
    }
    // The no-ads flag is cleared before the base class tears down, and the store is reset last, so
    // that the next test reads it afresh.
    void TearDown() override {
        QvPlayerData::set_no_ads(false);
        SdkTest::TearDown();
        PlayerPrefs::Reset();
    }
    // The view as the game has it: its icons and a gdpr button, started.
    SettingsView* Open() {
        // Builds a new tree and points `view` at it. An earlier view is not destroyed here, so a
        // test that opens twice has to destroy the old one first, as Restart() does.
        platform::Object* root = Create("Settings");
        view = root->AddComponent<SettingsView>();
        platform::Object* container = Create("Container", root);
        view->container = container;
        view->soundIcon = Create("SoundIcon", container)->AddComponent<platform::ui::Image>();
        view->musicIcon = Create("MusicIcon", container)->AddComponent<platform::ui::Image>();
        view->vibrateIcon = Create("VibrateIcon", container)->AddComponent<platform::ui::Image>();
        view->gdprButton = Create("Privacy", container);
        // This step runs the view's start, which reads the stored switches and sets the icons, so
        // the fields above have to be wired before it.
        Step();
        return view;
    }
    // The process ends and starts again: the store reads its file afresh.
    void Restart() {
        // The step after Destroy lets the old view finish going away before the store is reset and
        // a new view starts. `view` points at the new one afterwards, so pointers a test took from
        // the old view must not be used.
        Engine().Destroy(&view->GetObject());
        Step();
        PlayerPrefs::Reset();
        Open();
    }
    // Returns nullopt for a key that was never written, which GetInt alone could not tell apart
    // from a stored number. The cases below need that difference, since a first start has no keys
    // and must leave some behind.
    static std::optional<int> Stored(std::string_view key) {
        return PlayerPrefs::HasKey(key) ? std::optional<int>(PlayerPrefs::GetInt(key)) : std::nullopt;
    }
    // Whether `icon` shows the atlas sprite `name`.
    bool Shows(const platform::Handle<platform::ui::Image>& icon, std::string_view name) {
        // Two sprites count as the same when they share the atlas, the page and the corner where
        // their uv rectangle begins. `name` has to exist in the atlas, because the result of Find
        // is dereferenced as it is.
        const platform::ui::Sprite shown = icon->GetSprite();
        const platform::ui::Sprite wanted = *Engine().Service<platform::ui::UiService>().Sprites().Find(name);
        return shown.atlas == wanted.atlas && shown.page == wanted.page && shown.uv.x == wanted.uv.x &&
               shown.uv.y == wanted.uv.y;
    }

    SettingsView* view = nullptr;
};

TEST_F(SettingsViewTest, StartReadsTheSwitchesAndWritesThemBackNormalised) {
    struct Case {
        std::optional<int> sound, music, vibrate;
        bool soundOn, musicOn, vibrateOn;
    };
    // The expected columns are what the view reports after its start and, as 1 or 0, what it
    // writes back. With no keys stored, sound and music come out on and vibration off, so the
    // store then holds 1, 1 and 0.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, true, true, false}, // first start
        {1, 1, 1, true, true, true},
        {0, 0, 0, false, false, false},
        {2, -1, 5, false, false, false}, // anything but 1 is off
    };
    for (const Case& c : cases) {
        // Keys of the previous case are removed first, because a case without a value must find no
        // key at all rather than the one left by the case before it.
        PlayerPrefs::DeleteAll();
        for (auto [key, value] :
             {std::pair{"sound_On", c.sound}, {"music_On", c.music}, {"vibrateOn", c.vibrate}})
            if (value) PlayerPrefs::SetInt(key, *value);
        // The values have to reach the file here, since the reset below drops what is only in
        // memory before the view reads them.
        PlayerPrefs::Save();
        // There is no view yet in the first pass. In later passes the old one goes before the new
        // one starts, so that two views never share the switches.
        if (view) Engine().Destroy(&view->GetObject());
        Step();
        PlayerPrefs::Reset();
        Open();
        EXPECT_EQ(view->soundOn(), c.soundOn);
        EXPECT_EQ(view->musicOn(), c.musicOn);
        EXPECT_EQ(view->vibrateOn(), c.vibrateOn);
        // The stored number is checked as well as the getter: a 2 under sound_On reads as off and
        // must be rewritten as 0, not left as 2.
        EXPECT_EQ(Stored("sound_On"), c.soundOn ? 1 : 0);
        EXPECT_EQ(Stored("music_On"), c.musicOn ? 1 : 0);
        EXPECT_EQ(Stored("vibrateOn"), c.vibrateOn ? 1 : 0);
        EXPECT_TRUE(Shows(view->soundIcon, c.soundOn ? "check" : "cross"));
    }
}

TEST_F(SettingsViewTest, TappedSwitchesAreFlushedAndKeptAcrossARestart) {
    Open();
    // From a first start, sound goes from on to off and vibration from off to on. Music is not
    // tapped, so it must still be on after the restart.
    view->SoundButtonTapped();
    view->VibrateButtonTapped();
    // Written to the file at once: a fresh store (a new process) reads them.
    PlayerPrefs::Reset();
    EXPECT_EQ(Stored("sound_On"), 0);
    EXPECT_EQ(Stored("vibrateOn"), 1);
    Restart();
    EXPECT_FALSE(view->soundOn());
    EXPECT_TRUE(view->musicOn());
    EXPECT_TRUE(view->vibrateOn());
    EXPECT_TRUE(Shows(view->vibrateIcon, "check"));
}

TEST_F(SettingsViewTest, HapticsFollowTheLiveSwitchAndTurningItOnIsFelt) {
    HapticManager* haptics = Create("Haptics")->AddComponent<HapticManager>();
    Open();
    // The view installs this callback when it starts. It is tested for being set before it is
    // called in the next check.
    ASSERT_TRUE(HapticManager::vibrateSwitch);
    EXPECT_FALSE(HapticManager::vibrateSwitch()) << "off on a first start";
    view->VibrateButtonTapped();
    EXPECT_TRUE(HapticManager::vibrateSwitch());
    // Turning vibration on queues a Success preset, so the player feels the change. The manager
    // only has to hold it as pending here; no playback is checked.
    EXPECT_TRUE(haptics->Pending());
    EXPECT_EQ(haptics->PendingPreset(), HapticManager::Preset::Success);
    view->VibrateButtonTapped();
    EXPECT_FALSE(HapticManager::vibrateSwitch());
    Engine().Destroy(&view->GetObject());
    Step();
    // The view has to take its callback out when it is destroyed, because one left in place would
    // outlive the view it asks.
    EXPECT_FALSE(HapticManager::vibrateSwitch) << "a destroyed view leaves the store's switch";
}

// The shipped sound manager: each switch moves the mixer to its snapshot at once, and the
// music switch stops or restarts the menu bed.
TEST_F(SettingsViewTest, SwitchesMoveTheMixerAndTheMusic) {
    // The component types are registered before the prefab is instantiated, so that its
    // SoundManager component can be created and found by GetComponent.
    RegisterShellFeedbackTypes(platform::resources::ComponentRegistry::Instance());
    SoundManager* sound = Engine()
                              .Service<platform::resources::Resources>()
                              .Instantiate("Audio/SoundManager")
                              ->GetComponent<SoundManager>();
    ASSERT_NE(sound, nullptr);
    Open();
    auto& mixer = Engine().Service<platform::audio::Audio>().Mixer();
    // The menu music is started before any tap, so that the checks below can see it stop and start
    // again.
    sound->PlayMenuMusic();
    ASSERT_TRUE(sound->musicSource->IsPlaying());
    EXPECT_EQ(mixer.CurrentSnapshot(), sound->allOnSnapshot);

    // The four taps walk through every combination of the two switches: music off, both off, sound
    // off alone, then both on. Each has its own mixer snapshot, so a switch that ignored the state
    // of the other would land on the wrong one.
    view->MusicButtonTapped();
    EXPECT_EQ(mixer.CurrentSnapshot(), sound->musicOffSnapshot);
    EXPECT_FALSE(sound->musicSource->IsPlaying());
    view->SoundButtonTapped();
    EXPECT_EQ(mixer.CurrentSnapshot(), sound->allOffSnapshot);
    EXPECT_FALSE(AudioSwitches::Get().SoundOn());
    // Music comes back while sound is still off, so the restart of the menu loop depends on the
    // music switch alone.
    view->MusicButtonTapped();
    EXPECT_EQ(mixer.CurrentSnapshot(), sound->soundOffSnapshot);
    EXPECT_TRUE(sound->musicSource->IsPlaying());
    EXPECT_EQ(sound->musicSource->Clip(), sound->menuLoop);
    view->SoundButtonTapped();
    EXPECT_EQ(mixer.CurrentSnapshot(), sound->allOnSnapshot);
}

TEST_F(SettingsViewTest, ClosingGivesDiggingBackAsItWasWhenOpened) {
    Delvo::RuntimeCircleClipper* digger = Create("Digger")->AddComponent<Delvo::RuntimeCircleClipper>();
    Open();
    // Both starting states are tried, because a view that simply enabled digging on close would
    // pass the first pass and fail the second.
    for (bool before : {true, false}) {
        digger->SetEnabled(before);
        view->Show();
        EXPECT_FALSE(digger->Enabled()) << "no digging behind the settings";
        // A purchase answered while the view is open shows it again.
        view->OnPurchaseComplete("another.product");
        EXPECT_TRUE(view->active());
        view->CloseButtonTapped();
        EXPECT_EQ(digger->Enabled(), before);
    }
    // The loop has already closed the view, so this Hide has no opening to undo and must not
    // switch the digger on.
    digger->SetEnabled(false);
    view->Hide();
    EXPECT_FALSE(digger->Enabled()) << "a hidden view leaves digging to its owner";
}

TEST_F(SettingsViewTest, PrivacyShowsWhereConsentAppliesAndOpensThePublishersSettings) {
    Open();
    view->Show();
    EXPECT_TRUE(view->gdprButton->ActiveSelf()) << "the simulator says consent applies";
    // The tap is counted at the SDK, which shows that the view hands the request on, and does so
    // once.
    view->GDPRButtonTapped();
    EXPECT_EQ(Sdk().CallCount("ShowGDPRSettings"), 1);
}

// Builds that offer the debug options (this one) hear the publisher's tester flag.
TEST_F(SettingsViewTest, TheTesterFlagOpensTheCreativesPanelWhereDebugOptionsAreOffered) {
    Game::DeveloperMode::SetRequested(true); // debug options in every build, as --developer asks
    ASSERT_TRUE(Game::DeveloperMode::Enabled());
    // The flag is static and could still be set from elsewhere, so it is cleared before the view
    // opens.
    QvGameGlobals::creativesManagerOn = false;
    Open();
    view->Show();
    EXPECT_FALSE(QvGameGlobals::creativesManagerOn);
    // The value is stored after the first showing, so the second one passes only if the view reads
    // it on each Show and not just at its start.
    PlayerPrefs::SetInt("accessButton", 1);
    view->Show();
    EXPECT_TRUE(QvGameGlobals::creativesManagerOn);
    // Both settings are global and the fixture's teardown does not touch them, so the test puts
    // them back itself.
    QvGameGlobals::creativesManagerOn = false;
    Game::DeveloperMode::SetRequested(false);
}

TEST_F(SettingsViewTest, OnlyTheNoAdsProductTurnsAdsOff) {
    Create("VornSDK")->AddComponent<VornSDK>("Ann\n");
    Brindle::SubscribeOnInitFinishedEvent([] {});
    Step(3); // the publisher SDK and its store start
    Open();
    // The banner has to be up first, or its absence at the end would prove nothing.
    Brindle::ShowBanner();
    ASSERT_TRUE(Kit().BannerShown());
    view->OnPurchaseComplete("com.ludrekvantorel.bramhold.gems1");
    EXPECT_FALSE(QvPlayerData::no_ads());
    EXPECT_TRUE(Kit().BannerShown());

    // Without an id to compare with, even the no-ads product must change nothing; the view logs
    // the missing settings instead.
    view->noAdsBundleId.clear(); // the publisher's settings are missing
    view->OnPurchaseComplete("com.ludrekvantorel.bramhold.no_ads");
    EXPECT_FALSE(QvPlayerData::no_ads());
    EXPECT_TRUE(logs.Contains("[NoAdsButton] Couldn't find TavikSettings."));

    view->noAdsBundleId = "com.ludrekvantorel.bramhold.no_ads";
    // This time the callback is not called by hand. The purchase goes through the store, and the
    // seconds stepped below give its answer time to arrive, set the flag and take the banner down.
    Brindle::Purchase(view->noAdsBundleId); // through the store, as a player buys it
    StepSeconds(3);
    EXPECT_TRUE(QvPlayerData::no_ads());
    EXPECT_FALSE(Kit().BannerShown());
}

// The views' shared parts: the layout follows the view, and the fade dims over a second of
// unscaled time, also while the game is paused.
TEST_F(SettingsViewTest, TheLayoutFollowsTheViewAndTheFadeDimsInUnscaledTime) {
    Open();
    // The layout and the fade are attached after the view has started, so Show, Hide and ShowFade
    // must use the fields as they are when called.
    auto* layout = view->container->AddComponent<platform::ui::VerticalLayoutGroup>();
    view->layout = layout;
    auto* dim = view->container->AddComponent<platform::ui::Image>();
    // The image starts fully opaque, so the alpha of 0 seen right after the routine begins must
    // have been set by the routine.
    dim->SetColor({0, 0, 0, 1});
    view->fade = dim;
    view->Show();
    EXPECT_TRUE(layout->Enabled());
    view->Hide();
    EXPECT_FALSE(layout->Enabled());

    // With a time scale of 0 scaled time stands still, so any progress of the fade has to come
    // from unscaled time.
    Engine().GetTime().SetTimeScale(0);
    view->StartRoutine(view->ShowFade());
    EXPECT_EQ(dim->GetColor().a, 0) << "from clear";
    StepSeconds(0.5);
    // The fade goes from 0 to 0.5 in one second, so an even fade is near 0.25 after half a second.
    // The bounds leave room for the length of a step.
    EXPECT_GT(dim->GetColor().a, 0.1f);
    EXPECT_LT(dim->GetColor().a, 0.4f);
    // The view counts as active once the fade has finished, which is after 1.1 seconds in total
    // here and not yet at 0.5.
    EXPECT_FALSE(view->active());
    StepSeconds(0.6);
    EXPECT_EQ(dim->GetColor().a, 0.5f);
    EXPECT_EQ(dim->GetColor().r, 0) << "only the opacity moves";
    EXPECT_TRUE(view->active());
    Engine().GetTime().SetTimeScale(1);
}

TEST_F(SettingsViewTest, SafeZoneTakesItsMarginsOnTallScreensOnlyWhenTheAspectChanges) {
    platform::render::Camera* camera = Create("Camera")->AddComponent<platform::render::Camera>();
    auto& renderer = Engine().Service<platform::render::Renderer>();
    platform::Object* panel = Create("Panel");
    auto* rect = panel->AddComponent<platform::ui::RectTransform>();
    auto* zone = panel->AddComponent<Original::QvSafeZone>();
    zone->cam = camera;
    zone->bottomMargin = 34;
    struct Case {
        int width, height;
        float top, bottom;
    };
    // Height over width decides: 1000x2000 is 2.0 and takes the margins, while 1020x2000 is about
    // 1.96 and 1080x1920 about 1.78, and both take none. The first size returns in third place to
    // show that the margins come back after having been cleared. The bottom value is the 34 set
    // above; the top one, -29, is the zone's own and is negative because it moves the upper edge
    // down.
    for (Case c : {Case{1000, 2000, -29, 34}, Case{1020, 2000, 0, 0}, Case{1000, 2000, -29, 34},
                   Case{1080, 1920, 0, 0}}) {
        renderer.SetScreenSize(c.width, c.height);
        zone->UpdatePanel();
        EXPECT_EQ(rect->OffsetMax().y, c.top) << c.width << "x" << c.height;
        EXPECT_EQ(rect->OffsetMin().y, c.bottom) << c.width << "x" << c.height;
        EXPECT_EQ(rect->OffsetMax().x, 0);
    }
    rect->SetOffsetMax({0, 0});
    zone->UpdatePanel();
    EXPECT_EQ(rect->OffsetMax().y, 0) << "the same aspect is not applied again";
}

} // namespace
