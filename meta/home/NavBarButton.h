#pragma once
// One tab button of a navigation bar. A tap raises OnClick and asks the publisher facade for an
// interstitial (the facade decides whether one shows). A locked tab takes no taps and reads
// "关卡 n" with the level that opens it. The animator's "Locked" and "Selected" follow the
// state; the optional selected and locked marks show it where no animation is set up.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>

namespace platform {
class Object;
}
namespace platform::tween {
class Animator;
}
namespace platform::ui {
class Button;
class Text;
} // namespace platform::ui

namespace Home {

class NavBarButton final : public platform::Component {
public:
    static constexpr const char* Locked = "Locked";
    static constexpr const char* Selected = "Selected";

    Qor::Event<> OnClick;
    platform::Handle<platform::ui::Button> button;
    platform::Handle<platform::tween::Animator> animator;
    platform::Handle<platform::ui::Text> lockText;
    platform::Handle<platform::Object> selectedMark;
    platform::Handle<platform::Object> lockedMark;
    bool IsSelected = false;
    bool IsLocked = false;

    // The text of a lock on a zero-based level index: the level number the player sees.
    static std::string LockText(int levelReq);

    void SetLocked(bool value, int levelReq);
    void SetSelected(bool value);
    void UpdateState();
    void OnButtonClicked();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

} // namespace Home
