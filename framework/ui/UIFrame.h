#pragma once
// The root of every screen: one canvas object "[UIFrame]" holding named layers bottom to top.
// Game code opens, closes and queries screens by their exact type; the frame finds the layer
// that holds the type and the layer runs the sequence. While any open or close is in its
// transition, the frame's canvas takes no pointers. The back key closes the top popup of the
// newest popup layer that shows one, when its configured entry allows it. Misuse (a screen
// that is not closed, not open, not registered) is refused with an error under "UIFrame".
#include "framework/ui/ScreenTypes.h"
#include "framework/ui/UISettings.h"
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::input {
class Input;
}
namespace platform::render {
class Camera;
}
namespace platform::ui {
class Canvas;
}

namespace Corvane::UIFramework {

class UILayer;
class UIScreenBase;

class UIFrame final : public platform::Component {
public:
    using EventToken = Qor::Event<>::Token;
    static constexpr int _maxScreenEvents = static_cast<int>(kScreenEventCount);

    // Keeps a copy of the settings and the canvas; nothing else.
    void Construct(const UISettings& uiSettings, platform::ui::Canvas& canvas);
    // Creates the layers and their eager screens (their injection is the composing scope's). With
    // a camera, the canvas faces it and takes its sorting from the settings again. Two layers of
    // one name, or one screen type in two layers, are configuration errors: logged, then thrown
    // (std::logic_error).
    void Initialize(platform::render::Camera* camera = nullptr);
    bool IsInitialized() const { return _isInitialized; }

    // Null when no layer holds the type (silently), or after a logged refusal.
    UIScreenBase* Open(ScreenType type, std::shared_ptr<IScreenProperties> properties = nullptr);
    template <class T> T* Open(std::shared_ptr<IScreenProperties> properties = nullptr) {
        return static_cast<T*>(Open(ScreenTypeOf<T>(), std::move(properties)));
    }
    void Close(ScreenType type);
    template <class T> void Close() { Close(ScreenTypeOf<T>()); }
    // Closes and answers true only when the screen is Opened.
    bool TryClose(ScreenType type);
    template <class T> bool TryClose() { return TryClose(ScreenTypeOf<T>()); }
    bool IsOpen(ScreenType type) const;
    template <class T> bool IsOpen() const { return IsOpen(ScreenTypeOf<T>()); }
    // Instantiated and not Closed (opening, open or closing).
    bool IsVisible(ScreenType type) const;
    template <class T> bool IsVisible() const { return IsVisible(ScreenTypeOf<T>()); }
    UIScreenBase* GetScreen(ScreenType type) const;
    template <class T> T* GetScreen() const { return static_cast<T*>(GetScreen(ScreenTypeOf<T>())); }

    // Per-type callbacks run for screens of exactly that type, before the all-screens ones.
    EventToken AddEventForScreen(ScreenType type, OnScreenEvent event, std::function<void()> callback);
    void RemoveEventForScreen(ScreenType type, OnScreenEvent event, EventToken token);
    // Drops every per-type callback of that type and event.
    void RemoveAllEventsForScreen(ScreenType type, OnScreenEvent event);
    template <class T> EventToken AddEventForScreen(OnScreenEvent event, std::function<void()> callback) {
        return AddEventForScreen(ScreenTypeOf<T>(), event, std::move(callback));
    }
    template <class T> void RemoveEventForScreen(OnScreenEvent event, EventToken token) {
        RemoveEventForScreen(ScreenTypeOf<T>(), event, token);
    }
    template <class T> void RemoveAllEventsForScreen(OnScreenEvent event) {
        RemoveAllEventsForScreen(ScreenTypeOf<T>(), event);
    }
    EventToken AddEventForAllScreens(OnScreenEvent event, std::function<void(UIScreenBase&)> callback);
    void RemoveEventForAllScreens(OnScreenEvent event, EventToken token);

    // A counted switch of the canvas's pointer input; unblocking never counts below 0.
    void RequestUIInteractionBlock();
    void RequestUIInteractionUnblock();
    bool IsInteractable() const;
    int BlockCount() const { return _screenBlockCount; }

    // A layer made at run time, drawn directly below `beforeThisLayerName` when that exists.
    UILayer* AddLayer(const std::string& newLayerName, LayerType newLayerType,
                      std::string_view beforeThisLayerName);
    UILayer* GetLayerByName(std::string_view layerName) const;
    UILayer* GetLayerByScreenType(ScreenType type) const;
    template <class T> UILayer* GetLayerByScreenType() const {
        return GetLayerByScreenType(ScreenTypeOf<T>());
    }
    // In creation order.
    std::vector<UILayer*> GetAllLayers() const;
    // A registration the back key does not know (it is not in the layer's configured list).
    void AddScreenInfo(UILayer* layer, const ScreenInfo& screenInfo);
    void RemoveScreenInfo(ScreenType type);
    template <class T> void RemoveScreenInfo() { RemoveScreenInfo(ScreenTypeOf<T>()); }

    platform::ui::Canvas* MainCanvas() const { return _mainCanvas.Get(); }
    platform::render::Camera* UICamera() const { return _camera; }
    const UISettings& Settings() const { return _uiSettings; }

    // Reached from every screen's ScreenEvent and from the layers as they create screens.
    void OnScreenEventInternal(OnScreenEvent event, UIScreenBase& screen);

    // Watches the back key.
    void Update() override;

private:
    UILayer* CreateLayer(LayerInfo layerInfo);
    static bool IsValid(OnScreenEvent event) {
        return static_cast<int>(event) >= 0 && static_cast<int>(event) < _maxScreenEvents;
    }
    bool CheckEvent(OnScreenEvent event) const;
    void HandleBackKey();

    platform::Handle<platform::ui::Canvas> _mainCanvas;
    platform::render::Camera* _camera = nullptr; // not owned; the canvas's world camera
    UISettings _uiSettings;
    std::vector<std::pair<std::string, platform::Handle<UILayer>>> _layersByName;
    std::unordered_map<ScreenType, platform::Handle<UILayer>> _layersByScreenType;
    std::array<std::unordered_map<ScreenType, Qor::Event<>>, kScreenEventCount> _onSpecificScreenEvent;
    std::array<Qor::Event<UIScreenBase&>, kScreenEventCount> _onScreenEvent;
    platform::input::Input* _input = nullptr;
    int _screenBlockCount = 0;
    bool _isInitialized = false;
};

} // namespace Corvane::UIFramework
