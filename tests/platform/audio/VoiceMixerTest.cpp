// The software mixer: pitch and rate conversion, interpolation, gains, loops and channel
// layouts, and the voice set's limits.
#include "platform/audio/VoiceMixer.h"

#include <gtest/gtest.h>
#include <vector>

using platform::audio::AudioClip;
using platform::audio::VoiceId;
using platform::audio::VoiceMixer;

namespace {

// Clips keep 16-bit steps: what comes out is within a step of the floats put in.
constexpr float kStep = 1.0f / 32768;

// The length is in frames, so a stereo clip holds twice as many samples.
std::shared_ptr<const AudioClip> Constant(size_t frames, float value, int rate = 44100, int channels = 1) {
    return AudioClip::Create("dc", rate, channels,
                             std::vector<float>(frames * static_cast<size_t>(channels), value));
}

// Looks at the first channel of each frame and counts a zero as silence, so it suits clips of a
// constant non-zero level. The buffer must hold whole frames.
size_t SoundingFrames(const std::vector<float>& out, int channels) {
    size_t frames = 0;
    for (size_t i = 0; i < out.size(); i += static_cast<size_t>(channels))
        if (out[i] != 0) ++frames;
    return frames;
}

// The expected length is clip frames * outRate / (clipRate * pitch). For 1000 frames at 48000 Hz
// and pitch 1.5 into 48000 Hz that is 666.7, listed as 667.
struct PitchCase {
    int clipRate;
    float pitch;
    int outRate;
    size_t expectedFrames;
};

TEST(VoiceMixerTest, PitchAndRateSetHowLongAClipPlays) {
    const PitchCase cases[] = {
        {44100, 1, 44100, 1000}, {44100, 2, 44100, 500},    {44100, 0.5f, 44100, 2000},
        {22050, 1, 44100, 2000}, {48000, 1.5f, 48000, 667}, {44100, 1, 22050, 500},
    };
    for (const PitchCase& c : cases) {
        VoiceMixer mixer;
        // The fields are clip, volume, pitch, loop, group and start time in seconds.
        VoiceId id = mixer.Start({Constant(1000, 0.5f, c.clipRate), 1, c.pitch, false, 0, 0});
        // Twice the longest case, so each clip runs out within a single Mix and the voice can be
        // checked as ended.
        std::vector<float> out(4000);
        mixer.Mix(out, 1, c.outRate);
        size_t frames = SoundingFrames(out, 1);
        EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(c.expectedFrames), 1.0)
            << c.clipRate << " Hz at pitch " << c.pitch << " into " << c.outRate << " Hz";
        EXPECT_FALSE(mixer.Query(id).active); // it ran out
        // A voice that has run out keeps its place until Reclaim frees it.
        mixer.Reclaim();
        EXPECT_EQ(mixer.ActiveCount(), 0);
    }
}

TEST(VoiceMixerTest, SlowerPitchInterpolatesBetweenSamples) {
    VoiceMixer mixer;
    mixer.Start({AudioClip::Create("ramp", 44100, 1, {0.0f, 0.2f, 0.4f, 0.6f}), 1, 0.5f, false, 0, 0});
    // Half pitch reads the clip at 0, 0.5, 1 and so on up to 3.5. The odd outputs fall midway
    // between two samples; the last has no next sample and holds 0.6.
    std::vector<float> out(8);
    mixer.Mix(out, 1, 44100);
    const float expected[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.6f};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(out[i], expected[i], kStep) << i;
}

TEST(VoiceMixerTest, VolumesAndGroupGainsMultiplyAndVoicesSum) {
    VoiceMixer mixer;
    // Indexed by group: the first voice plays in group 1 at 0.4, the second in group 0 at full
    // gain.
    const float gains[] = {1.0f, 0.4f};
    mixer.SetGroupGains(gains);
    mixer.Start({Constant(100, 0.5f), 0.5f, 1, false, 1, 0});
    mixer.Start({Constant(100, 0.25f), 1, 1, false, 0, 0});
    std::vector<float> out(10);
    mixer.Mix(out, 1, 44100);
    // 0.5 * 0.5 * 0.4 is 0.1, plus 0.25 makes 0.35. Each voice may be a step off, hence two steps
    // of tolerance.
    EXPECT_NEAR(out[5], 0.5f * 0.5f * 0.4f + 0.25f, 2 * kStep);
}

TEST(VoiceMixerTest, LoopsWrapAndChannelsMapBothWays) {
    VoiceMixer mixer;
    VoiceId loop = mixer.Start({Constant(100, 0.5f), 1, 1, true, 0, 0});
    std::vector<float> stereo(2 * 250);
    // 250 frames take the 100-frame clip round twice and halfway into a third pass, so the
    // position reads 50 frames. A gap at the wrap would lower the count of sounding frames.
    mixer.Mix(stereo, 2, 44100);
    EXPECT_EQ(SoundingFrames(stereo, 2), 250u);
    EXPECT_FLOAT_EQ(stereo[1], 0.5f); // mono clip on both channels
    EXPECT_NEAR(mixer.Query(loop).seconds, 50.0 / 44100, 1e-9);
    // Without this the loop would add its own 0.5 to the mono mix below.
    mixer.Stop(loop);

    auto both = AudioClip::Create("lr", 44100, 2, {1.0f, 0.0f, 1.0f, 0.0f});
    mixer.Start({both, 1, 1, false, 0, 0});
    std::vector<float> mono(2);
    mixer.Mix(mono, 1, 44100);
    EXPECT_NEAR(mono[0], 0.5f, kStep); // stereo clip averaged into one channel
}

TEST(VoiceMixerTest, AdvancePlaysOnWithoutOutputAndPausedVoicesHold) {
    VoiceMixer mixer;
    auto clip = Constant(44100, 0.1f); // one second
    VoiceId fast = mixer.Start({clip, 1, 2, false, 0, 0});
    VoiceId paused = mixer.Start({clip, 1, 1, false, 0, 0.25});
    mixer.SetPaused(paused, true);
    // Advance takes seconds of output time: at pitch 2 a quarter second moves the clip by half a
    // second, and the second call brings it to its end.
    mixer.Advance(0.25);
    EXPECT_NEAR(mixer.Query(fast).seconds, 0.5, 1e-9);
    EXPECT_NEAR(mixer.Query(paused).seconds, 0.25, 1e-9);
    EXPECT_TRUE(mixer.Query(paused).paused);
    mixer.Advance(0.25);
    EXPECT_FALSE(mixer.Query(fast).active);
    // A paused voice can still be moved. From 0.9 s, another 0.2 s passes the one-second end.
    mixer.SetTime(paused, 0.9);
    mixer.SetPaused(paused, false);
    mixer.Advance(0.2);
    EXPECT_FALSE(mixer.Query(paused).active);
}

TEST(VoiceMixerTest, AFullVoiceSetRefusesAndFreedVoicesComeBack) {
    VoiceMixer mixer(2);
    auto clip = Constant(10, 0.1f);
    VoiceId a = mixer.Start({clip, 1, 1, false, 0, 0});
    // This voice loops, so it still holds its place and still sounds in the final mix.
    EXPECT_TRUE(mixer.Start({clip, 1, 1, true, 0, 0}));
    EXPECT_FALSE(mixer.Start({clip, 1, 1, false, 0, 0}));
    EXPECT_FALSE(mixer.Start({nullptr, 1, 1, false, 0, 0}));
    mixer.Stop(a);
    EXPECT_FALSE(mixer.Start({clip, 1, 1, false, 0, 0})); // stopped, not yet reclaimed
    mixer.Reclaim();
    VoiceId b = mixer.Start({clip, 1, 1, false, 0, 0});
    EXPECT_TRUE(b);
    EXPECT_FALSE(mixer.Query(a).active); // the old id does not reach the new voice
    // The new voice may reuse the freed place, but the old id must not match it. If it did, this
    // call would mute the new voice and the mix would read 0.1 instead of 0.2.
    mixer.SetVolume(a, 0);
    std::vector<float> out(4);
    mixer.Mix(out, 1, 44100);
    EXPECT_NEAR(out[0], 0.2f, 2 * kStep); // both voices still at full volume
}

} // namespace
