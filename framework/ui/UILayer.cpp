/*
 * Registers screen templates under the class they turn out to build, makes the instances and
 * drives their opening and closing for one layer. InitializeLayer has to run first, since
 * registration, the backdrop and the frame's event routing rest on what it stores. Both ways to an
 * instance, eager in Register and on demand in OpenScreen, end in AdoptScreen, which wires the
 * screen's events. On a popup layer the order of the child objects is shared state: it decides
 * which popup counts as top and where the backdrop goes.
 */
#include "framework/ui/UILayer.h"

#include "framework/di/InjectionExtensions.h"
#include "framework/log/GameLog.h"
#include "framework/ui/PopupBackgroundBlocker.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UIScreenBase.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/resources/Resources.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace Corvane::UIFramework {

using platform::Handle;
using platform::Object;
using Utility::LogWrapper::GameLog;

// One interaction block, given back once: when released, or when the last copy of the
// completion holding it goes away uncalled.
class UILayer::BlockTicket {
public:
    explicit BlockTicket(UILayer& layer) : m_Layer(&layer) { layer.RequestUIInteractionBlock.Raise(); }
    // A copy would carry its own m_Released flag and unblock a second time, so holders share one
    // ticket through a shared_ptr.
    BlockTicket(const BlockTicket&) = delete;
    BlockTicket& operator=(const BlockTicket&) = delete;
    ~BlockTicket() { Release(); }

    void Release() {
        if (m_Released) return;
        // Set before raising, so a handler that leads back here cannot unblock twice.
        m_Released = true;
        if (UILayer* layer = m_Layer.Get()) layer->RequestUIInteractionUnblock.Raise();
    }

private:
    Handle<UILayer> m_Layer;
    bool m_Released = false;
};

namespace {

// A template built under a held holder: no component of it has run yet.
struct HeldTemplate {
    Object* holder = nullptr;
    Object* root = nullptr;
    UIScreenBase* screen = nullptr;
};

// The caller owns the holder and has to destroy it on every path. A null root means the template
// could not be instantiated; a root with a null screen means no UIScreenBase was found on it.
HeldTemplate BuildHeld(Object& layer, const std::string& path) {
    platform::Engine& engine = layer.GetEngine();
    HeldTemplate built;
    built.holder = engine.CreateHeldObject("[ScreenTemplate]", &layer);
    built.root = engine.Service<platform::resources::Resources>().Instantiate(path, built.holder);
    if (built.root) built.screen = built.root->GetComponent<UIScreenBase>();
    return built;
}

} // namespace

void UILayer::InitializeLayer(UIFrame& frame, LayerInfo layerInfo) {
    _uiFrame = &frame;
    _layerInfo = std::move(layerInfo);
    // Sized before the loop because Register writes by index and AdoptScreen already walks the
    // list. A refused entry keeps its null: with three entries and the second refused, the list
    // ends as {first, null, third}, still in step with _layerInfo.Screens.
    _configuredTypes.assign(_layerInfo.Screens.size(), nullptr);
    for (size_t i = 0; i < _layerInfo.Screens.size(); ++i)
        Register(_layerInfo.Screens[i], i);
    if (IsPopup()) {
        Object* backdrop = GetEngine().CreateObject("BackgroundBlocker", &GetObject());
        backdrop->SetActive(false);
        auto* blocker = backdrop->AddComponent<PopupBackgroundBlocker>();
        blocker->Init(GetObject(), _layerInfo.BackgroundBlockerColor);
        Handle<UILayer> self(this);
        blocker->OnBackgroundBlockerClick.Add([self] {
            if (UILayer* layer = self.Get()) layer->OnBackgroundBlockerClick();
        });
        _backgroundBlocker = blocker;
    }
}

ScreenType UILayer::AddScreenInfo(const ScreenInfo& screenInfo) {
    return Register(screenInfo, std::nullopt);
}

// The record gives a template path but no type, so the template is built once to learn its exact
// class. An eager screen keeps that build as its instance; an on-demand one drops it and
// CreateScreen builds anew. An empty configuredIndex leaves _configuredTypes untouched.
ScreenType UILayer::Register(const ScreenInfo& screenInfo, std::optional<size_t> configuredIndex) {
    const std::string& name = _layerInfo.Name;
    if (screenInfo.Template.empty()) {
        GameLog::LogError(kUiLogTag, "Layer " + name + " has a null reference.", &GetObject());
        return nullptr;
    }
    HeldTemplate built = BuildHeld(GetObject(), screenInfo.Template);
    if (!built.root) { // the resources service has logged why
        GetEngine().DestroyImmediate(built.holder);
        GameLog::LogError(kUiLogTag, "Layer " + name + " has a null reference.", &GetObject());
        return nullptr;
    }
    if (!built.screen) {
        GameLog::LogError(kUiLogTag,
                          "UIScreenBase component not found on " + built.root->Name() + " in layer " + name +
                              ".",
                          &GetObject());
        GetEngine().DestroyImmediate(built.holder);
        return nullptr;
    }
    ScreenType type = built.screen->GetScreenType();
    if (_screenInfosByType.contains(type)) {
        GameLog::LogError(kUiLogTag, "Screen " + type->shortName + " already added to the layer!",
                          &GetObject());
        GetEngine().DestroyImmediate(built.holder);
        return nullptr;
    }
    // An empty handle marks the type as registered but not instantiated; GetScreen answers null
    // for it.
    _screensByType[type] = Handle<UIScreenBase>();
    _screenInfosByType[type] = screenInfo;
    _registrationOrder.push_back(type);
    if (configuredIndex) _configuredTypes[*configuredIndex] = type;
    if (!screenInfo.LoadOnDemand) {
        // The root leaves the holder first; destroying the holder with the root still under it
        // would take the new screen along.
        built.root->SetParent(&GetObject(), false);
        GetEngine().DestroyImmediate(built.holder);
        AdoptScreen(type, *built.screen);
    } else {
        GetEngine().DestroyImmediate(built.holder);
    }
    return type;
}

UIScreenBase* UILayer::CreateScreen(ScreenType type, const ScreenInfo& info) {
    HeldTemplate built = BuildHeld(GetObject(), info.Template);
    // The template is built afresh, so its type is checked again: another class would be stored
    // under the wrong key and the templated getters would static_cast it wrongly. A failed
    // instantiation also lands here, as screen is then null.
    if (!built.screen || built.screen->GetScreenType() != type) {
        GameLog::LogError(kUiLogTag,
                          "Template " + info.Template + " no longer builds a " + type->fullName +
                              " in layer " + _layerInfo.Name + ".",
                          &GetObject());
        GetEngine().DestroyImmediate(built.holder);
        return nullptr;
    }
    built.root->SetParent(&GetObject(), false);
    GetEngine().DestroyImmediate(built.holder);
    AdoptScreen(type, *built.screen);
    return built.screen;
}

// Order matters here: the instance is stored before the sibling loop so that it is sorted too, and
// the event handlers are connected before Created is reported and InitScreen runs, so that
// whatever OnCreated raises already reaches the layer and the frame.
void UILayer::AdoptScreen(ScreenType type, UIScreenBase& screen) {
    Object& object = screen.GetObject();
    if (!object.GetComponent<platform::ui::RectTransform>())
        object.AddComponent<platform::ui::RectTransform>()->Stretch();
    if (object.ActiveSelf()) object.SetActive(false);
    _screensByType[type] = &screen;
    // Instances keep the configured order among themselves, above the backdrop.
    for (ScreenType configured : _configuredTypes)
        if (UIScreenBase* instance = configured ? GetScreen(configured) : nullptr)
            instance->GetObject().SetAsLastSibling();

    Handle<UILayer> self(this);
    screen.CloseRequest.Add([self](ScreenType requested) {
        if (UILayer* layer = self.Get()) layer->CloseScreen(requested);
    });
    // A popup destroyed by someone else must not leave the backdrop darkening the layers below.
    screen.ScreenEvent.Add([self](OnScreenEvent event, UIScreenBase&) {
        UILayer* layer = self.Get();
        if (event != OnScreenEvent::Destoryed || !layer || layer->IsDestroyed() || !layer->IsPopup()) return;
        PopupBackgroundBlocker* backdrop = layer->BackgroundBlocker();
        if (backdrop && !layer->IsAnyScreenVisible()) backdrop->GetObject().SetActive(false);
    });
    Handle<UIFrame> frame = _uiFrame;
    screen.ScreenEvent.Add([frame](OnScreenEvent event, UIScreenBase& source) {
        if (UIFrame* f = frame.Get()) f->OnScreenEventInternal(event, source);
    });
    if (UIFrame* f = _uiFrame.Get()) f->OnScreenEventInternal(OnScreenEvent::Created, screen);
    screen.InitScreen();
}

UIScreenBase* UILayer::OpenScreen(ScreenType type, std::shared_ptr<IScreenProperties> properties) {
    auto info = _screenInfosByType.find(type);
    if (info == _screenInfosByType.end()) {
        GameLog::LogError(kUiLogTag, "Screen info not found: " + type->fullName, &GetObject());
        return nullptr;
    }
    UIScreenBase* screen = GetScreen(type);
    if (!screen) {
        screen = CreateScreen(type, info->second);
        if (!screen) return nullptr;
        // Only a screen made by this call is injected, and after AdoptScreen: OnCreated has
        // already run, while OnOpening is still to come.
        InjectionFramework::InjectionExtensions::Inject(screen->GetObject());
    }
    if (screen->GetState() != ScreenState::Closed) {
        GameLog::LogError(kUiLogTag, "Screen is not in 'Closed' state, can not open: " + type->fullName,
                          &GetObject());
        // The instance is returned although this call did not open it, so a non-null result alone
        // does not mean a fresh open.
        return screen;
    }
    auto ticket = std::make_shared<BlockTicket>(*this);
    screen->Open(std::move(properties), [ticket] { ticket->Release(); });
    ticket.reset(); // a refused open dropped its completion: the block is back already
    // A screen that refused stays closed: showing the backdrop would darken and block the
    // layers below with nothing on top.
    if (IsPopup() && screen->GetState() != ScreenState::Closed) {
        if (PopupBackgroundBlocker* backdrop = BackgroundBlocker()) {
            backdrop->GetObject().SetActive(true);
            // Moving the backdrop first and the screen second leaves the backdrop directly below
            // the opened popup: children {A, backdrop, B} with A being opened become {A, B,
            // backdrop}, then {B, backdrop, A}.
            backdrop->GetObject().SetAsLastSibling();
        }
        screen->GetObject().SetAsLastSibling();
    }
    return screen;
}

void UILayer::CloseScreen(ScreenType type) {
    UIScreenBase* screen = GetScreen(type);
    if (!screen) {
        GameLog::LogError(kUiLogTag, "Screen is not instantiated, can not close: " + type->fullName,
                          &GetObject());
        return;
    }
    if (screen->GetState() != ScreenState::Opened) {
        GameLog::LogError(kUiLogTag, "Screen is not in 'Opened' state, can not close: " + type->fullName,
                          &GetObject());
        return;
    }
    auto ticket = std::make_shared<BlockTicket>(*this);
    Handle<UILayer> self(this);
    Handle<UIScreenBase> closing(screen);
    screen->Close([self, type, closing, ticket] {
        if (UILayer* layer = self.Get())
            layer->FinishClose(type, closing, *ticket);
        else
            ticket->Release();
    });
}

// Runs as the last step of the screen's close, when its state is already Closed, so
// RefreshBackdrop no longer counts it.
void UILayer::FinishClose(ScreenType type, Handle<UIScreenBase> closing, BlockTicket& ticket) {
    UIScreenBase* screen = closing.Get();
    // The closed popup goes to the bottom so that it does not stay the last child, which
    // OnBackgroundBlockerClick takes for the top popup.
    if (IsPopup() && screen) screen->GetObject().SetAsFirstSibling();
    ticket.Release();
    auto info = _screenInfosByType.find(type);
    if (screen && info != _screenInfosByType.end() && info->second.DestroyOnClose) {
        GetEngine().Destroy(&screen->GetObject());
        // Cleared only if the entry still names this instance; a newer one stored under the type
        // is kept. With the entry empty, the next OpenScreen builds a fresh screen.
        if (_screensByType[type] == closing) _screensByType[type] = Handle<UIScreenBase>();
    }
    if (IsPopup()) RefreshBackdrop();
}

void UILayer::RefreshBackdrop() {
    PopupBackgroundBlocker* backdrop = BackgroundBlocker();
    if (!backdrop) return;
    Object& object = backdrop->GetObject();
    std::vector<UIScreenBase*> visible = GetVisibleScreens();
    if (visible.empty()) {
        object.SetActive(false);
        return;
    }
    // Directly below the top popup left. Moving it one place down, as after closing the top
    // popup, would leave it a place too low when a lower popup closes first.
    auto top =
        std::ranges::max_element(visible, {}, [](UIScreenBase* s) { return s->GetObject().SiblingIndex(); });
    int topIndex = (*top)->GetObject().SiblingIndex();
    int index = object.SiblingIndex();
    // Taking the backdrop out from below the top popup shifts that popup down by one, hence
    // topIndex - 1. From {A, backdrop, B}, closing B gives {B, A, backdrop}: A is at 1 and the
    // backdrop at 2, so it moves to 1, giving {B, backdrop, A}.
    object.SetSiblingIndex(index < topIndex ? topIndex - 1 : topIndex);
}

void UILayer::OnBackgroundBlockerClick() {
    std::vector<UIScreenBase*> visible = GetVisibleScreens();
    if (visible.empty()) return;
    Object& self = GetObject();
    // Only the last child can be closed this way; if it is not a visible popup the press is
    // ignored, so no popup lower down closes in its place.
    Object* top = self.ChildCount() > 0 ? self.Child(self.ChildCount() - 1) : nullptr;
    auto found = std::ranges::find_if(visible, [top](UIScreenBase* s) { return &s->GetObject() == top; });
    if (found == visible.end()) return;
    ScreenType type = (*found)->GetScreenType();
    if (const ScreenInfo* info = GetScreenInfo(type); info && info->CloseWithBgClick) CloseScreen(type);
}

// A type with no instance, or one not registered here, passes straight to the erases and also
// answers true.
bool UILayer::RemoveScreenInfo(ScreenType type) {
    if (UIScreenBase* screen = GetScreen(type)) {
        if (screen->GetState() != ScreenState::Closed) {
            GameLog::LogError(kUiLogTag, "Screen should be in closed state.", &GetObject());
            return false;
        }
        GetEngine().Destroy(&screen->GetObject());
    }
    _screensByType.erase(type);
    _screenInfosByType.erase(type);
    std::erase(_registrationOrder, type);
    return true;
}

UIScreenBase* UILayer::GetScreen(ScreenType type) const {
    auto it = _screensByType.find(type);
    UIScreenBase* screen = it == _screensByType.end() ? nullptr : it->second.Get();
    return screen && !screen->IsDestroyed() ? screen : nullptr; // on its way out: as good as gone
}

const ScreenInfo* UILayer::GetScreenInfo(ScreenType type) const {
    auto it = _screenInfosByType.find(type);
    return it == _screenInfosByType.end() ? nullptr : &it->second;
}

const ScreenInfo* UILayer::GetConfiguredScreenInfo(ScreenType type) const {
    for (size_t i = 0; i < _configuredTypes.size() && i < _layerInfo.Screens.size(); ++i)
        if (_configuredTypes[i] == type) return &_layerInfo.Screens[i];
    return nullptr;
}

std::vector<UIScreenBase*> UILayer::GetAllScreens() const {
    std::vector<UIScreenBase*> out;
    for (ScreenType type : _registrationOrder)
        if (UIScreenBase* screen = GetScreen(type)) out.push_back(screen);
    return out;
}

// Opening and Closing count as visible. The result is in registration order, not drawing order,
// which is why RefreshBackdrop compares sibling indexes.
std::vector<UIScreenBase*> UILayer::GetVisibleScreens() const {
    std::vector<UIScreenBase*> out;
    for (ScreenType type : _registrationOrder)
        if (UIScreenBase* screen = GetScreen(type); screen && screen->GetState() != ScreenState::Closed)
            out.push_back(screen);
    return out;
}

bool UILayer::IsAnyScreenVisible() const {
    for (const auto& entry : _screensByType)
        if (UIScreenBase* screen = GetScreen(entry.first);
            screen && screen->GetState() != ScreenState::Closed)
            return true;
    return false;
}

} // namespace Corvane::UIFramework
