#pragma once
// The finger marker of the ad-creative test level: a hand image on a screen-space canvas that
// sits under the pointer while the finger is down and hides when it lifts.
#include "framework/commons/TouchManager.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform::ui {
class RectTransform;
}

namespace Level::AdTest {

class AdHand final : public platform::Component {
public:
    using TouchManager = LudrekVantorel::Commons::Controls::TouchManager;

    // Editor fields: the scene's touch input (TouchManager::instance when unset) and the hand.
    platform::Handle<TouchManager> _input;
    platform::Handle<platform::ui::RectTransform> _hand;

    // Subscribes to the touch events (again, if it had already) and hides the hand.
    void Awake() override;
    void OnDestroy() override;

private:
    void Show(bool shown);
    void MoveTo(platform::Vec2 screenPixels);
    void Unsubscribe();
    void OnDown();
    void OnUp();

    platform::Handle<TouchManager> m_Subscribed;
    int m_DownToken = 0;
    int m_MovedToken = 0;
    int m_UpToken = 0;
};

} // namespace Level::AdTest
