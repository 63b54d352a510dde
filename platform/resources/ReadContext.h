#pragma once
// The shared state of one load: whether it failed, the object references that wait for the
// whole tree, and the store that answers asset references.
#include "platform/resources/Place.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Object;
}

namespace platform::resources {

class AssetStore;

class ReadContext {
public:
    explicit ReadContext(AssetStore* assets = nullptr) : m_Assets(assets) {}

    // Logs "<message> at <place>" (just the message for a place with no file) as an error and
    // marks the load failed.
    void Fail(const Place& place, std::string_view message);
    bool Failed() const { return m_Errors > 0; }
    int ErrorCount() const { return m_Errors; }
    AssetStore* Assets() const { return m_Assets; }

    // The object whose component is being read and the root of the template file that wrote
    // it: references are relative to the first and may not climb above the second. Both are
    // null while a data asset is read.
    void SetOwner(Object* owner, Object* scopeRoot) {
        m_Owner = owner;
        m_ScopeRoot = scopeRoot;
    }
    Object* Owner() const { return m_Owner; }

    // Stores the target (null for an explicit null); false with `why` set when it does not fit.
    using Assign = std::function<bool(Object* target, std::string& why)>;
    void DeferReference(std::string path, Place place, Assign assign);
    // Resolves every deferred reference once the tree is whole; false when any failed.
    bool ResolveReferences();

private:
    struct Pending {
        Object* owner;
        Object* scopeRoot;
        std::string path;
        Place place;
        Assign assign;
    };
    Object* Walk(const Pending& ref, std::string& why) const;

    AssetStore* m_Assets;
    Object* m_Owner = nullptr;
    Object* m_ScopeRoot = nullptr;
    std::vector<Pending> m_Pending;
    int m_Errors = 0;
};

} // namespace platform::resources
