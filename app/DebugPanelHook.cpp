/*
 * The constructor ties one panel to the window's events and the renderer's overlays, then
 * registers render entries whose callbacks work on the renderer directly. The two ids it stores
 * are what the destructor uses to undo those ties.
 */
#include "app/DebugPanelHook.h"

#include "platform/log/Format.h"
#include "platform/services/DebugOptions.h"

#include <SDL.h>

namespace app {

using platform::services::DebugOptions;

DebugPanelHook::DebugPanelHook(platform::Engine& engine, platform::window::Window& window,
                               platform::render::Renderer& renderer)
    : m_Window(window), m_Renderer(renderer) {
    DebugOptions& options = engine.Service<DebugOptions>();
    // Returning here leaves both ids at 0 and registers no "Render" entries; the destructor reads
    // 0 as nothing to remove.
    if (!m_Panel.Init(window.SdlWindow(), window.GlContext())) return; // the game runs on without it
    // Fingers are passed on before the panel handles the event, so a touch the panel uses still
    // reaches the registry.
    m_Handler = window.AddEventHandler([this, &options](const SDL_Event& e) {
        if (e.type == SDL_FINGERDOWN)
            options.FingerDown(e.tfinger.fingerId);
        else if (e.type == SDL_FINGERUP)
            options.FingerUp(e.tfinger.fingerId);
        return m_Panel.ProcessEvent(e);
    });
    m_Overlay = renderer.AddOverlay([this] {
        m_Panel.NewFrame();
        m_Panel.Render();
    });

    auto* r = &renderer;
    options.AddReadout("Render", "Draw calls", [r] {
        const auto& s = r->Stats();
        return platform::Format("{} ({} instances, {} culled, {} 2D)", s.drawCalls, s.instances, s.culled,
                                s.draws2D);
    });
    options.AddReadout("Render", "Screen",
                       [r] { return platform::Format("{} x {}", r->ScreenWidth(), r->ScreenHeight()); });
    // Reads and writes go straight to the renderer's settings, so no copy here can fall out of
    // step.
    options.AddToggle(
        "Render", "Fog", [r] { return r->Settings().fog; }, [r](bool on) { r->Settings().fog = on; });
    options.AddFloat(
        "Render", "Light intensity", [r] { return r->Settings().lightIntensity; },
        [r](float v) { r->Settings().lightIntensity = v; }, 0, 2);
}

DebugPanelHook::~DebugPanelHook() {
    // Both callbacks capture this object and use the panel, so they are removed before it shuts
    // down.
    if (m_Handler) m_Window.RemoveEventHandler(m_Handler);
    if (m_Overlay) m_Renderer.RemoveOverlay(m_Overlay);
    m_Panel.Shutdown();
}

} // namespace app
