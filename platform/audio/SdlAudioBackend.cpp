#include "platform/audio/SdlAudioBackend.h"

#include "platform/log/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cstdint>

namespace platform::audio {
namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kChunkFrames = 1024;
constexpr size_t kScratchFrames = 4096;
} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(VoiceMixer& voices) {
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(voices));
    if (backend->OpenWith(nullptr) || backend->OpenWith("dummy")) return backend;
    return nullptr;
}

bool SdlAudioBackend::OpenWith(const char* driver) {
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    const char* label = driver ? driver : "default";
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Warningf("Audio: SDL audio with the {} driver did not start: {}", label, SDL_GetError());
        return false;
    }
    m_SubsystemUp = true;
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kChunkFrames, nullptr, 0) != 0) {
        log::Warningf("Audio: no device opened with the {} driver: {}", label, Mix_GetError());
        Close();
        return false;
    }
    m_DeviceOpen = true;
    Uint16 format = 0;
    if (Mix_QuerySpec(&m_Rate, &format, &m_Channels) == 0 || format != AUDIO_S16SYS || m_Channels < 1) {
        log::Warningf("Audio: the device opened with the {} driver has an unexpected format", label);
        Close();
        return false;
    }
    m_Scratch.assign(kScratchFrames * static_cast<size_t>(m_Channels), 0.0f);
    const char* current = SDL_GetCurrentAudioDriver();
    m_Name = std::string("sdl2_mixer:") + (current ? current : label);
    Mix_HookMusic(&SdlAudioBackend::Fill, this);
    log::Infof("Audio: {} at {} Hz, {} channels", m_Name, m_Rate, m_Channels);
    return true;
}

void SdlAudioBackend::Close() {
    if (m_DeviceOpen) {
        Mix_HookMusic(nullptr, nullptr); // waits for a running callback
        Mix_CloseAudio();
        m_DeviceOpen = false;
    }
    if (m_SubsystemUp) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_SubsystemUp = false;
    }
}

SdlAudioBackend::~SdlAudioBackend() {
    Close();
}

void SdlAudioBackend::Fill(void* self, unsigned char* stream, int bytes) {
    auto& backend = *static_cast<SdlAudioBackend*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    size_t samples = static_cast<size_t>(std::max(0, bytes)) / sizeof(int16_t);
    const size_t block = backend.m_Scratch.size();
    while (samples > 0) {
        size_t n = std::min(samples, block);
        n -= n % static_cast<size_t>(backend.m_Channels);
        if (n == 0) break;
        std::span<float> scratch(backend.m_Scratch.data(), n);
        backend.m_Voices.Mix(scratch, backend.m_Channels, backend.m_Rate);
        for (size_t i = 0; i < n; ++i)
            out[i] = static_cast<int16_t>(std::lround(std::clamp(scratch[i], -1.0f, 1.0f) * 32767.0f));
        out += n;
        samples -= n;
    }
    std::fill(out, out + samples, int16_t{0});
}

} // namespace platform::audio
