// The audio service on the null backend: sources on the clock, pitch, pause, one-shots,
// snapshot transitions reaching the voices; the device backend on SDL's dummy driver, and on
// SDL's disk driver paced by the game clock.
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"

#include "tests/support/Headless.h"
#include "tests/support/ScopedEnv.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

using namespace platform::audio;
using platform::log::Level;

namespace {

class AudioServiceTest : public testing_support::HeadlessTest {
protected:
    Audio& Sound() { return Engine().Service<Audio>(); }
    // One second of a constant level.
    static std::shared_ptr<const AudioClip> Second(float level = 0.5f) {
        return AudioClip::Create("second", 44100, 1, std::vector<float>(44100, level));
    }
    AudioSource* MakeSource(std::shared_ptr<const AudioClip> clip = Second()) {
        AudioSource* source = Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        return source;
    }
    // One mixed sample of whatever plays now.
    float Level() {
        std::vector<float> out(4);
        Sound().Voices().Mix(out, 1, 44100);
        return out[0];
    }
};

TEST_F(AudioServiceTest, SourcesPlayOnTheClockAtTheirPitch) {
    struct Case {
        float pitch;
        bool loop;
        double playedFor;
        bool playing;
        float time;
    };
    const Case cases[] = {
        {1, false, 0.5, true, 0.5f}, {1, false, 1.05, false, 0},      {2, false, 0.25, true, 0.5f},
        {2, false, 0.55, false, 0},  {0.5f, false, 1.5, true, 0.75f}, {1, true, 2.5, true, 0.5f},
    };
    for (const Case& c : cases) {
        AudioSource* source = MakeSource();
        source->SetPitch(c.pitch);
        source->SetLoop(c.loop);
        source->Play();
        StepSeconds(c.playedFor);
        EXPECT_EQ(source->IsPlaying(), c.playing) << "pitch " << c.pitch << " after " << c.playedFor;
        EXPECT_NEAR(source->Time(), c.time, 1e-3) << "pitch " << c.pitch << " after " << c.playedFor;
        source->Stop();
    }
    EXPECT_EQ(Sound().BackendName(), "null");
    EXPECT_FALSE(Sound().HasDevice());
}

TEST_F(AudioServiceTest, PauseSeekAndTimeScale) {
    AudioSource* source = MakeSource();
    source->SetTime(0.25f); // before playing: where it starts
    source->Play();
    Engine().GetTime().SetTimeScale(0); // sound plays on while the game is paused
    StepSeconds(0.25);
    EXPECT_NEAR(source->Time(), 0.5f, 1e-3);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    StepSeconds(1);
    EXPECT_NEAR(source->Time(), 0.5f, 1e-3);
    source->UnPause();
    source->SetTime(0.1f);
    StepSeconds(0.1);
    EXPECT_NEAR(source->Time(), 0.2f, 1e-3);
    source->Play(); // restarts
    EXPECT_NEAR(source->Time(), 0, 1e-6);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioServiceTest, DisablingOrDestroyingStopsAndPlayOnAwakeStartsOnEnable) {
    AudioSource* source = MakeSource();
    source->SetLoop(true);
    source->SetPlayOnAwake(true);
    EXPECT_FALSE(source->IsPlaying());
    Step();
    EXPECT_TRUE(source->IsPlaying()); // at Start, after the set-up above
    source->GetObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->GetObject().SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    source->PlayOneShot(Second(), 0.5f);
    Step();
    EXPECT_EQ(Sound().Voices().ActiveCount(), 2);
    Engine().Destroy(&source->GetObject());
    Step(2);
    EXPECT_EQ(Sound().Voices().ActiveCount(), 0);
}

TEST_F(AudioServiceTest, OneShotsAreRecordedAndStopWithTheirSource) {
    AudioSource* source = MakeSource();
    source->SetVolume(0.8f);
    source->SetOutputGroup(kMusicGroup);
    source->PlayOneShot(Sound().Clips().Get("pop"), 0.5f);
    Sound().PlayOneShot("coin", kSfxGroup, 1, 1.5f);
    std::vector<Audio::PlayRecord> history = Sound().History();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].clip->Name(), "pop");
    EXPECT_FLOAT_EQ(history[0].volume, 0.4f);
    EXPECT_EQ(history[0].group, kMusicGroup);
    EXPECT_TRUE(history[0].oneShot);
    EXPECT_FLOAT_EQ(history[1].pitch, 1.5f);
    EXPECT_EQ(Sound().PlayCount("coin"), 1);
    source->Stop();
    Step();
    EXPECT_EQ(Sound().Voices().ActiveCount(), 1); // the coin is no source's
}

TEST_F(AudioServiceTest, SnapshotTransitionsReachThePlayingVoicesInUnscaledTime) {
    AudioSource* music = MakeSource(Second(0.5f));
    music->SetOutputGroup(kMusicGroup);
    music->SetLoop(true);
    music->Play();
    Sound().Mixer().AddSnapshot({"Paused", {{"Music", 0.2f}}});
    Step();
    EXPECT_NEAR(Level(), 0.5f, 1e-5);
    Engine().GetTime().SetTimeScale(0);
    ASSERT_TRUE(Sound().Mixer().TransitionTo("Paused", 0.5f));
    StepSeconds(0.25);
    EXPECT_NEAR(Level(), 0.5f * 0.6f, 1e-3);
    StepSeconds(0.25);
    EXPECT_NEAR(Level(), 0.5f * 0.2f, 1e-5);
    Sound().Mixer().SetVolume(kMasterGroup, 0.5f);
    Step();
    EXPECT_NEAR(Level(), 0.05f, 1e-5);
}

TEST_F(AudioServiceTest, BusyVoicesDropSoundsAndBadGroupsAreNamed) {
    auto clip = Second();
    for (int i = 0; i < Sound().Voices().Capacity(); ++i)
        EXPECT_TRUE(Sound().PlayOneShot(clip));
    EXPECT_FALSE(Sound().PlayOneShot(clip));
    EXPECT_FALSE(Sound().PlayOneShot(clip));
    EXPECT_EQ(Sound().DroppedCount(), 2);
    EXPECT_EQ(logs.Count(Level::Warning), 1);
    AudioSource* source = MakeSource();
    EXPECT_FALSE(source->SetOutputGroup("Voices"));
    EXPECT_TRUE(logs.Contains("AudioSource on 'Speaker': no mixer group 'Voices'", Level::Error));
    source->SetOutputGroup(kMusicGroup);
    source->SetOutputGroup(17);
    EXPECT_TRUE(logs.Contains("AudioSource on 'Speaker': no mixer group 17", Level::Error));
    EXPECT_EQ(source->OutputGroup(), kMusicGroup);
    source->SetClip(nullptr);
    source->Play();
    EXPECT_TRUE(logs.Contains("AudioSource.Play on 'Speaker': no clip", Level::Warning));
}

TEST_F(AudioServiceTest, TheDeviceBackendOpensOnTheDummyDriver) {
    // The test environment sets SDL_AUDIODRIVER=dummy: a real SDL2_mixer device, no sound card.
    Audio& audio = Engine().AddService(std::make_unique<Audio>(Engine(), BackendChoice::Device));
    if (!audio.HasDevice()) GTEST_SKIP() << "no SDL audio driver opened here";
    EXPECT_EQ(audio.BackendName().substr(0, 11), "sdl2_mixer:");
    EXPECT_EQ(audio.Clips().Count(), synth::BuiltinNames().size()); // made at start-up
    AudioSource* source = MakeSource(audio.Clips().Get("music_menu"));
    source->SetLoop(true);
    source->SetPitch(1.25f);
    source->Play();
    Step(30); // the device's thread mixes meanwhile
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioServiceTest, TheNullBackendSaysAtStartThatTheGameIsSilent) {
    Sound();
    EXPECT_EQ(Sound().BackendName(), "null");
    EXPECT_TRUE(logs.Contains("Audio: null backend (headless run): the game is silent", Level::Info));
}

// Headless, with SDL's disk driver asked for: the device takes exactly the game's time of
// sound, so a sound started on a frame is in the file at that frame's sample, counted from the
// game's first buffer.
TEST(AudioDiskTest, PacedByTheGameClockTheDiskDriverRecordsWhatPlayedWhenItPlayed) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "out.raw";
    testing_support::LogCapture logs;
    {
        testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        testing_support::ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
        platform::Engine engine(std::make_unique<platform::VirtualClock>(1.0 / 60.0));
        engine.App().headless = true;
        Audio& audio = engine.Service<Audio>();
        if (audio.BackendName() != "sdl2_mixer:disk") GTEST_SKIP() << "SDL's disk driver did not open here";
        EXPECT_TRUE(logs.Contains(
            "Audio: recording to '" + file.string() +
                "' with SDL's disk driver (44100 Hz, 2 channels, 16-bit), paced by the game clock",
            Level::Info));
        engine.StepFrames(30); // half a second of nothing
        audio.PlayOneShot(AudioClip::Create("half", 44100, 1, std::vector<float>(22050, 0.5f)));
        engine.StepFrames(90); // the half second of the clip, then one more of nothing
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
    // SDL's disk driver writes whole buffers of silence of its own while the device opens and
    // shuts, as many as it gets the time for: the game's sound starts on a buffer boundary after
    // that lead, and from there on the file holds exactly the game's time.
    const size_t second = 2 * 44100, buffer = 2 * 1024;
    const auto first = std::ranges::find_if(samples, [](int16_t s) { return s != 0; });
    ASSERT_NE(first, samples.end()) << "nothing was recorded";
    const auto sound = static_cast<size_t>(first - samples.begin());
    ASSERT_GE(sound, second / 2) << "the sound started before its frame";
    const size_t lead = sound - second / 2;
    EXPECT_EQ(lead % buffer, 0u) << "the sound started between the device's buffers: late";
    ASSERT_GE(samples.size(), lead + 2 * second);
    const auto at = [&](double seconds) { return samples[lead + 2 * static_cast<size_t>(seconds * 44100)]; };
    EXPECT_EQ(at(0.5), 16384);
    EXPECT_EQ(at(0.75), 16384);
    EXPECT_EQ(samples[lead + second - 2], 16384) << "the sound ended early";
    EXPECT_TRUE(std::all_of(samples.begin() + static_cast<std::ptrdiff_t>(lead + second), samples.end(),
                            [](int16_t s) { return s == 0; }))
        << "the sound went on after the clip ended";
}

} // namespace
