/*
 * Turns a run-time class into one record: InternType demangles its name, cuts the short name from
 * that and returns the same pointer on each later request.
 */
#include "framework/di/TypeInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace Corvane::InjectionFramework {

namespace {
std::string Demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so free must release it.
    std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}
} // namespace

std::string ShortTypeName(std::string_view fullName) {
    int depth = 0;
    size_t start = 0;
    // In "a::b::C<d::E>" start moves to 3, then 6; the "::" inside the angle brackets is passed
    // over because depth is 1 there.
    for (size_t i = 0; i < fullName.size(); ++i) {
        char c = fullName[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':')
            start = i + 2;
    }
    return std::string(fullName.substr(start));
}

TypeKey InternType(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> interned;
    auto [it, added] = interned.try_emplace(std::type_index(type));
    if (added) {
        std::string full = Demangle(type.name());
        std::string brief = ShortTypeName(full);
        // Entries are not erased here, so the record's address can serve as the key.
        it->second =
            std::make_unique<TypeInfo>(TypeInfo{std::type_index(type), std::move(full), std::move(brief)});
    }
    return it->second.get();
}

} // namespace Corvane::InjectionFramework
