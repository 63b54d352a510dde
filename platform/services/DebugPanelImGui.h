#pragma once
// Draws the debug options registry with Dear ImGui over the game's frame. The window code owns
// one and calls, with the window's GL context current:
//
//   panel.Init(window, glContext);            once, after the context exists
//   if (!panel.ProcessEvent(event)) ...       every SDL event; true: the panel used it
//   panel.NewFrame();                         each frame, before drawing the UI overlay
//   panel.Render();                           each frame, last, before the buffer swap
//
// and destroys it before the GL context. While the panel is closed NewFrame and Render cost
// nothing. Only one panel may be initialized at a time (ImGui has one global context).
struct SDL_Window;
union SDL_Event;
struct ImGuiContext;

namespace platform::services {

class DebugOptions;

class DebugPanelImGui {
public:
    DebugPanelImGui() = default;
    ~DebugPanelImGui();
    DebugPanelImGui(const DebugPanelImGui&) = delete;
    DebugPanelImGui& operator=(const DebugPanelImGui&) = delete;

    // False, with the reason logged, when ImGui's SDL2 or OpenGL3 backend does not start.
    bool Init(SDL_Window* window, void* glContext);
    bool IsInitialized() const { return m_Context != nullptr; }
    bool ProcessEvent(const SDL_Event& event);
    void NewFrame();
    void Render();
    void Shutdown();

private:
    DebugOptions* Options() const;
    void DrawWindow(DebugOptions& options);

    ImGuiContext* m_Context = nullptr;
    SDL_Window* m_Window = nullptr;
    bool m_FrameStarted = false;
};

} // namespace platform::services
