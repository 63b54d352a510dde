#pragma once
// What the container remembers per class so that a second Inject of that class costs two hash
// probes: its dependency fields, and whether it has any at all.
#include "framework/di/InjectDescriptor.h"

#include <span>
#include <unordered_map>
#include <unordered_set>

namespace Corvane::InjectionFramework {

class ReflectionCache {
public:
    // The candidate fields of a concrete class, read from its list on the first request.
    std::span<const FieldSlot> GetFieldInfos(TypeKey type, const ClassDescriptor* descriptor);
    bool ShouldTryToInject(TypeKey type) const { return !_notInjectableTypes.contains(type); }
    void CacheNotInjectableType(TypeKey type) { _notInjectableTypes.insert(type); }

private:
    std::unordered_map<TypeKey, std::span<const FieldSlot>> _fieldInfoCache;
    std::unordered_set<TypeKey> _notInjectableTypes;
};

} // namespace Corvane::InjectionFramework
