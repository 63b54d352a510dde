#pragma once
// A battle zone whose enemy count and conquest a test sets.
#include "shell/flow/CrowdContracts.h"

namespace hud_test {

class FakeZone final : public Crowd::IBattleZone {
public:
    void Init(const Crowd::BattleZoneInfo&) override {}
    void Clip(::ClippableTerrain*, int) override {}
    int RemainingBadGuys() const override { return remaining; }
    bool Conquered() const override { return conquered; }
    Qor::Event<>& OnInit() override { return m_Init; }
    Qor::Event<>& OnBattleInit() override { return m_BattleInit; }

    int remaining = 0;
    bool conquered = false;

private:
    Qor::Event<> m_Init;
    Qor::Event<> m_BattleInit;
};

} // namespace hud_test
