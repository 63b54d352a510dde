#pragma once
// One named layer of the UI frame: the screens registered to it, keyed by their exact type.
// A layer runs the open and close sequence around each screen's own: it creates (and injects)
// screens on demand, takes one interaction block per open or close and gives it back when the
// screen's transition completes, destroys destroy-on-close screens, and on a popup layer keeps
// the backdrop directly below the top popup.
//
// The block is held by the completion the layer hands the screen: it is given back when the
// completion runs, and also when the completion is dropped uncalled (a screen that refuses to
// open, a hook that throws, a transition killed or destroyed), so input never stays off.
#include "framework/ui/ScreenTypes.h"
#include "framework/ui/UISettings.h"
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Corvane::UIFramework {

class PopupBackgroundBlocker;
class UIFrame;
class UIScreenBase;

class UILayer final : public platform::Component {
public:
    Qor::Event<> RequestUIInteractionBlock;
    Qor::Event<> RequestUIInteractionUnblock;

    // Registers the record's screens in order (creating the eager ones), then on a popup layer
    // creates the backdrop.
    void InitializeLayer(UIFrame& frame, LayerInfo layerInfo);
    // The type registered, or null after a logged refusal. Not added to the configured list.
    ScreenType AddScreenInfo(const ScreenInfo& screenInfo);
    // False (logged) while the screen is open or in transition; a closed instance is destroyed.
    bool RemoveScreenInfo(ScreenType type);

    UIScreenBase* OpenScreen(ScreenType type, std::shared_ptr<IScreenProperties> properties);
    template <class T> T* OpenScreen(std::shared_ptr<IScreenProperties> properties = nullptr) {
        return static_cast<T*>(OpenScreen(ScreenTypeOf<T>(), std::move(properties)));
    }
    void CloseScreen(ScreenType type);
    template <class T> void CloseScreen() { CloseScreen(ScreenTypeOf<T>()); }

    // The instance, or null when the type is not registered here or not instantiated.
    UIScreenBase* GetScreen(ScreenType type) const;
    template <class T> T* GetScreen() const { return static_cast<T*>(GetScreen(ScreenTypeOf<T>())); }
    const ScreenInfo* GetScreenInfo(ScreenType type) const;
    // The entry of the configured list whose template has this type (run-time registrations
    // are not in it).
    const ScreenInfo* GetConfiguredScreenInfo(ScreenType type) const;
    const LayerInfo& GetLayerInfo() const { return _layerInfo; }
    const std::string& Name() const { return _layerInfo.Name; }
    bool IsPopup() const { return _layerInfo.LayerType == LayerType::Popup; }

    // Registered types in registration order, instantiated or not.
    std::vector<ScreenType> GetAllScreenTypes() const { return _registrationOrder; }
    std::vector<UIScreenBase*> GetAllScreens() const;
    // Instantiated screens whose state is not Closed.
    std::vector<UIScreenBase*> GetVisibleScreens() const;
    bool IsAnyScreenVisible() const;

    PopupBackgroundBlocker* BackgroundBlocker() const { return _backgroundBlocker.Get(); }
    // A press on the backdrop: closes the top popup when its entry allows it.
    void OnBackgroundBlockerClick();

private:
    class BlockTicket;

    ScreenType Register(const ScreenInfo& screenInfo, std::optional<size_t> configuredIndex);
    UIScreenBase* CreateScreen(ScreenType type, const ScreenInfo& info);
    void AdoptScreen(ScreenType type, UIScreenBase& screen);
    void FinishClose(ScreenType type, platform::Handle<UIScreenBase> screen, BlockTicket& ticket);
    void RefreshBackdrop();

    std::unordered_map<ScreenType, platform::Handle<UIScreenBase>> _screensByType;
    std::unordered_map<ScreenType, ScreenInfo> _screenInfosByType;
    std::vector<ScreenType> _registrationOrder;
    // Parallel to _layerInfo.Screens: the type each configured entry registered (null: refused).
    std::vector<ScreenType> _configuredTypes;
    platform::Handle<PopupBackgroundBlocker> _backgroundBlocker;
    LayerInfo _layerInfo;
    platform::Handle<UIFrame> _uiFrame;
};

} // namespace Corvane::UIFramework
