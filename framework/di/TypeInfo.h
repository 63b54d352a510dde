#pragma once
// Run-time class identity for the container: one interned record per class, so that a class
// met through typeid at run time and the same class named in a template share one key, and a
// lookup hashes a pointer rather than a mangled name.
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Corvane::InjectionFramework {

struct TypeInfo {
    std::type_index index;
    std::string fullName;  // "Game::GameInstaller"
    std::string shortName; // "GameInstaller": what messages print
};

using TypeKey = const TypeInfo*;

// The record of a run-time class, made on first request. Main thread only.
TypeKey InternType(const std::type_info& type);

template <class T> TypeKey TypeKeyOf() {
    static const TypeKey key = InternType(typeid(std::remove_cv_t<T>));
    return key;
}

// "a::b::C<d::E>" -> "C<d::E>": the name without its namespaces and enclosing classes.
std::string ShortTypeName(std::string_view fullName);

} // namespace Corvane::InjectionFramework
