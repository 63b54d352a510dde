/*
 * Holds the id of the thread that last called Touch, and whether it was called, in atomics that
 * can be read from other threads.
 */
#include "framework/toolbox/MainThreadInfo.h"

#include <atomic>
#include <thread>

namespace Qor::Toolbox {

namespace {
std::atomic<std::thread::id> g_MainThread{};
std::atomic<bool> g_Playing{false};
} // namespace

void MainThreadInfo::Touch() {
    g_MainThread.store(std::this_thread::get_id());
    g_Playing.store(true);
}

bool MainThreadInfo::IsMainThread() {
    return g_Playing.load() && g_MainThread.load() == std::this_thread::get_id();
}

bool MainThreadInfo::IsPlaying() {
    return g_Playing.load();
}

} // namespace Qor::Toolbox
