#pragma once
// The pooled record behind each tween and sequence handle; only the tween engine reads it.
#include "platform/core/Handle.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTypes.h"

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace platform {
class Object;
}

namespace platform::tween {

class AnimationCurve;

namespace detail {

inline constexpr uint32_t kNoSlot = std::numeric_limits<uint32_t>::max();

// What a tween writes: nothing (a delayed call), a custom setter, or part of a transform.
enum class Property : uint8_t {
    None,
    Custom,
    LocalPosition,
    Position,
    LocalScale,
    LocalRotation, // quaternions, the shortest way
    Rotation,
    LocalEuler, // euler angles, beyond 360
    Euler
};

// A sequence's entry: a nested tween or sequence, or a callback (child == kNoSlot).
struct SequenceItem {
    double at = 0;
    uint32_t child = kNoSlot;
    std::function<void()> callback;
};

struct TweenSlot {
    // Identity and state.
    uint32_t generation = 1;
    uint32_t parent = kNoSlot; // the sequence this one plays in
    bool alive = false;
    bool killed = false;
    bool isSequence = false;
    bool captured = false; // start and end values are known
    bool startFired = false;
    bool completed = false;
    bool paused = false;
    bool unscaled = false;
    bool autoKill = true;
    bool relative = false;
    bool from = false;
    bool linked = false;
    TargetKey target;
    Handle<Object> link;

    // Timing. `position` is the last time applied, after the delay, across loops (-1: none yet).
    float duration = 0;
    float delay = 0;
    int loops = 1; // -1 loops forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::shared_ptr<const AnimationCurve> curve;
    double elapsed = 0;
    double position = -1;
    int64_t loopIndex = 0;
    int64_t stepsDone = 0;

    // Values.
    Property property = Property::None;
    uint8_t count = 0;
    TweenValue start, end, change, given;
    std::function<void(TweenValue&)> get;
    std::function<void(const TweenValue&)> set;

    // Callbacks.
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Sequences. `seqTime` is the last sequence-local time applied (-1: before the start).
    std::vector<SequenceItem> items;
    double lastAppendAt = 0;
    double seqTime = -1;

    // Back to a fresh record for the next tween; keeps the generation and item capacity.
    void Reset() {
        auto keepItems = std::move(items);
        keepItems.clear();
        uint32_t keepGeneration = generation;
        *this = TweenSlot{};
        items = std::move(keepItems);
        generation = keepGeneration;
    }
};

} // namespace detail
} // namespace platform::tween
