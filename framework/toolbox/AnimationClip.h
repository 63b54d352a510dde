#pragma once
// One animation clip: a length, a loop flag and the pose it gives its object at a time. The
// animator of the platform plays clips only as states of its state machine; single-clip
// playback (PlayingClip) samples one of these on the animator's object instead.
#include <functional>
#include <string>

namespace platform {
class Object;
}

namespace Qor::SimpleAnimation {

struct AnimationClip {
    std::string name;
    float length = 0; // seconds
    bool loop = false;
    // Poses `target` at `seconds` into the clip (wrapped into the clip for a looping clip).
    std::function<void(platform::Object& target, float seconds)> sample;
};

} // namespace Qor::SimpleAnimation
