/*
 * Lays out a scroll view's children edge to edge, then moves the content frame by frame until a
 * chosen child stands at the viewport's centre. Pointer events mostly set flags and record the
 * release velocity; Update reads them and either picks a target after a drag or glides towards the
 * one already picked. Distances to the centre are computed afresh from live positions. Update does
 * nothing until Initialize has found a panel. In infinite mode panels are shifted by whole content
 * lengths while the content scrolls on.
 */
#include "framework/ui/UIScrollSnap.h"

#include "framework/log/GameLog.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Corvane::UIFramework {

using platform::Vec2;
using platform::ui::RectTransform;
using Utility::LogWrapper::GameLog;

namespace {
float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
} // namespace

RectTransform* UIScrollSnap::Content() const {
    platform::ui::ScrollRect* scroll = _scrollRect.Get();
    return scroll ? scroll->Content() : nullptr;
}

RectTransform* UIScrollSnap::Viewport() const {
    platform::ui::ScrollRect* scroll = _scrollRect.Get();
    return scroll ? scroll->Viewport() : nullptr;
}

int UIScrollSnap::NumberOfPanels() const {
    RectTransform* content = Content();
    return content ? static_cast<int>(content->GetObject().ChildCount()) : 0;
}

void UIScrollSnap::Awake() {
    _scrollRect = GetObject().GetComponent<platform::ui::ScrollRect>();
}

float UIScrollSnap::AxisLength(Vec2 size) const {
    return _movementAxis == MovementAxis::Horizontal ? size.x : size.y;
}

// Half the viewport along the movement axis, zero across it. Subtracting a panel's position gives
// the content position that centres the panel: in a 1000 wide viewport with a panel at 600, 500 -
// 600 = -100.
Vec2 UIScrollSnap::CenterPoint() const {
    Vec2 view = Viewport() ? Viewport()->Size() : Vec2{};
    return _movementAxis == MovementAxis::Horizontal ? Vec2{view.x / 2, 0} : Vec2{0, view.y / 2};
}

// Adds the panel's position to the content's, then takes off the distance from the content's
// anchor to the viewport's centre. In a 1000 wide viewport with anchor x 0, content at -100 and a
// panel at 600, that is 600 - 100 - 500 = 0, a centred panel. A missing object or an index out of
// range also gives zero.
Vec2 UIScrollSnap::DisplacementFromCenter(int index) const {
    RectTransform* content = Content();
    RectTransform* viewport = Viewport();
    if (!content || !viewport || index < 0 || index >= static_cast<int>(PanelsRT.size()) || !PanelsRT[index])
        return {};
    Vec2 view = viewport->Size();
    Vec2 anchor = content->AnchorMin();
    return PanelsRT[index]->AnchoredPosition() + content->AnchoredPosition() -
           Vec2{view.x * (0.5f - anchor.x), view.y * (0.5f - anchor.y)};
}

// Fills both lists in one pass over the children, so an index names the same panel in each. A
// child without a RectTransform still takes a slot, which is why the loops over PanelsRT test for
// null.
void UIScrollSnap::RefreshPanels() {
    Panels.clear();
    PanelsRT.clear();
    RectTransform* content = Content();
    if (!content) return;
    const platform::Object& node = content->GetObject();
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        platform::Object* child = node.Child(i);
        if (child->IsDestroyed()) continue;
        Panels.emplace_back(child);
        PanelsRT.emplace_back(child->GetComponent<RectTransform>());
    }
}

void UIScrollSnap::Initialize(int startingIndex) {
    _startingPanel = startingIndex;
    if (!_scrollRect) _scrollRect = GetObject().GetComponent<platform::ui::ScrollRect>();
    RectTransform* content = Content();
    // On a first call, returning here leaves _initialized false, so Update stays idle until a
    // later call finds panels.
    if (!content || NumberOfPanels() == 0) return;
    _movementAxis = _scrollRect->Horizontal() ? MovementAxis::Horizontal : MovementAxis::Vertical;
    RefreshPanels();
    const bool horizontal = _movementAxis == MovementAxis::Horizontal;
    const Vec2 anchor = horizontal ? Vec2{0, 0.5f} : Vec2{0.5f, 0};
    const Vec2 size = contentItemSize;
    for (size_t i = 0; i < PanelsRT.size(); ++i) {
        RectTransform* panel = PanelsRT[i].Get();
        if (!panel) continue;
        const float at = static_cast<float>(i);
        panel->SetAnchors(anchor, anchor);
        panel->SetPivot({0.5f, 0.5f});
        panel->SetSizeDelta(size);
        // Centres sit half a panel into each slot: at width 400, panels 0, 1 and 2 stand at 200,
        // 600 and 1000 with no gap. On the vertical axis y grows with the index.
        panel->SetAnchoredPosition(horizontal ? Vec2{size.x * at + size.x / 2, 0}
                                              : Vec2{0, size.y * at + size.y / 2});
    }
    const float count = static_cast<float>(PanelsRT.size());
    // With its anchor and pivot both on the starting edge, the content's anchored position is the
    // offset of that edge from the viewport's, which CenterPoint relies on.
    content->SetAnchors(anchor, anchor);
    content->SetPivot(horizontal ? Vec2{0, 0.5f} : Vec2{0.5f, 0});
    content->SetSizeDelta(horizontal ? Vec2{size.x * count, size.y} : Vec2{size.x, size.y * count});

    if (infinitelyScroll) {
        _scrollRect->SetMovementType(platform::ui::ScrollRect::Movement::Unrestricted);
        _contentLength = AxisLength(content->SizeDelta());
        // Forced, since the content may still be where it was last recorded and the movement check
        // would skip the pass. It comes before the start position is worked out because wrapping
        // can shift the starting panel.
        HandleInfiniteScrolling(true);
    }

    const int last = static_cast<int>(PanelsRT.size()) - 1;
    if (startingIndex < 0 || startingIndex > last) {
        GameLog::LogError(kLogTag,
                          "Starting panel " + std::to_string(startingIndex) + " is out of range; using " +
                              std::to_string(std::clamp(startingIndex, 0, last)) + ".",
                          &GetObject());
        _startingPanel = std::clamp(startingIndex, 0, last);
    }
    const Vec2 start = CenterPoint() - PanelsRT[_startingPanel]->AnchoredPosition();
    content->SetAnchoredPosition(start);
    // Recording the start as the previous position keeps this jump out of the first velocity
    // Update computes.
    _previousContentAnchoredPosition = start;
    TargetPanel = NearestPanel = CurrentPanel = _startingPanel;
    _selected = true;
    _initialized = true;

    platform::Handle<UIScrollSnap> self(this);
    if (platform::ui::Button* button = previousButton.Get()) {
        // Clearing first keeps a second Initialize from making one click step twice. It also drops
        // listeners that others have put on the button.
        button->OnClick().RemoveAllListeners();
        button->OnClick().AddListener([self] {
            if (self) self->GoToPreviousPanel();
        });
    }
    if (platform::ui::Button* button = nextButton.Get()) {
        button->OnClick().RemoveAllListeners();
        button->OnClick().AddListener([self] {
            if (self) self->GoToNextPanel();
        });
    }
}

void UIScrollSnap::Update() {
    RectTransform* content = Content();
    if (!_initialized || !content || Panels.empty()) return;
    const platform::Time& time = GetEngine().GetTime();
    const float dt = useUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime();
    if (_selected) {
        // A press without a drag holds the glide until the pointer is up.
        if (!_dragging && !_pressing) SnapToPanel(dt);
    } else if (!_dragging) {
        SelectTargetPanel();
    }
    // Has to run before the position is recorded below: its movement check compares against the
    // previous frame's position, as the velocity does.
    HandleInfiniteScrolling(false);
    const Vec2 position = content->AnchoredPosition();
    // A paused game (dt 0) keeps the last velocity rather than dividing by zero.
    if (dt > 0) _velocity = (position - _previousContentAnchoredPosition) * (1.0f / dt);
    _previousContentAnchoredPosition = position;
}

// A tie keeps the lower index, since only a strictly smaller distance replaces the best. With no
// panels the last NearestPanel stands.
int UIScrollSnap::DetermineNearestPanel() {
    float best = std::numeric_limits<float>::infinity();
    int nearest = -1;
    for (int i = 0; i < static_cast<int>(PanelsRT.size()); ++i) {
        const float distance = Length(DisplacementFromCenter(i));
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    if (nearest >= 0) NearestPanel = nearest;
    return NearestPanel;
}

// Runs once per drag, because each path ends in GoToPanel, which sets _selected again. Take a
// release to the left in a row of four with panel 1 nearest. At x -120 it has passed the centre,
// so Next goes on to 2 and Previous settles on 1. At +120 Next settles on 1 and Previous steps
// back to 0.
void UIScrollSnap::SelectTargetPanel() {
    const int nearest = DetermineNearestPanel();
    const Vec2 d = DisplacementFromCenter(nearest);
    // Without speed there is no direction to follow, so a drag that ended at rest takes the
    // nearest panel under each rule.
    if (snapTarget == SnapTarget::Nearest || _releaseSpeed <= 0) {
        GoToPanel(nearest);
        return;
    }
    const bool previous = snapTarget == SnapTarget::Previous;
    // Per release direction: whether the nearest panel lies behind the release, and which way
    // that steps for each rule.
    switch (_releaseDirection) {
    case Direction::Up:
        if (previous ? d.y < 0 : d.y > 0) return previous ? GoToNextPanel() : GoToPreviousPanel();
        break;
    case Direction::Down:
        if (previous ? d.y > 0 : d.y < 0) return previous ? GoToPreviousPanel() : GoToNextPanel();
        break;
    case Direction::Left:
        if (previous ? d.x > 0 : d.x < 0) return previous ? GoToPreviousPanel() : GoToNextPanel();
        break;
    case Direction::Right:
        if (previous ? d.x < 0 : d.x > 0) return previous ? GoToNextPanel() : GoToPreviousPanel();
        break;
    }
    GoToPanel(nearest);
}

// Only records the choice; SnapToPanel does the moving in later updates and clamps a number that
// is out of range.
void UIScrollSnap::GoToPanel(int panelNumber) {
    TargetPanel = panelNumber;
    _selected = true;
    OnPanelSelected.Raise();
    // Left on, the scroll view's own momentum would pull against the glide. OnBeginDrag turns it
    // on again.
    if (platform::ui::ScrollRect* scroll = _scrollRect.Get()) scroll->SetInertia(false);
}

// Steps from the panel nearest the centre now, not from TargetPanel, so a second click early in a
// glide can choose the same target again. From the last of three panels it goes to 0 in infinite
// mode and stays at 2 otherwise.
void UIScrollSnap::GoToNextPanel() {
    const int nearest = DetermineNearestPanel();
    const int last = NumberOfPanels() - 1;
    int target = nearest + 1;
    if (nearest >= last) target = infinitelyScroll ? 0 : last;
    GoToPanel(target);
}

void UIScrollSnap::GoToPreviousPanel() {
    const int nearest = DetermineNearestPanel();
    const int last = NumberOfPanels() - 1;
    int target = nearest - 1;
    if (nearest <= 0) target = infinitelyScroll ? last : 0;
    GoToPanel(target);
}

void UIScrollSnap::SnapToPanel(float deltaTime) {
    RectTransform* content = Content();
    if (!content || PanelsRT.empty()) return;
    // Panels removed since the target was chosen: glide to the last one there is.
    TargetPanel = std::clamp(TargetPanel, 0, static_cast<int>(PanelsRT.size()) - 1);
    if (!PanelsRT[TargetPanel]) return;
    // Worked out anew each frame, so the goal follows a target panel that wrapping has shifted.
    const Vec2 goal = CenterPoint() - PanelsRT[TargetPanel]->AnchoredPosition();
    // The share of the remaining distance to cover: at speed 10 a frame of 0.02 s covers 0.2 of
    // it. The cap at 1 keeps frames longer than 0.1 s from overshooting the goal.
    const float t = std::clamp(deltaTime * snappingSpeed, 0.0f, 1.0f);
    const Vec2 position = content->AnchoredPosition();
    content->SetAnchoredPosition(position + (goal - position) * t);
    // The move above goes on closing the last gap after arrival, but the events stop. Gliding back
    // to the panel that was already current raises neither.
    if (CurrentPanel == TargetPanel) return;
    // Arrival is judged against the viewport's length along the movement axis.
    const float arrival = AxisLength(Viewport() ? Viewport()->Size() : Vec2{}) / 10;
    if (Length(DisplacementFromCenter(TargetPanel)) < arrival) {
        CurrentPanel = TargetPanel;
        OnPanelChanged.Raise();
    } else {
        OnPanelChanging.Raise();
    }
}

// Moves a panel lying more than half the content's length from the centre by one full length to
// the other side. Four panels of 400 give a length of 1600 and a half of 800, so a panel at 900
// goes to -700. Its index stays the same.
void UIScrollSnap::HandleInfiniteScrolling(bool forceUpdate) {
    RectTransform* content = Content();
    if (!infinitelyScroll || !content) return;
    const Vec2 position = content->AnchoredPosition();
    if (!forceUpdate && position == _previousContentAnchoredPosition) return;
    const bool horizontal = _movementAxis == MovementAxis::Horizontal;
    const float half = AxisLength(content->SizeDelta()) / 2;
    for (int i = 0; i < static_cast<int>(PanelsRT.size()); ++i) {
        RectTransform* panel = PanelsRT[i].Get();
        if (!panel) continue;
        const Vec2 d = DisplacementFromCenter(i);
        const float along = horizontal ? d.x : d.y;
        const Vec2 step = horizontal ? Vec2{_contentLength, 0} : Vec2{0, _contentLength};
        if (along > half)
            panel->SetAnchoredPosition(panel->AnchoredPosition() - step);
        else if (along < -half)
            panel->SetAnchoredPosition(panel->AnchoredPosition() + step);
    }
}

// An empty content accepts whatever index is given and clamps it to 0. The new panel gets no size
// or position here; that layout is done in Initialize.
platform::Object* UIScrollSnap::Add(std::string_view path, int index) {
    RectTransform* content = Content();
    const int count = NumberOfPanels();
    if (content && (count == 0 || (index >= 0 && index <= count))) {
        auto& resources = GetEngine().Service<platform::resources::Resources>();
        platform::Object* panel = resources.Instantiate(path, &content->GetObject());
        if (!panel) return nullptr;
        panel->SetSiblingIndex(std::clamp(index, 0, count));
        RefreshPanels();
        return panel;
    }
    GameLog::LogError(kLogTag, "Index must be an integer from 0 to " + std::to_string(count) + ".",
                      &GetObject());
    return nullptr;
}

void UIScrollSnap::Remove(int index) {
    const int count = NumberOfPanels();
    // Handled apart, because the range in the later message would read 0 to -1.
    if (count == 0) {
        GameLog::LogError(kLogTag, "There are no panels to remove.", &GetObject());
        return;
    }
    if (index < 0 || index > count - 1) {
        GameLog::LogError(kLogTag, "Index must be an integer from 0 to " + std::to_string(count - 1) + ".",
                          &GetObject());
        return;
    }
    // The content's own child order, which Panels mirrors since every change refreshes it.
    RefreshPanels();
    if (platform::Object* panel = Panels[static_cast<size_t>(index)].Get())
        GetEngine().DestroyImmediate(panel);
    RefreshPanels();
}

void UIScrollSnap::OnPointerDown(const platform::ui::PointerEventData&) {
    _pressing = true;
}

void UIScrollSnap::OnPointerUp(const platform::ui::PointerEventData&) {
    _pressing = false;
}

void UIScrollSnap::OnBeginDrag(const platform::ui::PointerEventData&) {
    if (platform::ui::ScrollRect* scroll = _scrollRect.Get()) scroll->SetInertia(true);
    _dragging = true;
    _selected = false;
}

void UIScrollSnap::OnDrag(const platform::ui::PointerEventData&) {
    OnPanelSelecting.Raise();
}

// The sign along the movement axis gives the direction, the length over both axes the speed: a
// horizontal release at (-300, 40) is Left at about 303. Zero velocity lands on Down or Left
// without effect, as SelectTargetPanel checks the speed first.
void UIScrollSnap::OnEndDrag(const platform::ui::PointerEventData&) {
    _dragging = false;
    const Vec2 velocity = _scrollRect ? _scrollRect->Velocity() : Vec2{};
    if (_movementAxis == MovementAxis::Vertical)
        _releaseDirection = velocity.y > 0 ? Direction::Up : Direction::Down;
    else
        _releaseDirection = velocity.x > 0 ? Direction::Right : Direction::Left;
    _releaseSpeed = Length(velocity);
}

} // namespace Corvane::UIFramework
