#pragma once
// A source that plays a random clip of its list, never the one it played last when there is
// another; silent while there is no settings view or the sound switch is off.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <memory>
#include <vector>

class RandomSoundScript final : public platform::Component {
public:
    platform::Handle<platform::audio::AudioSource> audioSource;
    std::vector<std::shared_ptr<const platform::audio::AudioClip>> audioClips;
    bool playOnAwake = true;

    void Play();
    void OnEnable() override;
};
