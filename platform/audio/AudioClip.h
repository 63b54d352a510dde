#pragma once
// A clip: interleaved 16-bit PCM, mono or stereo, at its own sample rate (made from floats in
// [-1, 1]; half the memory of keeping the floats, and what the device plays anyway). Clips are
// immutable and shared: every voice playing one holds it. A deferred clip knows its length at
// once and makes its samples the first time they are read, so that code which only times clips
// (the null backend) never pays for making them.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace platform::audio {

class AudioClip {
    struct Key {
        explicit Key() = default;
    };

public:
    // A checked clip: nothing, and an error naming the clip, for a rate or channel count out
    // of range or samples that do not fill whole frames.
    static std::shared_ptr<const AudioClip> Create(std::string name, int sampleRate, int channels,
                                                   std::vector<float> samples);
    // A WAV file in any format SDL reads, kept at its rate (more than two channels mix down
    // to two); named after the file's stem. Nothing, and an error naming the path, on failure.
    static std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& path);
    // `make` runs once, on the first read; what it returns is cut or padded with silence to
    // `frames`. Checked as Create checks.
    static std::shared_ptr<const AudioClip> CreateDeferred(std::string name, int sampleRate, int channels,
                                                           size_t frames,
                                                           std::function<std::vector<float>()> make);

    AudioClip(Key, std::string name, int sampleRate, int channels, size_t frames,
              std::vector<int16_t> samples, std::function<std::vector<float>()> make)
        : m_Name(std::move(name)), m_SampleRate(sampleRate), m_Channels(channels), m_Frames(frames),
          m_Samples(std::move(samples)), m_Make(std::move(make)), m_Made(!m_Make) {}

    static constexpr float kScale = 1.0f / 32768.0f;
    // Rounded to the nearest step, out-of-range values held at full scale.
    static int16_t ToPcm(float sample);
    static float ToFloat(int16_t sample) { return static_cast<float>(sample) * kScale; }

    const std::string& Name() const { return m_Name; }
    int SampleRate() const { return m_SampleRate; }
    int Channels() const { return m_Channels; }
    size_t Frames() const { return m_Frames; }
    float Length() const { return static_cast<float>(Frames()) / static_cast<float>(m_SampleRate); }
    // Makes a deferred clip's samples (on the calling thread) when they are not made yet.
    std::span<const int16_t> Samples() const;
    bool Made() const { return m_Made.load(std::memory_order_acquire); }
    float Sample(size_t frame, int channel) const {
        return ToFloat(Samples()[frame * static_cast<size_t>(m_Channels) + static_cast<size_t>(channel)]);
    }

private:
    std::string m_Name;
    int m_SampleRate;
    int m_Channels;
    size_t m_Frames;
    mutable std::vector<int16_t> m_Samples;
    mutable std::function<std::vector<float>()> m_Make;
    mutable std::once_flag m_Once;
    mutable std::atomic<bool> m_Made;
};

} // namespace platform::audio
