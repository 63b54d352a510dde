#pragma once
// The boot scene's loader: additive loads whose activation is held until ActivateScenes, the
// mean progress of the loads, and OnDone once every load has finished after activation. Stepped
// once per frame by a routine on the project's routine runner; its first step runs when started.
//
// A scene the content does not hold is refused when it is added: an error naming it, and no
// load, so the others still finish. When that scene is the one to activate (the game scene),
// the start-up cannot go on: BootFailure ends the run with a message naming it. A load the
// engine reports as failed counts as finished, with an error naming the scene.
#include "framework/util/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Boot {

class SceneLoader {
public:
    explicit SceneLoader(std::string sceneToActivate);
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    Qor::Event<float> OnProgressChanged;
    Qor::Event<> OnDone;

    void AddScene(std::string_view name);
    void AddScenes(std::span<const std::string> names);
    // Lets every held load, and every later one, activate.
    void ActivateScenes();

    // One step; false once the loader has finished.
    bool Step();
    // Steps once per frame until finished; the routine shares the loader, so it may outlive
    // the boot scene that made it.
    static platform::Routine Run(std::shared_ptr<SceneLoader> loader);

    // The mean progress of the loads; 0 while there is none.
    float Progress() const;
    bool IsActivated() const { return _isActivated; }
    bool IsDone() const { return _isDone; }
    size_t OperationCount() const { return _operations.size(); }

private:
    bool SceneExists(std::string_view name) const;

    std::vector<std::shared_ptr<platform::SceneLoad>> _operations;
    std::vector<std::string> _reportedFailures;
    std::string _sceneToActivate;
    bool _isActivated = false;
    bool _isDone = false;
};

} // namespace Boot
