#include "platform/audio/SdlAudioBackend.h"

#include "platform/log/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace platform::audio {
namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kChunkFrames = 1024;
constexpr size_t kScratchFrames = 4096;
// Longer than any frame takes to mix: past it the device has stopped pulling.
constexpr auto kPaceTimeout = std::chrono::seconds(2);

// Leaves the mix alone up to the knee and bends the rest smoothly below full scale, so that a
// crowded battle never clips.
constexpr float kKnee = 0.8f;
float Limit(float x) {
    const float size = std::abs(x);
    if (size <= kKnee) return x;
    const float bent = kKnee + (1 - kKnee) * std::tanh((size - kKnee) / (1 - kKnee));
    return std::copysign(bent, x);
}
} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(VoiceMixer& voices, Pacing pacing) {
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(voices, pacing));
    if (backend->OpenWith(nullptr) || backend->OpenWith("dummy")) return backend;
    return nullptr;
}

bool SdlAudioBackend::OpenWith(const char* driver) {
    const char* asked = driver ? driver : SDL_getenv("SDL_AUDIODRIVER");
    const std::string label = asked && *asked ? std::string("'") + asked + "'" : "default";
    // The disk driver writes in real time unless told otherwise; paced by the game it need not.
    if (m_Pacing == Pacing::GameClock) SDL_setenv("SDL_DISKAUDIODELAY", "0", 0);
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    const int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER); // the next engine chooses afresh
    if (started != 0) {
        log::Warningf("Audio: SDL audio did not start with the {} driver: {}", label, SDL_GetError());
        return false;
    }
    m_SubsystemUp = true;
    // Hooked before the device starts: hooked after, a device paced by the game would first take
    // silence as fast as it can write it, so that the game's sound came late.
    Mix_HookMusic(&SdlAudioBackend::Fill, this);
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
    m_Driver = current ? current : (asked ? asked : "");
    m_Name = "sdl2_mixer:" + m_Driver;
    if (m_Driver == "disk") {
        const char* file = SDL_getenv("SDL_DISKAUDIOFILE");
        m_Device = file && *file ? file : "sdlaudio.raw";
    } else {
        char* name = nullptr;
        SDL_AudioSpec deviceFormat{};
        if (SDL_GetDefaultAudioInfo(&name, &deviceFormat, 0) == 0 && name) m_Device = name;
        SDL_free(name);
    }
    if (Mix_GetMusicHookData() != this) Mix_HookMusic(&SdlAudioBackend::Fill, this);
    {
        std::lock_guard lock(m_PaceMutex);
        m_Ready = true;
    }
    m_PaceChanged.notify_all();
    return true;
}

void SdlAudioBackend::Close() {
    {
        std::lock_guard lock(m_PaceMutex);
        m_Closing = true; // a callback waiting for game time returns at once
    }
    m_PaceChanged.notify_all();
    if (m_DeviceOpen) {
        // Closed with the hook still on: unhooked, the mixer would hand a device paced by the
        // game as much silence as it takes until it shuts. The hook goes once the device's thread
        // has ended, so that no later device calls into this backend.
        Mix_CloseAudio();
        m_DeviceOpen = false;
    }
    Mix_HookMusic(nullptr, nullptr);
    if (m_SubsystemUp) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_SubsystemUp = false;
    }
    std::lock_guard lock(m_PaceMutex);
    m_Closing = false;
    m_Ready = false;
}

SdlAudioBackend::~SdlAudioBackend() {
    Close();
}

void SdlAudioBackend::Tick(VoiceMixer&, double unscaledSeconds) {
    if (m_Pacing != Pacing::GameClock || unscaledSeconds <= 0) return;
    std::unique_lock lock(m_PaceMutex);
    m_GrantRemainder += unscaledSeconds * m_Rate;
    const auto whole = static_cast<int64_t>(m_GrantRemainder);
    m_GrantRemainder -= static_cast<double>(whole);
    m_Granted += whole;
    m_PaceChanged.notify_all();
    if (!m_PaceChanged.wait_for(lock, kPaceTimeout, [this] { return m_Mixed >= m_Granted; })) {
        log::Warningf("Audio: the {} device stopped taking sound; it now plays in real time", m_Driver);
        m_Pacing = Pacing::Device;
        m_PaceChanged.notify_all();
    }
}

void SdlAudioBackend::MixInto(int16_t* out, size_t samples) {
    const size_t block = m_Scratch.size();
    while (samples > 0) {
        size_t n = std::min(samples, block);
        n -= n % static_cast<size_t>(m_Channels);
        if (n == 0) break;
        std::span<float> scratch(m_Scratch.data(), n);
        m_Voices.Mix(scratch, m_Channels, m_Rate);
        for (size_t i = 0; i < n; ++i)
            out[i] = static_cast<int16_t>(std::lround(Limit(scratch[i]) * 32767.0f));
        out += n;
        samples -= n;
    }
    std::fill(out, out + samples, int16_t{0});
}

void SdlAudioBackend::Fill(void* self, unsigned char* stream, int bytes) {
    auto& backend = *static_cast<SdlAudioBackend*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    size_t samples = static_cast<size_t>(std::max(0, bytes)) / sizeof(int16_t);
    std::unique_lock lock(backend.m_PaceMutex);
    backend.m_PaceChanged.wait(lock, [&backend] { return backend.m_Ready || backend.m_Closing; });
    if (!backend.m_Ready) {
        std::fill(out, out + samples, int16_t{0});
        return;
    }
    const auto channels = static_cast<size_t>(backend.m_Channels);
    bool closing = false;
    while (samples >= channels) {
        if (backend.m_Pacing != Pacing::GameClock) {
            lock.unlock();
            backend.MixInto(out, samples);
            return;
        }
        backend.m_PaceChanged.wait(lock, [&backend] {
            return backend.m_Closing || backend.m_Pacing != Pacing::GameClock ||
                   backend.m_Granted > backend.m_Mixed;
        });
        if (backend.m_Closing) {
            closing = backend.m_Pacing == Pacing::GameClock;
            break;
        }
        if (backend.m_Pacing != Pacing::GameClock) continue;
        const auto frames =
            std::min(samples / channels, static_cast<size_t>(backend.m_Granted - backend.m_Mixed));
        lock.unlock();
        backend.MixInto(out, frames * channels);
        lock.lock();
        backend.m_Mixed += static_cast<int64_t>(frames);
        out += frames * channels;
        samples -= frames * channels;
        backend.m_PaceChanged.notify_all();
    }
    std::fill(out, out + samples, int16_t{0});
    if (closing) {
        // Silence in real time while the device closes: the disk driver waits for nothing.
        lock.unlock();
        const auto frames = static_cast<size_t>(std::max(0, bytes)) / sizeof(int16_t) / channels;
        std::this_thread::sleep_for(
            std::chrono::duration<double>(static_cast<double>(frames) / backend.m_Rate));
    }
}

} // namespace platform::audio
