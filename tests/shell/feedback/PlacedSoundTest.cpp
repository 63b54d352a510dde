// What the game places: the shipped sound manager template with its voices, sources and
// clips, the mixer set from the stored switches as it wakes, the pick-up scale on the spawn
// event the game names, and the listener carried by the camera's controller.
#include "platform/audio/AudioListener.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/resources/Resources.h"
#include "shell/feedback/AudioListenerController.h"
#include "shell/feedback/AudioManagerOld.h"
#include "shell/feedback/GuySoundScript.h"
#include "shell/feedback/ShellFeedbackTypes.h"
#include "shell/feedback/SoundManager.h"
#include "tests/shell/feedback/FeedbackTestSupport.h"

#include <optional>

using platform::audio::AudioListener;
using platform::audio::AudioSource;
using platform::storage::PlayerPrefs;

namespace {

Qor::Event<> g_Spawned; // stands in for the track spawners' static event
// SetSpawnEvent() is given the address of this accessor, not the event itself.
Qor::Event<>& Spawned() {
    return g_Spawned;
}

class PlacedSoundTest : public feedback_test::AudioTest {
protected:
    // With the test switches taken out, the stored preferences decide what is on. The types are
    // registered here because the template cannot be instantiated with its components before that.
    void SetUp() override {
        AudioTest::SetUp();
        AudioSwitches::Install(nullptr); // the game's own switches: the stored keys
        RegisterShellFeedbackTypes(platform::resources::ComponentRegistry::Instance());
    }
    // The spawn event is static on AudioManagerOld, so it is cleared here or the next test would
    // inherit it.
    void TearDown() override {
        AudioManagerOld::SetSpawnEvent(nullptr);
        AudioTest::TearDown();
    }
    // The placed components have already woken when this returns: the snapshot test reads the
    // mixer straight after it, with no frame in between.
    platform::Object* Place() {
        return Engine().Service<platform::resources::Resources>().Instantiate("Audio/SoundManager");
    }
};

TEST_F(PlacedSoundTest, TheShippedManagerHasEveryVoiceSourceAndClip) {
    platform::Object* placed = Place();
    ASSERT_NE(placed, nullptr);
    SoundManager* sound = placed->GetComponent<SoundManager>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(SoundManager::Instance(), sound);
    EXPECT_EQ(sound->guySounds.size(), 8u);
    const int voicesGroup = audio->Mixer().FindGroup("Voices");
    // Stops here if the group is missing, since comparing the sources below with a negative index
    // would say nothing about them.
    ASSERT_GE(voicesGroup, 0);
    for (const auto& handle : sound->guySounds) {
        GuySoundScript* voice = handle.Get();
        ASSERT_NE(voice, nullptr);
        // Each of the eight voices needs all six sources linked and sent to the voices group; one
        // left on another group would escape that group's volume.
        for (const auto* source : {&voice->stepLSource, &voice->stepRSource, &voice->weaponSource,
                                   &voice->voiceSource, &voice->bounceSource, &voice->growSource}) {
            ASSERT_NE(source->Get(), nullptr);
            EXPECT_EQ(source->Get()->OutputGroup(), voicesGroup);
        }
        EXPECT_EQ(voice->chargeClips.size(), 2u);
    }
    for (const auto* family : {&sound->stepClips, &sound->weaponClips, &sound->pushedClips, &sound->deadClips,
                               &sound->bounceClips, &sound->growClips, &sound->winClips, &sound->waterClips})
        EXPECT_FALSE(family->empty());
    for (const auto* clip :
         {&sound->winMusic, &sound->loseMusic, &sound->startMusic, &sound->gameLoop, &sound->menuLoop,
          &sound->cityLoop, &sound->survivalmenuLoop, &sound->survivalgameLoop})
        EXPECT_NE(clip->get(), nullptr);
    ASSERT_NE(sound->musicSource.Get(), nullptr);
    // The bed has to loop, as it plays until another one replaces it.
    EXPECT_TRUE(sound->musicSource->Loop());
    EXPECT_EQ(sound->musicSource->OutputGroup(), platform::audio::kMusicGroup);
    EXPECT_EQ(sound->eventSource->OutputGroup(), platform::audio::kMusicGroup)
        << "music off silences stingers";
    // Read before the manager is used, so it covers the loading and waking of the template alone.
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);

    // A level set-up plays the menu bed, and a unit is heard through a voice.
    sound->Reset();
    EXPECT_TRUE(sound->musicSource->IsPlaying());
    // Reset() has started the bed within the call; no frame is stepped before this check.
    EXPECT_EQ(sound->musicSource->Clip(), sound->menuLoop);
}

TEST_F(PlacedSoundTest, TheManagerWakesOnTheSnapshotOfTheStoredSwitches) {
    struct Case {
        std::optional<int> sound, music;
        const char* snapshot;
    };
    // A missing key counts as on, and a stored value counts as on when it is exactly 1, so sound 2
    // with music 1 gives SoundOff.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "AllOn"}, // a new player hears everything
        {0, std::nullopt, "SoundOff"},
        {std::nullopt, 0, "MusicOff"},
        {0, 0, "AllOff"},
        {2, 1, "SoundOff"}, // on means exactly 1
    };
    for (const Case& c : cases) {
        // Removes both keys, as a case with no value must not see the one stored by the case
        // before.
        PlayerPrefs::DeleteAll();
        if (c.sound) PlayerPrefs::SetInt("sound_On", *c.sound);
        if (c.music) PlayerPrefs::SetInt("music_On", *c.music);
        platform::Object* placed = Place();
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(audio->Mixer().CurrentSnapshot(), c.snapshot);
        // Each case needs a manager that wakes on its own stored values, so the old one is
        // destroyed and given a frame to go.
        Engine().Destroy(placed);
        Step();
    }
}

TEST_F(PlacedSoundTest, ThePickupScalePlaysOnTheSpawnEventTheGameNames) {
    // Named before the template is placed, so that the event is known when the scale component
    // wakes.
    AudioManagerOld::SetSpawnEvent(&Spawned);
    platform::Object* placed = Place();
    ASSERT_NE(placed, nullptr);
    // The scale ignores events that follow each other too closely; the waits here keep each raise
    // clear of that limit.
    StepSeconds(0.5);
    Spawned().Raise();
    EXPECT_EQ(audio->PlayCount("note"), 1);
    StepSeconds(0.2);
    Spawned().Raise();
    EXPECT_EQ(audio->PlayCount("note"), 2);
    EXPECT_GT(placed->GetComponentInChildren<AudioManagerOld>()->_audio->Pitch(), 1.0f) << "a semitone up";

    Engine().Destroy(placed);
    Step();
    // The same gap as before the second note, so the silence that follows comes from the ended
    // subscription and not from the spacing limit.
    StepSeconds(0.2);
    Spawned().Raise(); // gone with its manager
    EXPECT_EQ(audio->PlayCount("note"), 2);
}

TEST_F(PlacedSoundTest, TheListenerFollowsItsControllerAndWaitsAtTheOriginWhenItIsOff) {
    platform::Object* listenerObject = Create("Listener");
    auto* listener = listenerObject->AddComponent<AudioListener>();
    EXPECT_EQ(audio->Listener(), listener);
    platform::Object* camera = Create("Camera");
    auto* controller = camera->AddComponent<Core::Audio::AudioListenerController>();
    controller->_audioListener = listener;
    camera->GetTransform().SetPosition({1, 2, -10});
    // The controller copies its position to the listener once a frame, so a move shows after a
    // step. The z of -10 is carried over as well.
    Step();
    EXPECT_EQ(listenerObject->GetTransform().Position(), (platform::Vec3{1, 2, -10}));
    camera->GetTransform().SetPosition({0, 5, -10});
    Step();
    EXPECT_EQ(listenerObject->GetTransform().Position(), (platform::Vec3{0, 5, -10}));
    controller->SetEnabled(false);
    // Switching the controller off moves the listener to the origin inside the call, without
    // waiting for a frame.
    EXPECT_EQ(listenerObject->GetTransform().Position(), (platform::Vec3{0, 0, 0}));

    controller->SetEnabled(true);
    Engine().Destroy(listenerObject); // the listener may go first at exit
    // The controller is enabled and still refers to the destroyed listener. Its updates over these
    // frames must cope with that, and the audio service must no longer report a listener.
    Step(2);
    EXPECT_EQ(audio->Listener(), nullptr);
}

} // namespace
