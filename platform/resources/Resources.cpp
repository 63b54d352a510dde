/*
 * Turns template paths into live object trees. A path is checked, followed through aliases, and
 * ends at either a registered factory or a JSON document that is parsed once and cached. Build
 * drives a load: it creates the objects, resolves their references, and then either releases all
 * roots or destroys them. Aliases come from code and from an alias file read on first need;
 * changing the content root drops what was read from files but keeps what code registered.
 */
#include "platform/resources/Resources.h"

#include "platform/log/Log.h"
#include "platform/resources/JsonFile.h"
#include "platform/resources/ReadContext.h"
#include "platform/resources/TemplateBuilder.h"

#include <algorithm>

namespace platform::resources {
namespace {
// Sits in the templates folder beside the real templates, which is why ListTemplates has to take
// it out.
constexpr std::string_view kAliasFile = "aliases";
}

Resources::Resources(Engine& engine) : m_Engine(engine) {
    // The scene source captures this object, so the destructor must clear it before the object
    // goes away.
    engine.Scenes().SetSceneSource([this](std::string_view name, Scene&) {
        std::string path = "Scenes/" + std::string(name);
        if (!Exists(path)) {
            log::Errorf("no scene '{}' (no file {})", name, DisplayFileFor(path));
            return false;
        }
        return InstantiateAll(path).has_value();
    });
}

Resources::~Resources() {
    m_Engine.Scenes().SetSceneSource({});
}

Object* Resources::Instantiate(std::string_view path, Object* parent) {
    std::optional<std::vector<Object*>> roots = Build(path, parent, false);
    return roots ? roots->front() : nullptr;
}

std::optional<std::vector<Object*>> Resources::InstantiateAll(std::string_view path, Object* parent) {
    return Build(path, parent, true);
}

// Loads as all or nothing: errors gather in a context of its own, and the caller gets either each
// root or nothing.
std::optional<std::vector<Object*>> Resources::Build(std::string_view path, Object* parent, bool allowScene) {
    ReadContext context(&m_Assets);
    std::vector<Object*> roots;
    TemplateBuilder(*this, context).BuildRoots(path, parent, allowScene, roots);
    // References need the whole tree, and their callbacks write straight into component fields, so
    // they run after building and before any release. A failed build skips them, as its tree is
    // about to be destroyed.
    if (!context.Failed()) context.ResolveReferences();
    if (context.Failed()) {
        for (Object* root : roots)
            m_Engine.DestroyImmediate(root);
        log::Errorf("template '{}' was not instantiated: see the errors above", path);
        return std::nullopt;
    }
    // Released only now: each component wakes with the whole tree, its fields and references set.
    for (Object* root : roots)
        m_Engine.Release(*root);
    return roots;
}

// Answers without parsing: a file that exists counts even if its JSON is malformed. A cycle of
// aliases counts as absent.
bool Resources::Exists(std::string_view path) {
    if (auto problem = ContentRoot::ProblemWith(path)) {
        log::Errorf("template path '{}' is refused: {}", path, *problem);
        return false;
    }
    std::string why;
    std::optional<std::string> target = Follow(path, why);
    if (!target) return false;
    // Factories and cached documents answer first, which spares the file system check.
    if (m_Factories.contains(*target) || m_Parsed.contains(*target)) return true;
    std::error_code ec;
    return std::filesystem::is_regular_file(m_Root.FileFor("templates", *target), ec);
}

void Resources::RegisterFactory(std::string path, Factory factory) {
    if (auto problem = ContentRoot::ProblemWith(path)) {
        log::Errorf("template factory for '{}' is refused: {}", path, *problem);
        return;
    }
    m_Factories.insert_or_assign(std::move(path), std::move(factory));
}

void Resources::AddAlias(std::string alias, std::string target) {
    // Both ends are checked before anything is stored, so a refused alias leaves an earlier one of
    // the same name in place.
    for (const std::string* p : {&alias, &target})
        if (auto problem = ContentRoot::ProblemWith(*p)) {
            log::Errorf("template alias '{}' -> '{}' is refused: '{}': {}", alias, target, *p, *problem);
            return;
        }
    m_Aliases.insert_or_assign(std::move(alias), std::move(target));
}

// Cached documents and file aliases belong to the old root and are dropped; clearing the flag
// makes the next lookup read the new root's alias file. Factories and aliases added by code stay.
void Resources::SetContentRoot(const std::filesystem::path& root) {
    m_Root.Set(root);
    m_Parsed.clear();
    m_FileAliases.clear();
    m_AliasFileLoaded = false;
}

std::string Resources::DisplayFileFor(std::string_view path) const {
    return m_Root.Display(m_Root.FileFor("templates", path));
}

std::vector<std::string> Resources::ListTemplates(std::string_view folder) const {
    std::vector<std::string> paths = m_Root.List("templates", folder);
    std::erase(paths, std::string(kAliasFile));
    return paths;
}

std::vector<std::string> Resources::AliasNames() {
    if (!m_AliasFileLoaded) LoadAliasFile();
    std::vector<std::string> names;
    for (const auto& [alias, target] : m_Aliases)
        names.push_back(alias);
    // An alias defined in both places is listed once, under the code's entry, which is also the
    // one FindAlias uses.
    for (const auto& [alias, target] : m_FileAliases)
        if (!m_Aliases.contains(alias)) names.push_back(alias);
    std::ranges::sort(names);
    return names;
}

void Resources::LoadAliasFile() {
    // Set before reading, so a missing or malformed alias file is tried once per content root and
    // its error is not logged again at each lookup.
    m_AliasFileLoaded = true;
    std::filesystem::path file = m_Root.FileFor("templates", kAliasFile);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::string display = m_Root.Display(file);
    std::optional<nlohmann::json> json = ReadJsonFile(file, display);
    if (!json) return;
    if (!json->is_object()) {
        log::Errorf("the aliases file must be an object {{\"alias/path\": \"target/path\"}} at {}", display);
        return;
    }
    // A refused entry is logged and skipped; the others still load.
    for (const auto& [alias, target] : json->items()) {
        Place place = Place(display).Key(alias);
        std::optional<std::string> problem = ContentRoot::ProblemWith(alias);
        // The type test must come before the path check below, because get_ref throws when the
        // value is not a string.
        if (!problem && !target.is_string()) problem = "the target must be a template path string";
        if (!problem) problem = ContentRoot::ProblemWith(target.get_ref<const std::string&>());
        if (problem)
            log::Errorf("alias '{}' is refused: {} at {}", alias, *problem, place.ToString());
        else
            m_FileAliases.insert_or_assign(alias, target.get<std::string>());
    }
}

// Aliases from code override those from the file, and the file is not read when code already has
// the answer.
const std::string* Resources::FindAlias(std::string_view path) {
    if (auto it = m_Aliases.find(path); it != m_Aliases.end()) return &it->second;
    if (!m_AliasFileLoaded) LoadAliasFile();
    if (auto it = m_FileAliases.find(path); it != m_FileAliases.end()) return &it->second;
    return nullptr;
}

// Follows aliases until a path has a factory or no further alias. The result need not exist;
// callers check that.
std::optional<std::string> Resources::Follow(std::string_view path, std::string& why) {
    std::vector<std::string> chain{std::string(path)};
    for (;;) {
        const std::string& current = chain.back();
        // Tested before the aliases, so a factory hides an alias registered under the same path.
        if (m_Factories.contains(current)) return current;
        const std::string* target = FindAlias(current);
        if (!target) return current;
        // With a -> b and b -> a, starting at a, the chain holds a, b when the target a turns up
        // again, and the message reads "alias cycle: a -> b -> a". Without this test the loop
        // would not end.
        if (std::ranges::find(chain, *target) != chain.end()) {
            why = "alias cycle: ";
            for (const auto& p : chain)
                why += p + " -> ";
            why += *target;
            return std::nullopt;
        }
        chain.push_back(*target);
    }
}

// Gives a Source with either a factory or a document set, plus the path after aliases. The factory
// pointer refers to the entry inside m_Factories, so it is valid only while that entry stays.
// Failures are reported at `from`, the place that asked for the template.
std::optional<Resources::Source> Resources::Resolve(std::string_view path, const Place& from,
                                                    ReadContext& context) {
    if (auto problem = ContentRoot::ProblemWith(path)) {
        context.Fail(from, Format("template path '{}' is refused: {}", path, *problem));
        return std::nullopt;
    }
    std::string why;
    std::optional<std::string> target = Follow(path, why);
    if (!target) {
        context.Fail(from, why);
        return std::nullopt;
    }
    if (auto it = m_Factories.find(*target); it != m_Factories.end())
        return Source{&it->second, nullptr, *target};
    std::shared_ptr<const ContentDocument> document = Parse(*target, from, context);
    if (!document) return std::nullopt;
    return Source{nullptr, std::move(document), *target};
}

// Caches successes only, so a file that was missing or malformed is tried again at the next
// request. Shared ownership keeps a document alive for its users even after SetContentRoot clears
// the cache.
std::shared_ptr<const ContentDocument> Resources::Parse(std::string_view path, const Place& from,
                                                        ReadContext& context) {
    if (auto it = m_Parsed.find(path); it != m_Parsed.end()) return it->second;
    std::filesystem::path file = m_Root.FileFor("templates", path);
    std::string display = m_Root.Display(file);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        context.Fail(from, Format("no template '{}' (no file {})", path, display));
        return nullptr;
    }
    std::optional<nlohmann::json> json = ReadJsonFile(file, display);
    if (!json) {
        // ReadJsonFile has already logged the cause; this adds who asked for the template and
        // marks the load as failed.
        context.Fail(from, Format("template '{}' could not be read", path));
        return nullptr;
    }
    auto document = std::make_shared<const ContentDocument>(ContentDocument{std::move(*json), display});
    m_Parsed.emplace(std::string(path), document);
    return document;
}

} // namespace platform::resources
