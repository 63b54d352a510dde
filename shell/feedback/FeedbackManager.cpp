/*
 * Plays feedbacks on borrowed audio controllers. Play fires the haptics, takes a controller from
 * the pool, subscribes to its completion, then sets up and starts its source. The controller's own
 * Update later reports the silent source, and OnAudioComplete undoes the loan. Stop only silences
 * looped sources and leaves the return to that same path.
 */
#include "shell/feedback/FeedbackManager.h"

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/services/Haptics.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/feedback/AudioController.h"
#include "shell/feedback/AudioSwitches.h"
#include "shell/feedback/FeedbackData.h"

#include <algorithm>

using platform::audio::AudioSource;

namespace {

float Draw(float value, bool randomize, float max) {
    return randomize ? platform::Random::Range(value, max) : value;
}

} // namespace

FeedbackManager::~FeedbackManager() = default;

// Falls back to a bare controller in three cases: no template path, a failed instantiation, or a
// template whose root has no AudioController.
FeedbackManager::Controller FeedbackManager::Create() {
    platform::Engine& engine = platform::Engine::Get();
    platform::Object* object = nullptr;
    if (!controllerTemplate.empty()) {
        object = engine.Service<platform::resources::Resources>().Instantiate(controllerTemplate);
        if (object && !object->GetComponent<AudioController>()) {
            platform::log::Errorf("FeedbackManager: template '{}' has no AudioController at its root",
                                  controllerTemplate);
            engine.DestroyImmediate(object);
            object = nullptr;
        }
    }
    if (!object) {
        object = engine.CreateObject("AudioController");
        object->AddComponent<AudioController>();
    }
    engine.Scenes().DontDestroyOnLoad(*object);
    ++m_Created;
    return object->GetComponent<AudioController>();
}

void FeedbackManager::Initialize() {
    if (!m_Pool)
        m_Pool = std::make_unique<Qor::Toolbox::GenericPool<Controller>>(
            [this] { return Create(); },
            [](const Controller& c) {
                if (AudioController* controller = c.Get())
                    platform::Engine::Get().Destroy(&controller->GetObject());
            });
    // Unsubscribes before the pool is cleared, so a controller still playing can no longer reach
    // OnAudioComplete after the reset.
    for (auto& [controller, token] : m_Subscriptions)
        if (AudioController* c = controller.Get()) c->OnComplete.Remove(token);
    m_Subscriptions.clear();
    m_Pool->ClearPool();
    m_LoopedSounds.clear();
}

bool FeedbackManager::HapticsEnabled() const {
    return AudioSwitches::Get().RemoteHapticsEnabled() &&
           platform::storage::PlayerPrefs::GetInt(HapticsPlayerPrefKey, 0) == 1;
}

void FeedbackManager::Play(FeedbackData& data) {
    if (data.playHaptics && data.hapticPreset != HapticTypes::None && HapticsEnabled())
        platform::services::Haptics::Get().Play(
            static_cast<platform::services::HapticPreset>(static_cast<int>(data.hapticPreset)));
    if (data.clips.empty()) return; // a haptics-only feedback

    // Only when there is no pool yet: running Initialize on every play would forget the loans in
    // progress.
    if (!m_Pool) Initialize();
    AudioController* controller = m_Pool->Get().Get();
    if (!controller) {
        platform::log::Errorf("FeedbackManager: no audio controller to play '{}'", data.name);
        return;
    }
    // An active controller reports a silent source at its next Update, so the source has to be
    // started within this same call.
    controller->GetObject().SetActive(true);
    Controller handle = controller;
    // One subscription per loan, removed on return; a leftover would hand the same controller back
    // twice.
    m_Subscriptions.emplace_back(
        handle, controller->OnComplete.Add([this](AudioController& done) { OnAudioComplete(done); }));

    const auto& clip =
        data.clips[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(data.clips.size())))];
    AudioSource& source = controller->AudioSource();
    source.SetVolume(Draw(data.volume, data.randomizeVolume, data.maxVolume));
    source.SetPitch(Draw(data.pitch, data.randomizePitch, data.maxPitch));
    source.SetClip(clip);
    platform::audio::GroupId group = platform::audio::Audio::Get().Mixer().FindGroup(data.mixerChannel);
    if (group < 0) {
        platform::log::Errorf("FeedbackData '{}': no mixer group '{}'; playing on SFX", data.name,
                              data.mixerChannel);
        group = platform::audio::kSfxGroup;
    }
    source.SetOutputGroup(group);
    source.SetLoop(data.Looped());
    source.Play();

    // Only looped loans are listed, so Stop leaves one-shot sounds to end by themselves.
    if (data.Looped()) m_LoopedSounds[&data].push_back(handle);
}

void FeedbackManager::Stop(const FeedbackData& data) {
    auto it = m_LoopedSounds.find(&data);
    if (it == m_LoopedSounds.end()) return;
    // Stopping does not return the controller: its next Update sees the silent source and raises
    // OnComplete, which leads to OnAudioComplete.
    for (const Controller& c : it->second)
        if (AudioController* controller = c.Get()) controller->AudioSource().Stop();
    it->second.clear();
}

void FeedbackManager::OnAudioComplete(AudioController& controller) {
    Controller handle = &controller;
    // An inactive object gets no Update, so the silent source raises nothing more while it waits
    // in the pool.
    controller.GetObject().SetActive(false);
    auto sub = std::find_if(m_Subscriptions.begin(), m_Subscriptions.end(),
                            [&](const auto& s) { return s.first == handle; });
    if (sub != m_Subscriptions.end()) {
        controller.OnComplete.Remove(sub->second);
        m_Subscriptions.erase(sub);
    }
    // A looped source that stopped on its own (or never started) must not stay listed: a later
    // Stop would cut whatever the controller plays next.
    for (auto& [data, list] : m_LoopedSounds)
        std::erase(list, handle);
    // Comes last, so that the controller carries no subscription or loop entry when it can be
    // borrowed again. m_Pool exists here, since only Play subscribes and it makes the pool first.
    m_Pool->Pool(handle);
}

size_t FeedbackManager::LoopedCount(const FeedbackData& data) const {
    auto it = m_LoopedSounds.find(&data);
    return it == m_LoopedSounds.end() ? 0 : it->second.size();
}
