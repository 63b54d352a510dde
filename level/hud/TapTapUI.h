#pragma once
// The tap meter of the final battle: each tap fills a bar that drains over time and changes
// colour by level; a pulsing hand invites the first taps. Each tap reports the new level (not
// clamped) so the camera can shake.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform {
class Object;
}
namespace platform::ui {
class Image;
}
namespace Crowd {
class IBattleZone;
}
namespace LudrekVantorel::Commons::Controls {
class TouchManager;
}

namespace Level::Hud {

class TapTapUI final : public platform::Component {
public:
    static constexpr float kMediumFrom = 0.33f;
    static constexpr float kHighFrom = 0.66f;

    static Qor::Event<float>& OnDamageIncreased();

    platform::Handle<platform::Object> _window;
    platform::Handle<platform::ui::Image> _fill;
    float _tapPercentage = 0.1f;
    float _damageDescreaseSpeed = 0.5f;
    platform::Color _low{0.2f, 0.8f, 0.2f, 1};
    platform::Color _medium{1, 0.8f, 0.1f, 1};
    platform::Color _high{0.9f, 0.2f, 0.1f, 1};
    platform::Handle<platform::Object> _handContainer;
    int _hideAfterTaps = 3;
    float _handScaleOffset = 0.1f;
    float _tapAnimFreq = 8;
    platform::Vec3 _baseHandScale{1, 1, 1};
    int _tapCount = 0;
    float _damagePercentage = 0;

    // The zone watched; by default the zone this meter sits in. Not owned.
    void SetFinalBattleZone(Crowd::IBattleZone* zone);
    // The bar as last set (also without an image).
    float Fill() const { return m_Fill; }
    platform::Color BarColor() const { return m_Color; }
    bool WindowShown() const;
    bool HandShown() const;
    static platform::Color ColorFor(float level, platform::Color low, platform::Color medium,
                                    platform::Color high);

    void OnTouchDown();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnInit();
    void OnBattleInit();
    void ListenToTouch(bool listen);
    Crowd::IBattleZone* Zone() const;

    Crowd::IBattleZone* _finalBattleZone = nullptr;
    platform::Handle<platform::Component> m_ZoneComponent;
    bool m_ZoneIsComponent = false;
    platform::Handle<LudrekVantorel::Commons::Controls::TouchManager> m_Input;
    int m_InitToken = 0;
    int m_BattleToken = 0;
    int m_TouchToken = 0;
    float m_Fill = 0;
    platform::Color m_Color{};
};

} // namespace Level::Hud
