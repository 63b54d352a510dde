#pragma once
// The bonus multiplier wheel after a won level: an arrow swings under a row of multiplier
// labels, the label under it is highlighted and the video button reads the reward that
// multiplier would give. A tap stops the arrow and takes that multiplier: in the original game
// the level-completed screen asks for its "Multiplier" video; a newer-meta host gets it through
// its callback after a short pop of the label. The no-thanks control shows 3 s after the wheel
// (at once when ads are removed); in the original game it banks the plain reward and raises the
// level. No static reference: each host holds its own wheel.
#include "level/hud/ABonusWheel.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class LevelEndMultipliers;

namespace platform::ui {
class RectTransform;
class Text;
} // namespace platform::ui

namespace Original {

class BonusRVLabelScript;

class BonusRVScript final : public Level::Hud::ABonusWheel {
public:
    static constexpr float kSwingSpeed = 180; // degrees per second: one swing each 2 s
    static constexpr float kSwingReach = 75;  // the arrow's reach either side
    static constexpr float kCloseDelay = 3;   // seconds before the no-thanks control shows
    static constexpr std::string_view kShowCloseCall = "ShowClose";

    // Left to right as placed.
    std::vector<platform::Handle<BonusRVLabelScript>> labels;
    platform::Handle<BonusRVLabelScript> currentBonus;
    platform::Handle<platform::Object> parent;
    platform::Handle<platform::Object> closeButton;
    platform::Handle<platform::ui::RectTransform> arrow;
    platform::Handle<platform::ui::Text> buttonLabel;
    platform::Handle<platform::Object> button;
    const LevelEndMultipliers* _levelEndMultipliers = nullptr;
    bool clickable = false;
    float speed = 0;
    int bonus = 0;
    float totalBonus = 0;
    float angle = 0;

    // The button's text for a reward: "+" and the reward rounded up.
    static std::string ButtonText(float totalBonus);
    // The arrow's anchored x at `angle` degrees.
    static float ArrowX(float angleDegrees);

    void Show(std::function<void(float)> onRvButtonTapped) override;
    void Hide() override;
    void CancelButtonTapped() override;
    bool IsShown() const override;
    const platform::Object* VideoButton() const override { return button.Get(); }
    void BonusButtonTapped();
    void ShowClose();
    bool CloseShown() const;

    void Awake() override;
    void Update() override;

private:
    // Moves the arrow to `angle` and makes the label under it current.
    void Swing();
    void SetButtonInteractable(bool on) const;
    platform::Routine PopAndHandOver(float multiplier);

    std::function<void(float)> _onRvButtonTapped;
};

} // namespace Original
