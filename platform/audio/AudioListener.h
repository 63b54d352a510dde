#pragma once
// The one place sound is heard from. Sources are not spatial, so its position changes nothing
// in the mix yet; the audio service knows it (the last listener enabled) so that a camera or
// a follower can carry it and the debug panel can show where it is.
#include "platform/core/Component.h"

namespace platform::audio {

class AudioListener final : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace platform::audio
