/*
 * Plays a unit's sounds on separate sources, so that steps, weapon and voice do not cut each other
 * off. A sound call moves this object to its unit, then applies its own rule: wait for an idle
 * source or take it over, obey the sound switch or not.
 */
#include "shell/feedback/GuySoundScript.h"

#include "platform/core/Object.h"
#include "shell/feedback/AudioSwitches.h"
#include "shell/feedback/ClipDraw.h"

using platform::audio::AudioSource;

void GuySoundScript::Follow() {
    if (VoicedUnit* unit = guy.Get())
        GetTransform().SetPosition(unit->GetTransform().Position() + platform::Vec3{0, 0, -1});
}

bool GuySoundScript::SoundOn() {
    return AudioSwitches::Get().SoundOn();
}

// A missing source counts as busy, so callers skip the sound.
bool GuySoundScript::Idle(const platform::Handle<AudioSource>& source) {
    AudioSource* s = source.Get();
    return s && !s->IsPlaying();
}

void GuySoundScript::PlayOn(const platform::Handle<AudioSource>& source, const Clip& clip) {
    AudioSource* s = source.Get();
    if (!s || !clip) return;
    s->SetClip(clip);
    s->Play();
}

void GuySoundScript::Step(const Clip& clip) {
    Follow();
    // Flips even with sound off, so the feet keep alternating when it comes back on.
    left = !left;
    if (SoundOn()) PlayOn(left ? stepLSource : stepRSource, clip);
}

void GuySoundScript::Pushed(const Clip& clip) {
    Follow();
    if (Idle(voiceSource) && SoundOn()) PlayOn(voiceSource, clip);
}

void GuySoundScript::Dead(const Clip& clip) {
    Pushed(clip);
}

void GuySoundScript::Win(const Clip& clip) {
    Follow();
    if (SoundOn()) PlayOn(voiceSource, clip);
}

void GuySoundScript::Attack(const Clip& clip) {
    Follow();
    if (Idle(weaponSource) && SoundOn()) PlayOn(weaponSource, clip);
}

void GuySoundScript::Charge() {
    AudioSource* voice = voiceSource.Get();
    if (!voice || voice->IsPlaying()) return;
    Follow();
    // Passing the voice's current clip avoids a repeat while another usable charge clip exists.
    if (SoundOn()) PlayOn(voiceSource, ClipDraw::Other(chargeClips, voice->Clip()));
}

void GuySoundScript::Grow(const Clip& clip) {
    Follow();
    if (Idle(growSource)) PlayOn(growSource, clip);
}

void GuySoundScript::Bounce(const Clip& clip, float strength) {
    Follow();
    if (AudioSource* s = bounceSource.Get()) {
        // The volume stays on the source, so Splash passes 1 to undo an earlier soft bounce.
        s->SetVolume(strength);
        PlayOn(bounceSource, clip);
    }
}
