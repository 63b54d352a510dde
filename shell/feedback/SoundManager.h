#pragma once
// The original game's music and unit voices. Three looping beds (menu, game, castle) play on one
// source and short stingers (start, win, lose) on a second; the game, win and lose changes are
// put off to the next half-loop boundary of the menu loop. Mixer snapshots follow the player's
// sound and music switches and silence everything during ads. A fixed set of voices is lent to
// the units that make sounds.
//
// Changes put off to a boundary are calls deferred by name in game time. Each music request
// that goes ahead cancels the ones still pending, so a menu bed left over from a win cannot
// start under the next level's game bed.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shell/feedback/GuySoundScript.h"
#include "shell/feedback/VoicedUnit.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MixerSetup;

enum class MusicState { off = 0, menu = 1, game = 2, city = 3 };

class SoundManager final : public platform::Component {
public:
    using Clip = std::shared_ptr<const platform::audio::AudioClip>;
    using Source = platform::Handle<platform::audio::AudioSource>;

    SoundManager();
    ~SoundManager() override;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The waking manager, else the first one alive.
    static SoundManager* Instance();

    MusicState state = MusicState::off;
    std::vector<platform::Handle<GuySoundScript>> guySounds;
    std::vector<platform::Handle<GuySoundScript>> freeGuySounds, usedGuySounds;
    std::vector<Clip> stepClips, weaponClips, pushedClips, deadClips, bounceClips, growClips, winClips,
        waterClips;
    Source musicSource, eventSource;
    Clip winMusic, loseMusic, startMusic;
    Clip gameLoop, menuLoop, cityLoop, survivalmenuLoop, survivalgameLoop;
    std::string allOnSnapshot = "AllOn", allOffSnapshot = "AllOff", soundOffSnapshot = "SoundOff",
                musicOffSnapshot = "MusicOff", masterOffSnapshot = "MasterOff";
    // Groups and snapshots put into the mixer when the manager wakes; may be none.
    const MixerSetup* mixer = nullptr;
    int overrideIndex = 0;
    bool survival = false;

    // Music.
    void PlayMenuMusic();
    void MenuMusic();
    void PlayCityMusic();
    void StopMusic();
    void PlayGameMusic();
    void GameMusic();
    void PlayWinMusic();
    void WinMusic();
    void PlayLoseMusic();
    void LoseMusic();
    // Seconds from `position` to the next multiple of `half` (0 on a boundary or with no loop).
    static float ToBoundary(float position, float half);

    // Mixer.
    void UpdateSoundSettings(float time);
    void StartInterstitial();
    void EndInterstitial() { UpdateSoundSettings(0); }

    // Voices.
    void Dead(VoicedUnit& unit);
    void Win(VoicedUnit& unit);
    void Pushed(VoicedUnit& unit);
    void Attack(VoicedUnit& unit);
    void Charge(VoicedUnit& unit);
    void Bounce(VoicedUnit& unit, float strength);
    void Splash(VoicedUnit& unit);
    void Grow(VoicedUnit& unit);
    void Step(VoicedUnit& unit);
    GuySoundScript* GetGuy(VoicedUnit& unit);
    void ResetGuy(VoicedUnit& unit);

    // Level set-up: every voice freed and silenced, snapshots refreshed, the menu bed asked for.
    void Reset();

    // Puts its groups and snapshots into the mixer, then the mixer on the snapshot of the
    // switches at once, as the settings view does when it starts: a sound played before the
    // first level set-up already hears them.
    void Awake() override;
    void OnDestroy() override;

private:
    static bool SoundOn();
    static bool MusicOn();
    float MenuHalfLoop() const;
    float MusicPosition() const;
    void Schedule(std::string_view name, float delay, void (SoundManager::*call)());
    void CancelPendingMusic();
    void PlayBed(const Clip& bed);
    void Bind(GuySoundScript& voice, VoicedUnit& unit);
    // GetGuy, else a voice borrowed in rotation.
    GuySoundScript* GetOrBorrow(VoicedUnit& unit);
};
