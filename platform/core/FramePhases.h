#pragma once
// The phases of one frame, in the order Engine::Step runs them (see FrameLoop.cpp).
//
//   TimeUpdate      clock read, scaled/unscaled delta, frame count
//   SecondHook      systems ticking once per whole second of unscaled time
//   FixedPhysics    } repeated per fixed step: physics step,
//   FixedContacts   } contact and trigger dispatch after the step,
//   FixedUpdate     } then the components' FixedUpdate
//   PreUpdate       input and other systems that must see the frame first
//   NextFrameHook   one-shot calls queued for "the next frame"
//   Update          pending Start calls, then the components' Update, then Update systems
//   Routines        routines waiting for a frame, seconds or a condition; deferred calls; async tasks
//   FrameHook       per-frame systems that run after all updates
//   LateUpdate      the components' LateUpdate, then late systems (camera rigs, tweens of layout)
//   Render          render systems (none headless)
//   EndOfFrame      end-of-frame routines, autosave, deferred destroys, scene loads
#include <array>
#include <string_view>

namespace platform {

enum class FramePhase {
    TimeUpdate,
    SecondHook,
    FixedPhysics,
    FixedContacts,
    FixedUpdate,
    PreUpdate,
    NextFrameHook,
    Update,
    Routines,
    FrameHook,
    LateUpdate,
    Render,
    EndOfFrame,
    Count
};

inline constexpr std::array<std::string_view, static_cast<size_t>(FramePhase::Count)> kFramePhaseNames = {
    "TimeUpdate", "SecondHook", "FixedPhysics", "FixedContacts", "FixedUpdate", "PreUpdate", "NextFrameHook",
    "Update",     "Routines",   "FrameHook",    "LateUpdate",    "Render",      "EndOfFrame"};

} // namespace platform
