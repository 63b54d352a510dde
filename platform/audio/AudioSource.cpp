/*
 * Plays one main clip and layered one-shots as voices in the audio service's mixer, holding only
 * their ids. Settings live here, go along with each start, and are also pushed to the main voice
 * when they change; one-shots keep the values they started with. An id is not cleared when its
 * sound ends, so the state queries ask the mixer. Stop is the common way out for disabling and
 * destroying.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

Audio& AudioSource::Service() const {
    return GetEngine().Service<Audio>();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again leaves it playing undisturbed.
    if (clip == m_Clip) return;
    if (m_Voice) Service().Voices().Stop(m_Voice);
    m_Voice = {};
    // A pending start time belonged to the old clip.
    m_StartTime = 0;
    m_Clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    m_Volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (m_Voice) Service().Voices().SetVolume(m_Voice, m_Volume);
}

void AudioSource::SetPitch(float pitch) {
    // Zero is allowed; a non-finite pitch falls back to normal speed.
    m_Pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 8.0f) : 1.0f;
    if (m_Voice) Service().Voices().SetPitch(m_Voice, m_Pitch);
}

void AudioSource::SetLoop(bool loop) {
    m_Loop = loop;
    if (m_Voice) Service().Voices().SetLoop(m_Voice, loop);
}

void AudioSource::SetOutputGroup(GroupId group) {
    if (group < 0 || static_cast<size_t>(group) >= Service().Mixer().GroupCount()) {
        log::Errorf("AudioSource on '{}': no mixer group {}", GetObject().Path(), group);
        return;
    }
    m_Group = group;
    if (m_Voice) Service().Voices().SetGroup(m_Voice, group);
}

bool AudioSource::SetOutputGroup(std::string_view groupName) {
    GroupId group = Service().Mixer().FindGroup(groupName);
    if (group < 0) {
        log::Errorf("AudioSource on '{}': no mixer group '{}'", GetObject().Path(), groupName);
        return false;
    }
    SetOutputGroup(group);
    return true;
}

void AudioSource::Play() {
    if (!m_Clip) {
        log::Warningf("AudioSource.Play on '{}': no clip", GetObject().Path());
        return;
    }
    Audio& audio = Service();
    // Without this the old voice would play on with no id left to stop it.
    if (m_Voice) audio.Voices().Stop(m_Voice);
    m_Voice = audio.Start({m_Clip, m_Volume, m_Pitch, m_Loop, m_Group, m_StartTime}, false);
    // The start time serves one Play; the next begins at 0 unless SetTime is called again.
    m_StartTime = 0;
}

void AudioSource::Stop() {
    // With no ids held, it returns before looking up the service, so disabling a source that never
    // played does not touch it.
    if (!m_Voice && std::none_of(m_OneShots.begin(), m_OneShots.end(), [](VoiceId v) { return bool(v); }))
        return;
    VoiceMixer& voices = Service().Voices();
    voices.Stop(m_Voice);
    m_Voice = {};
    for (VoiceId& v : m_OneShots) {
        voices.Stop(v);
        v = {};
    }
}

void AudioSource::Pause() {
    // Reaches the main voice only; one-shots play on.
    if (m_Voice) Service().Voices().SetPaused(m_Voice, true);
}

void AudioSource::UnPause() {
    if (m_Voice) Service().Voices().SetPaused(m_Voice, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) {
        log::Warningf("AudioSource.PlayOneShot on '{}': no clip", GetObject().Path());
        return;
    }
    // The product is fixed at the start: volume 0.5 with scale 0.6 plays at 0.3. A negative scale
    // counts as 0.
    VoiceId id = Service().Start(
        {std::move(clip), m_Volume * std::max(0.0f, volumeScale), m_Pitch, false, m_Group, 0}, true);
    // A failed start must not push a tracked one-shot out of the ring.
    if (!id) return;
    // The fifth one-shot overwrites the first one's id, and Stop then no longer reaches that
    // sound.
    m_OneShots[m_NextOneShot] = id;
    m_NextOneShot = (m_NextOneShot + 1) % m_OneShots.size();
}

bool AudioSource::IsPlaying() const {
    if (!m_Voice) return false;
    VoiceMixer::State s = Service().Voices().Query(m_Voice);
    return s.active && !s.paused;
}

bool AudioSource::IsPaused() const {
    return m_Voice && Service().Voices().Query(m_Voice).paused;
}

float AudioSource::Time() const {
    if (!m_Voice) return m_StartTime;
    VoiceMixer::State s = Service().Voices().Query(m_Voice);
    return s.active ? static_cast<float>(s.seconds) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    float t = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    // Only an active voice can seek; otherwise the time waits for the next Play.
    if (m_Voice && Service().Voices().Query(m_Voice).active)
        Service().Voices().SetTime(m_Voice, t);
    else
        m_StartTime = t;
}

void AudioSource::Start() {
    m_Started = true;
    if (m_PlayOnAwake && m_Clip) Play();
}

void AudioSource::OnEnable() {
    // An enable that comes before Start finds m_Started false and leaves the first Play to Start,
    // so the clip is not started twice.
    if (m_Started && m_PlayOnAwake && m_Clip) Play();
}

} // namespace platform::audio
