#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (loaded through libepoxy), resizable,
// high-DPI aware. With no display (neither DISPLAY nor WAYLAND_DISPLAY, and no driver asked
// for) it opens on SDL's offscreen driver, which still gives a real GL context through Mesa.
//
// PumpEvents, before each engine step, turns SDL events into the Input service's pointer,
// keys and screen size, keeps the renderer's screen size current and quits on close.
#include "platform/core/Engine.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace platform::window {

struct WindowSettings {
    int width = 540; // window units; the drawable may have more pixels on high-DPI screens
    int height = 960;
    std::string title = "Ordwyn";
    bool vsync = true;
    bool hidden = false;
};

class Window final : public EngineService {
public:
    // Null, with the reason logged, when SDL or the GL context cannot start.
    static std::unique_ptr<Window> Open(Engine& engine, const WindowSettings& settings);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void PumpEvents();
    // Shows the frame drawn since the last call.
    void Present();

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    int DrawableWidth() const { return m_DrawableWidth; }
    int DrawableHeight() const { return m_DrawableHeight; }
    bool VsyncEnabled() const { return m_Vsync; }
    const std::string& VideoDriver() const { return m_Driver; }

    // For libraries that draw into the same window (the debug panel).
    SDL_Window* SdlWindow() const { return m_Window.get(); }
    void* GlContext() const { return m_Context.get(); }
    // Handlers see every event first, in the order added; one that answers true consumes it.
    using EventHandler = std::function<bool(const SDL_Event&)>;
    int AddEventHandler(EventHandler handler);
    void RemoveEventHandler(int id);

    // Window units to screen pixels with the origin at the bottom left, as Input wants them.
    std::pair<float, float> ToPixels(float x, float y) const;

private:
    struct VideoSubsystem {
        VideoSubsystem() = default;
        VideoSubsystem(const VideoSubsystem&) = delete;
        VideoSubsystem& operator=(const VideoSubsystem&) = delete;
        ~VideoSubsystem();
        bool started = false;
    };
    struct WindowDeleter {
        void operator()(SDL_Window* w) const;
    };
    struct ContextDeleter {
        void operator()(void* c) const;
    };

    explicit Window(Engine& engine);
    bool Start(const WindowSettings& settings);
    void Handle(const SDL_Event& event);
    void RefreshSize();

    Engine& m_Engine;
    // Torn down in reverse: the context, then the window, then SDL's video.
    VideoSubsystem m_Video;
    std::unique_ptr<SDL_Window, WindowDeleter> m_Window;
    std::unique_ptr<void, ContextDeleter> m_Context;
    std::string m_Driver;
    int m_Width = 0, m_Height = 0;
    int m_DrawableWidth = 0, m_DrawableHeight = 0;
    bool m_Vsync = false;
    bool m_FingerDown = false;
    int64_t m_Finger = 0;
    std::vector<std::pair<int, EventHandler>> m_Handlers;
    int m_NextHandler = 1;
};

} // namespace platform::window
