#pragma once
// What a failed lookup or registration throws: both are programming errors.
#include <stdexcept>

namespace Corvane::InjectionFramework {

class InjectionException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// "[Injection] Foo not found in DiContainer", or "... Foo with id:Bar not found ...".
class BindingNotFoundException : public InjectionException {
public:
    using InjectionException::InjectionException;
};

// A second instance under an id that the type (or a shared interface) already holds.
class DuplicateBindingException : public InjectionException {
public:
    using InjectionException::InjectionException;
};

} // namespace Corvane::InjectionFramework
