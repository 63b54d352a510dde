#pragma once
// The scene side of one castle building: the slot it stands in, its event hub, the repair
// effect and the view that turns the hub's events into looks, tweens and sounds.
#include "framework/util/Event.h"
#include "meta/raid/IHealth.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "shell/boot/CastleRaidData.h"

#include <functional>
#include <string>

class FeedbackData;

namespace Castle {

// One per building kind in the castle scene and the raid layouts. Taps on an empty slot hit the
// collider under EmptySlot.
class BuildingSlot final : public platform::Component {
public:
    BuildingType buildingType = BuildingType::Townhall;
    platform::Handle<platform::Object> EmptySlot;
    platform::Handle<platform::Object> LevelAnchor;
};

// The event hub of one building object; raised by the castle and the raid, read by the view.
class BuildingController final : public platform::Component {
public:
    Qor::Event<> OnBuild, OnUpgrade, OnDestroyed, OnCollect, OnDown;
    Qor::Event<BuildingController&> OnDamaged;
    Qor::Event<std::function<void()>> OnRepair;

    platform::Handle<platform::Object> TooltipAnchor, LevelAnchor, HpAnchor, AvatarSprite, AvatarGroup;
    Raid::IHealth* Health = nullptr;

    void Awake() override;
    void Initialize(Raid::IHealth& health) { Health = &health; }
    void NotifyBuild() { OnBuild.Raise(); }
    void NotifyUpgrade() { OnUpgrade.Raise(); }
    void NotifyDestroyed() { OnDestroyed.Raise(); }
    void NotifyCollect() { OnCollect.Raise(); }
    void NotifyDown() { OnDown.Raise(); }
    void NotifyDamage() { OnDamaged.Raise(*this); }
    // The view calls `onComplete` once the repair effect has played.
    void StartRepair(std::function<void()> onComplete) { OnRepair.Raise(std::move(onComplete)); }
};

// The repair effect. Its animation would report its end; here it ends after `duration` seconds.
class RepairVfxController final : public platform::Component {
public:
    float duration = 1.2f;
    bool IsComplete = true;

    void StartRepair();
    void NotifyComplete() { IsComplete = true; }
    void Update() override;

private:
    float m_Elapsed = 0;
};

class BuildingViewController final : public platform::Component {
public:
    platform::Handle<BuildingController> controller;
    platform::Handle<platform::Object> root, fullHealthVisual, destroyedVisual, downVisual;
    platform::Handle<platform::Object> hitVfx, upgradeVfx, buildVfx;
    platform::Handle<RepairVfxController> repairVfx;
    FeedbackData* buildFeedback = nullptr;
    FeedbackData* upgradeFeedback = nullptr;
    FeedbackData* destroyedFeedback = nullptr;
    FeedbackData* damagedFeedback = nullptr;
    float upgradePunch = 0.2f, collectPunch = 0.1f, damagePunch = 0.1f;

    void Awake() override;
    void OnDestroy() override;

private:
    void Build();
    void Upgrade();
    void Collect();
    void Damaged();
    void Destroyed();
    void Down();
    platform::Routine Repair(std::function<void()> onComplete);
    // Scales `root` around its rest scale: an oscillation of `vibrato` swings that fades out.
    void Punch(platform::Vec3 strength, float duration, int vibrato);
    void SetCollider(bool on);

    platform::Vec3 m_RestScale{1, 1, 1};
    bool m_Subscribed = false;
    int m_Tokens[7] = {};
};

} // namespace Castle
