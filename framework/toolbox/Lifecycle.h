#pragma once
// Frame-loop hooks for plain objects, which have no frame callbacks of their own:
//   OnSecondPassed  once in each frame whose whole second of real (unscaled) time differs from
//                   the previous frame's, right after the time update (never in the first
//                   second; once after a frame that spans several);
//   OnNextFrame     every handler present is called once and dropped, after the pre-update
//                   and before the update (a handler added while it runs waits a frame);
//   OnUpdate        every frame, right after the components' Update.
// A handler that throws is logged and the next one runs. ModifyPlayerLoop wires the three into
// an engine, once; the app calls it (through framework::Start) before the first scene.
#include "framework/toolbox/Action.h"
#include "platform/core/Engine.h"

#include <mutex>

namespace Qor::Toolbox {

class Lifecycle {
public:
    // The one-shot list; Add and Remove are safe from any thread.
    class NextFrameEvent {
    public:
        Action::Token Add(Action::Handler handler);
        void Remove(Action::Token token);
        size_t Count() const;
        void Clear();
        // Empties the list and returns what it held, in one step.
        std::shared_ptr<const Action::List> TakeAll();

    private:
        mutable std::mutex m_Mutex;
        Action m_Handlers;
    };

    // Plain fields: change them on the main thread.
    static inline Action OnSecondPassed;
    static inline Action OnUpdate;
    static inline NextFrameEvent OnNextFrame;

    // Adds the three systems to the engine's frame phases; false (and no change) when this
    // engine has them already.
    static bool ModifyPlayerLoop(platform::Engine& engine);

    // The three steps, as the frame loop runs them.
    struct SecondPassed {
        static constexpr const char* kName = "Lifecycle.SecondPassed";
        static void Process(double realtimeSinceStart, int64_t& lastTime);
    };
    struct Update {
        static constexpr const char* kName = "Lifecycle.Update";
        static void Process();
    };
    struct DelayedFrame {
        static constexpr const char* kName = "Lifecycle.DelayedFrame";
        static void Process();
    };
};

} // namespace Qor::Toolbox
