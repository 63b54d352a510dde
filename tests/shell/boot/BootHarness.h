#pragma once
// One run of the game's start-up on a virtual clock, with the real content: the start hooks,
// the content types, the resources service and both SDK simulators, over a given data folder.
// Runs are made one after the other (one engine at a time) to see what a second start reads.
#include "framework/di/DiContainer.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace boot_testing {

class BootHarness {
public:
    explicit BootHarness(const std::filesystem::path& dataDir);
    ~BootHarness();
    BootHarness(const BootHarness&) = delete;
    BootHarness& operator=(const BootHarness&) = delete;

    platform::Engine& Engine() { return *m_Engine; }
    Corvane::InjectionFramework::DiContainer& Container() const;
    void LoadFirstScene(std::string_view name = "Preload");
    void Step(int frames = 1) { m_Engine->StepFrames(frames); }
    // Steps one frame at a time until `done` holds; false when `limit` frames pass first.
    bool StepUntil(const std::function<bool()>& done, int limit = 600);
    platform::Scene* Scene(std::string_view name) const { return m_Engine->Scenes().GetSceneByName(name); }
    int64_t Frame() const { return m_Engine->GetTime().FrameCount(); }

private:
    std::unique_ptr<platform::Engine> m_Engine;
};

} // namespace boot_testing
