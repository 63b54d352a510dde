/*
 * Runs each play request as a group of coroutines sharing one Burst record. PlayDoober fixes both
 * end points in the panel's local space, then starts one IconRoutine per icon and a
 * CompletionRoutine that waits for them. Each IconRoutine borrows an icon from its template's
 * pool, moves it along the tween curve, reports its arrival and gives the icon back.
 * `_activePayloads` decides which callback ends a request: CompletionRoutine takes a burst out and
 * reports completion, while OnDisable empties the list and reports cancellation, so a listed burst
 * gets one or the other.
 */
#include "framework/toolbox/DooberPanel.h"

#include "framework/toolbox/CollectionPools.h"
#include "framework/toolbox/DooberElement.h"
#include "framework/toolbox/UiExtensions.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/resources/FieldReader.h"
#include "platform/tween/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Qor::UI {

// Held by shared_ptr in `_activePayloads` and in the frame of each of its routines, so it outlives
// the caller's payload and its own removal from the list.
struct DooberPanel::Burst {
    DooberPayload payload;
    Flight flight;
    int count = 0;
    // Failed icons count too: a missing template or copy logs an error and still adds one, so the
    // burst can complete.
    int finished = 0; // icon routines that ran to their end (a stopped one never does)
    Qor::Toolbox::CollectionPools::Lease<Qor::Toolbox::CollectionPools::List<platform::RoutineHandle>>
        routines;
};

DooberPanel::DooberPanel() = default;
DooberPanel::~DooberPanel() = default;

void DooberPanel::Awake() {
    _canvas = GetComponentInParent<platform::ui::Canvas>();
    _rectTransform = &Rect();
    m_RectProvider = std::make_unique<RectTransformProvider>();
    m_PointProvider = std::make_unique<Vector2Provider>();
    // Both built-in providers have priority 0, so a provider registered for the same type with a
    // higher priority is asked first. The map keeps plain pointers; the two unique_ptr members own
    // the objects.
    TryRegisterPositionProvider<platform::ui::RectTransform*>(m_RectProvider.get());
    TryRegisterPositionProvider<platform::Vec2>(m_PointProvider.get());
    if (!_defaultDooberTemplate) _defaultDooberTemplate = DooberElement::Create(GetObject());
}

void DooberPanel::OnDisable() {
    // Flights stop before their icons are destroyed. CompletionRoutine may wake from this, but
    // finds `finished` below `count` and reports nothing, which leaves the cancelling to the loop
    // below.
    StopAllRoutines();
    ClearPools();
    // Emptied before anyone is told, so a handler that plays a new request is not cancelled.
    std::vector<std::shared_ptr<Burst>> cancelled;
    cancelled.swap(_activePayloads);
    for (const auto& burst : cancelled)
        if (burst->payload.DooberCancelled) burst->payload.DooberCancelled();
}

void DooberPanel::OnDestroy() {
    // After OnDisable the map is already empty and this does nothing.
    ClearPools();
}

void DooberPanel::ReadFields(platform::resources::FieldReader& fields) {
    // Without this field the default curve stays, easing from 0 to 1 in one second. When present,
    // its keys replace the whole curve, and with it the flight time: a last key at time 2 gives
    // two-second flights.
    if (fields.Has("_tweenCurve")) {
        std::vector<platform::tween::Keyframe> keys;
        fields.ReadStructs("_tweenCurve", keys,
                           [](platform::tween::Keyframe& k, platform::resources::FieldReader& f) {
                               f.Read("time", k.time);
                               f.Read("value", k.value);
                               f.Read("inTangent", k.inTangent);
                               f.Read("outTangent", k.outTangent);
                           });
        _tweenCurve = platform::tween::AnimationCurve(std::move(keys));
    }
    fields.ReadRef("_defaultDooberTemplate", _defaultDooberTemplate);
}

std::optional<platform::Vec2>
DooberPanel::GetPositionFromProvider(const std::any& object, std::type_index keyType,
                                     const platform::render::Camera* camera) const {
    auto found = _positionProviders.find(keyType);
    if (found == _positionProviders.end()) return std::nullopt;
    // A provider that answers none passes the question to the next one in priority order; any
    // value ends the search, even the (0, 0) given for a null rectangle.
    for (IDooberPositionProvider* provider : found->second)
        if (auto position = provider->GetScreenPosition(object, camera)) return position;
    return std::nullopt;
}

std::optional<DooberPanel::Flight> DooberPanel::GetOriginAndTarget(const DooberPayload& payload) const {
    // Both lookups run before either is checked, but when both fail only the origin is logged.
    auto origin = GetPositionFromProvider(payload.Origin, payload.OriginType, payload.OriginCamera);
    auto target = GetPositionFromProvider(payload.Target, payload.TargetType, payload.TargetCamera);
    if (!origin) {
        platform::log::Errorf("Non-Fatal: Position is null for origin object '{}' of type '{}'",
                              DescribeDooberObject(payload.Origin), DooberTypeName(payload.OriginType));
        return std::nullopt;
    }
    if (!target) {
        platform::log::Errorf("Non-Fatal: Position is null for target object '{}' of type '{}'",
                              DescribeDooberObject(payload.Target), DooberTypeName(payload.TargetType));
        return std::nullopt;
    }
    const platform::ui::RectTransform* rect = _rectTransform.Get();
    platform::Vec2 from = *origin;
    platform::Vec2 to = *target;
    // Our canvases all draw in screen space: no camera takes part in the conversion.
    if (!rect || !rect->ScreenToLocal(*origin, from) || !rect->ScreenToLocal(*target, to)) {
        platform::log::Errorf("DooberPanel '{}' cannot map screen points into its rectangle",
                              GetObject().Path());
        return std::nullopt;
    }
    return Flight{{from.x, from.y, 0}, {to.x, to.y, 0}};
}

void DooberPanel::PlayDoober(const DooberPayload& payload, int count, float burstTime) {
    // The end points are worked out once for the whole burst, so a target that moves later is not
    // followed.
    auto flight = GetOriginAndTarget(payload);
    if (!flight || !IsActiveAndEnabled()) {
        if (flight)
            platform::log::Errorf("DooberPanel '{}' is switched off: nothing flies", GetObject().Path());
        // Told, so that a screen waiting for the burst does not wait for ever.
        if (payload.DooberCancelled) payload.DooberCancelled();
        return;
    }
    auto burst = std::make_shared<Burst>(
        Burst{payload, *flight, count, 0, Qor::Toolbox::ListPool::Get<platform::RoutineHandle>()});
    // Listed before any routine starts, because CompletionRoutine reports DooberCompleted only for
    // a burst it finds in this list.
    _activePayloads.push_back(burst);
    for (int i = 0; i < count; ++i) {
        // The casts keep this from being an integer division, which would give 0 for every icon.
        // With 5 icons and a burst time of 1, the delays are 0, 0.2, 0.4, 0.6 and 0.8 and the
        // shares 0.2 up to 1, so the last icon leaves before the burst time is over.
        float delay = static_cast<float>(i) / static_cast<float>(count) * burstTime;
        float share = static_cast<float>(i + 1) / static_cast<float>(count);
        burst->routines->push_back(StartRoutine(IconRoutine(burst, delay, share, i == 0)));
    }
    // Started last, since it walks the finished list of icon routines. With a count of 0 that list
    // is empty and the burst completes without a flight.
    StartRoutine(CompletionRoutine(burst));
}

// The burst is taken by value so that the coroutine frame owns a share of it across every wait. A
// reference would depend on the caller's variable, which is gone by the time the routine resumes.
platform::Routine DooberPanel::IconRoutine(std::shared_ptr<Burst> burst, float delay, float share,
                                           bool playEndClip) {
    if (delay > 0) co_await platform::WaitForSeconds{delay};
    DooberElement* templateElement = burst->payload.Template.Get();
    if (!templateElement) templateElement = _defaultDooberTemplate.Get();
    if (!templateElement) {
        platform::log::Errorf("DooberPanel '{}' has no icon template", GetObject().Path());
        ++burst->finished;
        co_return;
    }
    // From here on the template is needed only as a map key and for its clip names, which are
    // copied, so it may be destroyed while the icon is in the air.
    const DooberElement* poolKey = templateElement;
    const std::string animIn = templateElement->AnimIn;
    const std::string animOut = templateElement->AnimOut;
    Icon icon = PoolFor(*templateElement)->Get();
    if (DooberElement* element = icon.Get()) {
        element->SetSprite(burst->payload.Sprite);
        // A reused icon can still carry the scale and size of its last flight, so both are set
        // anew before it is placed.
        element->GetTransform().SetLocalScale({1, 1, 1});
        SizeIcon(*element, burst->payload.Size);
        PlaceIcon(*element, burst->flight.origin);
    } else {
        platform::log::Errorf("DooberPanel '{}' could not make an icon", GetObject().Path());
        ++burst->finished;
        co_return;
    }
    if (!animIn.empty()) co_await PlayClip(icon, animIn);

    const platform::Vec3 from = burst->flight.origin;
    const platform::Vec3 to = burst->flight.target;
    // The time of the curve's last key. The loop below runs its body at least once, so even a
    // curve of length 0 shows the icon at its start for a frame.
    const float duration = _tweenCurve.EndTime();
    float t = 0;
    do {
        // Clamped so that a curve which overshoots cannot carry the icon past either end: a value
        // of 1.2 counts as 1. From x = 100 to x = 300, p = 0.5 gives 200.
        float p = std::clamp(_tweenCurve.Evaluate(t), 0.0f, 1.0f);
        // The handle is asked again after each wait, as the icon may have been destroyed
        // meanwhile; the flight then runs out its time without drawing.
        if (DooberElement* element = icon.Get())
            PlaceIcon(*element, {from.x + (to.x - from.x) * p, from.y + (to.y - from.y) * p, 0});
        co_await platform::WaitForNextFrame{};
        t += GetEngine().GetTime().DeltaTime();
    } while (t < duration);
    // The loop seldom ends exactly on the last key: with a duration of 1, t may go from 0.98 to
    // 1.01, leaving the icon just short. It is put on the target and shown there for a frame
    // before the handler is told.
    if (DooberElement* element = icon.Get()) PlaceIcon(*element, to);
    co_await platform::WaitForNextFrame{};

    if (burst->payload.DooberReachedTarget) burst->payload.DooberReachedTarget(share);
    if (!IsActiveAndEnabled()) co_return; // the handler switched the panel off: the pools are gone
    // Only icon 0 gets `playEndClip`, so the arrival clip plays once per burst.
    if (playEndClip && !animOut.empty()) co_await PlayClip(icon, animOut);
    // Looked up again rather than kept from the start, because ClearPools may have destroyed the
    // pool during a wait.
    auto pool = _dooberPools.find(poolKey);
    if (pool != _dooberPools.end()) pool->second->Pool(icon);
    ++burst->finished;
}

platform::Routine DooberPanel::CompletionRoutine(std::shared_ptr<Burst> burst) {
    for (platform::RoutineHandle routine : *burst->routines)
        co_await routine;
    // Stopping the icons (the panel going off) wakes this routine too: only a burst whose
    // every icon ran to its end completes; the switch-off cancels the others.
    if (burst->finished < burst->count) co_return;
    // Removed before the handler runs, so ActivePayloadCount no longer includes this burst when
    // DooberCompleted is called. If OnDisable has already emptied the list, the burst is not found
    // and completion is not reported.
    auto it = std::find(_activePayloads.begin(), _activePayloads.end(), burst);
    bool wasActive = it != _activePayloads.end();
    if (wasActive) _activePayloads.erase(it);
    burst->routines.Dispose();
    if (wasActive && burst->payload.DooberCompleted) burst->payload.DooberCompleted();
}

// Icon and state name are taken by value, so they live in this routine's frame for the whole wait;
// the pointer to `state` captured below relies on that.
platform::Routine DooberPanel::PlayClip(Icon icon, std::string state) {
    DooberElement* element = icon.Get();
    auto* animator = element ? element->GetComponent<platform::tween::Animator>() : nullptr;
    if (!animator || !animator->HasState(state)) {
        platform::log::Errorf("Doober icon '{}' cannot play clip '{}': it has no Animator with that state",
                              element ? element->GetObject().Path() : std::string("(gone)"), state);
        co_return;
    }
    animator->Play(state);
    platform::Handle<platform::tween::Animator> player = animator;
    // Plain captures only: g++ 12 destroys a co_await operand's captured strings twice.
    const std::string* name = &state;
    platform::WaitUntil played{[player, name] {
        // The wait also ends when the animator is destroyed or has moved to another state, as this
        // clip's time would then never reach 1.
        const platform::tween::Animator* a = player.Get();
        if (!a) return true;
        auto info = a->GetCurrentState();
        return !info.IsName(*name) || info.normalizedTime >= 1;
    }};
    co_await std::move(played);
}

DooberPanel::IconPool* DooberPanel::PoolFor(DooberElement& templateElement) {
    auto found = _dooberPools.find(&templateElement);
    if (found != _dooberPools.end()) return found->second.get();
    platform::Handle<DooberElement> source = &templateElement;
    // The four callbacks make an icon, destroy it, put it away and take it out again. The template
    // is captured as a handle, so once it is gone the first one returns an empty icon, which
    // IconRoutine logs.
    auto pool = std::make_unique<IconPool>(
        [this, source]() -> Icon {
            const DooberElement* from = source.Get();
            DooberElement* copy = from ? from->MakeCopy(GetObject()) : nullptr;
            if (!copy) return {};
            copy->GetObject().SetAsFirstSibling(); // drawn beneath the panel's other children
            copy->GetObject().SetActive(true);
            return copy;
        },
        [](const Icon& icon) {
            if (DooberElement* element = icon.Get()) platform::Engine::Get().Destroy(&element->GetObject());
        },
        [](const Icon& icon) {
            if (DooberElement* element = icon.Get()) {
                // An idle icon lets go of its sprite; IconRoutine sets a new one on each use.
                element->SetSprite({});
                element->GetObject().SetActive(false);
            }
        },
        [](const Icon& icon) {
            if (DooberElement* element = icon.Get()) {
                element->GetObject().SetAsFirstSibling();
                element->GetObject().SetActive(true);
            }
        });
    return _dooberPools.emplace(&templateElement, std::move(pool)).first->second.get();
}

void DooberPanel::ClearPools() {
    for (auto& [key, pool] : _dooberPools)
        pool->ClearPool();
    _dooberPools.clear();
}

size_t DooberPanel::IconsInFlight() const {
    size_t lent = 0;
    for (const auto& [key, pool] : _dooberPools)
        lent += pool->Unpooled().size();
    return lent;
}

void DooberPanel::PlaceIcon(DooberElement& icon, platform::Vec3 panelLocal) const {
    // The point is relative to the panel's pivot; the icon's own layout already puts its pivot
    // at its anchor reference plus its anchored position, and the transform adds the rest.
    const platform::ui::RectTransform* rect = icon.RectTransform();
    const platform::ui::RectTransform* panel = _rectTransform.Get();
    if (!rect || !panel) return;
    platform::render::Rect area = panel->LocalRect();
    platform::Vec2 anchorMin = rect->AnchorMin(), anchorMax = rect->AnchorMax(), pivot = rect->Pivot();
    // The anchor reference in panel coordinates, with the pivot choosing the point between the two
    // anchors. For a panel with x = -400 and w = 800 and both anchors at 0, it is -400; an
    // anchored position of 10 and a wanted x of 100 then give a local position of 100 + 400 - 10 =
    // 490.
    platform::Vec2 reference{area.x + (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x) * area.w,
                             area.y + (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y) * area.h};
    platform::Vec2 anchored = rect->AnchoredPosition();
    icon.GetTransform().SetLocalPosition(
        {panelLocal.x - reference.x - anchored.x, panelLocal.y - reference.y - anchored.y, 0});
}

void DooberPanel::SizeIcon(DooberElement& icon, platform::Vec2 size) const {
    if (platform::ui::RectTransform* rect = icon.RectTransform())
        Qor::Toolbox::RectTransformExtensions::SetSize(*rect, size);
}

} // namespace Qor::UI
