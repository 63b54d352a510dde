#pragma once
// One statistic's upgrade button: its next level, its gem price (the cost step times that level,
// rounded down in single precision) and whether the balance covers it, the video look or the
// price look, and the text colours by affordability. A statistic at its cap shows "max" and takes
// no tap.
#include "framework/tween/MBTweenAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <functional>
#include <vector>

class UpgradeProgressionData;

namespace platform::ui {
class Text;
}

namespace Original {

struct TextColoring {
    platform::Handle<platform::ui::Text> text;
    platform::Color affordableColor{1, 1, 1, 1};
    platform::Color notAffordableColor{1, 0.35f, 0.3f, 1};
};

class UpgradeUnitsButton final : public platform::Component {
public:
    bool isAffordable = false;
    int price = 0;
    // Raises of this statistic since its last video-only offer (with the separate lock on).
    int separateForcedRVIndex = 0;
    platform::Handle<platform::Object> button;
    const UpgradeProgressionData* progressionData = nullptr;
    const UpgradeProgressionData* progressionDataZun = nullptr;
    platform::Handle<MBTweens::MBTweenAnimation> _feedbackAnimation;
    platform::Handle<MBTweens::MBTweenAnimation> _feedbackNotEnoughAnimation;
    std::vector<TextColoring> colorings;
    platform::Handle<platform::ui::Text> priceLabel;
    platform::Handle<platform::ui::Text> levelLabel;
    platform::Handle<platform::Object> videoView;
    platform::Handle<platform::Object> priceView;

    bool IsAffordable() const { return isAffordable; }
    int Price() const { return price; }
    bool AtCap() const { return m_AtCap; }
    bool Interactable() const;
    bool VideoShown() const;
    bool PriceShown() const;
    const std::string& LevelText() const { return m_LevelText; }
    const std::string& PriceText() const { return m_PriceText; }

    // The price for a level by the mode's cost step (the original game's unless `zun`).
    int PriceFor(int nextLevel, bool zun) const;
    // Refreshes the button for `nextLevel`; `atCap` means the stored level cannot rise.
    void UpdateUpgradeButton(int nextLevel, bool forceRV, bool atCap = false);
    void ShowLevelText(int nextLevel);
    void UpdatePriceDisplay();
    void ApplyColoring();
    void PlayUpgradeFeedback();
    void PlayNotEnoughFeedback();
    // The click handler, never attached twice.
    void AddListener(std::function<void()> handler);
    void RemoveListener();

    void OnDestroy() override;

private:
    void SetInteractable(bool on);
    static void SetShown(const platform::Handle<platform::Object>& part, bool shown);

    bool m_AtCap = false;
    int m_ClickToken = 0;
    std::string m_LevelText;
    std::string m_PriceText;
};

} // namespace Original
