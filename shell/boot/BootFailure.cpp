#include "shell/boot/BootFailure.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Boot {

namespace {
std::optional<std::string>& Stored() {
    static std::optional<std::string> message;
    return message;
}
} // namespace

void BootFailure::Raise(std::string_view message) {
    platform::log::Error(message);
    if (!Stored()) Stored() = std::string(message);
    if (platform::Engine* engine = platform::Engine::TryGet()) engine->Quit();
}

const std::optional<std::string>& BootFailure::Message() {
    return Stored();
}

void BootFailure::Reset() {
    Stored().reset();
}

} // namespace Boot
