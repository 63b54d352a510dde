/*
 * Finds clips by name in one list and fills it from the synthesizer on demand, so repeated
 * requests share a clip. The list has no lock: lookups and additions belong on one thread, and the
 * workers of GenerateBuiltins read a separate local list.
 */
#include "platform/audio/ClipLibrary.h"

#include "platform/audio/Synth.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace platform::audio {

std::shared_ptr<const AudioClip> ClipLibrary::Find(std::string_view name) const {
    for (const auto& clip : m_Clips)
        if (clip->Name() == name) return clip;
    return nullptr;
}

std::shared_ptr<const AudioClip> ClipLibrary::Get(std::string_view name) {
    // Searched first, so an added clip takes the place of a built-in of the same name.
    if (auto found = Find(name)) return found;
    if (auto made = synth::Make(name)) {
        m_Clips.push_back(made);
        return made;
    }
    // Remembers the failed name, so that asking every frame logs once. A clip added later under it
    // is still found.
    if (std::find(m_Reported.begin(), m_Reported.end(), name) == m_Reported.end()) {
        m_Reported.emplace_back(name);
        log::Errorf("Audio: no clip named '{}'", name);
    }
    return nullptr;
}

bool ClipLibrary::Has(std::string_view name) const {
    if (Find(name)) return true;
    // A built-in counts before it is made, and asking does not make it.
    auto builtins = synth::BuiltinNames();
    return std::find(builtins.begin(), builtins.end(), name) != builtins.end();
}

void ClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    auto same = std::find_if(m_Clips.begin(), m_Clips.end(),
                             [&](const auto& c) { return c->Name() == clip->Name(); });
    // Only the library's pointer changes; holders of the old clip keep it alive.
    if (same != m_Clips.end())
        *same = std::move(clip);
    else
        m_Clips.push_back(std::move(clip));
}

void ClipLibrary::GenerateBuiltins() {
    std::vector<std::shared_ptr<const AudioClip>> builtins;
    for (std::string_view name : synth::BuiltinNames()) {
        if (!Find(name)) m_Clips.push_back(synth::Make(name));
        builtins.push_back(Find(name));
    }
    // Made side by side: the music beds take most of the time, and the game waits for them.
    std::atomic<size_t> next{0};
    // The shared counter gives each index to one thread, which takes another as soon as it
    // finishes, so one long clip does not hold up the rest.
    const auto work = [&] {
        for (size_t i = next++; i < builtins.size(); i = next++)
            builtins[i]->Samples();
    };
    // The calling thread works too: 4 cores give 3 helpers, 16 give 7, and an unknown count,
    // reported as 0, gives none.
    const unsigned helpers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (unsigned t = 0; t < helpers; ++t)
        threads.emplace_back(work);
    work();
    // The threads use `next` and `builtins` by reference, so they must end before this function
    // returns.
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace platform::audio
