#include "platform/audio/Audio.h"

#include "platform/audio/SdlAudioBackend.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace platform::audio {

Audio::Audio(Engine& engine, BackendChoice choice) : m_Engine(engine) {
    if (choice == BackendChoice::Auto)
        choice = engine.App().headless ? BackendChoice::Null : BackendChoice::Device;
    if (choice == BackendChoice::Device) {
        m_Backend = SdlAudioBackend::Open(m_Voices);
        if (!m_Backend) log::Warning("Audio: no audio device; sound is off (null backend)");
    }
    if (!m_Backend) m_Backend = std::make_unique<NullAudioBackend>();
    // With a device the game is starting: make its sounds now rather than at the first play.
    else
        m_Clips.GenerateBuiltins();
    m_History.reserve(kHistory);
    m_Gains.fill(1.0f);
    m_System = engine.AddSystem(FramePhase::FrameHook, [this] { Update(); });
}

Audio::~Audio() {
    m_Engine.RemoveSystem(m_System);
    m_Backend.reset(); // the device stops pulling before the voices go
}

Audio& Audio::Get() {
    return Engine::Get().Service<Audio>();
}

void Audio::Update() {
    const float dt = m_Engine.GetTime().UnscaledDeltaTime();
    m_Mixer.Update(dt);
    m_Mixer.FillGains(m_Gains);
    m_Voices.SetGroupGains(m_Gains);
    m_Backend->Tick(m_Voices, dt);
    m_Voices.Reclaim();
}

VoiceId Audio::Start(VoiceMixer::Params params, bool oneShot) {
    if (!params.clip) return {};
    PlayRecord record{params.clip,
                      params.group,
                      params.volume,
                      params.pitch,
                      params.loop,
                      oneShot,
                      m_Engine.GetTime().UnscaledTime()};
    VoiceId id = m_Voices.Start(std::move(params));
    if (!id) {
        if (m_Dropped++ == 0)
            log::Warningf("Audio: all {} voices are busy: '{}' dropped (later drops are only counted)",
                          m_Voices.Capacity(), record.clip->Name());
        return {};
    }
    if (m_History.size() < kHistory)
        m_History.push_back(std::move(record));
    else
        m_History[m_HistoryNext] = std::move(record);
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
    size_t start = m_History.size() < kHistory ? 0 : m_HistoryNext;
    for (size_t i = 0; i < m_History.size(); ++i)
        ordered.push_back(m_History[(start + i) % m_History.size()]);
    return ordered;
}

int Audio::PlayCount(std::string_view clipName) const {
    return static_cast<int>(std::count_if(m_History.begin(), m_History.end(),
                                          [&](const PlayRecord& r) { return r.clip->Name() == clipName; }));
}

} // namespace platform::audio
