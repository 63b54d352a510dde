#pragma once
// Appending to lists of pointers without nulls or repeats.
#include <algorithm>
#include <type_traits>
#include <vector>

namespace Qor::Toolbox::ListExtensions {

// False, and no change, when `element` is null.
template <class T, class A> bool AddIfNotNull(std::vector<T*, A>& list, std::type_identity_t<T*> element) {
    if (element == nullptr) return false;
    list.push_back(element);
    return true;
}

// False, and no change, when `element` is null or already in the list.
template <class T, class A>
bool AddUniqueIfNotNull(std::vector<T*, A>& list, std::type_identity_t<T*> element) {
    if (element == nullptr || std::find(list.begin(), list.end(), element) != list.end()) return false;
    list.push_back(element);
    return true;
}

} // namespace Qor::Toolbox::ListExtensions
