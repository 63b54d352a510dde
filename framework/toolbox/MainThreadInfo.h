#pragma once
// The main-thread facts captured at start-up: which thread runs the frame loop. Work that must
// run there is started as a platform::async task from the main thread.
namespace Qor::Toolbox {

class MainThreadInfo {
public:
    // The start hook: records the calling thread as the main thread.
    static void Touch();
    // True only on the thread that called Touch.
    static bool IsMainThread();
    static bool IsPlaying();
};

} // namespace Qor::Toolbox
