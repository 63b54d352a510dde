#pragma once
// Plays feedbacks through a pool of audio controllers that survive scene loads, and decides
// whether haptics may play: the remote switch (hapticEnabled) and the preference "vibrateOn"
// (int, 0 when absent) both on. The sound and music switches are not tested here: feedbacks
// play on mixer groups that the sound manager's snapshots silence.
//
// A controller goes back to the pool the frame after its source stops; a looped one stays out
// until Stop for its feedback. Main thread only.
#include "framework/toolbox/GenericPool.h"
#include "framework/util/Event.h"
#include "platform/core/Handle.h"
#include "shell/feedback/AudioController.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FeedbackData;

class FeedbackManager {
public:
    static constexpr std::string_view HapticsPlayerPrefKey = "vibrateOn";

    FeedbackManager() = default;
    ~FeedbackManager();
    FeedbackManager(const FeedbackManager&) = delete;
    FeedbackManager& operator=(const FeedbackManager&) = delete;

    // Makes the pool on first use, then forgets what it held and every looped sound.
    void Initialize();
    void Play(FeedbackData& data);
    // Stops every looped controller of `data`; nothing when none plays.
    void Stop(const FeedbackData& data);
    bool HapticsEnabled() const;

    // The resource path of the controller template; empty makes a bare controller in code.
    std::string controllerTemplate;

    // For tests and the debug panel.
    size_t PooledCount() const { return m_Pool ? m_Pool->PooledCount() : 0; }
    size_t LentCount() const { return m_Pool ? m_Pool->Unpooled().size() : 0; }
    size_t LoopedCount(const FeedbackData& data) const;
    // Controllers ever made by the pool.
    int CreatedCount() const { return m_Created; }

private:
    using Controller = platform::Handle<AudioController>;

    Controller Create();
    void OnAudioComplete(AudioController& controller);

    std::unique_ptr<Qor::Toolbox::GenericPool<Controller>> m_Pool;
    std::map<const FeedbackData*, std::vector<Controller>> m_LoopedSounds;
    // The OnComplete subscription of each lent controller.
    std::vector<std::pair<Controller, Qor::Event<AudioController&>::Token>> m_Subscriptions;
    int m_Created = 0;
};
