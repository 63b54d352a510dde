#include "level/course/BonusEnding.h"

#include "level/course/Coin.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "shell/flow/CrowdContracts.h"

// The builder arms its final zone in the frame that creates it, before anything has started:
// listening from creation on keeps that first arming from being missed.
void BonusEnding::Awake() {
    // Children wake after their parent: they are not active yet, so the search takes them all.
    std::vector<Coin*> coins;
    GetObject().GetComponentsInChildren<Coin>(coins, true);
    _coins.assign(coins.begin(), coins.end());
    Crowd::IBattleZone* zone = nullptr;
    if (platform::Object* object = _zone.Get())
        zone = object->GetComponent<Crowd::IBattleZone>();
    else
        zone = GetObject().GetComponentInParent<Crowd::IBattleZone>();
    auto* component = dynamic_cast<platform::Component*>(zone);
    if (!component) {
        platform::log::Errorf("BonusEnding on '{}': no BattleZone to follow", GetObject().Path());
        return;
    }
    _zoneComponent = component;
    zone->OnInit().Remove(_token);
    _token = zone->OnInit().Add([this] { OnZoneInit(); });
}

void BonusEnding::Start() {
    // Hidden until a zone arming shows it.
    if (!_decided) GetObject().SetActive(false);
}

void BonusEnding::OnDestroy() {
    if (Crowd::IBattleZone* zone = Zone()) zone->OnInit().Remove(_token);
    _zoneComponent.Reset();
}

Crowd::IBattleZone* BonusEnding::Zone() const {
    return dynamic_cast<Crowd::IBattleZone*>(_zoneComponent.Get());
}

void BonusEnding::OnZoneInit() {
    _decided = true;
    Crowd::IBattleZone* zone = Zone();
    const bool show = zone && zone->RemainingBadGuys() <= 0;
    if (show)
        for (const auto& handle : _coins)
            if (Coin* coin = handle.Get()) coin->Init();
    GetObject().SetActive(show);
}
