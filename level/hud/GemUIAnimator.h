#pragma once
// The flying gem icons of the in-level canvas: one icon per picked-up coin from the coin's place
// on screen to the gem counter, and bursts of up to 60 icons out of a source (the level-end
// chest, the leaderboard, survival rewards) after which the chest's gems shown in the world are
// hidden one by one.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/ui/Sprite.h"

#include <optional>
#include <string_view>
#include <vector>

namespace platform {
class Object;
}
namespace platform::ui {
class RectTransform;
}
class Coin;

namespace Level::Hud {

class GemUI;

class GemUIAnimator final : public platform::Component {
public:
    static constexpr int kMaxIcons = 60;
    static constexpr std::string_view kTemplate = "UI/Level/GemUI";
    static constexpr std::string_view kBurstRoutine = "BlastRoutine";

    static GemUIAnimator* instance() { return s_instance.Get(); }

    platform::Handle<platform::Object> container;
    int gemCounts = kMaxIcons;
    platform::Handle<platform::ui::RectTransform> _destination;
    platform::Handle<platform::ui::RectTransform> _blastSource;
    platform::ui::Sprite _guysIcon;
    bool smallRadius = false;
    std::vector<platform::Handle<platform::Object>> gemsAtChest;
    bool useGuyIcon = false;
    platform::Handle<platform::ui::RectTransform> initialDestination;
    // Screen points used when the rectangles are not set (a canvas built without them).
    platform::Vec2 destinationPoint{};
    platform::Vec2 blastSourcePoint{};

    void Show();
    void Hide();
    void Blast(int count);
    void CleanUpLevel();
    void RegisterGemAtChest(platform::Object& gem);
    void SetupBlastProperties(platform::ui::RectTransform* newSource, platform::ui::RectTransform* newDest,
                              bool small, bool guyIcon);
    void PickUp(platform::Vec2 screenStartPos);
    void PickUp(float x, float y) { PickUp({x, y}); }
    GemUI* Get(platform::Vec2 screenPos);

    // Icons spawned since the animator was made.
    int IconsSpawned() const { return m_Spawned; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    platform::Routine BurstRoutine();
    platform::Vec2 DestinationPosition() const;
    platform::Vec2 SourcePosition() const;
    void OnCoinPickedUp(Coin& coin);

    static inline platform::Handle<GemUIAnimator> s_instance;
    Qor::Event<Coin&>::Token m_CoinToken = 0;
    Qor::Event<>::Token m_ClearedToken = 0;
    int m_Spawned = 0;
};

} // namespace Level::Hud
