/*
 * Plays a clip drawn from a list on one source, on enabling or on request, with the sound switches
 * consulted again in Play.
 */
#include "shell/feedback/RandomSoundScript.h"

#include "shell/feedback/AudioSwitches.h"
#include "shell/feedback/ClipDraw.h"

namespace {
bool CanPlay() {
    const IAudioSwitches& switches = AudioSwitches::Get();
    return switches.HasSettingsView() && switches.SoundOn();
}
} // namespace

void RandomSoundScript::OnEnable() {
    if (playOnAwake && CanPlay()) Play();
}

void RandomSoundScript::Play() {
    platform::audio::AudioSource* source = audioSource.Get();
    if (!source || !CanPlay()) return;
    auto clip = ClipDraw::Other(audioClips, source->Clip());
    // An empty draw leaves the source's clip and playback untouched.
    if (!clip) return;
    source->SetClip(clip);
    source->Play();
}
