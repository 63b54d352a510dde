#pragma once
// The start screen's two bonus-soldier offers. GoodGuyBoost draws an amount of soldiers (a short
// spin through the possible amounts) and gives it for a rewarded video; GoodGuyBoostWithGems sells
// a fixed amount for gems at a price that grows with the level.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class Text;
}

namespace Original::Widgets {

class GoodGuyBoost final : public platform::Component {
public:
    static constexpr std::string_view kDrawRoutine = "GoodGuyBoost.Draw";
    static constexpr float kDrawSeconds = 1.5f;
    static constexpr float kTickSeconds = 0.1f;

    platform::Handle<platform::ui::Text> label;
    int boost = 0;
    platform::Handle<platform::Object> button;

    // The amounts an offer can draw, none below one soldier.
    static std::vector<int> PossibleAmounts();
    const std::string& LabelText() const { return m_LabelText; }
    bool Interactable() const;

    void ButtonTapped();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    platform::Routine Draw();
    void SetLabel(int amount);
    void SetInteractable(bool on);

    std::vector<int> m_Amounts;
    std::string m_LabelText;
    int m_ClickToken = 0;
};

class GoodGuyBoostWithGems final : public platform::Component {
public:
    static constexpr std::string_view kSpawnRoutine = "GoodGuyBoostWithGems.Spawn";

    // A pulsing effect, running only while the offer is affordable.
    platform::Handle<platform::Component> uiScaleWave;
    platform::Handle<platform::ui::Text> unitAmountText;
    platform::Handle<platform::ui::Text> costText;
    platform::Handle<platform::Object> button;

    // The price at a level index.
    static int CostAt(int levelIndex);
    int Cost() const { return _cost; }
    bool Interactable() const;

    void ButtonTapped();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetInteractable(bool on);

    int _cost = 0;
    int m_ClickToken = 0;
};

} // namespace Original::Widgets
