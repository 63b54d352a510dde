#include "platform/audio/ClipLibrary.h"

#include "platform/audio/Synth.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace platform::audio {

std::shared_ptr<const AudioClip> ClipLibrary::Find(std::string_view name) const {
    for (const auto& clip : m_Clips)
        if (clip->Name() == name) return clip;
    return nullptr;
}

std::shared_ptr<const AudioClip> ClipLibrary::Get(std::string_view name) {
    if (auto found = Find(name)) return found;
    if (auto made = synth::Make(name)) {
        m_Clips.push_back(made);
        return made;
    }
    if (std::find(m_Reported.begin(), m_Reported.end(), name) == m_Reported.end()) {
        m_Reported.emplace_back(name);
        log::Errorf("Audio: no clip named '{}'", name);
    }
    return nullptr;
}

bool ClipLibrary::Has(std::string_view name) const {
    if (Find(name)) return true;
    auto builtins = synth::BuiltinNames();
    return std::find(builtins.begin(), builtins.end(), name) != builtins.end();
}

void ClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    auto same = std::find_if(m_Clips.begin(), m_Clips.end(),
                             [&](const auto& c) { return c->Name() == clip->Name(); });
    if (same != m_Clips.end())
        *same = std::move(clip);
    else
        m_Clips.push_back(std::move(clip));
}

void ClipLibrary::GenerateBuiltins() {
    for (std::string_view name : synth::BuiltinNames()) {
        if (!Find(name)) m_Clips.push_back(synth::Make(name));
        Find(name)->Samples();
    }
}

} // namespace platform::audio
