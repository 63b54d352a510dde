#pragma once
// The freeze offer of the final battle: 1 s (real time) after the battle starts, and only when
// the checks pass, a button offers to freeze every enemy for a rewarded video. Pressing it waits
// 0.75 s (real time), pauses play and requests the video; a success freezes the enemies. A level
// load, a game over or any conquered battle zone withdraws a pending offer.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/tween/Tween.h"

#include <string_view>

namespace platform {
class Object;
}
namespace Crowd {
class IBattleZone;
}
namespace MBTweens {
class MBTweenAnimationAbstract;
}
class QvGameManager;

namespace Level::Hud {

class FreezeRV final : public platform::Component {
public:
    static constexpr std::string_view kPlacement = "FreezeRV";
    static constexpr std::string_view kAlwaysOfferCohort = "Counter189";
    static constexpr int kFirstLevel = 2;
    static constexpr float kShowDelaySeconds = 1.0f;
    static constexpr float kPressDelaySeconds = 0.75f;

    // The offer; the button in it calls OnButtonClicked.
    platform::Handle<platform::Object> _container;
    platform::Handle<MBTweens::MBTweenAnimationAbstract> _anim;
    platform::tween::Tween _currentTween;

    bool OfferShown() const;
    // How often the offer's animation was restarted.
    int AnimRestarts() const { return m_AnimRestarts; }

    void ONFinalBattleStart();
    void DoReset();
    void OnButtonClicked();
    void ONComplete(bool success);

    void Start() override;
    void OnDestroy() override;

private:
    bool OfferAllowed() const;
    void Subscribe(QvGameManager& run);
    void FreezeOpponents();

    platform::Handle<QvGameManager> m_Run;
    Qor::Event<>::Token m_BattleToken = 0;
    Qor::Event<>::Token m_GameOverToken = 0;
    Qor::Event<>::Token m_LoadedToken = 0;
    Qor::Event<>::Token m_CompletedToken = 0;
    Qor::Event<Crowd::IBattleZone&>::Token m_ConqueredToken = 0;
    // Counts level loads and game overs: a press made before one of them is dropped.
    int m_Round = 0;
    int m_AnimRestarts = 0;
};

} // namespace Level::Hud
