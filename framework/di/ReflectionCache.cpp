/*
 * Looks up a class's dependency fields by its key and remembers the first answer, including the
 * empty list a null descriptor gives.
 */
#include "framework/di/ReflectionCache.h"

namespace Corvane::InjectionFramework {

std::span<const FieldSlot> ReflectionCache::GetFieldInfos(TypeKey type, const ClassDescriptor* descriptor) {
    auto it = _fieldInfoCache.find(type);
    if (it != _fieldInfoCache.end()) return it->second;
    std::span<const FieldSlot> fields = descriptor ? descriptor->Fields() : std::span<const FieldSlot>{};
    _fieldInfoCache.emplace(type, fields);
    return fields;
}

} // namespace Corvane::InjectionFramework
