#pragma once
// The device backend: SDL2_mixer opens the device (44.1 kHz, 16-bit stereo) and our voice
// mixer fills its stream through the music hook. SDL2_mixer cannot change a chunk's pitch, so
// all mixing, pitch included, is ours; SDL2_mixer's own channels stay free.
//
// Paced by the game clock, the device takes exactly as much sound as game time has passed:
// each frame grants that many samples and waits until the device has mixed them. A headless
// run on a virtual clock then records (SDL's disk driver) what a player would have heard, as
// fast as the machine goes and the same on every run.
#include "platform/audio/AudioBackend.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::audio {

class SdlAudioBackend final : public AudioBackend {
public:
    enum class Pacing { Device, GameClock };

    // Tries the driver SDL picks (SDL_AUDIODRIVER, else the first that works), then SDL's dummy
    // driver; nothing when neither opens. Each attempt's failure is logged with SDL's reason.
    static std::unique_ptr<SdlAudioBackend> Open(VoiceMixer& voices, Pacing pacing = Pacing::Device);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string_view Name() const override { return m_Name; }
    int SampleRate() const override { return m_Rate; }
    int Channels() const { return m_Channels; }
    bool HasDevice() const override { return true; }
    void Tick(VoiceMixer& voices, double unscaledSeconds) override;

    // The SDL driver in use ("pulseaudio", "alsa", "disk", "dummy"...), the device's name as
    // SDL gives it (may be empty) and whether the fallback to the dummy driver was taken.
    const std::string& Driver() const { return m_Driver; }
    const std::string& DeviceName() const { return m_Device; }
    bool Silent() const { return m_Driver == "dummy"; }
    bool PacedByGameClock() const { return m_Pacing == Pacing::GameClock; }

private:
    SdlAudioBackend(VoiceMixer& voices, Pacing pacing) : m_Voices(voices), m_Pacing(pacing) {}
    bool OpenWith(const char* driver);
    void Close();
    static void Fill(void* self, unsigned char* stream, int bytes);
    void MixInto(int16_t* out, size_t samples);

    VoiceMixer& m_Voices;
    std::atomic<Pacing> m_Pacing;
    std::string m_Name, m_Driver, m_Device;
    int m_Rate = 0;
    int m_Channels = 0;
    bool m_SubsystemUp = false;
    bool m_DeviceOpen = false;
    std::vector<float> m_Scratch; // sized at open: the audio thread never allocates

    // Pacing by the game clock: frames granted by the main thread and frames mixed.
    std::mutex m_PaceMutex;
    std::condition_variable m_PaceChanged;
    int64_t m_Granted = 0, m_Mixed = 0;
    double m_GrantRemainder = 0;
    bool m_Closing = false;
    // Set once the device's format is known: the hook is on from the device's first buffer, and
    // a buffer asked for before then waits.
    bool m_Ready = false;
};

} // namespace platform::audio
