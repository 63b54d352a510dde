#pragma once
// Clips by name: those added (loaded files) first, then the built-in synthesized ones, looked
// up on first use (their samples made when first read) or all made at once at start-up.
#include "platform/audio/AudioClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::audio {

class ClipLibrary {
public:
    // Nothing, and an error the first time, for a name that is neither added nor built in.
    std::shared_ptr<const AudioClip> Get(std::string_view name);
    bool Has(std::string_view name) const;
    // Replaces a clip of the same name.
    void Add(std::shared_ptr<const AudioClip> clip);
    void GenerateBuiltins();
    size_t Count() const { return m_Clips.size(); }

private:
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;

    std::vector<std::shared_ptr<const AudioClip>> m_Clips;
    std::vector<std::string> m_Reported;
};

} // namespace platform::audio
