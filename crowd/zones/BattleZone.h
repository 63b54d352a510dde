#pragma once
// The final battle zone of a level. Arming spawns the enemy army (one boss, or a formation);
// from then on, every targeting period, the zone looks for own units in its engage box: the
// first one found starts the final battle, and each pass pairs idle own units and idle zone
// enemies at random until every zone enemy is dead, which conquers the zone once.
#include "crowd/zones/BattleFormations.h"
#include "framework/util/Event.h"
#include "level/build/LevelTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "shell/flow/CrowdContracts.h"

#include <span>
#include <string>
#include <vector>

class IClipInitializable;

namespace Crowd {

class GuyController;

class BattleZone final : public platform::Component, public IBattleZone {
public:
    static constexpr float Width = 7.0f;
    // The unit template folder of the boss and the enemies.
    static std::string BossPath(ThemeType theme);

    // Template values.
    int maxGuysPerRow = BattleFormations::guysPerRow; // kept from the template, not read
    float distanceBetweenGuys = 0.5f;
    float yOffset = 0;
    platform::Vec2 engageZoneSize{Width, Height};
    float targetUpdateFrequenceSeconds = 0.25f;
    platform::Handle<platform::Object> endLevelMarker;

    // IBattleZone.
    void Init(const BattleZoneInfo& info) override;
    void Clip(::ClippableTerrain* terrain, int fingerId) override;
    int RemainingBadGuys() const override { return m_RemainingBadGuys; }
    bool Conquered() const override { return m_Conquered; }
    Qor::Event<>& OnInit() override { return m_OnInit; }
    Qor::Event<>& OnBattleInit() override { return m_OnBattleInit; }
    // Raised when every zone enemy is dead, before the static OnBattleZoneConquered.
    Qor::Event<>& OnConquered() { return m_OnConquered; }

    // Every enemy the last arming spawned, dead ones included.
    int TotalBadGuys() const { return static_cast<int>(m_ZoneBadGuys.size()); }
    int EnemiesCount() const { return m_EnemiesCount; }
    // The engage box, borders included.
    bool InBattleZone(float x, float y) const;
    platform::Vec3 LastMansPos() const { return m_LastMansPos; }
    // The formation the last army was drawn from (-1 for a boss).
    int Formation() const { return m_Formation; }
    // The zone enemies of the last arming, in spawn order (none once destroyed).
    GuyController* ZoneBadGuy(int index) const;

    // One targeting pass, as the clock runs it each period.
    void TargetingPass();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct ZoneGuy {
        platform::Handle<GuyController> guy;
        // Seen dying in this arming: a pooled unit handed out again stays counted as killed.
        bool killed = false;
    };

    void SpawnBoss(int count);
    void SpawnArmy(int count);
    void AddZoneGuy(GuyController& guy);
    void StartBattle(std::span<IGuyController* const> goodGuys);
    void Conquer();

    Qor::Event<> m_OnInit;
    Qor::Event<> m_OnConquered;
    Qor::Event<> m_OnBattleInit;
    Qor::Event<IGuyController&>::Token m_DieToken = 0;

    IClipInitializable* m_Clip = nullptr;
    std::vector<ZoneGuy> m_ZoneBadGuys;
    std::vector<GuyController*> m_AliveGoodGuys;
    std::vector<GuyController*> m_AliveBadGuys;
    std::vector<platform::Vec2> m_Positions;
    platform::Vec3 m_LastMansPos{};
    int m_EnemiesCount = 0;
    int m_RemainingBadGuys = 0;
    int m_Formation = -1;
    float m_UpdateTargetTimePassed = 0;
    bool m_Conquered = false;
    bool m_OnBattleInitDone = false;
};

} // namespace Crowd
