/*
 * Adds the listed groups and snapshots to a mixer, carrying on past failures and returning false
 * if one occurred.
 */
#include "shell/feedback/MixerSetup.h"

#include "platform/log/Log.h"

bool MixerSetup::ApplyTo(platform::audio::AudioMixer& mixer) const {
    bool ok = true;
    for (const Group& group : groups) {
        if (mixer.FindGroup(group.name) >= 0) continue;
        // Looked up in the mixer as it stands, so a parent must already exist or come earlier in
        // groups.
        const platform::audio::GroupId parent = mixer.FindGroup(group.parent);
        if (parent < 0) {
            platform::log::Errorf("MixerSetup: group '{}' names an unknown parent '{}'", group.name,
                                  group.parent);
            ok = false;
            continue;
        }
        // The call stands left of &&, so the group is added even when ok is already false.
        ok = mixer.AddGroup(group.name, parent) >= 0 && ok;
    }
    for (const auto& snapshot : snapshots)
        ok = mixer.AddSnapshot(snapshot) && ok;
    return ok;
}
