#pragma once
// The device backend: SDL2_mixer opens the device (44.1 kHz, 16-bit stereo) and our voice
// mixer fills its stream through the music hook. SDL2_mixer cannot change a chunk's pitch, so
// all mixing, pitch included, is ours; SDL2_mixer's own channels stay free.
#include "platform/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

class SdlAudioBackend final : public AudioBackend {
public:
    // Tries the default driver, then SDL's dummy driver; nothing (with the reasons logged) when
    // neither opens.
    static std::unique_ptr<SdlAudioBackend> Open(VoiceMixer& voices);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string_view Name() const override { return m_Name; }
    int SampleRate() const override { return m_Rate; }
    bool HasDevice() const override { return true; }
    void Tick(VoiceMixer&, double) override {}

private:
    explicit SdlAudioBackend(VoiceMixer& voices) : m_Voices(voices) {}
    bool OpenWith(const char* driver);
    void Close();
    static void Fill(void* self, unsigned char* stream, int bytes);

    VoiceMixer& m_Voices;
    std::string m_Name;
    int m_Rate = 0;
    int m_Channels = 0;
    bool m_SubsystemUp = false;
    bool m_DeviceOpen = false;
    std::vector<float> m_Scratch; // sized at open: the audio thread never allocates
};

} // namespace platform::audio
