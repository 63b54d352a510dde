#pragma once
// A band across the track worth x1 to x5. The first own unit through it sets the end multiplier
// of the level's coins (cohort "Counter187") or, in other cohorts, sets the level's coins to a
// fixed reward scaled by the band. It then flashes from its locked to its unlocked colour.
#include "framework/util/Event.h"
#include "level/run/IInitializable.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <span>
#include <vector>

class Trigger2DListener;
namespace platform::audio {
class AudioSource;
}
namespace platform::physics {
class Collider2D;
}
namespace platform::render {
class MeshRenderer;
}
namespace platform::ui {
class Text;
}

class CoinMultiplier final : public platform::Component, public IInitializable {
public:
    static constexpr int kMinMultiplier = 1;
    static constexpr int kMaxMultiplier = 5;

    platform::Color _lockedColor{1, 1, 1, 1};
    platform::Color _unlockedColor{1, 1, 1, 1};
    float _toUnlockedSeconds = 0.5f;
    float _flashSpeed = 8.0f;
    int _multiplier = 1;
    platform::Handle<platform::ui::Text> _multiplierUI;
    // The band's sensor; the one on this object when not set.
    platform::Handle<Trigger2DListener> _trigger;
    std::vector<platform::Handle<platform::render::MeshRenderer>> _background2;
    platform::Handle<platform::Object> LeftGem;
    platform::Handle<platform::Object> RightGem;
    float newBalancingMultiplyer = 0;
    bool staircase = false;
    platform::Color flashLightColor{1, 1, 1, 1};
    // Played at the crossing when the sound is on; may be none.
    platform::Handle<platform::audio::AudioSource> audioSource;

    static bool ValidMultiplier(int value) { return value >= kMinMultiplier && value <= kMaxMultiplier; }
    // The other cohorts' reward factor of a band: x1..x5 give 1, 1.5, 2, 3, 4.
    static float NewBalancingFactor(int multiplier, float fallback);
    // floor(factor x the end reward of the player's next level).
    int NewBalancingReward() const;
    bool Unlocked() const { return _unlocked; }

    void Init() override;
    void SetColoredStepList(platform::Color sourceColor,
                            std::span<const platform::Handle<platform::render::MeshRenderer>> renderers);
    void SetBackground(platform::Color color);
    void SetMultiplierText();
    void NewBalancingReplacement();
    void OnTrigger(platform::physics::Collider2D& collider);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<platform::Handle<platform::render::MeshRenderer>> coloredStepList;
    bool _unlocked = false;
    float _timePassed = 0;
    // Set when the band's value is out of range: such a band never changes the reward.
    bool _refused = false;
    platform::Handle<Trigger2DListener> _subscribedTo;
    Qor::Event<platform::physics::Collider2D&>::Token _token = 0;
};
