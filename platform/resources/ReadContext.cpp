/*
 * Counts load errors and holds object references until the tree they point into is built.
 * DeferReference queues a path with the owner and scope root current at that moment, so a later
 * SetOwner does not affect it. ResolveReferences then walks each path and hands the object found
 * to its assign callback.
 */
#include "platform/resources/ReadContext.h"

#include "platform/core/Object.h"
#include "platform/log/Log.h"

namespace platform::resources {

void ReadContext::Fail(const Place& place, std::string_view message) {
    ++m_Errors;
    if (place.File().empty())
        log::Error(message);
    else
        log::Errorf("{} at {}", message, place.ToString());
}

void ReadContext::DeferReference(std::string path, Place place, Assign assign) {
    m_Pending.push_back({m_Owner, m_ScopeRoot, std::move(path), std::move(place), std::move(assign)});
}

Object* ReadContext::Walk(const Pending& ref, std::string& why) const {
    Object* current = ref.owner;
    std::string_view rest = ref.path;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part == ".") continue;
        if (part == "..") {
            // Tested before stepping up, so the scope root itself can be reached but not left,
            // even when it has a parent in the tree.
            if (current == ref.scopeRoot || !current->Parent()) {
                why = "it climbs above the root of its template";
                return nullptr;
            }
            current = current->Parent();
            continue;
        }
        Object* next = nullptr;
        // Among children of the same name the first one wins.
        for (size_t i = 0; i < current->ChildCount() && !next; ++i)
            if (current->Child(i)->Name() == part) next = current->Child(i);
        if (!next) {
            why = Format("'{}' has no child '{}'", current->Path(), part);
            return nullptr;
        }
        current = next;
    }
    return current;
}

bool ReadContext::ResolveReferences() {
    bool ok = true;
    // Carries on after a failure, so one load reports each bad reference; `why` comes from the
    // walk or, if that succeeded, from assign.
    for (const Pending& ref : m_Pending) {
        std::string why;
        Object* target = Walk(ref, why);
        if (target && ref.assign(target, why)) continue;
        Fail(ref.place, Format("unresolved reference '{}': {}", ref.path, why));
        ok = false;
    }
    m_Pending.clear();
    return ok;
}

} // namespace platform::resources
