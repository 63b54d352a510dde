/*
 * Keeps the group tree as a flat vector in which a group's id is its index and each parent stands
 * before its children. Groups are never removed, so ids stay valid and the walk up the parents
 * ends at Master. AddSnapshot turns group names into ids, so the groups must exist by then.
 * TransitionTo sets each group's start and target gain, Update moves the gain between them, and
 * FillGains writes out the resulting products.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

float DbToGain(float db) {
    // -20 dB gives 0.1 and -6 dB about 0.5; the floor is a true zero rather than 0.0001.
    return db <= -80 ? 0.0f : std::pow(10.0f, db / 20);
}
float GainToDb(float gain) {
    // A gain of 1e-4 is exactly -80 dB, so the logarithm never sees zero or a negative number.
    return gain <= 1e-4f ? -80.0f : std::max(-80.0f, 20 * std::log10(gain));
}

AudioMixer::AudioMixer() {
    // The order fixes the ids: these positions must match kMasterGroup, kMusicGroup and kSfxGroup.
    m_Groups.push_back({"Master", -1});
    m_Groups.push_back({"Music", kMasterGroup});
    m_Groups.push_back({"SFX", kMasterGroup});
}

GroupId AudioMixer::AddGroup(std::string name, GroupId parent) {
    // Names must be unique because FindGroup returns the first match.
    if (name.empty() || FindGroup(name) >= 0) {
        log::Errorf("AudioMixer.AddGroup: the name '{}' is empty or taken", name);
        return -1;
    }
    if (!Valid(parent)) {
        log::Errorf("AudioMixer.AddGroup '{}': no parent group {}", name, parent);
        return -1;
    }
    if (m_Groups.size() >= static_cast<size_t>(kMaxGroups)) {
        log::Errorf("AudioMixer.AddGroup '{}': no more than {} groups", name, kMaxGroups);
        return -1;
    }
    m_Groups.push_back({std::move(name), parent});
    return static_cast<GroupId>(m_Groups.size() - 1);
}

GroupId AudioMixer::FindGroup(std::string_view name) const {
    for (size_t i = 0; i < m_Groups.size(); ++i)
        if (m_Groups[i].name == name) return static_cast<GroupId>(i);
    return -1;
}

std::string_view AudioMixer::GroupName(GroupId group) const {
    return Valid(group) ? std::string_view(m_Groups[group].name) : std::string_view();
}
GroupId AudioMixer::Parent(GroupId group) const {
    return Valid(group) ? m_Groups[group].parent : -1;
}

void AudioMixer::SetVolume(GroupId group, float volume) {
    // Clamping lets NaN through, so non-finite values are caught first and become silence.
    if (Valid(group)) m_Groups[group].volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

float AudioMixer::Volume(GroupId group) const {
    return Valid(group) ? m_Groups[group].volume : 0.0f;
}
float AudioMixer::SnapshotGain(GroupId group) const {
    return Valid(group) ? m_Groups[group].gain : 0.0f;
}

float AudioMixer::EffectiveVolume(GroupId group) const {
    float volume = 1;
    // Music at volume 0.5 and gain 0.4 under Master at 0.8 and 1 gives 0.5 * 0.4 * 0.8 = 0.16. No
    // chain can be longer than kMaxGroups, so the depth limit cuts nothing off.
    for (int depth = 0; Valid(group) && depth < kMaxGroups; ++depth) {
        volume *= m_Groups[group].volume * m_Groups[group].gain;
        group = m_Groups[group].parent;
    }
    return volume;
}

bool AudioMixer::AddSnapshot(const AudioSnapshot& snapshot) {
    Snapshot resolved{snapshot.name, {}};
    bool ok = true;
    for (const auto& [groupName, gain] : snapshot.gains) {
        GroupId id = FindGroup(groupName);
        // An unknown name costs only its own entry: the rest of the snapshot is still stored, and
        // the caller gets false.
        if (id < 0) {
            log::Errorf("AudioMixer.AddSnapshot '{}': no group '{}'", snapshot.name, groupName);
            ok = false;
            continue;
        }
        resolved.gains.emplace_back(id, std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f);
    }
    auto same = std::find_if(m_Snapshots.begin(), m_Snapshots.end(),
                             [&](const Snapshot& s) { return s.name == snapshot.name; });
    // Replacing in place keeps m_Current pointing at the same name. Gains already set or moving do
    // not change until the next TransitionTo.
    if (same != m_Snapshots.end())
        *same = std::move(resolved);
    else
        m_Snapshots.push_back(std::move(resolved));
    return ok;
}

bool AudioMixer::TransitionTo(std::string_view snapshot, float seconds) {
    auto it = std::find_if(m_Snapshots.begin(), m_Snapshots.end(),
                           [&](const Snapshot& s) { return s.name == snapshot; });
    if (it == m_Snapshots.end()) {
        log::Errorf("AudioMixer.TransitionTo: no snapshot '{}'", snapshot);
        return false;
    }
    m_Current = static_cast<int>(it - m_Snapshots.begin());
    // From wherever the gains are now, mid-transition included.
    for (Group& g : m_Groups)
        g.from = g.to = g.gain;
    // Groups the snapshot leaves out keep their target equal to their present gain and hold still.
    // One caught at 0.7 in the middle of a fade therefore stays at 0.7.
    for (const auto& [group, gain] : it->gains)
        m_Groups[group].to = gain;
    m_Elapsed = 0;
    m_Duration = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    // With a zero duration this puts the new gains in place at once; otherwise it leaves them at
    // their starting values.
    Update(0);
    return true;
}

std::string_view AudioMixer::CurrentSnapshot() const {
    return m_Current >= 0 ? std::string_view(m_Snapshots[static_cast<size_t>(m_Current)].name)
                          : std::string_view();
}

void AudioMixer::Update(float unscaledDeltaTime) {
    // Until the first transition the gains keep their default of 1.
    if (m_Current < 0) return;
    m_Elapsed += std::max(0.0f, unscaledDeltaTime);
    // Half a second into a two-second move from 1 to 0.2, t is 0.25 and the gain 0.8.
    float t = m_Duration > 0 ? std::min(1.0f, m_Elapsed / m_Duration) : 1.0f;
    for (Group& g : m_Groups)
        g.gain = g.from + (g.to - g.from) * t;
}

void AudioMixer::FillGains(std::span<float> out) const {
    size_t n = std::min(out.size(), m_Groups.size());
    for (size_t i = 0; i < n; ++i)
        out[i] = EffectiveVolume(static_cast<GroupId>(i));
}

} // namespace platform::audio
