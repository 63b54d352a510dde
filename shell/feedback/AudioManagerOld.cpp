/*
 * Plays one note per spawn event, at a pitch that climbs with quick notes and sinks after pauses.
 */
#include "shell/feedback/AudioManagerOld.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

void AudioManagerOld::Subscribe(Qor::Event<>& onSpawn) {
    if (m_OnSpawn) m_OnSpawn->Remove(m_Token);
    m_OnSpawn = &onSpawn;
    m_Token = onSpawn.Add([this] { PlayScale(); });
}

void AudioManagerOld::Awake() {
    if (s_SpawnEvent) Subscribe(s_SpawnEvent());
}

void AudioManagerOld::OnDestroy() {
    if (m_OnSpawn) m_OnSpawn->Remove(m_Token);
    m_OnSpawn = nullptr;
}

void AudioManagerOld::PlayScale() {
    const auto t = static_cast<float>(GetEngine().GetTime().TimeSinceStart());
    const float since = t - _lastNotePlayedTime;
    // A dropped note leaves the stored time alone, so the gap still counts from the last note
    // accepted.
    if (since < _minTimeBetweenSounds) return;
    // Climbs one step, then falls by the whole decay times passed: from 5, with a decay time of 1
    // and a gap of 2.5 s, 5 + 1 - 2 = 4. The cap of 1000 keeps the cast within int.
    _blockSemitone += 1;
    // A decay time of 0 (or less) means no fall-back at all rather than a division by zero.
    if (_chromaticScaleDecayTime > 0)
        _blockSemitone -= static_cast<int>(std::min(std::trunc(since / _chromaticScaleDecayTime), 1000.0f));
    if (_blockSemitone < 0 || _blockSemitone > 48) _blockSemitone = 0;
    _lastNotePlayedTime = t;
    if (platform::audio::AudioSource* source = _audio.Get()) {
        // 1.05946 is about the twelfth root of 2, so semitone 12 doubles the pitch.
        source->SetPitch(std::pow(1.05946f, static_cast<float>(_blockSemitone)));
        if (_blockDestroyed) source->PlayOneShot(_blockDestroyed);
    }
}
