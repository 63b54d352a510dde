#pragma once
// The game side of the chest room: the rewards behind the chests (a shuffled copy of the
// default rewards plus the best one, the next attack or defense upgrade), granting them, the
// refill offer once the keys run out, and the way back to the main menu. The room's panel is
// the child `canvasGroup`; this host stays active so that its delayed calls run on.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/tween/Tween.h"

#include <span>
#include <string>
#include <vector>

class HoplitRV;
class TransactionInfo;
namespace platform::ui {
class CanvasGroup;
}

namespace Original {

class ChestRoomKeysManager;
class ChestRoomView;

class ChestRoomAdapter final : public platform::Component {
public:
    // None grants gems; the others raise that stored level by one.
    enum class UpgradeEnum { None = 0, Attack = 1, Defense = 2, Guys = 3 };

    struct RewardInfo {
        std::string Sprite;
        // The gems granted for None.
        int Amount = 0;
        UpgradeEnum UpgradeKind = UpgradeEnum::None;
    };

    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kNoThanksDelaySeconds = 3;
    static constexpr std::string_view kPlacement = "ChestRoom";
    // Self-play taps a chest (or declines the refill) this often, in unscaled seconds.
    static constexpr float kSelfPlayTapSeconds = 0.5f;

    static ChestRoomAdapter* Instance() { return s_instance.Get(); }

    platform::Handle<platform::ui::CanvasGroup> canvasGroup;
    platform::Handle<ChestRoomView> chestRoomView;
    platform::Handle<platform::Object> rvButton;
    platform::Handle<platform::Object> noThanksButton;
    // The rewarded-video entry on the refill button.
    platform::Handle<HoplitRV> _rv;
    std::vector<RewardInfo> defaultRewards;
    RewardInfo defaultBestReward;
    std::string guysUpgradeIcon;
    // The icons of the next attack and defense levels.
    std::string attackUpgradeIcon;
    std::string defenseUpgradeIcon;

    // The upgrade the best reward raises: attack while below its cap and below defense, else
    // defense while below its cap, else None (the default best reward).
    static UpgradeEnum GetNextUpgradeToUnlock();
    // "+50 gems", "Attack +1", ...
    static std::string Describe(const RewardInfo& reward);

    const RewardInfo& BestReward() const { return _bestReward; }
    std::span<const RewardInfo> RewardsLeft() const { return _rewardsLeft; }
    bool Shown() const;

    void Show();
    void Hide();
    // The reward the next opened chest holds; none when the list is spent.
    const RewardInfo* NextReward() const;
    void CollectReward(const TransactionInfo& info);
    void ShowButtons();
    void HideButtons();
    void OnRVClicked();
    void OnNoThanksClicked();
    void ONComplete(bool success);

    void SetKeysManager(ChestRoomKeysManager* manager) { m_Keys = manager; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    RewardInfo MakeBestReward() const;
    void SetButton(const platform::Handle<platform::Object>& button, bool shown);
    void SelfPlay();

    static inline platform::Handle<ChestRoomAdapter> s_instance;
    RewardInfo _bestReward;
    std::vector<RewardInfo> _rewardsLeft;
    platform::tween::Tween _buttonTweens;
    platform::tween::Tween m_Fade;
    ChestRoomKeysManager* m_Keys = nullptr;
    bool m_Awaiting = false; // a refill video is on its way
    float m_SelfPlayWait = 0;
    int m_RvToken = 0;
    int m_NoThanksToken = 0;
};

} // namespace Original
