#pragma once
// Templates and data assets by resource path: a per-engine service, engine.Service<Resources>().
//
// A template path is answered, in order, by a factory registered for it, by an alias (code's
// AddAlias, then <content>/templates/aliases.json: {"alias/path": "target/path"}), and by the
// file <content>/templates/<path>.json, parsed once and cached. The template format is in
// content/README.md.
//
// Instantiate builds the whole tree under a held root, so that no component wakes before every
// object, field and reference is in place, then releases it. Any error (logged with the file
// and place) destroys what was built and gives null: nothing half-built is left in the scene.
//
// Made, the service is also the scene source: loading scene "X" that has no registered builder
// instantiates "Scenes/X", a file that is either one object node or {"objects": [nodes]}.
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/resources/AssetStore.h"
#include "platform/resources/ContentRoot.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::resources {

class ReadContext;
class Place;
struct ContentDocument;

class Resources : public EngineService {
public:
    // Builds the object under `parent` (null: the active scene) and returns it, or null.
    using Factory = std::function<Object*(Object* parent)>;

    explicit Resources(Engine& engine);
    ~Resources() override;
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // The root object, or null after a logged error. A scene file ({"objects": [...]}) is not
    // a template: use InstantiateAll for it.
    Object* Instantiate(std::string_view path, Object* parent = nullptr);
    // Every root a template or scene file describes, or nothing after a logged error.
    std::optional<std::vector<Object*>> InstantiateAll(std::string_view path, Object* parent = nullptr);
    // True when a factory, an alias or a file answers `path` (a refused path logs an error).
    bool Exists(std::string_view path);

    void RegisterFactory(std::string path, Factory factory);
    void AddAlias(std::string alias, std::string target);

    // Changes where content is read from (empty: the default) and forgets parsed templates and
    // the aliases file. Data assets already loaded stay: pointers to them must stay valid.
    void SetContentRoot(const std::filesystem::path& root);
    const std::filesystem::path& ContentRootPath() const { return m_Root.Path(); }
    // Every alias, from code and from the aliases file (read now if it was not yet), sorted.
    std::vector<std::string> AliasNames();
    // The file a template path names, as messages show it ("content/templates/Scenes/Boot.json").
    std::string DisplayFileFor(std::string_view path) const;
    // The resource paths of every template file, sorted (the aliases file is not one).
    std::vector<std::string> ListTemplates(std::string_view folder = {}) const;

    AssetStore& Assets() { return m_Assets; }
    template <class T> T* Load(std::string_view path) { return m_Assets.Load<T>(path); }
    template <class T> std::vector<T*> LoadAll(std::string_view folder) {
        return m_Assets.LoadAll<T>(folder);
    }

    Engine& GetEngine() const { return m_Engine; }

    // What answers a path, for the template builder.
    struct Source {
        const Factory* factory = nullptr;
        std::shared_ptr<const ContentDocument> document;
        std::string path; // after aliases: a root is named after the file that built it
    };
    // Logs (at `from`) and gives nothing when no factory, alias or file answers.
    std::optional<Source> Resolve(std::string_view path, const Place& from, ReadContext& context);

private:
    const std::string* FindAlias(std::string_view path);
    // Follows aliases to the path a factory or a file must answer; nothing after a cycle,
    // described in `why`.
    std::optional<std::string> Follow(std::string_view path, std::string& why);
    void LoadAliasFile();
    std::shared_ptr<const ContentDocument> Parse(std::string_view path, const Place& from,
                                                 ReadContext& context);
    std::optional<std::vector<Object*>> Build(std::string_view path, Object* parent, bool allowScene);

    Engine& m_Engine;
    ContentRoot m_Root;
    AssetStore m_Assets{m_Root};
    std::map<std::string, Factory, std::less<>> m_Factories;
    std::map<std::string, std::string, std::less<>> m_Aliases;
    std::map<std::string, std::string, std::less<>> m_FileAliases;
    bool m_AliasFileLoaded = false;
    std::map<std::string, std::shared_ptr<const ContentDocument>, std::less<>> m_Parsed;
};

} // namespace platform::resources
