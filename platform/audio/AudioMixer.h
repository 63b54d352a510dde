#pragma once
// Mixer groups and snapshots. Groups form a tree under Master; a group's effective volume is
// its own volume times its snapshot gain times its parent's effective volume. Code and
// settings own the volumes; snapshots own the gains, so moving between snapshots never undoes
// a player's volume setting. A transition moves the gains of the groups a snapshot names from
// where they are to the snapshot's values, linearly over its seconds of unscaled time.
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::audio {

using GroupId = int;
inline constexpr GroupId kMasterGroup = 0;
inline constexpr GroupId kMusicGroup = 1;
inline constexpr GroupId kSfxGroup = 2;

// Volumes in decibels, as mixers show them; -80 dB and below is silence.
float DbToGain(float db);
float GainToDb(float gain);

struct AudioSnapshot {
    std::string name;
    std::vector<std::pair<std::string, float>> gains; // group name, gain in [0, 1]
};

class AudioMixer {
public:
    static constexpr int kMaxGroups = 32;

    AudioMixer(); // Master, with Music and SFX under it

    // The new group's id; an error and -1 for a taken name, an unknown parent or too many.
    GroupId AddGroup(std::string name, GroupId parent = kMasterGroup);
    GroupId FindGroup(std::string_view name) const; // -1 when there is none
    size_t GroupCount() const { return m_Groups.size(); }
    std::string_view GroupName(GroupId group) const;
    GroupId Parent(GroupId group) const;

    void SetVolume(GroupId group, float volume); // clamped to [0, 1]
    float Volume(GroupId group) const;
    void SetVolumeDb(GroupId group, float db) { SetVolume(group, DbToGain(db)); }
    float VolumeDb(GroupId group) const { return GainToDb(Volume(group)); }
    float SnapshotGain(GroupId group) const;
    float EffectiveVolume(GroupId group) const;

    // Replaces a snapshot of the same name; groups it names that do not exist are an error.
    bool AddSnapshot(const AudioSnapshot& snapshot);
    bool TransitionTo(std::string_view snapshot, float seconds);
    std::string_view CurrentSnapshot() const;
    bool InTransition() const { return m_Duration > 0 && m_Elapsed < m_Duration; }
    void Update(float unscaledDeltaTime);

    // The effective volume of every group by id; entries past the group count are left alone.
    void FillGains(std::span<float> out) const;

private:
    struct Group {
        std::string name;
        GroupId parent;
        float volume = 1;
        float gain = 1; // from snapshots
        float from = 1, to = 1;
    };
    struct Snapshot {
        std::string name;
        std::vector<std::pair<GroupId, float>> gains;
    };
    bool Valid(GroupId group) const { return group >= 0 && static_cast<size_t>(group) < m_Groups.size(); }

    std::vector<Group> m_Groups;
    std::vector<Snapshot> m_Snapshots;
    int m_Current = -1;
    float m_Elapsed = 0;
    float m_Duration = 0;
};

} // namespace platform::audio
