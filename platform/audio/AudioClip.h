#pragma once
// A clip: interleaved float PCM in [-1, 1], mono or stereo, at its own sample rate. Clips are
// immutable and shared: every voice playing one holds it.
#include <cstddef>
#include <filesystem>
#include <memory>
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

    AudioClip(Key, std::string name, int sampleRate, int channels, std::vector<float> samples)
        : m_Name(std::move(name)), m_SampleRate(sampleRate), m_Channels(channels),
          m_Samples(std::move(samples)) {}

    const std::string& Name() const { return m_Name; }
    int SampleRate() const { return m_SampleRate; }
    int Channels() const { return m_Channels; }
    size_t Frames() const { return m_Samples.size() / static_cast<size_t>(m_Channels); }
    float Length() const { return static_cast<float>(Frames()) / static_cast<float>(m_SampleRate); }
    std::span<const float> Samples() const { return m_Samples; }
    float Sample(size_t frame, int channel) const {
        return m_Samples[frame * static_cast<size_t>(m_Channels) + static_cast<size_t>(channel)];
    }

private:
    std::string m_Name;
    int m_SampleRate;
    int m_Channels;
    std::vector<float> m_Samples;
};

} // namespace platform::audio
