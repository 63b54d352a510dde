#pragma once
// A rising chromatic scale, one semitone a note, each time a track pick-up adds units. Notes
// closer together than the minimum are dropped; a pause lets the scale fall back one semitone
// per decay time, and it starts again from the bottom when it leaves 0..48.
#include "framework/util/Event.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <memory>

class AudioManagerOld final : public platform::Component {
public:
    // The track spawners' spawn event lives above this layer; the game says where it is at start.
    using SpawnEvent = Qor::Event<>& (*)();
    static void SetSpawnEvent(SpawnEvent event) { s_SpawnEvent = event; }

    std::shared_ptr<const platform::audio::AudioClip> _blockDestroyed;
    float _chromaticScaleDecayTime = 1;
    platform::Handle<platform::audio::AudioSource> _audio;
    float _minTimeBetweenSounds = 0.05f;
    float _lastNotePlayedTime = 0;
    int _blockSemitone = 0;

    // Plays the scale on each raise of the track spawners' spawn event; subscribing again
    // replaces the earlier subscription, so the scale plays once per spawn.
    void Subscribe(Qor::Event<>& onSpawn);
    void PlayScale();
    void ResetScale() { _blockSemitone = 0; }

    // Subscribes to the spawn event the game set, when there is one.
    void Awake() override;
    void OnDestroy() override;

private:
    static inline SpawnEvent s_SpawnEvent = nullptr;

    Qor::Event<>* m_OnSpawn = nullptr;
    Qor::Event<>::Token m_Token = 0;
};
