/*
 * Routes shake requests to the Shaker on the same object. Awake registers the instance, installs
 * the gate hook and, in original-game mode, subscribes to the conquered and damage events; all of
 * them end in Shake. The event callbacks capture this component, so OnDestroy has to remove them.
 */
#include "level/props/CameraShaker.h"

#include "framework/commons/Shaker.h"
#include "level/course/CourseGateSupport.h"
#include "level/hud/TapTapUI.h"
#include "level/run/QvGameManager.h"
#include "platform/log/Log.h"
#include "shell/flow/CrowdContracts.h"

namespace {
platform::Handle<CameraShaker> g_Instance;
}

CameraShaker* CameraShaker::Instance() {
    return g_Instance.Get();
}

void CameraShaker::Awake() {
    g_Instance = this;
    _shaker = GetObject().GetComponent<Shaker>();
    // A gate in a section template cannot name the scene's camera: it gets the scene's shaker.
    CourseGateHooks::Get().playLightShake = [](platform::Object* shaker) {
        // A given object without a CameraShaker means no shake; the instance is used only when no
        // object is given.
        CameraShaker* camera = shaker ? shaker->GetComponent<CameraShaker>() : Instance();
        if (camera) camera->PlayLightShake();
    };
    auto& conquered = Crowd::IBattleZone::OnBattleZoneConquered();
    auto& damage = Level::Hud::TapTapUI::OnDamageIncreased();
    // Removing earlier subscriptions first keeps a repeated Awake from doubling the shakes.
    conquered.Remove(_conqueredToken);
    damage.Remove(_damageToken);
    _conqueredToken = _damageToken = 0;
    if (!QvGameManager::PreserveOriginalGame()) return;
    _conqueredToken =
        conquered.Add([this](Crowd::IBattleZone&) { Shake(_castleDoorPreset, "castleDoorPreset"); });
    _damageToken = damage.Add([this](float) { Shake(_tapPreset, "tapPreset"); });
}

void CameraShaker::OnDestroy() {
    Crowd::IBattleZone::OnBattleZoneConquered().Remove(_conqueredToken);
    Level::Hud::TapTapUI::OnDamageIncreased().Remove(_damageToken);
    // If another shaker has registered since, the instance and the hook are left to it.
    if (g_Instance.Get() == this) {
        g_Instance.Reset();
        CourseGateHooks::Get().playLightShake = nullptr;
    }
}

void CameraShaker::PlayLightShake() {
    Shake(_tapPreset, "tapPreset");
}

void CameraShaker::Shake(const ShakerPreset* preset, const char* which) {
    // The Shaker may be added after this component.
    if (!_shaker) _shaker = GetObject().GetComponent<Shaker>();
    Shaker* shaker = _shaker.Get();
    if (!shaker || !preset) {
        // A missing Shaker is reported ahead of a missing preset when both are absent.
        platform::log::Errorf("CameraShaker on '{}': no {}, shake skipped", GetObject().Name(),
                              shaker ? which : "Shaker on the object");
        return;
    }
    shaker->Shake(*preset, false);
}
