/*
 * Loads the boot's scenes additively and follows them to the end of the start-up. AddScene starts
 * a load and stores it, held or not according to the activation flag. Step, called once per frame
 * by Run, reports the progress, raises each failed scene once and finishes when the loads are done
 * and activation has been allowed. Then it raises OnDone, makes the chosen scene active and, if no
 * failure was recorded, declares the start over.
 */
#include "shell/boot/SceneLoader.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "shell/boot/BootFailure.h"

#include <algorithm>

namespace Boot {

SceneLoader::SceneLoader(std::string sceneToActivate) : _sceneToActivate(std::move(sceneToActivate)) {}

bool SceneLoader::SceneExists(std::string_view name) {
    platform::Engine& engine = platform::Engine::Get();
    // Scenes come from the content; without the resources service only code-registered ones.
    if (auto* resources = engine.FindService<platform::resources::Resources>())
        return resources->Exists("Scenes/" + std::string(name));
    return engine.Scenes().CanLoad(name);
}

void SceneLoader::RaiseSceneFailure(std::string_view what, std::string_view name) {
    platform::Engine* engine = platform::Engine::TryGet();
    auto* resources = engine ? engine->FindService<platform::resources::Resources>() : nullptr;
    const std::string path = "Scenes/" + std::string(name);
    if (!SceneExists(name)) {
        std::string file =
            resources ? "no file " + resources->DisplayFileFor(path) : "not registered in code";
        BootFailure::Raise(
            platform::Format("Boot: the {} '{}' is missing ({}); the game cannot start", what, name, file));
        return;
    }
    // The cause was logged while the scene was built, in this frame or the last.
    std::string cause = BootFailure::RecentError();
    BootFailure::Raise(
        platform::Format("Boot: the {} '{}' did not load{}{}; the game cannot start", what, name,
                         resources ? " (" + resources->DisplayFileFor(path) + ")" : std::string(),
                         cause.empty() ? std::string() : ": " + cause));
}

void SceneLoader::AddScene(std::string_view name) {
    // After a failure, further calls return without starting a load or raising a second message.
    if (BootFailure::Message()) return; // the start has failed: no more of it is loaded
    if (!SceneExists(name)) {
        RaiseSceneFailure(name == _sceneToActivate ? "game scene" : "scene", name);
        return;
    }
    auto load = platform::Engine::Get().Scenes().LoadSceneAsync(name, platform::LoadSceneMode::Additive);
    // A load added before ActivateScenes is held, and one added after it may activate at once.
    load->SetAllowSceneActivation(_isActivated);
    _operations.push_back(std::move(load));
    platform::log::Infof("Boot: loading scene '{}'{}", name, _isActivated ? "" : " (held)");
}

void SceneLoader::AddScenes(std::span<const std::string> names) {
    for (const std::string& name : names)
        AddScene(name);
}

void SceneLoader::ActivateScenes() {
    // The flag covers loads added later, and the loop below releases those already stored. Both
    // are needed.
    _isActivated = true;
    for (const auto& load : _operations)
        load->SetAllowSceneActivation(true);
    platform::log::Infof("Boot: activating {} held scenes", _operations.size());
}

float SceneLoader::Progress() const {
    if (_operations.empty()) return 0; // nothing is loading yet
    float sum = 0;
    // A finished load counts as exactly 1, whatever its own progress says. One finished load and
    // one at 0.5 give 0.75; adding a third at 0 drops the mean to 0.5, so the value can go
    // backwards.
    for (const auto& load : _operations)
        sum += load->IsDone() ? 1.0f : load->Progress();
    return sum / static_cast<float>(_operations.size());
}

bool SceneLoader::Step() {
    if (_isDone && _isActivated) return false;
    float progress = Progress();
    // Handlers hear the progress before completion is tested, so the last value is delivered ahead
    // of OnDone.
    if (OnProgressChanged.HasHandlers()) OnProgressChanged.Raise(progress);
    // Worked out afresh on each step, so a scene added while the others are held turns it back to
    // false. With no loads at all it is true, and the loader finishes as soon as it is activated.
    _isDone = std::ranges::all_of(_operations, [](const auto& load) { return load->IsDone(); });
    for (const auto& load : _operations)
        if (load->Failed() &&
            std::ranges::find(_reportedFailures, load->SceneName()) == _reportedFailures.end()) {
            // A failed load stays in the list and is met again on the next step; remembering its
            // name keeps the failure from being raised every frame.
            _reportedFailures.push_back(load->SceneName());
            RaiseSceneFailure(load->SceneName() == _sceneToActivate ? "game scene" : "scene",
                              load->SceneName());
        }
    if (!(_isActivated && _isDone)) return true;
    platform::log::Info("Boot: every scene is loaded");
    OnDone.Raise();
    // OnDone handlers have already run by now, so they can't count on the chosen scene being the
    // active one. An empty name leaves the active scene alone.
    if (!_sceneToActivate.empty()) {
        platform::SceneManager& scenes = platform::Engine::Get().Scenes();
        platform::Scene* scene = scenes.GetSceneByName(_sceneToActivate);
        if (scene && scenes.SetActiveScene(*scene))
            platform::log::Infof("Boot: active scene '{}'", _sceneToActivate);
        else
            RaiseSceneFailure("game scene", _sceneToActivate);
    }
    // A failure raised by a load or by the activation above keeps the start from being declared
    // over.
    if (!BootFailure::Message()) BootFailure::Started();
    return false;
}

// The loader is taken by value, so the coroutine frame holds its own share; a reference could
// dangle after the first wait.
platform::Routine SceneLoader::Run(std::shared_ptr<SceneLoader> loader) {
    while (loader->Step())
        co_await platform::WaitForNextFrame{};
}

} // namespace Boot
