/*
 * Finds or adds the object's audio source, keeps the pointer, and polls it to report silence.
 */
#include "shell/feedback/AudioController.h"

#include "platform/core/Object.h"

platform::audio::AudioSource& AudioController::AudioSource() {
    if (!audioSource) {
        audioSource = GetComponent<platform::audio::AudioSource>();
        if (!audioSource) audioSource = GetObject().AddComponent<platform::audio::AudioSource>();
    }
    return *audioSource;
}

void AudioController::Awake() {
    AudioSource();
}

// Raises on each frame the source is silent, not once, until a subscriber deactivates the object.
void AudioController::Update() {
    if (!AudioSource().IsPlaying()) OnComplete.Raise(*this);
}
