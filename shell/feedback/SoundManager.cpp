/*
 * Runs the music states, picks mixer snapshots from the player's switches and lends voices to
 * units. A music request that goes ahead cancels pending changes, records the new state at once
 * and starts its clips now or, through Schedule, at a later point of the loop. Unit sounds find a
 * voice through GetGuy or GetOrBorrow, while Win and Grow search for a quiet one. ResetGuy returns
 * one voice; Reset refills the free list from guySounds, which GetGuy relies on for lending.
 */
#include "shell/feedback/SoundManager.h"

#include "platform/audio/Audio.h"
#include "platform/core/Object.h"
#include "shell/feedback/AudioSwitches.h"
#include "shell/feedback/ClipDraw.h"
#include "shell/feedback/MixerSetup.h"

#include <algorithm>
#include <cmath>

using platform::audio::AudioSource;

namespace {

// Keys of the deferred calls. A new key must also go into CancelPendingMusic, or its call would
// outlive the next music request.
constexpr std::string_view kMenuMusic = "MenuMusic";
constexpr std::string_view kGameMusic = "GameMusic";
constexpr std::string_view kWinMusic = "WinMusic";
constexpr std::string_view kLoseMusic = "LoseMusic";

platform::Handle<SoundManager> g_Instance;
// Raw pointers, kept valid by the constructor and destructor. A manager may be marked destroyed
// while still listed, hence the IsDestroyed tests in Instance.
std::vector<SoundManager*> g_Alive; // in the order they were made

} // namespace

SoundManager::SoundManager() {
    g_Alive.push_back(this);
}

SoundManager::~SoundManager() {
    std::erase(g_Alive, this);
}

SoundManager* SoundManager::Instance() {
    if (SoundManager* current = g_Instance.Get(); current && !current->IsDestroyed()) return current;
    for (SoundManager* manager : g_Alive)
        if (!manager->IsDestroyed()) {
            g_Instance = manager;
            return manager;
        }
    return nullptr;
}

void SoundManager::Awake() {
    g_Instance = this;
    if (!mixer) return;
    // Comes before the snapshot is chosen, since this may add the very snapshot the transition
    // names.
    mixer->ApplyTo(platform::audio::Audio::Get().Mixer());
    UpdateSoundSettings(0);
}

void SoundManager::OnDestroy() {
    // A manager that has since taken over as the instance keeps its place.
    if (g_Instance.Get() == this) g_Instance = platform::Handle<SoundManager>();
}

bool SoundManager::SoundOn() {
    return AudioSwitches::Get().SoundOn();
}

bool SoundManager::MusicOn() {
    return AudioSwitches::Get().MusicOn();
}

// ---- Music ----

float SoundManager::ToBoundary(float position, float half) {
    // Written as a negation so that a NaN length also counts as no loop.
    if (!(half > 0)) return 0;
    // With half 8 and position 19: 19 mod 8 is 3, 16 - 3 is 13, and 13 mod 8 is 5, which leads to
    // the boundary at 24.
    const float c = std::fmod(2 * half - std::fmod(position, half), half);
    // Rounding can leave a position just off a boundary on either side. Both count as 0, or a
    // change due now could wait almost a whole half loop.
    return c < 1e-5f || half - c < 1e-5f ? 0 : c;
}

// The grid is the menu loop's, whichever bed is playing. Without a menu loop it is 0, and the
// changes then happen at once.
float SoundManager::MenuHalfLoop() const {
    return menuLoop ? menuLoop->Length() / 2 : 0;
}

float SoundManager::MusicPosition() const {
    const AudioSource* source = musicSource.Get();
    return source ? source->Time() : 0;
}

void SoundManager::Schedule(std::string_view name, float delay, void (SoundManager::*call)()) {
    if (delay <= 0)
        (this->*call)();
    else
        Invoke(name, delay, [this, call] { (this->*call)(); });
}

void SoundManager::CancelPendingMusic() {
    for (std::string_view name : {kMenuMusic, kGameMusic, kWinMusic, kLoseMusic})
        CancelInvoke(name);
}

void SoundManager::PlayBed(const Clip& bed) {
    AudioSource* source = musicSource.Get();
    if (!source || !bed) return;
    source->SetClip(bed);
    // MusicPosition reads this source, so the count towards the next boundary starts afresh with
    // the bed.
    source->SetTime(0);
    source->Play();
}

void SoundManager::PlayMenuMusic() {
    const bool inSurvival = AudioSwitches::Get().IsSurvival();
    // The state is already menu while a win or lose has its bed pending, so a request in the same
    // mode returns here and lets them finish. A change of survival mode gets through.
    if (!MusicOn() || (state == MusicState::menu && survival == inSurvival)) return;
    CancelPendingMusic();
    state = MusicState::menu;
    MenuMusic();
}

void SoundManager::MenuMusic() {
    // Read when the bed starts, so a deferred call follows the mode in force at that moment.
    survival = AudioSwitches::Get().IsSurvival();
    PlayBed(survival ? survivalmenuLoop : menuLoop);
}

void SoundManager::PlayGameMusic() {
    const bool inSurvival = AudioSwitches::Get().IsSurvival();
    if (!MusicOn() || (state == MusicState::game && survival == inSurvival)) return;
    CancelPendingMusic();
    state = MusicState::game;
    // With a 16 s menu loop at 5 s, the half is 8 and the game bed starts 3 s later.
    Schedule(kGameMusic, ToBoundary(MusicPosition(), MenuHalfLoop()), &SoundManager::GameMusic);
}

void SoundManager::GameMusic() {
    survival = AudioSwitches::Get().IsSurvival();
    PlayBed(survival ? survivalgameLoop : gameLoop);
    if (AudioSource* stinger = eventSource.Get(); stinger && startMusic) {
        stinger->SetClip(startMusic);
        stinger->Play();
    }
}

void SoundManager::PlayWinMusic() {
    // A win or lose sets the menu state itself, so a second result right after it stops here and
    // cannot restart the stinger.
    if (!MusicOn() || state == MusicState::menu) return;
    CancelPendingMusic();
    state = MusicState::menu;
    const float half = MenuHalfLoop();
    float c = ToBoundary(MusicPosition(), half);
    // The stinger leads the bed by an eighth of the half loop. With half 8 at position 3, c is 5
    // and d is 4. At 7.5 c is 0.5 and d is -0.5, too late for the lead, so both move on by 4:
    // stinger after 3.5, bed after 4.5.
    float d = c - half / 8;
    if (d < 0) {
        d += half / 2;
        c += half / 2;
    }
    Schedule(kWinMusic, d, &SoundManager::WinMusic);
    Schedule(kMenuMusic, c, &SoundManager::MenuMusic);
}

void SoundManager::WinMusic() {
    if (AudioSource* stinger = eventSource.Get(); stinger && winMusic) {
        stinger->SetClip(winMusic);
        stinger->Play();
    }
}

void SoundManager::PlayLoseMusic() {
    if (!MusicOn() || state == MusicState::menu) return;
    CancelPendingMusic();
    state = MusicState::menu;
    const float c = ToBoundary(MusicPosition(), MenuHalfLoop());
    Schedule(kLoseMusic, c, &SoundManager::LoseMusic);
    // The same delay as the stinger: unlike after a win, bed and stinger start together.
    Schedule(kMenuMusic, c, &SoundManager::MenuMusic);
}

void SoundManager::LoseMusic() {
    if (AudioSource* stinger = eventSource.Get(); stinger && loseMusic) {
        stinger->SetClip(loseMusic);
        stinger->Play();
    }
}

void SoundManager::PlayCityMusic() {
    AudioSource* source = musicSource.Get();
    // The clip and playback are tested as well as the state, because StopMusic leaves the state
    // unchanged; a stopped city bed is therefore started again.
    if (state == MusicState::city && source && cityLoop && source->Clip() == cityLoop && source->IsPlaying())
        return;
    CancelPendingMusic();
    state = MusicState::city;
    PlayBed(cityLoop);
    if (AudioSource* stinger = eventSource.Get()) stinger->Stop();
}

void SoundManager::StopMusic() {
    CancelPendingMusic();
    if (AudioSource* source = musicSource.Get()) source->Stop();
    if (AudioSource* stinger = eventSource.Get()) stinger->Stop();
}

// ---- Mixer ----

void SoundManager::UpdateSoundSettings(float time) {
    const IAudioSwitches& switches = AudioSwitches::Get();
    // The master switch outranks the other two, which are looked at only when it is on. Sound on
    // with music off then gives musicOffSnapshot.
    const std::string* snapshot = &masterOffSnapshot;
    if (switches.MasterSoundOn()) {
        const bool sound = switches.SoundOn(), music = switches.MusicOn();
        snapshot = sound ? (music ? &allOnSnapshot : &musicOffSnapshot)
                         : (music ? &soundOffSnapshot : &allOffSnapshot);
    }
    platform::audio::Audio::Get().Mixer().TransitionTo(*snapshot, time);
}

void SoundManager::StartInterstitial() {
    // The switches themselves stay as they are, so EndInterstitial can restore the mix by
    // consulting them again.
    platform::audio::Audio::Get().Mixer().TransitionTo(masterOffSnapshot, 1);
}

// ---- Voices ----

GuySoundScript* SoundManager::GetGuy(VoicedUnit& unit) {
    // A unit keeps the voice it has. Otherwise the front of the free list is lent, and as ResetGuy
    // appends at the back, the voice freed longest ago goes first.
    if (GuySoundScript* bound = unit.guySound.Get()) return bound;
    while (!freeGuySounds.empty()) {
        platform::Handle<GuySoundScript> voice = freeGuySounds.front();
        freeGuySounds.erase(freeGuySounds.begin());
        GuySoundScript* script = voice.Get();
        if (!script) continue; // a voice destroyed with its scene
        script->guy = &unit;
        unit.guySound = script;
        usedGuySounds.push_back(voice);
        return script;
    }
    return nullptr;
}

void SoundManager::ResetGuy(VoicedUnit& unit) {
    GuySoundScript* voice = unit.guySound.Get();
    if (!voice) return;
    platform::Handle<GuySoundScript> handle = voice;
    if (AudioSource* source = voice->voiceSource.Get()) source->Stop();
    // Listed twice, a voice could be lent to two units at once.
    if (std::find(freeGuySounds.begin(), freeGuySounds.end(), handle) == freeGuySounds.end())
        freeGuySounds.push_back(handle);
    std::erase(usedGuySounds, handle);
    voice->guy = platform::Handle<VoicedUnit>();
    unit.guySound = platform::Handle<GuySoundScript>();
}

// Win takes a voice that may be free or lent to another unit: it moves to the used list and
// any other link goes, so that one voice never serves two units nor sits on both lists.
void SoundManager::Bind(GuySoundScript& voice, VoicedUnit& unit) {
    // The unit's former voice goes back to the free list first; otherwise it would stay on the
    // used list with no unit to release it.
    if (GuySoundScript* own = unit.guySound.Get(); own && own != &voice) ResetGuy(unit);
    if (VoicedUnit* other = voice.guy.Get(); other && other != &unit)
        other->guySound = platform::Handle<GuySoundScript>();
    platform::Handle<GuySoundScript> handle = &voice;
    std::erase(freeGuySounds, handle);
    if (std::find(usedGuySounds.begin(), usedGuySounds.end(), handle) == usedGuySounds.end())
        usedGuySounds.push_back(handle);
    voice.guy = &unit;
    unit.guySound = &voice;
}

GuySoundScript* SoundManager::GetOrBorrow(VoicedUnit& unit) {
    if (GuySoundScript* voice = GetGuy(unit)) return voice;
    if (guySounds.empty()) return nullptr;
    // Borrowing makes no link and changes neither list. The index moves before use: with three
    // voices, the first borrows from 0 take 1, 2, then 0.
    ++overrideIndex;
    return guySounds[static_cast<size_t>(overrideIndex) % guySounds.size()].Get();
}

// Step, Pushed, Bounce and Splash are dropped when no voice can be lent, while Attack and Charge
// borrow one.
void SoundManager::Step(VoicedUnit& unit) {
    if (!SoundOn()) return;
    if (GuySoundScript* voice = GetGuy(unit)) voice->Step(ClipDraw::Any(stepClips));
}

void SoundManager::Pushed(VoicedUnit& unit) {
    if (!SoundOn()) return;
    if (GuySoundScript* voice = GetGuy(unit)) voice->Pushed(ClipDraw::Any(pushedClips));
}

void SoundManager::Bounce(VoicedUnit& unit, float strength) {
    if (!SoundOn()) return;
    if (GuySoundScript* voice = GetGuy(unit)) voice->Bounce(ClipDraw::Any(bounceClips), strength);
}

void SoundManager::Splash(VoicedUnit& unit) {
    if (!SoundOn()) return;
    if (GuySoundScript* voice = GetGuy(unit)) voice->Splash(ClipDraw::Any(waterClips));
}

void SoundManager::Attack(VoicedUnit& unit) {
    if (!SoundOn()) return;
    if (GuySoundScript* voice = GetOrBorrow(unit)) voice->Attack(ClipDraw::Any(weaponClips));
}

void SoundManager::Charge(VoicedUnit& unit) {
    if (!SoundOn()) return;
    if (GuySoundScript* voice = GetOrBorrow(unit)) voice->Charge();
}

void SoundManager::Dead(VoicedUnit& unit) {
    // Done before the switch is checked, so the voice returns to the pool even with sound off. The
    // death sound then takes the front of the free list, which may be another voice.
    ResetGuy(unit);
    if (!SoundOn()) return;
    if (GuySoundScript* voice = GetGuy(unit)) voice->Dead(ClipDraw::Any(deadClips));
}

void SoundManager::Win(VoicedUnit& unit) {
    if (!SoundOn()) return;
    for (const auto& handle : guySounds) {
        GuySoundScript* voice = handle.Get();
        AudioSource* source = voice ? voice->voiceSource.Get() : nullptr;
        if (!source || source->IsPlaying()) continue;
        voice->Win(ClipDraw::Any(winClips));
        // Bind stops only a different voice the unit held, so the sound just started plays on.
        Bind(*voice, unit);
        return;
    }
}

// The first voice with a quiet bounce source serves whoever grows; no link is made.
void SoundManager::Grow(VoicedUnit&) {
    if (!SoundOn()) return;
    for (const auto& handle : guySounds) {
        GuySoundScript* voice = handle.Get();
        AudioSource* bounce = voice ? voice->bounceSource.Get() : nullptr;
        if (!bounce || bounce->IsPlaying()) continue;
        voice->Grow(ClipDraw::Any(growClips));
        return;
    }
}

void SoundManager::Reset() {
    for (const auto& handle : guySounds) {
        GuySoundScript* voice = handle.Get();
        if (!voice) continue;
        if (VoicedUnit* unit = voice->guy.Get()) unit->guySound = platform::Handle<GuySoundScript>();
        voice->guy = platform::Handle<VoicedUnit>();
        if (AudioSource* source = voice->voiceSource.Get()) {
            source->Stop();
            // Stopping does not clear the loop flag, which would otherwise carry over to the next
            // sound on this source.
            source->SetLoop(false);
        }
    }
    usedGuySounds.clear();
    // Lending starts again in guySounds order. Handles of destroyed voices are copied too, and
    // GetGuy skips them.
    freeGuySounds = guySounds;
    UpdateSoundSettings(0);
    PlayMenuMusic();
}
