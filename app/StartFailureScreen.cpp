/*
 * Replaces whatever is on screen with a plain message and runs a small frame loop of its own until
 * that is dismissed. Build hides the existing scenes and lays out a camera, a canvas and the
 * texts; ShowStartFailure then pumps events, steps the engine and presents, frame by frame. The
 * engine, renderer and window must therefore still work although the start failed. A local flag
 * set by an event handler links input to the loop, and the result speaks only of the screenshot.
 */
#include "app/StartFailureScreen.h"

#include "app/FramePacer.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <SDL.h>
#include <chrono>

namespace app {
namespace {

using namespace platform::ui;

// The RectTransform is added at once because Build fetches it right afterwards to place the
// object, without a null check.
platform::Object* Node(platform::Engine& engine, const char* name, platform::Object* parent) {
    platform::Object* o = engine.CreateObject(name, parent);
    o->AddComponent<RectTransform>();
    return o;
}

Text* Label(platform::Object* o, std::string_view text, float size, TextAnchor alignment) {
    auto* label = o->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(alignment);
    label->SetRichTextEnabled(false); // the message may hold '<' and '>'
    label->SetRaycastTarget(false);
    return label;
}

// A scene holding only the message; every other scene's objects are switched off.
void Build(platform::Engine& engine, std::string_view message) {
    platform::SceneManager& scenes = engine.Scenes();
    // This has to come before the message is built: run afterwards, the loop would reach the new
    // scene too and switch the message off.
    for (size_t i = 0; i < scenes.SceneCount(); ++i)
        if (platform::Scene* scene = scenes.GetSceneAt(i))
            for (platform::Object* root : scene->RootObjects())
                root->SetActive(false);
    platform::Scene& screen = scenes.CreateScene("StartFailure");
    // The objects below are created without naming a scene, so the new one is made active first.
    scenes.SetActiveScene(screen);

    platform::Object* eye = engine.CreateObject("Camera");
    auto* camera = eye->AddComponent<platform::render::Camera>();
    camera->SetBackgroundColor({0.10f, 0.05f, 0.06f, 1});

    platform::Object* canvas = Node(engine, "StartFailureCanvas", nullptr);
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    platform::Object* panel = Node(engine, "Panel", canvas);
    panel->GetComponent<RectTransform>()->Stretch({60, 60, 260, 260});
    auto* background = panel->AddComponent<Image>();
    background->SetColor({0.22f, 0.08f, 0.09f, 0.95f});
    background->SetCornerRadius(36);
    background->SetRaycastTarget(false);

    platform::Object* title = Node(engine, "Title", panel);
    title->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -50}, {880, 110});
    Label(title, "The game cannot start", 64, TextAnchor::UpperCenter)->SetColor({1, 0.82f, 0.78f, 1});
    platform::Object* body = Node(engine, "Message", panel);
    body->GetComponent<RectTransform>()->Stretch({50, 50, 190, 150});
    Label(body, message, 40, TextAnchor::UpperLeft);
    platform::Object* hint = Node(engine, "Hint", panel);
    hint->GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 50}, {880, 70});
    Label(hint, "Press any key or click to close", 36, TextAnchor::LowerCenter)
        ->SetColor({0.8f, 0.75f, 0.75f, 1});
}

// With these SDL drivers nobody can see the message or press a key, so holding it would only delay
// the exit by kHoldSeconds.
bool NothingToSee(const platform::window::Window& window) {
    return window.VideoDriver() == "offscreen" || window.VideoDriver() == "dummy";
}

} // namespace

bool ShowStartFailure(platform::Engine& engine, platform::window::Window& window, std::string_view message,
                      const std::optional<std::string>& screenshot,
                      const std::function<bool()>& interrupted) {
    Build(engine, message);
    bool dismissed = false;
    // The handler refers to the local flag, so it has to be removed before this function returns.
    // It only records the wish to close; the loop acts on it.
    int handler = window.AddEventHandler([&dismissed](const SDL_Event& event) {
        switch (event.type) {
        case SDL_QUIT:
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
            dismissed = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) dismissed = true;
            break;
        default:
            break;
        }
        return false;
    });
    // Already true when no screenshot is wanted; otherwise false until SaveScreenshot reports
    // success.
    bool shot = !screenshot;
    const bool hold = !NothingToSee(window);
    // The deadline counts from before the first frame, on a clock that changes to the system time
    // do not move.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kHoldSeconds);
    FramePacer pacer;
    // A few frames at least: the first lays out the text and fills the glyph atlas.
    constexpr int kShownFrames = 3;
    // Frames 0 to 2 run even if a key has been pressed; after them all the conditions in the
    // brackets must hold. Without a display hold is false, so the loop ends there. With one,
    // interrupted gets called and must not be an empty function.
    for (int frame = 0; frame < kShownFrames ||
                        (hold && !dismissed && !interrupted() && std::chrono::steady_clock::now() < until);
         ++frame) {
        window.PumpEvents();
        engine.Step();
        // Frame 2 is the last one certain to run. The picture is taken once Step is done and
        // before Present hands the frame to the window.
        if (frame == kShownFrames - 1 && screenshot)
            shot = engine.Service<platform::render::Renderer>().SaveScreenshot(*screenshot);
        window.Present();
        pacer.Wait(engine.TargetFrameRate() > 0 ? engine.TargetFrameRate() : 60);
    }
    window.RemoveEventHandler(handler);
    return shot;
}

} // namespace app
