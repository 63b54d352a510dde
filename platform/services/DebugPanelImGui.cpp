/*
 * Draws the debug registry's entries in an ImGui window over the game's frame and hands the user's
 * clicks and edits back to the registry. SDL events go first to the registry, for its finger
 * gesture, and then to ImGui. While the registry is open, NewFrame begins an ImGui frame, and
 * Render fills it with the window and submits it. m_Context tells whether the backends are up and
 * m_FrameStarted whether a frame still has to be ended, so calls made in another state return
 * early. The registry is looked up at each use, not kept.
 */
#include "platform/services/DebugPanelImGui.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/services/DebugOptions.h"

#include <SDL.h>
#include <algorithm>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <string>

namespace platform::services {

DebugPanelImGui::~DebugPanelImGui() {
    Shutdown();
}

bool DebugPanelImGui::Init(SDL_Window* window, void* glContext) {
    // A second Init succeeds without looking at its arguments, so moving to another window takes a
    // Shutdown first.
    if (m_Context) return true;
    if (!window || !glContext) {
        log::Error("DebugPanelImGui.Init: needs a window and its GL context");
        return false;
    }
    // CreateContext leaves an already current context in place, so the setup below would otherwise
    // act on that one.
    if (ImGui::GetCurrentContext()) {
        log::Error("DebugPanelImGui.Init: another ImGui context is in use");
        return false;
    }
    IMGUI_CHECKVERSION();
    m_Context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini next to the game
    ImGui::StyleColorsDark();
    // A failed start undoes the finished steps in reverse and clears m_Context, so Init can be
    // tried again and Shutdown does not stop a backend that never started.
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
        log::Error("DebugPanelImGui.Init: ImGui's SDL2 backend did not start");
        ImGui::DestroyContext(m_Context);
        m_Context = nullptr;
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        log::Error("DebugPanelImGui.Init: ImGui's OpenGL3 backend did not start");
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(m_Context);
        m_Context = nullptr;
        return false;
    }
    m_Window = window;
    // Make sure F1 has a registry to open.
    if (Engine* engine = Engine::TryGet()) engine->Service<DebugOptions>();
    return true;
}

void DebugPanelImGui::Shutdown() {
    if (!m_Context) return;
    // A frame begun by NewFrame but not yet rendered is ended first. The backends then go before
    // the context, because their shutdown works through it, and the OpenGL one deletes GL objects,
    // so the GL context must still be alive.
    if (m_FrameStarted) ImGui::EndFrame();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(m_Context);
    m_Context = nullptr;
    m_Window = nullptr;
    m_FrameStarted = false;
}

// Null without an engine or a registry; the callers then act as if the panel were closed.
DebugOptions* DebugPanelImGui::Options() const {
    Engine* engine = Engine::TryGet();
    return engine ? engine->FindService<DebugOptions>() : nullptr;
}

bool DebugPanelImGui::ProcessEvent(const SDL_Event& event) {
    DebugOptions* options = Options();
    // Fingers are reported before the context and open checks, so the gesture can open a closed
    // panel and the registry also hears of fingers lifted meanwhile.
    if (options && event.type == SDL_FINGERDOWN) options->FingerDown(event.tfinger.fingerId);
    if (options && event.type == SDL_FINGERUP) options->FingerUp(event.tfinger.fingerId);
    if (!m_Context) return false;
    // ImGui sees events even while the panel is closed, to keep its key and button state current.
    // Its answer is ignored, since it means the event was understood, not that the panel wants it.
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!options || !options->IsOpen()) return false;
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        // ImGui works out the capture flags when a frame begins, so they describe the latest
        // frame, not this event.
        return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        return io.WantCaptureKeyboard;
    default:
        return false;
    }
}

void DebugPanelImGui::NewFrame() {
    DebugOptions* options = Options();
    if (!m_Context || m_FrameStarted || !options || !options->IsOpen()) return;
    // Scale with the display's pixel density so that the panel stays readable on high DPI, and
    // with the window's height against the 960-pixel default window unless held at pixel size.
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(m_Window, &w, &h);
    SDL_GL_GetDrawableSize(m_Window, &dw, &dh);
    const float density = w > 0 ? std::max(1.0f, static_cast<float>(dw) / static_cast<float>(w)) : 1.0f;
    const bool withScreen = options->GetPanelScale() == DebugOptions::PanelScale::ScaleWithScreenSize;
    // A window 800 wide and 1440 high with a drawable 1600 wide has density 2 and height factor
    // 1.5, so the scale is 3, or 2 at constant pixel size. The height factor stops at 0.5, reached
    // at 480 pixels.
    ImGui::GetIO().FontGlobalScale =
        withScreen && h > 0 ? density * std::max(0.5f, static_cast<float>(h) / 960.0f) : density;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    m_FrameStarted = true;
}

void DebugPanelImGui::Render() {
    if (!m_FrameStarted) return;
    // The open state is not asked again: once begun, a frame has to be ended even if the panel was
    // closed or the registry went away in between.
    m_FrameStarted = false;
    if (DebugOptions* options = Options()) DrawWindow(*options);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Entries() is a view of the registry's vector, which an added or removed entry could move during
// the loop. Ids are therefore noted and acted on at the end, while the getters and readouts called
// inside the loop must not change the entries.
void DebugPanelImGui::DrawWindow(DebugOptions& options) {
    // Actions run after drawing: a callback may add or remove entries.
    DebugEntryId pressed = -1, toggled = -1, changed = -1;
    bool toggleValue = false;
    double numberValue = 0;

    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(380, 520), ImGuiCond_FirstUseEver);
    bool open = true;
    if (ImGui::Begin("Debug options", &open)) {
        for (std::string_view category : options.Categories()) {
            std::string header(category);
            if (!ImGui::CollapsingHeader(header.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            for (const DebugEntry& e : options.Entries()) {
                if (e.category != category) continue;
                // ImGui tells widgets apart by label, so the entry id keeps equal labels in two
                // categories from clashing. Every case must reach PopID.
                ImGui::PushID(e.id);
                switch (e.kind) {
                case DebugEntryKind::Button:
                    if (ImGui::Button(e.label.c_str())) pressed = e.id;
                    break;
                case DebugEntryKind::Toggle: {
                    bool value = e.getToggle && e.getToggle();
                    // The widget edits a local copy; the next frame reads the getter again and so
                    // shows what the setter really kept.
                    if (ImGui::Checkbox(e.label.c_str(), &value)) toggled = e.id, toggleValue = value;
                    break;
                }
                case DebugEntryKind::Int: {
                    int value = static_cast<int>(e.getNumber ? e.getNumber() : 0);
                    if (ImGui::SliderInt(e.label.c_str(), &value, static_cast<int>(e.min),
                                         static_cast<int>(e.max)))
                        changed = e.id, numberValue = value;
                    break;
                }
                case DebugEntryKind::Float: {
                    float value = static_cast<float>(e.getNumber ? e.getNumber() : 0);
                    if (ImGui::SliderFloat(e.label.c_str(), &value, static_cast<float>(e.min),
                                           static_cast<float>(e.max)))
                        changed = e.id, numberValue = value;
                    break;
                }
                case DebugEntryKind::Readout: {
                    std::string text = e.readout ? e.readout() : std::string();
                    // The text is an argument, not the format, so a percent sign in it prints as
                    // it is.
                    ImGui::Text("%s: %s", e.label.c_str(), text.c_str());
                    break;
                }
                }
                ImGui::PopID();
            }
        }
    }
    // End is due even when Begin answers false for a collapsed window.
    ImGui::End();

    if (pressed >= 0) options.Press(pressed);
    if (toggled >= 0) options.SetToggle(toggled, toggleValue);
    if (changed >= 0) options.SetNumber(changed, numberValue);
    if (!open) options.SetOpen(false);
}

} // namespace platform::services
