#pragma once
// Mixer groups and snapshots as content: the groups to add (each under a parent, Master, Music
// and SFX being built in) and the snapshots the sound manager moves between.
#include "platform/audio/AudioMixer.h"

#include <string>
#include <vector>

class MixerSetup {
public:
    struct Group {
        std::string name;
        std::string parent = "Master";
    };
    std::vector<Group> groups;
    std::vector<platform::audio::AudioSnapshot> snapshots;

    // Adds the groups not there yet and (re)places the snapshots; errors name the group or
    // snapshot. Safe to call again.
    bool ApplyTo(platform::audio::AudioMixer& mixer) const;
};
