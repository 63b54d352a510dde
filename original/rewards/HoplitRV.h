#pragma once
// The entry of a rewarded-video offer, on its button: with ad-skip tickets switched on and one
// held, a ticket is spent in place of the video (after the ticket look's short play); otherwise
// the run loop shows the video. The button shows its video look or its ticket look by the
// tickets usable now, and follows the ticket balance.
#include "framework/di/InjectDescriptor.h"
#include "level/hud/HudServices.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/tween/Animator.h"

#include <functional>
#include <string_view>

#include "shell/player/PlayerModel.h"
namespace Data {
class CurrencyData;
}

class HoplitRV final : public platform::Component,
                       public Level::Hud::IRewardedOffer,
                       public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(HoplitRV, d) { d.Field(&HoplitRV::playerModel); }

public:
    static constexpr std::string_view kSkippingRoutine = "HoplitRV.UseHoplit";
    static constexpr std::string_view kHoplitUsedTrigger = "HoplitUsed";

    platform::Handle<platform::Object> _videoView;
    platform::Handle<platform::Object> _hoplitsView;
    // The ticket look's animator, when it has one: "HoplitUsed" plays the ticket being spent.
    platform::Handle<platform::tween::Animator> _hoplitsAnimator;
    float _hoplitDuration = 1;
    const Data::CurrencyData* _skipCurrencyData = nullptr;

    // Exactly one follows: a ticket is spent and `callback(true)` runs after the ticket look's
    // play, or the run loop shows the video and `callback` gets its result. A request while a
    // ticket is being spent replaces that one (its callback is not called, its ticket not spent).
    void Request(std::function<void(bool)> callback, std::string_view rewardedVideoPlacement) override;
    int GetHoplitsNum() const;
    void UpdateView();
    bool IsSpending() const { return m_Skipping; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Attach();
    void HandleCurrencyChange(const Data::CurrencyData& currency);
    platform::Routine UseHoplit(std::function<void(bool)> callback);

    PlayerModel* playerModel = nullptr;
    bool m_Skipping = false;
    int m_CurrencyToken = 0;
};

// Shows its object only while ad-skip tickets are switched on.
class HoplitsVisible final : public platform::Component {
public:
    void Start() override;
};
