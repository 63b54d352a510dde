#pragma once
// The hand of the touch tutorial: slides from one point of the in-level screen to another, again
// and again. Points are anchored positions relative to the in-level canvas's pivot.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform {
class Object;
}
namespace platform::ui {
class RectTransform;
}

namespace Level::Hud {

class TutorialHand final : public platform::Component {
public:
    platform::Handle<platform::Object> hand;
    platform::Handle<platform::ui::RectTransform> handTRN;
    platform::Handle<platform::ui::RectTransform> _startPos;
    platform::Handle<platform::ui::RectTransform> _endPos;
    float _speedSeconds = 1.0f;
    platform::Vec3 pos1{};
    platform::Vec3 pos2{};
    float startTime = 0;

    // Where the hand is (also without a rectangle to place).
    platform::Vec2 HandPosition() const { return m_HandPosition; }

    void StartTutorial();
    void StopTutorial();
    void RestartTutorialStep();
    void ShowStep(const platform::Vec3& fromPos, const platform::Vec3& toPos);
    platform::Vec3 ScreenPos(const platform::Vec3& worldPos) const;
    void Close();

    void Start() override;
    void Update() override;

private:
    float Now() const;
    void ResetToMarkers();

    platform::Vec2 m_HandPosition{};
};

} // namespace Level::Hud
