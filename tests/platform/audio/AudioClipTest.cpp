// Clips: checked creation, WAV loading, and the synthesized built-in sounds.
#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/Synth.h"

#include "tests/support/Headless.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>

using namespace platform::audio;
using platform::log::Level;

namespace {

// A 16-bit PCM WAV file of the given interleaved samples.
void WriteWav(const std::filesystem::path& path, int rate, int channels,
              const std::vector<int16_t>& samples) {
    // Both helpers copy the integer's bytes as they lie in memory, so the file comes out in WAV's
    // little-endian order on a little-endian machine.
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of
    // data header make 36, plus the samples. Six samples give 12 data bytes and a size of 48.
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    // A 16-byte format chunk with tag 1 means plain PCM.
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: 22050 Hz stereo gives 88200 and 4. They have to
    // agree with the rate and channel count above.
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(data);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(data));
}

TEST(AudioClipTest, CreationChecksItsInput) {
    testing_support::LogCapture logs;
    EXPECT_FALSE(AudioClip::Create("a", 0, 1, {0.0f}));
    EXPECT_FALSE(AudioClip::Create("b", 44100, 3, {0.0f, 0.0f, 0.0f}));
    // The last argument counts samples, not frames: three samples over two channels leave half a
    // frame.
    EXPECT_FALSE(AudioClip::Create("c", 44100, 2, {0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(logs.Contains("AudioClip 'a': sample rate 0 is out of range", Level::Error));
    EXPECT_TRUE(logs.Contains("AudioClip 'b': 3 channels", Level::Error));
    EXPECT_TRUE(logs.Contains("AudioClip 'c': 3 samples do not make whole 2-channel frames", Level::Error));
    // 44100 interleaved samples over two channels are 22050 frames, which at 22050 Hz last exactly
    // one second.
    auto ok = AudioClip::Create("d", 22050, 2, std::vector<float>(22050 * 2, 0.0f));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->Frames(), 22050u);
    EXPECT_FLOAT_EQ(ok->Length(), 1);
}

TEST(AudioClipTest, KeepsSixteenBitStepsAndHoldsWhatIsOutOfRangeAtFullScale) {
    const std::vector<float> in = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 3.0f, -7.0f, 1e-6f, std::nanf("")};
    // A step is 1/32768, so 0.5 becomes 16384. Minus one fits as -32768, but plus one would be
    // 32768, past the int16 range, and is held at 32767. 1e-6 is about 0.03 of a step and rounds
    // to 0, and NaN becomes silence.
    const std::vector<int16_t> want = {0, 16384, -16384, 32767, -32768, 32767, -32768, 0, 0};
    auto clip = AudioClip::Create("steps", 22050, 1, in);
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->Samples().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(clip->Samples()[i], want[i]) << "sample " << i;
        // NaN is swapped for 0 first because clamp cannot bring it into range. The tolerance is
        // one whole step since 1.0 was stored one step low.
        EXPECT_NEAR(clip->Sample(i, 0), std::clamp(std::isnan(in[i]) ? 0.0f : in[i], -1.0f, 1.0f),
                    1.0f / 32768)
            << "sample " << i;
    }
}

TEST(AudioClipTest, LoadsWavFilesAndNamesTheBadOnes) {
    testing_support::TempDir dir;
    testing_support::LogCapture logs;
    // Three stereo frames, left then right: (16384, -16384), (32767, 0), (-32768, 8192). Sample
    // takes the frame first and the channel second.
    WriteWav(dir.Path() / "step.wav", 22050, 2, {16384, -16384, 32767, 0, -32768, 8192});
    auto clip = AudioClip::LoadWav(dir.Path() / "step.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "step");
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->Channels(), 2);
    ASSERT_EQ(clip->Frames(), 3u);
    EXPECT_NEAR(clip->Sample(0, 0), 0.5f, 1e-3f);
    EXPECT_NEAR(clip->Sample(0, 1), -0.5f, 1e-3f);
    EXPECT_NEAR(clip->Sample(2, 0), -1.0f, 1e-3f);

    EXPECT_FALSE(AudioClip::LoadWav(dir.Path() / "missing.wav"));
    EXPECT_TRUE(
        logs.Contains("AudioClip.LoadWav '" + (dir.Path() / "missing.wav").string() + "'", Level::Error));
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadWav opens the file.
    std::ofstream(dir.Path() / "junk.wav") << "not a wave file at all";
    EXPECT_FALSE(AudioClip::LoadWav(dir.Path() / "junk.wav"));
    EXPECT_TRUE(logs.Contains("junk.wav", Level::Error));
}

TEST(SynthTest, EveryBuiltinSoundsAndStaysInRangeAndMusicLoopsWithoutASeam) {
    for (std::string_view name : synth::BuiltinNames()) {
        auto clip = synth::Make(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->Name(), name);
        EXPECT_EQ(clip->SampleRate(), synth::kSampleRate);
        const synth::Kind kind = synth::KindOf(name);
        // The longest length allowed depends on the kind: 30 s for music, 3 s for a stinger, 1.5 s
        // for the rest.
        const float longest = kind == synth::Kind::Music ? 30.0f : kind == synth::Kind::Stinger ? 3.0f : 1.5f;
        EXPECT_GT(clip->Length(), kind == synth::Kind::Music ? 4.0f : 0.01f) << name;
        EXPECT_LT(clip->Length(), longest) << name;
        // As many samples as frames means one channel, so reading channel 0 below covers the whole
        // clip.
        ASSERT_EQ(clip->Samples().size(), clip->Frames()) << name;
        std::vector<float> samples(clip->Frames());
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = clip->Sample(i, 0);
        double energy = 0;
        float peak = 0, step = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            // Summed in double: a music clip adds up very many small squares, and a float total
            // would lose them as it grows.
            energy += static_cast<double>(samples[i]) * samples[i];
            peak = std::max(peak, std::abs(samples[i]));
            // The largest jump between neighbours is the yardstick for the loop seam below. The
            // first sample has no predecessor and is skipped.
            if (i > 0) step = std::max(step, std::abs(samples[i] - samples[i - 1]));
        }
        EXPECT_LE(peak, 0.8f) << name << " leaves no headroom for the mix";
        // Root mean square, so a single loud click in an otherwise empty clip does not pass as
        // sound.
        EXPECT_GT(std::sqrt(energy / static_cast<double>(clip->Frames())), 0.01) << name << " is silent";
        if (kind == synth::Kind::Music) {
            // Round the loop the last sample leads into the first as any two neighbours do.
            EXPECT_LE(std::abs(samples.front() - samples.back()), step) << name;
        } else {
            // A one-shot starts and ends at rest, so it never clicks.
            EXPECT_LT(std::abs(samples.front()), 0.02f) << name;
            EXPECT_LT(std::abs(samples.back()), 0.02f) << name;
        }
    }
    EXPECT_FALSE(synth::Make("kazoo"));
}

TEST(SynthTest, ClipsAreTimedAtOnceMadeOnFirstReadAndSharedByEveryone) {
    // Make hands out the same clip for the same name and rate, so a rate shared with another test
    // could arrive with its samples already made and fail the Made check.
    auto bed = synth::Make("music_city", 22050); // a rate no other test asks for
    ASSERT_TRUE(bed);
    EXPECT_FALSE(bed->Made()) << "timing a clip must not make it";
    // Eight bars of four beats are 32 beats of half a second, 16 s. The length is known before a
    // single sample exists.
    EXPECT_FLOAT_EQ(bed->Length(), 16.0f); // eight bars at 120 beats a minute
    EXPECT_EQ(synth::Make("music_city", 22050), bed);
    // The first call to Samples makes the clip. The value is copied out so that the second read
    // can be compared with it.
    const int16_t third = bed->Samples()[bed->Frames() / 3];
    EXPECT_TRUE(bed->Made());
    EXPECT_EQ(bed->Samples()[bed->Frames() / 3], third);
    // The beds line up with the menu loop's half-loop boundaries.
    const float half = synth::Make("music_menu")->Length() / 2;
    // A remainder of 0 means a whole number of half-loops. With a half of 8 s, for instance, a 16
    // s bed leaves 0 but a 20 s bed leaves 4.
    for (std::string_view name : {"music_game", "music_city", "music_survival_menu", "music_survival_game"})
        EXPECT_FLOAT_EQ(std::fmod(synth::Make(name)->Length(), half), 0.0f) << name;
}

TEST(ClipLibraryTest, AddedClipsComeFirstThenBuiltinsAndUnknownNamesLogOnce) {
    testing_support::LogCapture logs;
    ClipLibrary clips;
    // Has answers for a built-in by name without making it, which is why the count is still zero.
    EXPECT_TRUE(clips.Has("coin"));
    EXPECT_EQ(clips.Count(), 0u); // made on first use
    auto coin = clips.Get("coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(clips.Get("coin"), coin);
    // The added clip takes over a name that already has a built-in clip in use; its rate of 8000
    // tells the two apart.
    clips.Add(AudioClip::Create("coin", 8000, 1, {0.1f}));
    EXPECT_EQ(clips.Get("coin")->SampleRate(), 8000);
    EXPECT_FALSE(clips.Get("kazoo"));
    EXPECT_FALSE(clips.Get("kazoo"));
    EXPECT_EQ(logs.Count(Level::Error), 1);
    EXPECT_TRUE(logs.Contains("no clip named 'kazoo'", Level::Error));
    // The added "coin" stands in for the built-in one instead of being counted beside it, and the
    // failed "kazoo" lookups leave no entry, so the total equals the number of built-in names.
    clips.GenerateBuiltins();
    EXPECT_EQ(clips.Count(), synth::BuiltinNames().size());
}

} // namespace
