#pragma once
// Puts the debug options panel (Dear ImGui) on the window: every event goes to the panel first
// (it keeps what it uses), fingers go to the registry's three-finger toggle, and the panel
// draws after the UI each frame. Also lists the renderer's counts and switches under "Render".
// Must die before the window and the renderer it hooks into.
#include "platform/render/Renderer.h"
#include "platform/services/DebugPanelImGui.h"
#include "platform/window/Window.h"

namespace app {

class DebugPanelHook {
public:
    DebugPanelHook(platform::Engine& engine, platform::window::Window& window,
                   platform::render::Renderer& renderer);
    ~DebugPanelHook();
    DebugPanelHook(const DebugPanelHook&) = delete;
    DebugPanelHook& operator=(const DebugPanelHook&) = delete;

private:
    platform::window::Window& m_Window;
    platform::render::Renderer& m_Renderer;
    platform::services::DebugPanelImGui m_Panel;
    int m_Handler = 0;
    int m_Overlay = 0;
};

} // namespace app
