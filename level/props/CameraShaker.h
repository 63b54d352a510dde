#pragma once
// The camera's shake front over the Shaker on the same object: a light tap shake for gates, and
// in the original-game mode a door shake when a battle zone is conquered and the tap shake when
// the tap-tap bar raises the damage.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace LudrekVantorel::Commons::Shake {
class Shaker;
class ShakerPreset;
} // namespace LudrekVantorel::Commons::Shake
namespace Crowd {
class IBattleZone;
}

class CameraShaker : public platform::Component {
public:
    using Shaker = LudrekVantorel::Commons::Shake::Shaker;
    using ShakerPreset = LudrekVantorel::Commons::Shake::ShakerPreset;

    static CameraShaker* Instance();

    // Data assets; a shake without its preset is skipped with an error.
    const ShakerPreset* _castleDoorPreset = nullptr;
    const ShakerPreset* _tapPreset = nullptr;

    void PlayLightShake();
    Shaker* GetShaker() const { return _shaker.Get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    void Shake(const ShakerPreset* preset, const char* which);

    platform::Handle<Shaker> _shaker;
    Qor::Event<Crowd::IBattleZone&>::Token _conqueredToken = 0;
    Qor::Event<float>::Token _damageToken = 0;
};
