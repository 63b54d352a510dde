/*
 * Turns a data path into a typed object, read from JSON once and then kept in m_Loaded. Loads meet
 * in LoadEntry, which checks the path, looks in the cache, tests for a cycle, parses the file,
 * finds its type in the registry and lets that type's create function read the fields. A field
 * that refers to another asset calls back into the store, so LoadEntry can be nested on the stack,
 * with m_Loading holding the chain of paths.
 */
#include "platform/resources/AssetStore.h"

#include "platform/log/Log.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/JsonFile.h"

#include <algorithm>

namespace platform::resources {
namespace {

bool Refused(std::string_view what, std::string_view path) {
    if (auto problem = ContentRoot::ProblemWith(path)) {
        log::Errorf("{} '{}' is refused: {}", what, path, *problem);
        return true;
    }
    return false;
}

std::string TypeName(std::type_index type) {
    std::string_view name = ComponentRegistry::Instance().NameOf(type);
    return name.empty() ? std::string("type that is not registered as an asset") : std::string(name);
}

} // namespace

bool AssetStore::Exists(std::string_view path) const {
    if (Refused("data asset path", path)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(m_Root->FileFor("data", path), ec);
}

// The entry's type has been compared with `type` by the time Get() is called, which is what makes
// the static_cast in Load<T> valid.
void* AssetStore::LoadErased(std::string_view path, std::type_index type) {
    Loaded* entry = LoadEntry(path, &type, false);
    return entry ? entry->box->Get() : nullptr;
}

bool AssetStore::LoadAny(std::string_view path) {
    return LoadEntry(path, nullptr, false) != nullptr;
}

AssetStore::Loaded* AssetStore::LoadEntry(std::string_view path, const std::type_index* want,
                                          bool skipOtherTypes) {
    if (Refused("data asset path", path)) return nullptr;
    std::filesystem::path file = m_Root->FileFor("data", path);
    std::string display = m_Root->Display(file);
    Place typePlace = Place(display).Key("type");
    auto mismatch = [&](std::type_index found) -> Loaded* {
        if (!skipOtherTypes)
            log::Errorf("data asset '{}' is a {}, not a {} at {}", path, TypeName(found), TypeName(*want),
                        typePlace.ToString());
        return nullptr;
    };
    // A cached asset still has its type checked, since the same path may be asked for as another
    // type later.
    if (auto it = m_Loaded.find(path); it != m_Loaded.end())
        return want && it->second.type != *want ? mismatch(it->second.type) : &it->second;
    // If A refers to B and B refers back to A, the third call arrives with m_Loading = {A, B} and
    // logs "A -> B -> A". Without this test the recursion would not end.
    if (std::ranges::find(m_Loading, path) != m_Loading.end()) {
        std::string chain;
        for (const auto& p : m_Loading)
            chain += p + " -> ";
        log::Errorf("data asset cycle: {}{} at {}", chain, path, display);
        return nullptr;
    }

    std::optional<nlohmann::json> doc = ReadJsonFile(file, display);
    if (!doc) return nullptr;
    if (!doc->is_object()) {
        log::Errorf("a data asset must be a JSON object with a \"type\" at {}", display);
        return nullptr;
    }
    auto typeField = doc->find("type");
    if (typeField == doc->end() || !typeField->is_string()) {
        log::Errorf("a data asset needs \"type\": the name of a registered asset type at {}",
                    typePlace.ToString());
        return nullptr;
    }
    const auto* type = ComponentRegistry::Instance().FindAsset(typeField->get_ref<const std::string&>());
    if (!type) {
        log::Errorf("unknown data asset type '{}' at {}", typeField->get<std::string>(),
                    typePlace.ToString());
        return nullptr;
    }
    // Checked before create runs, so a file that LoadAll passes over has no fields read and pulls
    // in no other assets.
    if (want && type->type != *want) return mismatch(type->type);

    m_Loading.emplace_back(path);
    ReadContext context(this);
    FieldReader fields(*doc, Place(display), type->name, context);
    // Marks "type" as consumed; otherwise Finish would report it as an unknown field.
    std::string ignored;
    fields.Read("type", ignored);
    std::unique_ptr<AssetBox> box = type->create(fields);
    fields.Finish();
    m_Loading.pop_back();
    // Checked after Finish so that unknown fields count too. A failed asset is dropped and not
    // cached, so asking again reads the file again.
    if (context.Failed()) return nullptr;
    // Map nodes stay put when others are added, so the returned pointer survives later loads.
    auto [it, added] = m_Loaded.emplace(std::string(path), Loaded{type->type, std::move(box)});
    return &it->second;
}

std::vector<void*> AssetStore::LoadAllErased(std::string_view folder, std::type_index type) {
    std::vector<void*> out;
    // An empty folder means the whole data folder, but ProblemWith refuses empty paths, so it
    // skips the check.
    if (!folder.empty() && Refused("data asset folder", folder)) return out;
    for (const std::string& path : List(folder))
        if (Loaded* entry = LoadEntry(path, &type, true)) out.push_back(entry->box->Get());
    return out;
}

} // namespace platform::resources
