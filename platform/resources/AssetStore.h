#pragma once
// Data assets: JSON files under <content>/data, each {"type": "<registered name>", ...fields},
// named by their path ("Currencies/Gold" is data/Currencies/Gold.json). A load is cached: the
// same path gives the same object for the store's lifetime, owned by the store. A missing
// file, a type other than the one asked for, an unregistered type, a bad field or a cycle of
// asset references is a logged error naming the file and place, and gives null.
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/ContentRoot.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace platform::resources {

class AssetStore {
public:
    explicit AssetStore(const ContentRoot& root) : m_Root(&root) {}

    template <class T> T* Load(std::string_view path) { return static_cast<T*>(LoadErased(path, typeid(T))); }
    // Every asset of type T under `folder` (and its subfolders), sorted by path; files of
    // other types are passed over, files that fail to load are logged and left out.
    template <class T> std::vector<T*> LoadAll(std::string_view folder);

    bool Exists(std::string_view path) const;
    // The resource paths of every data file under `folder`, sorted.
    std::vector<std::string> List(std::string_view folder = {}) const { return m_Root->List("data", folder); }

    void* LoadErased(std::string_view path, std::type_index type);
    // Loads whatever type the file declares: for the content check, which knows no types.
    bool LoadAny(std::string_view path);

private:
    struct Loaded {
        std::type_index type;
        std::unique_ptr<AssetBox> box;
    };
    // Loads the file at `path` (type checked against `want` unless null); null after an error.
    Loaded* LoadEntry(std::string_view path, const std::type_index* want, bool skipOtherTypes);
    std::vector<void*> LoadAllErased(std::string_view folder, std::type_index type);

    const ContentRoot* m_Root;
    std::map<std::string, Loaded, std::less<>> m_Loaded;
    std::vector<std::string> m_Loading; // the chain of loads in progress, for cycles
};

template <class T> std::vector<T*> AssetStore::LoadAll(std::string_view folder) {
    std::vector<T*> out;
    for (void* p : LoadAllErased(folder, typeid(T)))
        out.push_back(static_cast<T*>(p));
    return out;
}

} // namespace platform::resources
