/*
 * Gives the component registry a reader for each feedback type that takes fields from content. The
 * readers share the clip helpers, which look names up in the global clip library during loading,
 * so the library has to be filled by then. Order matters for the mixer too: reading a SoundManager
 * adds its groups to the global mixer, and an AudioSource read later can then name them. Problems
 * are reported through the FieldReader and reading carries on, so one pass can report several.
 */
#include "shell/feedback/ShellFeedbackTypes.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/resources/FieldReader.h"
#include "shell/feedback/AudioController.h"
#include "shell/feedback/AudioListenerController.h"
#include "shell/feedback/AudioManagerOld.h"
#include "shell/feedback/FeedbackData.h"
#include "shell/feedback/FeedbackManager.h"
#include "shell/feedback/GuySoundScript.h"
#include "shell/feedback/MixerSetup.h"
#include "shell/feedback/QvNotificationManager.h"
#include "shell/feedback/RandomSoundScript.h"
#include "shell/feedback/SoundManager.h"

#include <array>

using platform::audio::AudioClip;
using platform::audio::AudioSource;
using platform::resources::EnumName;
using platform::resources::FieldReader;

namespace {

using ClipPtr = std::shared_ptr<const AudioClip>;

// The size is written out, so a new row means raising it. A size larger than the number of rows
// would compile and leave value-initialised entries at the end.
constexpr std::array<EnumName<HapticTypes>, 10> kHaptics = {{
    {"None", HapticTypes::None},
    {"Selection", HapticTypes::Selection},
    {"Success", HapticTypes::Success},
    {"Warning", HapticTypes::Warning},
    {"Failure", HapticTypes::Failure},
    {"LightImpact", HapticTypes::LightImpact},
    {"MediumImpact", HapticTypes::MediumImpact},
    {"HeavyImpact", HapticTypes::HeavyImpact},
    {"RigidImpact", HapticTypes::RigidImpact},
    {"SoftImpact", HapticTypes::SoftImpact},
}};

// Reports an unknown name against its key and returns null instead of stopping, so the caller can
// go on to its other fields.
ClipPtr Resolve(FieldReader& f, std::string_view key, const std::string& name) {
    platform::audio::ClipLibrary& library = platform::audio::Audio::Get().Clips();
    if (!library.Has(name)) {
        f.Error(key, "no clip named '" + name + "'");
        return nullptr;
    }
    return library.Get(name);
}

// An absent key or an empty name leaves `out` as it was; an unknown name sets it to null besides
// the error.
void ReadClip(FieldReader& f, std::string_view key, ClipPtr& out) {
    if (!f.Has(key)) return;
    std::string name;
    f.Read(key, name);
    if (!name.empty()) out = Resolve(f, key, name);
}

// A present key replaces the whole list and an absent one keeps it. Unknown names are reported and
// skipped, so no null gets in: a, b, c with b unknown gives a and c. Unlike in ReadClip, an empty
// name is looked up like the others.
void ReadClips(FieldReader& f, std::string_view key, std::vector<ClipPtr>& out) {
    if (!f.Has(key)) return;
    std::vector<std::string> names;
    f.Read(key, names);
    out.clear();
    for (const std::string& name : names)
        if (ClipPtr clip = Resolve(f, key, name)) out.push_back(std::move(clip));
}

void ReadFeedback(FeedbackData& d, FieldReader& f) {
    // The asset is named after the file it is read from, not by a field.
    d.name = f.Where().File();
    f.Read("frequency", d.frequency);
    f.Read("randomizeFrequency", d.randomizeFrequency);
    f.Read("maxFrequency", d.maxFrequency);
    f.Read("playHaptics", d.playHaptics);
    f.Read("hapticPreset", d.hapticPreset, kHaptics);
    ReadClips(f, "clips", d.clips);
    f.Read("volume", d.volume);
    f.Read("randomizeVolume", d.randomizeVolume);
    f.Read("maxVolume", d.maxVolume);
    f.Read("pitch", d.pitch);
    f.Read("randomizePitch", d.randomizePitch);
    f.Read("maxPitch", d.maxPitch);
    f.Read("mixerChannel", d.mixerChannel);
    // This value sits behind accessors, so it passes through a local that starts with the current
    // setting; with the field absent, that setting is written back.
    bool looped = d.Looped();
    f.Read("Looped", looped);
    d.SetLooped(looped);
    f.ReadAsset("feedbackManager", d.feedbackManager);
    // Checked once both ends are read, so an end left out is judged by its default. Equal ends
    // pass: 2 and 2 is accepted, 3 and 2 is an error, even with randomizeFrequency off.
    if (d.frequency < 0 || d.maxFrequency < d.frequency)
        f.Error("maxFrequency", "the interval needs 0 <= frequency <= maxFrequency");
    if (d.playHaptics && d.hapticPreset == HapticTypes::None)
        f.Error("hapticPreset", "playHaptics needs a preset other than None");
}

// Names and gain ranges are checked here. Whether a parent or the group of a gain exists is not,
// since that depends on the mixer the setup is applied to.
void ReadMixer(MixerSetup& m, FieldReader& f) {
    f.ReadStructs("groups", m.groups, [](MixerSetup::Group& g, FieldReader& e) {
        e.Read("name", g.name);
        e.Read("parent", g.parent);
        if (g.name.empty()) e.Error("name", "a group needs a name");
    });
    f.ReadStructs("snapshots", m.snapshots, [](platform::audio::AudioSnapshot& s, FieldReader& e) {
        e.Read("name", s.name);
        if (s.name.empty()) e.Error("name", "a snapshot needs a name");
        std::vector<std::pair<std::string, float>> gains;
        e.ReadStructs("gains", gains, [](std::pair<std::string, float>& g, FieldReader& ge) {
            ge.Read("group", g.first);
            ge.Read("gain", g.second);
            // Both ends pass, and 1.2 is an error. A gain left out is 0, because the pair
            // value-initialises its float, so it passes as silence.
            if (g.second < 0 || g.second > 1) ge.Error("gain", "a gain lies in [0, 1]");
        });
        // The gathered list replaces the snapshot's gains as a whole.
        s.gains = std::move(gains);
    });
}

} // namespace

void RegisterShellFeedbackTypes(platform::resources::ComponentRegistry& registry) {
    registry.RegisterAsset<FeedbackData>("FeedbackData", ReadFeedback);
    registry.RegisterAsset<FeedbackManager>("FeedbackManager", [](FeedbackManager& m, FieldReader& f) {
        f.Read("controllerTemplate", m.controllerTemplate);
    });
    registry.RegisterAsset<MixerSetup>("MixerSetup", ReadMixer);

    registry.Register<AudioSource>("AudioSource", [](AudioSource& s, FieldReader& f) {
        ClipPtr clip;
        ReadClip(f, "clip", clip);
        // Set only when a clip was found, so the source otherwise keeps the one it has.
        if (clip) s.SetClip(clip);
        // The locals start from the source's own values, so the setters below change nothing for
        // fields the content leaves out.
        float volume = s.Volume(), pitch = s.Pitch();
        bool loop = s.Loop(), playOnAwake = s.PlayOnAwake();
        f.Read("volume", volume);
        f.Read("pitch", pitch);
        f.Read("loop", loop);
        f.Read("playOnAwake", playOnAwake);
        s.SetVolume(volume);
        s.SetPitch(pitch);
        s.SetLoop(loop);
        s.SetPlayOnAwake(playOnAwake);
        std::string group;
        f.Read("outputGroup", group);
        // No group named is not an error and leaves the output alone. A named group must already
        // be in the mixer, so the SoundManager whose setup adds it has to be read first.
        if (!group.empty() && platform::audio::Audio::Get().Mixer().FindGroup(group) < 0)
            f.Error("outputGroup", "no mixer group '" + group + "'");
        else if (!group.empty())
            s.SetOutputGroup(group);
    });
    registry.Register<AudioController>("AudioController");
    registry.Register<platform::audio::AudioListener>("AudioListener");
    registry.Register<Core::Audio::AudioListenerController>("Core.Audio.AudioListenerController");
    registry.Register<GuySoundScript>("GuySoundScript", [](GuySoundScript& g, FieldReader& f) {
        f.ReadRef("stepLSource", g.stepLSource);
        f.ReadRef("stepRSource", g.stepRSource);
        f.ReadRef("weaponSource", g.weaponSource);
        f.ReadRef("voiceSource", g.voiceSource);
        f.ReadRef("bounceSource", g.bounceSource);
        f.ReadRef("growSource", g.growSource);
        ReadClips(f, "chargeClips", g.chargeClips);
    });
    registry.Register<SoundManager>("SoundManager", [](SoundManager& m, FieldReader& f) {
        f.ReadRefs("guySounds", m.guySounds);
        ReadClips(f, "stepClips", m.stepClips);
        ReadClips(f, "weaponClips", m.weaponClips);
        ReadClips(f, "pushedClips", m.pushedClips);
        ReadClips(f, "deadClips", m.deadClips);
        ReadClips(f, "bounceClips", m.bounceClips);
        ReadClips(f, "growClips", m.growClips);
        ReadClips(f, "winClips", m.winClips);
        ReadClips(f, "waterClips", m.waterClips);
        f.ReadRef("musicSource", m.musicSource);
        f.ReadRef("eventSource", m.eventSource);
        ReadClip(f, "winMusic", m.winMusic);
        ReadClip(f, "loseMusic", m.loseMusic);
        ReadClip(f, "startMusic", m.startMusic);
        ReadClip(f, "gameLoop", m.gameLoop);
        ReadClip(f, "menuLoop", m.menuLoop);
        ReadClip(f, "cityLoop", m.cityLoop);
        ReadClip(f, "survivalmenuLoop", m.survivalmenuLoop);
        ReadClip(f, "survivalgameLoop", m.survivalgameLoop);
        // These are plain names handed to the mixer as they stand, so they have to match snapshots
        // it holds, such as those of the setup read below.
        f.Read("allOnSnapshot", m.allOnSnapshot);
        f.Read("allOffSnapshot", m.allOffSnapshot);
        f.Read("soundOffSnapshot", m.soundOffSnapshot);
        f.Read("musicOffSnapshot", m.musicOffSnapshot);
        f.Read("masterOffSnapshot", m.masterOffSnapshot);
        // A non-const local, because m.mixer points to const while ApplyTo's asset is read through
        // a plain pointer. It stays null when no asset is named, and the mixer is then left alone.
        MixerSetup* mixer = nullptr;
        f.ReadAsset("mixer", mixer);
        m.mixer = mixer;
        // Now, so that the sources below the manager can name the groups it adds.
        if (mixer && !mixer->ApplyTo(platform::audio::Audio::Get().Mixer()))
            f.Error("mixer", "its groups or snapshots do not fit the mixer (see above)");
    });
    registry.Register<RandomSoundScript>("RandomSoundScript", [](RandomSoundScript& r, FieldReader& f) {
        f.ReadRef("audioSource", r.audioSource);
        ReadClips(f, "audioClips", r.audioClips);
        f.Read("playOnAwake", r.playOnAwake);
    });
    // No reader is needed: its two managers come by injection, and its id and delay are set in the
    // class.
    registry.Register<QvNotificationManager>("QvNotificationManager");
    registry.Register<AudioManagerOld>("AudioManagerOld", [](AudioManagerOld& a, FieldReader& f) {
        ReadClip(f, "_blockDestroyed", a._blockDestroyed);
        f.Read("_chromaticScaleDecayTime", a._chromaticScaleDecayTime);
        f.ReadRef("_audio", a._audio);
        f.Read("_minTimeBetweenSounds", a._minTimeBetweenSounds);
    });
}
