#pragma once
// The boot scene's loader: additive loads whose activation is held until ActivateScenes, the
// mean progress of the loads, and OnDone once every load has finished after activation. Stepped
// once per frame by a routine on the project's routine runner; its first step runs when started.
//
// A scene the content does not hold, or one whose load fails, ends the start-up: the game cannot
// run without every scene of its boot, so BootFailure ends the run with a message naming the
// scene, its file and the first error of its build. When every scene is up, the start is over
// (BootFailure::Started).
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

    // Ends the start because the scene `name` (`what`: "game scene", "boot scene"...) is missing,
    // naming the file it looked for, or did not load, naming its file and the first error of its
    // build.
    static void RaiseSceneFailure(std::string_view what, std::string_view name);
    // True when the content (or code) holds the scene.
    static bool SceneExists(std::string_view name);

    // The mean progress of the loads; 0 while there is none.
    float Progress() const;
    bool IsActivated() const { return _isActivated; }
    bool IsDone() const { return _isDone; }
    size_t OperationCount() const { return _operations.size(); }

private:
    std::vector<std::shared_ptr<platform::SceneLoad>> _operations;
    std::vector<std::string> _reportedFailures;
    std::string _sceneToActivate;
    bool _isActivated = false;
    bool _isDone = false;
};

} // namespace Boot
