/*
 * Mixes a fixed array of voice slots, each named by an index and a generation. A slot is filled by
 * Start, has its position moved by Mix or Advance, and is flagged finished by Stop or by the
 * clip's end. It becomes free again only in Reclaim, so without regular Reclaim calls Start runs
 * out of slots. The setters reach a voice through Find, which expects the mutex to be held
 * already.
 */
#include "platform/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {
namespace {
// std::clamp would pass NaN through, and a NaN pitch would spoil the voice's position, so a pitch
// that isn't finite plays at 1.
float ClampPitch(float pitch) {
    return std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 8.0f) : 1.0f;
}
float ClampVolume(float volume) {
    return std::isfinite(volume) ? std::max(0.0f, volume) : 0.0f;
}
// MixVoice indexes the gains with the group unchecked, so it has to be brought into range before
// it is stored.
int ClampGroup(int group) {
    return std::clamp(group, 0, VoiceMixer::kMaxGroups - 1);
}
} // namespace

VoiceMixer::VoiceMixer(int maxVoices) : m_Voices(static_cast<size_t>(std::max(1, maxVoices))) {
    m_GroupGains.fill(1.0f);
}

VoiceMixer::Voice* VoiceMixer::Find(VoiceId id) {
    if (!id || id.index >= m_Voices.size()) return nullptr;
    Voice& v = m_Voices[id.index];
    // A finished voice is still found until Reclaim, so callers that care test the flag
    // themselves.
    return v.active && v.generation == id.generation ? &v : nullptr;
}

const VoiceMixer::Voice* VoiceMixer::Find(VoiceId id) const {
    return const_cast<VoiceMixer*>(this)->Find(id);
}

VoiceId VoiceMixer::Start(Params params) {
    if (!params.clip) return {};
    std::lock_guard lock(m_Mutex);
    for (uint32_t i = 0; i < m_Voices.size(); ++i) {
        Voice& v = m_Voices[i];
        if (v.active) continue;
        // The reset would put the generation back to 1 and could let an old id reach the new
        // voice, so it is carried over.
        uint32_t generation = v.generation;
        v = Voice{};
        v.generation = generation;
        v.clip = std::move(params.clip);
        v.volume = ClampVolume(params.volume);
        v.pitch = ClampPitch(params.pitch);
        v.loop = params.loop;
        v.group = ClampGroup(params.group);
        v.position = std::clamp(params.startSeconds * v.clip->SampleRate(), 0.0,
                                static_cast<double>(v.clip->Frames()));
        v.active = true;
        return {i, generation};
    }
    return {};
}

void VoiceMixer::Stop(VoiceId id) {
    std::lock_guard lock(m_Mutex);
    if (Voice* v = Find(id)) v->finished = true;
}

void VoiceMixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(m_Mutex);
    if (Voice* v = Find(id)) v->paused = paused;
}

void VoiceMixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(m_Mutex);
    if (Voice* v = Find(id)) v->volume = ClampVolume(volume);
}

void VoiceMixer::SetPitch(VoiceId id, float pitch) {
    std::lock_guard lock(m_Mutex);
    if (Voice* v = Find(id)) v->pitch = ClampPitch(pitch);
}

void VoiceMixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(m_Mutex);
    if (Voice* v = Find(id)) v->loop = loop;
}

void VoiceMixer::SetGroup(VoiceId id, int group) {
    std::lock_guard lock(m_Mutex);
    if (Voice* v = Find(id)) v->group = ClampGroup(group);
}

void VoiceMixer::SetTime(VoiceId id, double seconds) {
    std::lock_guard lock(m_Mutex);
    // Seeking can't revive a finished voice.
    if (Voice* v = Find(id); v && !v->finished)
        v->position =
            std::clamp(seconds * v->clip->SampleRate(), 0.0, static_cast<double>(v->clip->Frames()));
}

VoiceMixer::State VoiceMixer::Query(VoiceId id) const {
    std::lock_guard lock(m_Mutex);
    const Voice* v = Find(id);
    if (!v || v->finished) return {};
    return {true, v->paused, v->position / v->clip->SampleRate()};
}

int VoiceMixer::ActiveCount() const {
    std::lock_guard lock(m_Mutex);
    return static_cast<int>(std::count_if(m_Voices.begin(), m_Voices.end(),
                                          [](const Voice& v) { return v.active && !v.finished; }));
}

void VoiceMixer::SetGroupGains(std::span<const float> gains) {
    std::lock_guard lock(m_Mutex);
    // Groups beyond the gains given keep the ones they had.
    size_t n = std::min(gains.size(), m_GroupGains.size());
    std::copy_n(gains.begin(), n, m_GroupGains.begin());
}

void VoiceMixer::Move(Voice& v, double frames) {
    const double length = static_cast<double>(v.clip->Frames());
    v.position += frames;
    if (v.position < length) return;
    // With 1000 frames, 990 plus 2020 makes 3010 and lands on 10, since one move may pass several
    // loops. An empty clip finishes even when it loops, as there is no length to divide by.
    if (v.loop && length > 0)
        v.position = std::fmod(v.position, length);
    else {
        v.position = length;
        v.finished = true;
    }
}

void VoiceMixer::MixVoice(Voice& v, std::span<float> out, int channels, int sampleRate) const {
    const AudioClip& clip = *v.clip;
    const size_t frames = out.size() / static_cast<size_t>(channels);
    const size_t length = clip.Frames();
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz gives 0.5.
    const double step = static_cast<double>(v.pitch) * clip.SampleRate() / sampleRate;
    const float gain = v.volume * m_GroupGains[static_cast<size_t>(v.group)];
    // This also keeps an empty clip away from the fmod and the sample reads below.
    if (gain <= 0 || length == 0) { // silent: keep time only
        Move(v, step * static_cast<double>(frames));
        return;
    }
    const int clipChannels = clip.Channels();
    const std::span<const int16_t> samples = clip.Samples();
    const auto at = [&](size_t frame, int channel) {
        return AudioClip::ToFloat(
            samples[frame * static_cast<size_t>(clipChannels) + static_cast<size_t>(channel)]);
    };
    double pos = v.position;
    for (size_t i = 0; i < frames; ++i) {
        if (pos >= static_cast<double>(length)) {
            if (!v.loop) {
                v.finished = true;
                break;
            }
            pos = std::fmod(pos, static_cast<double>(length));
        }
        size_t i0 = static_cast<size_t>(pos);
        // After the last frame a loop blends into frame 0, while a one-shot repeats its last
        // frame, so nothing is read beyond the clip.
        size_t i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : i0);
        float frac = static_cast<float>(pos - static_cast<double>(i0));
        for (int c = 0; c < channels; ++c) {
            float s0, s1;
            if (clipChannels == 2 && channels == 1) {
                s0 = (at(i0, 0) + at(i0, 1)) / 2;
                s1 = (at(i1, 0) + at(i1, 1)) / 2;
            } else {
                // A mono clip plays the same in each output channel, and outputs beyond the clip's
                // channels repeat its last one.
                int source = std::min(c, clipChannels - 1);
                s0 = at(i0, source);
                s1 = at(i1, source);
            }
            out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] += (s0 + (s1 - s0) * frac) * gain;
        }
        pos += step;
    }
    v.position = std::min(pos, static_cast<double>(length));
    // Reaching the end on the very last step finishes the voice now, not at the next Mix.
    if (!v.loop && pos >= static_cast<double>(length)) v.finished = true;
}

void VoiceMixer::Mix(std::span<float> out, int channels, int sampleRate) {
    // Cleared before the checks, so a bad format gives silence rather than whatever the buffer
    // held.
    std::fill(out.begin(), out.end(), 0.0f);
    if (channels < 1 || sampleRate <= 0) return;
    std::lock_guard lock(m_Mutex);
    for (Voice& v : m_Voices)
        if (v.active && !v.finished && !v.paused) MixVoice(v, out, channels, sampleRate);
}

void VoiceMixer::Advance(double seconds) {
    if (seconds <= 0) return;
    std::lock_guard lock(m_Mutex);
    for (Voice& v : m_Voices)
        if (v.active && !v.finished && !v.paused) Move(v, seconds * v.pitch * v.clip->SampleRate());
}

void VoiceMixer::Reclaim() {
    std::lock_guard lock(m_Mutex);
    for (Voice& v : m_Voices) {
        if (!v.active || !v.finished) continue;
        v.active = false;
        v.clip.reset();
        // The new generation makes ids of the old voice fail in Find. On overflow 0 is skipped,
        // since that marks an empty id.
        if (++v.generation == 0) v.generation = 1;
    }
}

} // namespace platform::audio
