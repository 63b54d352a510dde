#pragma once
// The marks an injected class may carry.
#include <string>

namespace Corvane::InjectionFramework {

// Told once its dependency fields are filled (under an installer: once its whole scope is).
class IInjected {
public:
    virtual ~IInjected() = default;
    virtual void OnInjected() = 0;
};

// Disposed by the installer that bound it, when that installer is destroyed. An object bound
// twice by one installer is disposed twice, so Dispose must tolerate a second call.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

// The mark of one dependency field: an empty id means the unnamed binding.
struct InjectAttribute {
    std::string Id;
};

} // namespace Corvane::InjectionFramework
