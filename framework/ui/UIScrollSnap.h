#pragma once
// Turns a scroll view into a paged carousel: the content's children become equal panels in one
// row or column, a drag moves them freely, and after a release the control picks a target panel
// (by release direction and snapTarget) and glides the content until that panel is centred.
// Optional step buttons move one panel; infinite mode wraps panels around. Nothing moves until
// an owner calls Initialize. Panels and PanelsRT follow the content's children: Add and Remove
// refresh them.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/ui/EventHandlers.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::ui {
class Button;
class RectTransform;
class ScrollRect;
} // namespace platform::ui

namespace Corvane::UIFramework {

class UIScrollSnap final : public platform::Component,
                           public platform::ui::IPointerDownHandler,
                           public platform::ui::IPointerUpHandler,
                           public platform::ui::IBeginDragHandler,
                           public platform::ui::IDragHandler,
                           public platform::ui::IEndDragHandler {
public:
    enum class MovementAxis : uint8_t { Horizontal = 0, Vertical = 1 };
    enum class Direction : uint8_t { Up = 0, Down = 1, Left = 2, Right = 3 };
    enum class SnapTarget : uint8_t { Nearest = 0, Previous = 1, Next = 2 };

    static constexpr std::string_view kLogTag = "SimpleScrollSnap";

    platform::Vec2 contentItemSize{400, 250};
    bool infinitelyScroll = false;
    platform::Handle<platform::ui::Button> previousButton;
    platform::Handle<platform::ui::Button> nextButton;
    SnapTarget snapTarget = SnapTarget::Next;
    float snappingSpeed = 10;
    bool useUnscaledTime = false;

    Qor::Event<> OnPanelChanged;   // the glide reached its target
    Qor::Event<> OnPanelSelecting; // every drag step
    Qor::Event<> OnPanelSelected;  // a target was chosen
    Qor::Event<> OnPanelChanging;  // every frame of a glide not yet arrived

    int CurrentPanel = 0;
    int TargetPanel = 0;
    int NearestPanel = 0;
    std::vector<platform::Handle<platform::ui::RectTransform>> PanelsRT;
    std::vector<platform::Handle<platform::Object>> Panels;

    platform::ui::RectTransform* Content() const;
    platform::ui::RectTransform* Viewport() const;
    int NumberOfPanels() const;
    platform::ui::ScrollRect* ScrollView() const { return _scrollRect.Get(); }
    MovementAxis Axis() const { return _movementAxis; }
    bool IsSelected() const { return _selected; }
    bool IsDragging() const { return _dragging; }
    Direction ReleaseDirection() const { return _releaseDirection; }
    float ReleaseSpeed() const { return _releaseSpeed; }
    platform::Vec2 Velocity() const { return _velocity; }

    // Lays the panels out and centres panel startingIndex (clamped to the panels there are).
    void Initialize(int startingIndex = 0);
    void GoToPanel(int panelNumber);
    void GoToNextPanel();
    void GoToPreviousPanel();
    // Instantiates the template at `path` under the content at sibling position index, in
    // 0..NumberOfPanels; null and an error otherwise.
    platform::Object* Add(std::string_view path, int index);
    platform::Object* AddToFront(std::string_view path) { return Add(path, 0); }
    platform::Object* AddToBack(std::string_view path) { return Add(path, NumberOfPanels()); }
    void Remove(int index);
    void RemoveFromFront() { Remove(0); }
    void RemoveFromBack() { Remove(NumberOfPanels() > 0 ? NumberOfPanels() - 1 : 0); }

    // Where panel i sits relative to the viewport's centre, in content units.
    platform::Vec2 DisplacementFromCenter(int index) const;
    int DetermineNearestPanel();

    void Awake() override;
    void Update() override;
    void OnPointerDown(const platform::ui::PointerEventData& data) override;
    void OnPointerUp(const platform::ui::PointerEventData& data) override;
    void OnBeginDrag(const platform::ui::PointerEventData& data) override;
    void OnDrag(const platform::ui::PointerEventData& data) override;
    void OnEndDrag(const platform::ui::PointerEventData& data) override;

private:
    void RefreshPanels();
    void SelectTargetPanel();
    void SnapToPanel(float deltaTime);
    void HandleInfiniteScrolling(bool forceUpdate);
    platform::Vec2 CenterPoint() const;
    float AxisLength(platform::Vec2 size) const;

    int _startingPanel = 0;
    MovementAxis _movementAxis = MovementAxis::Horizontal;
    bool _dragging = false;
    bool _selected = true;
    bool _pressing = false;
    float _releaseSpeed = 0;
    float _contentLength = 0;
    Direction _releaseDirection = Direction::Up;
    platform::Handle<platform::ui::ScrollRect> _scrollRect;
    platform::Vec2 _previousContentAnchoredPosition;
    platform::Vec2 _velocity;
    bool _initialized = false;
};

} // namespace Corvane::UIFramework
