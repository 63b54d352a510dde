/*
 * Starts sounds, keeps a record of them and drives the chosen backend once a frame. The
 * constructor settles on a backend before it registers Update, and every path through OpenBackend
 * leaves one in place, so the other methods use it without a null check. Each play ends up in
 * Start, which takes a voice and writes the history that History and PlayCount read.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/log/Log.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <string>

namespace platform::audio {

namespace {
// A headless run records its sound only when SDL's disk driver is asked for by name.
bool DiskDriverAsked() {
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    // An unset variable gives null and counts as no; the match is exact, so "Disk" does not count.
    return driver && std::string_view(driver) == "disk";
}
} // namespace

Audio::Audio(Engine& engine, BackendChoice choice) : m_Engine(engine) {
    m_History.reserve(kHistory);
    // Full volume for each group until the first Update fills in the mixer's gains.
    m_Gains.fill(1.0f);
    OpenBackend(choice);
    m_System = engine.AddSystem(FramePhase::FrameHook, [this] { Update(); });
}

void Audio::OpenBackend(BackendChoice choice) {
    const bool headless = m_Engine.App().headless;
    // Only Auto is resolved here: a headless run without the disk driver gets Null, while a caller
    // that names Device gets it even when headless.
    if (choice == BackendChoice::Auto)
        choice = !headless           ? BackendChoice::Device
                 : DiskDriverAsked() ? BackendChoice::DeviceByGameClock
                                     : BackendChoice::Null;
    if (choice == BackendChoice::Null) {
        m_Backend = std::make_unique<NullAudioBackend>();
        m_Description = headless ? "Audio: null backend (headless run): the game is silent"
                                 : "Audio: null backend: the game is silent";
        log::Info(m_Description);
        return;
    }
    const auto pacing = choice == BackendChoice::DeviceByGameClock ? SdlAudioBackend::Pacing::GameClock
                                                                   : SdlAudioBackend::Pacing::Device;
    std::unique_ptr<SdlAudioBackend> device = SdlAudioBackend::Open(m_Voices, pacing);
    if (!device) {
        m_Backend = std::make_unique<NullAudioBackend>();
        m_Description = "Audio: no audio driver opened (see above); null backend: the game is silent";
        log::Warning(m_Description);
        return;
    }
    // The game is starting: make its sounds now rather than on the audio thread at first play.
    const auto start = std::chrono::steady_clock::now();
    m_Clips.GenerateBuiltins();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    const std::string format = Format("{} Hz, {} channels", device->SampleRate(), device->Channels());
    if (device->Silent()) {
        m_Description =
            Format("Audio: no sound device opened (see above); SDL's dummy driver takes the sound "
                   "and nothing is heard ({})",
                   format);
        log::Warning(m_Description);
    } else if (device->Driver() == "disk") {
        m_Description =
            Format("Audio: recording to '{}' with SDL's disk driver ({}, 16-bit), {}", device->DeviceName(),
                   format, device->PacedByGameClock() ? "paced by the game clock" : "in real time");
        log::Info(m_Description);
    } else {
        m_Description = Format("Audio: playing on '{}' with SDL's {} driver through SDL2_mixer ({})",
                               device->DeviceName().empty() ? "the default device" : device->DeviceName(),
                               device->Driver(), format);
        log::Info(m_Description);
    }
    log::Infof("Audio: {} built-in clips made in {} ms", m_Clips.Count(), ms.count());
    // Moved last, because the descriptions above still read from the device.
    m_Backend = std::move(device);
}

Audio::~Audio() {
    // Goes first, so that Update can't run once the backend is gone.
    m_Engine.RemoveSystem(m_System);
    m_Backend.reset(); // the device stops pulling before the voices go
}

Audio& Audio::Get() {
    return Engine::Get().Service<Audio>();
}

// The order matters: transitions advance before the gains are read from them, and the voices have
// the new gains before the backend ticks. Voices are reclaimed last, so one that ends during Tick
// is freed in the same frame.
void Audio::Update() {
    const float dt = m_Engine.GetTime().UnscaledDeltaTime();
    m_Mixer.Update(dt);
    m_Mixer.FillGains(m_Gains);
    m_Voices.SetGroupGains(m_Gains);
    m_Backend->Tick(m_Voices, dt);
    m_Voices.Reclaim();
}

VoiceId Audio::Start(VoiceMixer::Params params, bool oneShot) {
    // A missing clip gives an empty id and is not counted as dropped.
    if (!params.clip) return {};
    if (HasDevice()) params.clip->Samples(); // made here, never on the audio thread
    // Filled before params is moved into the voice; its copy of the clip also names the sound in
    // the warning below.
    PlayRecord record{params.clip,
                      params.group,
                      params.volume,
                      params.pitch,
                      params.loop,
                      oneShot,
                      m_Engine.GetTime().UnscaledTime()};
    VoiceId id = m_Voices.Start(std::move(params));
    if (!id) {
        // Only the first drop is logged, so a busy scene can't flood the log.
        if (m_Dropped++ == 0)
            log::Warningf("Audio: all {} voices are busy: '{}' dropped (later drops are only counted)",
                          m_Voices.Capacity(), record.clip->Name());
        return {};
    }
    if (m_History.size() < kHistory)
        m_History.push_back(std::move(record));
    else
        m_History[m_HistoryNext] = std::move(record);
    // Advances while the ring is still filling too: after 256 plays it is back at 0, the oldest
    // entry, which the next play overwrites.
    m_HistoryNext = (m_HistoryNext + 1) % kHistory;
    return id;
}

VoiceId Audio::PlayOneShot(std::shared_ptr<const AudioClip> clip, GroupId group, float volume, float pitch) {
    return Start({std::move(clip), volume, pitch, false, group, 0}, true);
}

VoiceId Audio::PlayOneShot(std::string_view clip, GroupId group, float volume, float pitch) {
    return PlayOneShot(m_Clips.Get(clip), group, volume, pitch);
}

std::vector<Audio::PlayRecord> Audio::History() const {
    std::vector<PlayRecord> ordered;
    ordered.reserve(m_History.size());
    // A ring that isn't full starts at slot 0; a full one starts at the slot to be overwritten
    // next. After 300 plays that is 300 % 256 = 44, and slots 44 to 255 are followed by 0 to 43.
    size_t start = m_History.size() < kHistory ? 0 : m_HistoryNext;
    for (size_t i = 0; i < m_History.size(); ++i)
        ordered.push_back(m_History[(start + i) % m_History.size()]);
    return ordered;
}

int Audio::PlayCount(std::string_view clipName) const {
    // Counts within the history only, so the result is at most 256, and dropped sounds are not in
    // it.
    return static_cast<int>(std::count_if(m_History.begin(), m_History.end(),
                                          [&](const PlayRecord& r) { return r.clip->Name() == clipName; }));
}

void Audio::SetListener(AudioListener* listener) {
    // Setting the current listener again is silent; a different one takes over with a warning.
    if (AudioListener* current = m_Listener.Get(); current && current != listener)
        log::Warningf("Audio: a second audio listener on '{}'; '{}' is no longer heard from",
                      listener->GetObject().Path(), current->GetObject().Path());
    m_Listener = listener;
}

void Audio::RemoveListener(AudioListener* listener) {
    // A listener that was already replaced must not clear its successor when it goes.
    if (m_Listener.Get() == listener) m_Listener.Reset();
}

} // namespace platform::audio
