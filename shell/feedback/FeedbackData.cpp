/*
 * Gates a feedback by real time and hands the playing and stopping to its manager.
 */
#include "shell/feedback/FeedbackData.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "shell/feedback/FeedbackManager.h"

void FeedbackData::Play() {
    const double now = platform::Engine::Get().GetTime().RealtimeSinceStartup();
    if (now < m_NextPlayTime) return;
    if (!feedbackManager) {
        platform::log::Errorf("FeedbackData '{}': no feedbackManager to play it", name);
        // Leaves m_NextPlayTime alone, so a play without a manager uses up no interval.
        return;
    }
    feedbackManager->Play(*this);
    const float interval = randomizeFrequency ? platform::Random::Range(frequency, maxFrequency) : frequency;
    // Counted from the time taken on entry: a play at 10 s with an interval of 0.05 drops calls
    // before 10.05 s.
    m_NextPlayTime = now + interval;
}

void FeedbackData::Stop() {
    if (feedbackManager) feedbackManager->Stop(*this);
}
