#pragma once
// The set of unit upgrade buttons: attack, defense and raid attack (each may be absent). It
// prices every button at its next level, decides which raises are offered by video, spends gems
// with each statistic's transaction tag, raises the stored level, reports the raise through the
// analytics front and refreshes on a level change, a gem balance change or a loaded video.
//
// Video offers: every Show counts one step of a shared counter; after FORCE_RV_AFTER steps (with
// a video ready) every raise is offered by video until one is asked for or the screen hides. With
// the remote switch `separateUpgradeRVLock` each button counts its own raises instead. A refresh
// passes each button the same offer that its tap would act on.
#include "framework/di/InjectDescriptor.h"
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shell/player/PlayerModel.h"

#include <array>
#include <string_view>

class RandomSoundScript;
namespace Data {
class CurrencyData;
}

namespace Original {

class UpgradeUnitsButton;

enum class UpgradeStat { Attack = 0, Defense = 1, RaidAttack = 2 };

class UpgradeUnitsButtons final : public platform::Component,
                                  public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(UpgradeUnitsButtons, d) { d.Field(&UpgradeUnitsButtons::_playerModel); }

public:
    static constexpr int kStatCount = 3;

    platform::Handle<UpgradeUnitsButton> attackButton;
    platform::Handle<UpgradeUnitsButton> defenseButton;
    platform::Handle<UpgradeUnitsButton> raidAttackButton;
    platform::Handle<RandomSoundScript> soundScript;
    const Data::CurrencyData* priceCurrencyData = nullptr;

    // Raised at the end of every completion, success or not.
    Qor::Event<bool> OnUpgraded;

    int FORCE_RV_AFTER() const;
    bool IsForcedRV() const { return _isForcedRV; }
    int ForcedRVIndex() const { return _forcedRVIndex; }

    UpgradeUnitsButton* ButtonOf(UpgradeStat stat) const;
    // The stored level of a statistic and whether it may still rise.
    static int StoredLevel(UpgradeStat stat);
    static bool AtCap(UpgradeStat stat);

    // One display of the screen: advances the shared video counter, then refreshes.
    void Show();
    void UpdateButtons();
    void ResetForcedRV() { _isForcedRV = false; }
    // The tap on a statistic's button.
    void ButtonTapped(UpgradeStat stat);
    // The end of one raise: the video's answer, or true after a gem payment.
    void Complete(UpgradeStat stat, bool success);
    // Whether a tap on the statistic's button asks for a video.
    bool IsRVUpgrade(UpgradeStat stat) const;

    void Start() override;
    // Listening only while shown: the listeners drop on disable, before the scopes that own the
    // player model are torn down, and come back with a refresh.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Attach();
    void Detach();

    PlayerModel* _playerModel = nullptr;
    int _forcedRVIndex = 0;
    bool _isForcedRV = false;
    int _trackPrice = 0;
    bool m_Attached = false;
    bool m_Started = false;
    int m_LevelToken = 0;
    int m_CurrencyToken = 0;
    int m_VideoToken = 0;
};

} // namespace Original
