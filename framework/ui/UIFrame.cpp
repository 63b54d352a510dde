/*
 * Builds the frame's layers from its settings and routes screen requests, screen events and the
 * back key. Construct supplies the settings and canvas that Initialize works from; Initialize
 * creates the layers and fills _layersByScreenType, through which Open, Close and the queries find
 * their layer. Layers in turn ask for interaction blocks, counted in _screenBlockCount, which
 * switch the canvas's raycaster and so also hold off the back key. OnScreenEventInternal passes a
 * screen's events on to the subscribers.
 */
#include "framework/ui/UIFrame.h"

#include "framework/log/GameLog.h"
#include "framework/ui/UILayer.h"
#include "framework/ui/UIScreenBase.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/log/Format.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane::UIFramework {

using platform::Handle;
using platform::Object;
using Utility::LogWrapper::GameLog;

namespace {
// The log entry carries the object concerned, which the exception does not.
[[noreturn]] void ConfigurationError(const Object& context, const std::string& message) {
    GameLog::LogError(kUiLogTag, message, &context);
    throw std::logic_error(message);
}
} // namespace

void UIFrame::Construct(const UISettings& uiSettings, platform::ui::Canvas& canvas) {
    _uiSettings = uiSettings;
    _mainCanvas = &canvas;
}

void UIFrame::Initialize(platform::render::Camera* camera) {
    // A second run would try to create the configured layers again, and CreateLayer throws on a
    // name in use.
    if (_isInitialized) {
        GameLog::LogError(kUiLogTag, "UIFrame is initialized already.", &GetObject());
        return;
    }
    platform::ui::Canvas* canvas = MainCanvas();
    if (!canvas)
        ConfigurationError(GetObject(), "UIFrame has no canvas: build it with UISettings::BuildUIFrame.");
    if (camera) {
        // The canvas faces this camera (when it stands in the world) and its sorting is set
        // again from the settings.
        _camera = camera;
        canvas->SetWorldCamera(camera);
        canvas->SetSortOrder(_uiSettings.CanvasSortOrder());
    }
    _input = &GetEngine().Service<platform::input::Input>();

    for (LayerInfo& info : _uiSettings.layers) {
        // The colour is one setting for the whole frame. CreateLayer takes a copy of `info`, so
        // the colour must be in it before the call.
        info.BackgroundBlockerColor = _uiSettings.backgroundBlockerColor;
        CreateLayer(info);
    }
    for (const auto& [name, handle] : _layersByName) {
        UILayer* layer = handle.Get();
        if (!layer) continue;
        for (ScreenType type : layer->GetAllScreenTypes()) {
            // try_emplace keeps the first layer when the type is taken, so the message can name
            // both: it->second is the earlier holder, `name` the later one.
            auto [it, added] = _layersByScreenType.try_emplace(type, layer);
            if (!added)
                ConfigurationError(GetObject(), "Screen " + type->shortName + " is registered in layers " +
                                                    it->second->Name() + " and " + name + ".");
        }
    }
    // Set last, so a configuration error thrown above leaves the frame uninitialized and Update
    // ignores the back key.
    _isInitialized = true;
}

UILayer* UIFrame::CreateLayer(LayerInfo layerInfo) {
    if (GetLayerByName(layerInfo.Name))
        ConfigurationError(GetObject(), "Layer " + layerInfo.Name + " exists already.");
    Object* object = GetEngine().CreateObject(layerInfo.Name, &GetObject());
    object->AddComponent<platform::ui::RectTransform>()->Stretch();
    auto* layer = object->AddComponent<UILayer>();
    _layersByName.emplace_back(layerInfo.Name, layer);
    layer->InitializeLayer(*this, std::move(layerInfo));
    // The layer's callbacks hold a handle instead of `this`, so a request that arrives after the
    // frame is gone is dropped.
    Handle<UIFrame> self(this);
    layer->RequestUIInteractionBlock.Add([self] {
        if (UIFrame* frame = self.Get()) frame->RequestUIInteractionBlock();
    });
    layer->RequestUIInteractionUnblock.Add([self] {
        if (UIFrame* frame = self.Get()) frame->RequestUIInteractionUnblock();
    });
    return layer;
}

UIScreenBase* UIFrame::Open(ScreenType type, std::shared_ptr<IScreenProperties> properties) {
    UILayer* layer = GetLayerByScreenType(type);
    return layer ? layer->OpenScreen(type, std::move(properties)) : nullptr;
}

void UIFrame::Close(ScreenType type) {
    if (UILayer* layer = GetLayerByScreenType(type)) layer->CloseScreen(type);
}

// Only a screen that is fully Opened counts: one still Opening gives false and is left alone,
// while Close hands the request to the layer whatever the state.
bool UIFrame::TryClose(ScreenType type) {
    if (!IsOpen(type)) return false;
    Close(type);
    return true;
}

bool UIFrame::IsOpen(ScreenType type) const {
    UIScreenBase* screen = GetScreen(type);
    return screen && screen->GetState() == ScreenState::Opened;
}

// Opening and Closing count as well, so a screen halfway through its transition is visible but not
// open.
bool UIFrame::IsVisible(ScreenType type) const {
    UIScreenBase* screen = GetScreen(type);
    return screen && screen->GetState() != ScreenState::Closed;
}

UIScreenBase* UIFrame::GetScreen(ScreenType type) const {
    UILayer* layer = GetLayerByScreenType(type);
    return layer ? layer->GetScreen(type) : nullptr;
}

bool UIFrame::CheckEvent(OnScreenEvent event) const {
    if (IsValid(event)) return true;
    GameLog::LogError(kUiLogTag, platform::Format("No screen event {}.", static_cast<int>(event)),
                      &GetObject());
    return false;
}

UIFrame::EventToken UIFrame::AddEventForScreen(ScreenType type, OnScreenEvent event,
                                               std::function<void()> callback) {
    if (!CheckEvent(event)) return 0;
    // CheckEvent comes first because the event's number is the array index. Indexing the map
    // creates the type's entry on first use, so a caller can subscribe before the type is
    // registered in a layer.
    return _onSpecificScreenEvent[static_cast<size_t>(event)][type].Add(std::move(callback));
}

void UIFrame::RemoveEventForScreen(ScreenType type, OnScreenEvent event, EventToken token) {
    if (!CheckEvent(event)) return;
    auto& map = _onSpecificScreenEvent[static_cast<size_t>(event)];
    if (auto it = map.find(type); it != map.end()) it->second.Remove(token);
}

void UIFrame::RemoveAllEventsForScreen(ScreenType type, OnScreenEvent event) {
    if (!CheckEvent(event)) return;
    auto& map = _onSpecificScreenEvent[static_cast<size_t>(event)];
    if (auto it = map.find(type); it != map.end()) it->second.Clear();
}

UIFrame::EventToken UIFrame::AddEventForAllScreens(OnScreenEvent event,
                                                   std::function<void(UIScreenBase&)> callback) {
    if (!CheckEvent(event)) return 0;
    return _onScreenEvent[static_cast<size_t>(event)].Add(std::move(callback));
}

void UIFrame::RemoveEventForAllScreens(OnScreenEvent event, EventToken token) {
    if (CheckEvent(event)) _onScreenEvent[static_cast<size_t>(event)].Remove(token);
}

void UIFrame::OnScreenEventInternal(OnScreenEvent event, UIScreenBase& screen) {
    if (!IsValid(event)) return;
    const auto& map = _onSpecificScreenEvent[static_cast<size_t>(event)];
    // Subscribers to this screen type hear the event before the subscribers to all screens.
    if (auto it = map.find(screen.GetScreenType()); it != map.end()) it->second.Raise();
    _onScreenEvent[static_cast<size_t>(event)].Raise(screen);
}

void UIFrame::RequestUIInteractionBlock() {
    ++_screenBlockCount;
    if (platform::ui::Canvas* canvas = MainCanvas()) canvas->SetRaycasterEnabled(false);
}

// Blocks are counted because several can overlap. After two blocks the first unblock leaves 1 and
// the raycaster stays off; the second reaches 0 and turns it on. One unblock too many gives -1,
// which is put back to 0 so that the next block counts from there.
void UIFrame::RequestUIInteractionUnblock() {
    --_screenBlockCount;
    if (_screenBlockCount > 0) return;
    _screenBlockCount = 0;
    if (platform::ui::Canvas* canvas = MainCanvas()) canvas->SetRaycasterEnabled(true);
}

bool UIFrame::IsInteractable() const {
    platform::ui::Canvas* canvas = MainCanvas();
    return canvas && canvas->RaycasterEnabled();
}

UILayer* UIFrame::AddLayer(const std::string& newLayerName, LayerType newLayerType,
                           std::string_view beforeThisLayerName) {
    LayerInfo info;
    info.Name = newLayerName;
    info.LayerType = newLayerType;
    info.BackgroundBlockerColor = _uiSettings.backgroundBlockerColor;
    UILayer* layer = CreateLayer(std::move(info));
    // The new layer takes over the sibling index of the named one. If the name matches no layer,
    // or only the new one, it stays where CreateLayer put it.
    if (UILayer* before = GetLayerByName(beforeThisLayerName); before && before != layer)
        layer->GetObject().SetSiblingIndex(before->GetObject().SiblingIndex());
    return layer;
}

UILayer* UIFrame::GetLayerByName(std::string_view layerName) const {
    for (const auto& [name, layer] : _layersByName)
        if (name == layerName) return layer.Get();
    return nullptr;
}

UILayer* UIFrame::GetLayerByScreenType(ScreenType type) const {
    auto it = _layersByScreenType.find(type);
    return it == _layersByScreenType.end() ? nullptr : it->second.Get();
}

std::vector<UILayer*> UIFrame::GetAllLayers() const {
    std::vector<UILayer*> out;
    for (const auto& [name, layer] : _layersByName)
        if (UILayer* l = layer.Get()) out.push_back(l);
    return out;
}

void UIFrame::AddScreenInfo(UILayer* layer, const ScreenInfo& screenInfo) {
    if (!layer) return;
    // The layer has to take the info first, since its answer supplies the type that the map is
    // then searched for.
    ScreenType type = layer->AddScreenInfo(screenInfo);
    if (!type) return;
    if (UILayer* holder = GetLayerByScreenType(type)) {
        layer->RemoveScreenInfo(type); // leave nothing half-registered behind the exception
        ConfigurationError(GetObject(), "Screen " + type->shortName + " is registered in layers " +
                                            holder->Name() + " and " + layer->Name() + ".");
    }
    _layersByScreenType[type] = layer;
}

void UIFrame::RemoveScreenInfo(ScreenType type) {
    UILayer* layer = GetLayerByScreenType(type);
    if (!layer) {
        GameLog::LogError(kUiLogTag, "Layer not found for the screen type of " + type->shortName,
                          &GetObject());
        return;
    }
    // The map entry goes only when the layer reports the removal; otherwise the frame could no
    // longer find a screen its layer still holds.
    if (layer->RemoveScreenInfo(type)) _layersByScreenType.erase(type);
}

void UIFrame::Update() {
    // The key is ignored while interaction is blocked, so it can't close a popup during a
    // transition that holds a block.
    if (_isInitialized && _input && _input->BackPressed() && IsInteractable()) HandleBackKey();
}

void UIFrame::HandleBackKey() {
    // Walks from the layer created last to the first, passing over those that are not popups or
    // show nothing.
    for (auto it = _layersByName.rbegin(); it != _layersByName.rend(); ++it) {
        UILayer* layer = it->second.Get();
        if (!layer || !layer->IsPopup()) continue;
        std::vector<UIScreenBase*> visible = layer->GetVisibleScreens();
        if (visible.empty()) continue;
        // The highest sibling index counts as the top: of screens at 0, 3 and 1, the one at 3 is
        // chosen.
        auto top = std::ranges::max_element(visible, {},
                                            [](UIScreenBase* s) { return s->GetObject().SiblingIndex(); });
        ScreenType type = (*top)->GetScreenType();
        // A screen with no configured info stays open, just like one whose CloseWithEscape is off.
        if (const ScreenInfo* info = layer->GetConfiguredScreenInfo(type); info && info->CloseWithEscape)
            layer->CloseScreen(type);
        return; // the newest layer that shows a popup decides, closed or not
    }
}

} // namespace Corvane::UIFramework
