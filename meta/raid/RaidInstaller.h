#pragma once
// The raid scene's scope: gathers the scene under its own object, binds the raid camera under
// "RaidCamera" and the raid manager, and keeps the scene hidden until a raid opens. The raid's
// screens join the UI frame's layers here when no layer holds them yet.
#include "framework/di/Installer.h"
#include "platform/core/Handle.h"

#include <string_view>

namespace platform::render {
class Camera;
}

namespace Raid {

class RaidManager;

class RaidInstaller final : public Corvane::InjectionFramework::Installer {
public:
    static constexpr std::string_view CameraId = "RaidCamera";

    platform::Handle<platform::render::Camera> uiCamera;
    platform::Handle<RaidManager> raidManager;

    void Setup() override;
    void PostSetup() override;

private:
    void PlaceScreens();
    int m_NextFrameToken = 0;
};

} // namespace Raid
