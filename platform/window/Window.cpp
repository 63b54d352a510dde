/*
 * Opens an SDL window with a GL context and feeds its events to the engine's input. Open builds
 * the object and Start brings up video, window and context in that order, each needing the one
 * before; a failure returns early and the members release what was already made. From then on
 * PumpEvents refreshes the sizes, offers each event to the registered handlers and passes what is
 * left to Handle, which converts positions to bottom-left pixels and calls Input. Present swaps
 * the buffers once a frame is drawn.
 */
#include "platform/window/Window.h"

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace platform::window {
namespace {

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// Mesa unloads its DRI driver when the context goes; LeakSanitizer then cannot name the
// driver's own allocations left at exit, and the suppressions (by library) miss them. In
// sanitizer builds the driver stays mapped until the process ends.
void PinGlDriverForLeakReports() {
#if defined(__SANITIZE_ADDRESS__)
    // Walks the loaded libraries and reopens the matching driver by its own name. RTLD_NOLOAD
    // keeps this from loading anything new, and RTLD_NODELETE marks the copy already mapped as
    // permanent, so the returned handle is not needed. It has to run once a context exists,
    // because the driver is loaded by then.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && std::strstr(name, "/dri/") && std::strstr(name, "_dri.so"))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero continues the walk; another value would end it.
            return 0;
        },
        nullptr);
#endif
}

} // namespace

Window::VideoSubsystem::~VideoSubsystem() {
    // SDL counts initialisations per subsystem, so a quit without a matching successful init could
    // take down video that other code started.
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::WindowDeleter::operator()(SDL_Window* w) const {
    SDL_DestroyWindow(w);
}
void Window::ContextDeleter::operator()(void* c) const {
    SDL_GL_DeleteContext(c);
}

Window::Window(Engine& engine) : m_Engine(engine) {}

Window::~Window() = default;

std::unique_ptr<Window> Window::Open(Engine& engine, const WindowSettings& settings) {
    std::unique_ptr<Window> window(new Window(engine));
    // A window that fails halfway is destroyed on this return, which frees the parts that did
    // start.
    if (!window->Start(settings)) return nullptr;
    return window;
}

bool Window::Start(const WindowSettings& settings) {
    if (settings.width <= 0 || settings.height <= 0) {
        log::Errorf("Window: size {}x{} is not positive", settings.width, settings.height);
        return false;
    }
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A driver named in the environment wins, even when no display is set.
    if (!(asked && *asked) && !HasDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // Copied at once, because the second attempt below can overwrite SDL's error text.
        std::string reason = SDL_GetError();
        // A display that is set but unreachable: the offscreen driver still renders.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log::Errorf("Window: SDL video does not start: {} (offscreen: {})", reason, SDL_GetError());
            return false;
        }
        log::Warningf("Window: SDL video does not start ({}); drawing offscreen", reason);
    }
    m_Video.started = true;
    // A std::string cannot be assigned from a null pointer, hence the empty fallback.
    m_Driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";

    // SDL uses these attributes when it creates the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    m_Window.reset(SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    settings.width, settings.height, flags));
    if (!m_Window) {
        log::Errorf("Window: cannot create a {}x{} window on '{}': {}", settings.width, settings.height,
                    m_Driver, SDL_GetError());
        return false;
    }
    m_Context.reset(SDL_GL_CreateContext(m_Window.get()));
    if (!m_Context) {
        log::Errorf("Window: no OpenGL 3.3 core context on '{}': {}", m_Driver, SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(m_Window.get(), m_Context.get());
    PinGlDriverForLeakReports();
    // The swap interval belongs to the current context, so this comes after MakeCurrent. m_Vsync
    // records what was accepted, not what was asked: a refused request leaves it false.
    m_Vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    RefreshSize();
    log::Infof("Window: {}x{} ({}x{} pixels) on '{}', vsync {}", m_Width, m_Height, m_DrawableWidth,
               m_DrawableHeight, m_Driver, m_Vsync ? "on" : "off");
    return true;
}

int Window::AddEventHandler(EventHandler handler) {
    // Ids count up from 1 and are not reused after a removal, so an old id does not hit a newer
    // handler.
    m_Handlers.emplace_back(m_NextHandler, std::move(handler));
    return m_NextHandler++;
}

void Window::RemoveEventHandler(int id) {
    std::erase_if(m_Handlers, [id](const auto& h) { return h.first == id; });
}

void Window::RefreshSize() {
    SDL_GetWindowSize(m_Window.get(), &m_Width, &m_Height);
    SDL_GL_GetDrawableSize(m_Window.get(), &m_DrawableWidth, &m_DrawableHeight);
    // Input must be registered with the engine, while the renderer is optional here. Both get the
    // drawable size in pixels, not the window units.
    m_Engine.Service<input::Input>().SetScreenSize(m_DrawableWidth, m_DrawableHeight);
    if (auto* renderer = m_Engine.FindService<render::Renderer>())
        renderer->SetScreenSize(m_DrawableWidth, m_DrawableHeight);
}

// Scales by the ratio of drawable to window and flips y. With a 540x960 window and a 1080x1920
// drawable, (100, 200) becomes (200, 1920 - 400) = (200, 1520). A window size of zero uses a ratio
// of 1 instead of dividing by zero.
std::pair<float, float> Window::ToPixels(float x, float y) const {
    float sx = m_Width > 0 ? static_cast<float>(m_DrawableWidth) / static_cast<float>(m_Width) : 1.0f;
    float sy = m_Height > 0 ? static_cast<float>(m_DrawableHeight) / static_cast<float>(m_Height) : 1.0f;
    return {x * sx, static_cast<float>(m_DrawableHeight) - y * sy};
}

void Window::PumpEvents() {
    // Sizes first: the renderer may have been added after the window opened.
    RefreshSize();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        bool consumed = false;
        for (auto& [id, handler] : m_Handlers)
            if (handler(event)) {
                consumed = true;
                break;
            }
        // A quit request still gets through when a handler has consumed it.
        if (!consumed || event.type == SDL_QUIT) Handle(event);
    }
}

void Window::Handle(const SDL_Event& e) {
    input::Input& in = m_Engine.Service<input::Input>();
    switch (e.type) {
    case SDL_QUIT:
        m_Engine.Quit();
        break;
    case SDL_WINDOWEVENT:
        // On lost focus a held press is cancelled, since its release may go to another window and
        // not arrive here.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            RefreshSize();
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && in.GetMouseButton())
            in.CancelTouch();
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches also arrive as mouse events; the finger events below carry them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        {
            auto [x, y] = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            in.SetPointer(e.type == SDL_MOUSEBUTTONDOWN, {x, y});
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        {
            auto [x, y] = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            in.MovePointer({x, y});
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Single touch: the first finger down is the touch until it lifts.
        if (e.type == SDL_FINGERDOWN && !m_FingerDown) {
            m_FingerDown = true;
            m_Finger = e.tfinger.fingerId;
        }
        // Drops the other fingers, and a motion or lift that comes while no finger is tracked.
        if (!m_FingerDown || e.tfinger.fingerId != m_Finger) break;
        // Finger positions are fractions of the window measured from the top left, so they scale
        // straight to pixels without ToPixels: (0.25, 0.25) on a 1080x1920 drawable gives (270,
        // 1440).
        Vec2 p{e.tfinger.x * static_cast<float>(m_DrawableWidth),
               (1 - e.tfinger.y) * static_cast<float>(m_DrawableHeight)};
        if (e.type == SDL_FINGERMOTION) {
            in.MovePointer(p);
        } else {
            in.SetPointer(e.type == SDL_FINGERDOWN, p);
            if (e.type == SDL_FINGERUP) m_FingerDown = false;
        }
        break;
    }
    case SDL_KEYDOWN:
        // A held key sends repeats; only the initial press counts.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
            in.PressKey(input::Key::Back);
        else if (e.key.keysym.sym == SDLK_F1)
            in.PressKey(input::Key::DebugPanel);
        else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
            in.PressKey(input::Key::Submit);
        else if (e.key.keysym.sym == SDLK_BACKSPACE)
            in.PressKey(input::Key::Erase);
        break;
    case SDL_TEXTINPUT:
        // SDL delivers typed characters as UTF-8 text in their own event, apart from the key
        // presses above.
        in.TypeText(e.text.text);
        break;
    default:
        break;
    }
}

void Window::Present() {
    SDL_GL_SwapWindow(m_Window.get());
}

} // namespace platform::window
