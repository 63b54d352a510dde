#pragma once
// Scenes: several loaded at once, one active (new objects go there), and one persistent scene
// whose objects outlive every load. Loads run over frames and may hold their activation back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Object;
class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name, int id);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return m_Name; }
    int Id() const { return m_Id; }
    bool IsLoaded() const { return m_Loaded; }
    size_t RootCount() const { return m_Roots.size(); }
    Object* Root(size_t index) const { return index < m_Roots.size() ? m_Roots[index].get() : nullptr; }
    std::vector<Object*> RootObjects() const;
    // A root object by name, or a path below one ("Canvas/Panel").
    Object* Find(std::string_view path) const;

private:
    friend class Object;
    friend class Engine;
    friend class SceneManager;
    Engine* m_Engine;
    std::string m_Name;
    int m_Id;
    bool m_Loaded = true;
    std::vector<std::unique_ptr<Object>> m_Roots;
};

enum class LoadSceneMode { Single, Additive };

// The progress of a scene load. With AllowSceneActivation false the load stops at 0.9 and the
// scene appears only once it is set back to true.
class SceneLoad {
public:
    float Progress() const { return m_Progress; }
    bool IsDone() const { return m_Done; }
    bool AllowSceneActivation() const { return m_AllowActivation; }
    void SetAllowSceneActivation(bool allow) { m_AllowActivation = allow; }
    const std::string& SceneName() const { return m_Name; }
    Scene* GetScene() const { return m_Scene; }
    bool Failed() const { return m_Failed; }
    // Called once when the scene has been activated (or the load failed).
    std::function<void(SceneLoad&)> completed;

private:
    friend class SceneManager;
    std::string m_Name;
    LoadSceneMode m_Mode = LoadSceneMode::Single;
    bool m_Unload = false;
    float m_Progress = 0;
    bool m_AllowActivation = true;
    bool m_Done = false;
    bool m_Failed = false;
    int64_t m_RequestFrame = 0;
    Scene* m_Scene = nullptr;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    // Fills a scene that has no registered builder; false when the name is unknown.
    using Source = std::function<bool(std::string_view name, Scene& scene)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void RegisterScene(std::string name, Builder builder);
    void SetSceneSource(Source source) { m_Source = std::move(source); }
    bool CanLoad(std::string_view name) const;

    Scene& ActiveScene() const { return *m_Active; }
    bool SetActiveScene(Scene& scene);
    Scene& PersistentScene() const { return *m_Persistent; }
    Scene* GetSceneByName(std::string_view name) const;
    size_t SceneCount() const { return m_Scenes.size(); }
    Scene* GetSceneAt(size_t index) const {
        return index < m_Scenes.size() ? m_Scenes[index].get() : nullptr;
    }
    // An empty loaded scene, made at once.
    Scene& CreateScene(std::string name);

    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name,
                                              LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneLoad> UnloadSceneAsync(std::string_view name);
    // Moves a root object into the persistent scene.
    void DontDestroyOnLoad(Object& object);

    std::vector<std::function<void(Scene&, LoadSceneMode)>> sceneLoaded;
    std::vector<std::function<void(const std::string&)>> sceneUnloaded;

private:
    friend class Engine;
    void ProcessLoads(); // end of frame
    void Activate(SceneLoad& load);
    void Unload(Scene& scene);
    void DestroyAll();

    Engine& m_Engine;
    std::vector<std::unique_ptr<Scene>> m_Scenes; // [0] is the persistent scene
    Scene* m_Active = nullptr;
    Scene* m_Persistent = nullptr;
    std::vector<std::pair<std::string, Builder>> m_Builders;
    Source m_Source;
    std::vector<std::shared_ptr<SceneLoad>> m_Loads;
    int m_NextId = 1;
};

} // namespace platform
