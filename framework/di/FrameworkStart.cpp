/*
 * Starts the framework on one engine, hooking the frame loop first because a refusal there stops a
 * repeated start from replacing the project context and its bindings.
 */
#include "framework/di/FrameworkStart.h"

#include "framework/di/ProjectContext.h"
#include "framework/log/GameLog.h"
#include "framework/toolbox/Lifecycle.h"
#include "framework/toolbox/MainThreadInfo.h"

namespace framework {

bool Start(platform::Engine& engine) {
    if (!Qor::Toolbox::Lifecycle::ModifyPlayerLoop(engine)) return false;
    Qor::Toolbox::MainThreadInfo::Touch();
    Corvane::Utility::LogWrapper::GameLog::Initialize();
    Corvane::InjectionFramework::ProjectContext::ReloadInstance();
    return true;
}

} // namespace framework
