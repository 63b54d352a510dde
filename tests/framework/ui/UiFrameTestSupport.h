/*
 * Lets a test build a small UIFrame and drive it one engine step at a time. SetUp registers a
 * factory for each screen type; a test then describes its layers with Info and Layer, and Build
 * returns the initialized frame. Screens made by these factories write to the fixture's one
 * journal, so the order of hooks can be compared across screens. The pointer and back key helpers
 * change the input and then step the engine, so the frame has reacted by the time they return.
 */
#pragma once
// A headless engine with input, the UI service and the resources service, screen types whose
// hooks and events write into a journal, templates for them registered as factories, and a
// transition that completes (or gives up) when the test says so.
#include "tests/support/Headless.h"

#include "framework/di/ProjectContext.h"
#include "framework/ui/FrameworkUiTypes.h"
#include "framework/ui/PopupBackgroundBlocker.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UILayer.h"
#include "framework/ui/UIScreen.h"
#include "platform/input/Input.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ui_frame_test {

using namespace Corvane::UIFramework;
using Journal = std::vector<std::string>;

// Completes only when told: Finish() calls the completion, Drop() lets go of it uncalled.
class ManualTransition final : public UITransition {
public:
    // A start while another is still pending replaces the stored callback, which is then never
    // called. The counters go up on each start, whether or not it is ever completed.
    void AnimateOpen(platform::ui::RectTransform&, std::function<void()> done) override {
        ++opens;
        pending = std::move(done);
    }
    void AnimateClose(platform::ui::RectTransform&, std::function<void()> done) override {
        ++closes;
        pending = std::move(done);
    }
    bool Running() const { return static_cast<bool>(pending); }
    // The callback is moved out and pending cleared before the call, because the callback may
    // start another transition that stores its own completion here. Clearing afterwards would lose
    // that one. A second Finish in a row does nothing.
    void Finish() {
        auto done = std::move(pending);
        pending = nullptr;
        if (done) done();
    }
    // Destroys the stored callback together with what it captured, so a caller can notice the loss
    // only through that destruction.
    void Drop() { pending = nullptr; }

    std::function<void()> pending;
    int opens = 0, closes = 0;
};

// Writes "<Type>.<hook>" for each hook, with "(inactive)" when the object is off at the time.
template <class TProps = IScreenProperties> class RecordingScreen : public UIScreen<TProps> {
public:
    // A screen made without a journal runs its hooks but records nothing.
    explicit RecordingScreen(Journal* journal = nullptr) : m_Journal(journal) {}
    bool throwOnOpening = false;

protected:
    void OnCreated() override { Note("OnCreated"); }
    void OnOpening() override {
        // Noted before the throw, so the journal shows the hook was reached even when it fails.
        Note("OnOpening");
        if (throwOnOpening) throw std::runtime_error("OnOpening failed");
    }
    void OnOpened() override { Note("OnOpened"); }
    void OnClosing() override { Note("OnClosing"); }
    void OnClosed() override { Note("OnClosed"); }
    void OnDestroyed() override { Note("OnDestroyed"); }

private:
    void Note(const char* hook) {
        if (!m_Journal) return;
        // Gives "PanelA.OnOpening" for a type whose short name is PanelA. The "this->" is required
        // because the base class depends on TProps.
        std::string entry = this->GetScreenType()->shortName + "." + hook;
        if (!this->GetObject().ActiveSelf()) entry += " (inactive)";
        m_Journal->push_back(std::move(entry));
    }
    Journal* m_Journal;
};

struct MessageProps : IScreenProperties {
    explicit MessageProps(std::string c = {}) : content(std::move(c)) {}
    std::string content;
};
// Adds no field and differs from MessageProps only by type, so it can stand for properties that a
// MessagePopup does not take.
struct OtherProps : IScreenProperties {};

class PanelA : public RecordingScreen<> {
    using RecordingScreen::RecordingScreen;
};
class PanelB final : public RecordingScreen<> {
    using RecordingScreen::RecordingScreen;
};
// Also a PanelA by inheritance, so a lookup by exact type and one that accepts derived types give
// different answers.
class DerivedPanelA final : public PanelA {
    using PanelA::PanelA;
};
class PopupA final : public RecordingScreen<> {
    using RecordingScreen::RecordingScreen;
};
class PopupB final : public RecordingScreen<> {
    using RecordingScreen::RecordingScreen;
};
class MessagePopup final : public RecordingScreen<MessageProps> {
    using RecordingScreen::RecordingScreen;
};

class UiFrameTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The project context is reached through static calls and not through the engine, so it is
        // reloaded here and again in TearDown, there only after the engine has gone.
        Corvane::InjectionFramework::ProjectContext::ReloadInstance();
        RegisterFrameworkUiTypes(platform::resources::ComponentRegistry::Instance());
        input = &Engine().Service<platform::input::Input>();
        ui = &Engine().Service<platform::ui::UiService>();
        resources = &Engine().Service<platform::resources::Resources>();
        input->SetScreenSize(1080, 1920);
        AddTemplate<PanelA>("Test/PanelA");
        AddTemplate<PanelB>("Test/PanelB");
        AddTemplate<DerivedPanelA>("Test/DerivedPanelA");
        AddTemplate<PopupA>("Test/PopupA", true);
        AddTemplate<PopupB>("Test/PopupB", true);
        AddTemplate<MessagePopup>("Test/MessagePopup", true);
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        Corvane::InjectionFramework::ProjectContext::ReloadInstance();
    }

    // A template whose root carries screen T: stretched for panels, a 400 x 400 centred box
    // for popups (so that presses beside it reach the backdrop).
    template <class T> void AddTemplate(std::string path, bool box = false, bool withTransition = false) {
        // The factory runs later, whenever the path is instantiated, and captures the fixture, so
        // it must not run after the fixture is gone. The object takes the last part of the path:
        // "Test/PanelA" gives "PanelA", and a path without a slash is used whole, since npos + 1
        // is 0.
        resources->RegisterFactory(path, [this, box, withTransition,
                                          name = path.substr(path.rfind('/') + 1)](platform::Object* parent) {
            platform::Object* o = Engine().CreateObject(name, parent);
            auto* rect = o->AddComponent<platform::ui::RectTransform>();
            if (box)
                rect->Place({0.5f, 0.5f}, {}, {400, 400});
            else
                rect->Stretch();
            o->AddComponent<platform::ui::Image>();
            auto* screen = o->AddComponent<T>(&journal);
            // Off by default, so the templates from SetUp have no ManualTransition.
            if (withTransition) screen->transition = o->AddComponent<ManualTransition>();
            return o;
        });
    }

    static ScreenInfo Info(std::string path, bool onDemand = false, bool destroy = false, bool escape = false,
                           bool bgClick = false) {
        // Filled by position, so the arguments must follow the field order of ScreenInfo. The four
        // flags are all bool, and a swapped pair would still compile.
        return ScreenInfo{std::move(path), onDemand, destroy, escape, bgClick};
    }
    static LayerInfo Layer(std::string name, LayerType type, std::vector<ScreenInfo> screens) {
        LayerInfo info;
        info.Name = std::move(name);
        info.LayerType = type;
        info.Screens = std::move(screens);
        return info;
    }
    UIFrame* Build(std::vector<LayerInfo> layers) {
        UISettings settings;
        settings.layers = std::move(layers);
        UIFrame* frame = settings.BuildUIFrame();
        frame->Initialize();
        return frame;
    }

    // Names of a layer's children, bottom first, with "-" before inactive ones.
    static std::vector<std::string> Children(const UILayer& layer) {
        // A layer with an active PanelA below an inactive PanelB gives {"PanelA", "-PanelB"}.
        std::vector<std::string> out;
        const platform::Object& o = layer.GetObject();
        for (size_t i = 0; i < o.ChildCount(); ++i)
            out.push_back((o.Child(i)->ActiveSelf() ? "" : "-") + o.Child(i)->Name());
        return out;
    }

    // Needs an existing screen T whose template was added with withTransition set; neither pointer
    // is checked.
    template <class T> static ManualTransition& TransitionOf(UIFrame& frame) {
        return *frame.GetScreen<T>()->GetObject().template GetComponent<ManualTransition>();
    }

    // The pointer, one frame per call (screen pixels, origin bottom-left).
    void Press(platform::Vec2 p) {
        // Remembered so that Release lifts the pointer where it went down.
        pointer = p;
        input->SetPointer(true, p);
        Step();
    }
    void Release() {
        input->SetPointer(false, pointer);
        Step();
    }
    void Tap(platform::Vec2 p) {
        // Press and release fall in separate frames, so one tap takes two steps.
        Press(p);
        Release();
    }
    void PressBack() {
        input->PressKey(platform::input::Key::Back);
        Step();
    }
    // Bounds are those of the last layout, so step once after opening or moving something. Bounds
    // of x 340, y 760 and 400 x 400 give (540, 960).
    static platform::Vec2 CenterOf(const platform::Object& o) {
        platform::render::Rect b = o.GetComponent<platform::ui::RectTransform>()->ScreenBounds();
        return {b.x + b.w / 2, b.y + b.h / 2};
    }

    // Matches error lines only; the same text logged as a warning does not count.
    bool Logged(const std::string& text) const { return logs.Contains(text, platform::log::Level::Error); }

    Journal journal; // members outlive the engine, whose teardown still reports Destoryed
    platform::input::Input* input = nullptr;
    platform::ui::UiService* ui = nullptr;
    platform::resources::Resources* resources = nullptr;
    platform::Vec2 pointer;
};

} // namespace ui_frame_test
