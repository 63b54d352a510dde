/*
 * Builds immutable 16-bit clips from floats, from WAV files or from a maker function run later.
 * LoadWav converts a file to mono or stereo floats and hands them to Create, which checks the
 * format and whole frames before PcmOf rounds them to PCM. CreateDeferred checks the format but
 * stores only the frame count and the maker. The first call to Samples runs that maker under a
 * once flag, so a const clip can be read from several threads.
 */
#include "platform/audio/AudioClip.h"

#include "platform/log/Log.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::audio {

namespace {
// The result has exactly `count` samples: missing input stays at the zero fill, surplus input is
// dropped.
std::vector<int16_t> PcmOf(std::span<const float> samples, size_t count) {
    std::vector<int16_t> pcm(count, 0);
    const size_t n = std::min(count, samples.size());
    for (size_t i = 0; i < n; ++i)
        pcm[i] = AudioClip::ToPcm(samples[i]);
    return pcm;
}

bool Valid(const std::string& name, int sampleRate, int channels) {
    // The lower bound also keeps Length from dividing by a zero rate.
    if (sampleRate < 1000 || sampleRate > 384000) {
        log::Errorf("AudioClip '{}': sample rate {} is out of range", name, sampleRate);
        return false;
    }
    if (channels != 1 && channels != 2) {
        log::Errorf("AudioClip '{}': {} channels; clips have 1 or 2", name, channels);
        return false;
    }
    return true;
}
} // namespace

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int sampleRate, int channels,
                                                   std::vector<float> samples) {
    // Has to come before the modulo and division below, which would divide by zero for a channel
    // count of 0.
    if (!Valid(name, sampleRate, channels)) return nullptr;
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        log::Errorf("AudioClip '{}': {} samples do not make whole {}-channel frames", name, samples.size(),
                    channels);
        return nullptr;
    }
    // For example, 88200 stereo samples are 44100 frames, one second at 44100 Hz.
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    return std::make_shared<const AudioClip>(Key{}, std::move(name), sampleRate, channels, frames,
                                             PcmOf(samples, samples.size()), nullptr);
}

std::shared_ptr<const AudioClip> AudioClip::CreateDeferred(std::string name, int sampleRate, int channels,
                                                           size_t frames,
                                                           std::function<std::vector<float>()> make) {
    if (!Valid(name, sampleRate, channels)) return nullptr;
    // With no maker the clip is silence of the stated length, made at once.
    if (!make) return Create(std::move(name), sampleRate, channels, std::vector<float>(frames * channels));
    return std::make_shared<const AudioClip>(Key{}, std::move(name), sampleRate, channels, frames,
                                             std::vector<int16_t>{}, std::move(make));
}

int16_t AudioClip::ToPcm(float sample) {
    // The negated comparison is true for NaN as well as for -1 and below, so both are settled
    // here, before the rounding.
    if (!(sample > -1.0f)) return sample < 0 ? -32768 : 0; // NaN is silence
    // Rounding 1.0 would give 32768, one more than int16_t holds. Below this limit 0.5 becomes
    // 16384.
    if (sample >= 32767.0f * kScale) return 32767;
    return static_cast<int16_t>(std::lround(sample * 32768.0f));
}

std::span<const int16_t> AudioClip::Samples() const {
    // Once made, readers skip the once flag. Before that, one thread runs the maker while others
    // wait in call_once; if the maker throws, the flag stays unset and a later read tries again.
    if (!Made())
        std::call_once(m_Once, [this] {
            const std::vector<float> made = m_Make();
            m_Samples = PcmOf(made, m_Frames * static_cast<size_t>(m_Channels));
            // Releases whatever the maker captured, since it is not called again.
            m_Make = nullptr;
            m_Made.store(true, std::memory_order_release);
        });
    return m_Samples;
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
    SDL_AudioSpec wav;
    Uint8* raw = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &raw, &length)) {
        log::Errorf("AudioClip.LoadWav '{}': {}", path.string(), SDL_GetError());
        return nullptr;
    }
    // Frees SDL's buffer on every return below.
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(raw, &SDL_FreeWAV);
    const int channels = wav.channels >= 2 ? 2 : 1;

    // The rate is the same on both sides, so only the sample format and channel count change.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(channels), wav.freq) < 0) {
        log::Errorf("AudioClip.LoadWav '{}': cannot convert its format: {}", path.string(), SDL_GetError());
        return nullptr;
    }
    // SDL converts in place, so the buffer must hold the largest stage, len_mult times the input.
    // 16-bit mono to float, for one, doubles the bytes.
    std::vector<Uint8> bytes(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(bytes.data(), raw, length);
    size_t converted = length;
    if (cvt.needed) {
        cvt.buf = bytes.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            log::Errorf("AudioClip.LoadWav '{}': conversion failed: {}", path.string(), SDL_GetError());
            return nullptr;
        }
        converted = static_cast<size_t>(cvt.len_cvt);
    }
    std::vector<float> samples(converted / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    // Whole frames only: a truncated file may end mid-frame.
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
    // Create can still refuse the clip, for instance for a file whose rate is out of range.
    return Create(path.stem().string(), wav.freq, channels, std::move(samples));
}

} // namespace platform::audio
