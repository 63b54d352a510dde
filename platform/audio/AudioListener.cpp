/*
 * Registers the listener with the audio service on enable and withdraws it on disable.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

namespace platform::audio {

void AudioListener::OnEnable() {
    GetEngine().Service<Audio>().SetListener(this);
}

void AudioListener::OnDisable() {
    // FindService may give null, and then there is nothing to withdraw from.
    if (auto* audio = GetEngine().FindService<Audio>()) audio->RemoveListener(this);
}

} // namespace platform::audio
