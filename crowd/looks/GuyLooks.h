#pragma once
// The looks of one unit: its plain and cute models, made on first use from their templates and
// kept with the unit in its pool (only the one worn is active), the boss body of the cute one,
// and the unit's one health bar, reused when a boss or hero is set up again.
#include "crowd/units/UnitLooks.h"
#include "platform/core/Handle.h"

#include <string>

namespace Crowd {

class AppearanceScript;
class CuteBossScript;
class GuyController;
class OverlayHealthScript;

class GuyLooks final : public UnitLooks {
public:
    static constexpr const char* kHealthBarPath = "UI/OverlayHealth";

    // Template values: the look templates and the node looks hang under (the unit itself when
    // unset).
    std::string plainLook;
    std::string cuteLook;
    platform::Handle<platform::Object> anchor;

    AppearanceScript* Current() const { return m_Current; }
    AppearanceScript* Plain() const { return m_Plain; }
    AppearanceScript* Cute() const { return m_Cute; }
    CuteBossScript* BossBody() const { return m_Boss; }
    OverlayHealthScript* HealthBar() const { return m_Bar.Get(); }

    // UnitLooks.
    void AttachLook(GuyController& guy, bool useCute) override;
    void SetupLook(int attackLevel, int defenseLevel, bool isGood, bool cuteAnyway) override;
    bool HasBossBody() const override { return m_Boss != nullptr; }
    void InitBossBody() override;
    void BossAttack() override;
    void SetBossBodyEnabled(bool enabled) override;
    void ShowHealthBar(float maxHealth) override;
    void SetHealthBarMax(float maxHealth) override;
    void UpdateHealthBar(float health) override;
    void DropHealthBar() override;
    bool HasHealthBar() const override { return m_Bar.Get() != nullptr; }
    platform::Transform* Bow() const override;
    ArcherAnim* ArcherArm() const override { return m_Archer; }

    void Awake() override;

private:
    AppearanceScript* MakeLook(const std::string& path, bool& failed);

    // The looks hang under the unit and live as long as it does; pool returns renew handles,
    // so plain pointers are the stable link. The bar lives in the UI and is held by handle.
    platform::Object* m_Anchor = nullptr;
    AppearanceScript* m_Plain = nullptr;
    AppearanceScript* m_Cute = nullptr;
    AppearanceScript* m_Current = nullptr;
    CuteBossScript* m_Boss = nullptr;
    ArcherAnim* m_Archer = nullptr;
    platform::Handle<OverlayHealthScript> m_Bar;
    // A template that failed to load is reported once, not at every reset.
    bool m_PlainFailed = false;
    bool m_CuteFailed = false;
    bool m_BarFailed = false;
};

} // namespace Crowd
