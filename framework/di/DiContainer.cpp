/*
 * Files each object under its concrete class and its listed interfaces, in one map for unnamed
 * bindings and another for named ones, and fills the dependency fields of other objects from them.
 * Registering and unregistering expand a record the same way, so a record removes what it filed.
 * Injection looks up each field's type, assigns the pointer found and then tells the object.
 * Objects are referred to, not owned, so they must be unregistered before they die.
 */
#include "framework/di/DiContainer.h"

#include "framework/log/GameLog.h"

#include <algorithm>
#include <unordered_set>

namespace Corvane::InjectionFramework {

using Corvane::Utility::LogWrapper::GameLog;

namespace {
constexpr std::string_view kTag = "Injection";
}

void DiContainer::IdMap::Add(std::string_view id, Entry entry) {
    // An index already present would be kept, so the caller must rule out a duplicate id first, as
    // Register does.
    m_Index.emplace(std::string(id), m_Ordered.size());
    m_Ordered.emplace_back(std::string(id), entry);
}

void DiContainer::IdMap::Remove(std::string_view id, const InstanceRef& object) {
    auto it = m_Index.find(id);
    // The id may belong to a different object by now, and that binding must stay.
    if (it == m_Index.end() || !m_Ordered[it->second].second.object.SameObject(object)) return;
    m_Ordered.erase(m_Ordered.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Erasing shifts the later entries down, so positions are counted afresh: with a, b, c,
    // removing b moves c from 2 to 1.
    m_Index.clear();
    for (size_t i = 0; i < m_Ordered.size(); ++i)
        m_Index.emplace(m_Ordered[i].first, i);
}

DiContainer::DiContainer() {
    // The container files itself, so an object can depend on it like on anything else; it also
    // turns up in GetAllInstances.
    RegisterInstance(*this);
}

std::vector<std::pair<TypeKey, void*>> DiContainer::Expand(const ContainerRegistry& record) {
    std::vector<std::pair<TypeKey, void*>> out;
    out.emplace_back(record.Type, record.Object.identity);
    if (const ClassDescriptor* descriptor = record.Object.view.descriptor)
        for (const InterfaceSlot& slot : descriptor->Interfaces())
            out.emplace_back(slot.type, ClassDescriptor::Follow(record.Object.view.self, slot.path));
    return out;
}

void DiContainer::Register(const ContainerRegistry& record) {
    std::vector<std::pair<TypeKey, void*>> entries = Expand(record);
    if (!record.HasId()) {
        // Unnamed bindings may repeat: a second object of the same type joins the list, and so
        // does the same object registered twice.
        for (auto [type, pointer] : entries)
            _map[type].push_back({pointer, record.Object});
        return;
    }
    // Check every entry before filing any, so that a clash leaves no half-filed binding.
    for (auto [type, pointer] : entries) {
        auto it = _mapWithIds.find(type);
        if (it != _mapWithIds.end() && it->second.Contains(record.Id))
            throw DuplicateBindingException(GameLog::GetTagText(kTag) + type->shortName +
                                            " with id:" + record.Id + " is already bound in DiContainer");
    }
    for (auto [type, pointer] : entries)
        _mapWithIds[type].Add(record.Id, {pointer, record.Object});
}

void DiContainer::Unregister(const ContainerRegistry& record) {
    for (auto [type, pointer] : Expand(record)) {
        if (!record.HasId()) {
            auto it = _map.find(type);
            if (it == _map.end()) continue;
            auto& list = it->second;
            // Matched by object identity, since the filed pointer differs between interfaces. One
            // entry goes per call, so an object registered twice needs two.
            auto found = std::ranges::find_if(
                list, [&](const Entry& e) { return e.object.SameObject(record.Object); });
            if (found != list.end()) list.erase(found);
            // Has only asks whether the key exists, so an emptied list must go with its key.
            if (list.empty()) _map.erase(it);
        } else {
            auto it = _mapWithIds.find(type);
            if (it == _mapWithIds.end()) continue;
            it->second.Remove(record.Id, record.Object);
            if (it->second.Empty()) _mapWithIds.erase(it);
        }
    }
}

bool DiContainer::Has(TypeKey type, std::string_view id) const {
    // An empty id asks about unnamed bindings only; a type bound solely under names answers false.
    if (id.empty()) return _map.contains(type);
    auto it = _mapWithIds.find(type);
    return it != _mapWithIds.end() && it->second.Contains(id);
}

void DiContainer::ThrowNotFound(TypeKey type, std::string_view id) {
    std::string message = GameLog::GetTagText(kTag) + type->shortName;
    if (!id.empty()) {
        message += " with id:";
        message += id;
    }
    message += " not found in DiContainer";
    throw BindingNotFoundException(message);
}

// Answers the unnamed bindings first, then the named ones, each in the order added. An object
// bound both ways appears twice, and finding nothing throws instead of answering an empty list.
std::vector<void*> DiContainer::GetAllRaw(TypeKey type) const {
    std::vector<void*> out;
    if (auto it = _map.find(type); it != _map.end())
        for (const Entry& e : it->second)
            out.push_back(e.pointer);
    if (auto it = _mapWithIds.find(type); it != _mapWithIds.end())
        for (const auto& [id, e] : it->second.Ordered())
            out.push_back(e.pointer);
    if (out.empty()) ThrowNotFound(type, {});
    return out;
}

void DiContainer::InjectInstance(const InstanceRef& object, bool raiseInjected) {
    if (!object) throw InjectionException("Inject of a null object");
    TypeKey type = object.concrete;
    // A class without dependency fields is skipped at once, but each of its objects is still
    // told when asked: only the field scan is cached, not the call.
    if (!_reflectionCache.ShouldTryToInject(type)) {
        if (raiseInjected && object.injected) object.injected->OnInjected();
        return;
    }
    bool found = false;
    try {
        for (const FieldSlot& slot : _reflectionCache.GetFieldInfos(type, object.view.descriptor)) {
            // A field may be declared in a base class, so its owner is reached from the object's
            // own view before assigning.
            void* owner = ClassDescriptor::Follow(object.view.self, slot.path);
            if (slot.field.isArray) {
                // An array field takes every binding of its type, named or not.
                std::vector<void*> all = GetAllRaw(slot.field.type);
                slot.field.assignAll(owner, all);
            } else {
                slot.field.assign(owner, GetRaw(slot.field.type, slot.field.attribute.Id));
            }
            found = true;
        }
    } catch (const InjectionException&) {
        // The lookup error names only the missing type, so the class that asked for it is logged
        // here. Fields assigned before the failure keep their values, and OnInjected is not
        // called.
        GameLog::LogError(kTag, "Injection error in " + type->shortName);
        throw;
    }
    if (raiseInjected && object.injected) object.injected->OnInjected();
    // The result holds for the class, so its later objects skip the scan.
    if (!found) _reflectionCache.CacheNotInjectableType(type);
}

void DiContainer::InjectAllComponentsOn(platform::Object& root) {
    std::vector<platform::Component*> components;
    root.GetComponentsInChildren(components, true);
    // A failed lookup throws out of this loop: components before it stay injected, those after it
    // are not reached.
    for (platform::Component* component : components)
        Inject(*component, true);
}

std::vector<InstanceRef> DiContainer::GetAllInstances() const {
    std::vector<InstanceRef> out;
    std::unordered_set<const void*> seen;
    auto add = [&](const Entry& e) {
        // Compared by identity, not by filed pointer: an object with two interfaces has three
        // entries but is listed once.
        if (seen.insert(e.object.identity).second) out.push_back(e.object);
    };
    for (const auto& [type, list] : _map)
        for (const Entry& e : list)
            add(e);
    for (const auto& [type, ids] : _mapWithIds)
        for (const auto& [id, e] : ids.Ordered())
            add(e);
    return out;
}

} // namespace Corvane::InjectionFramework
