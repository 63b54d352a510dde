#pragma once
// Plays doober requests: a burst of icons flying from the request's origin to its target along
// `_tweenCurve` (flight progress over game time; its last key's time is the flight's length).
// Positions come from providers registered by key type; the panel answers for UI rectangles
// and 2D screen points itself. Icons are pooled per template under the panel.
//
//   panel->PlayDoober(DooberPayload(coinSprite, {64, 64}, buttonRect, counterRect), 5, 1.0f);
//
// Switching the panel off stops every flight, destroys the icons and tells each unfinished
// request DooberCancelled. Providers are held by plain pointer: unregister one before it goes.
#include "framework/toolbox/DooberPayload.h"
#include "framework/toolbox/DooberPositionProvider.h"
#include "framework/toolbox/GenericPool.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/ui/UiComponent.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::resources {
class FieldReader;
}
namespace platform::ui {
class Canvas;
class RectTransform;
} // namespace platform::ui

namespace Qor::UI {

class DooberElement;

class DooberPanel final : public platform::ui::UiComponent {
public:
    DooberPanel();
    ~DooberPanel() override;

    const platform::tween::AnimationCurve& TweenCurve() const { return _tweenCurve; }
    void SetTweenCurve(platform::tween::AnimationCurve curve) { _tweenCurve = std::move(curve); }
    DooberElement* DefaultDooberTemplate() const { return _defaultDooberTemplate.Get(); }
    void SetDefaultDooberTemplate(DooberElement* element) { _defaultDooberTemplate = element; }

    // Adds the provider under key type T unless it is null or listed already; the list stays
    // sorted by priority, highest first, ties in registration order.
    template <class T> bool TryRegisterPositionProvider(IDooberPositionProviderOf<T>* provider) {
        if (!provider) return false;
        auto& list = _positionProviders[std::type_index(typeid(T))];
        IDooberPositionProvider* untyped = provider;
        if (std::find(list.begin(), list.end(), untyped) != list.end()) return false;
        list.push_back(untyped);
        std::stable_sort(list.begin(), list.end(), [](const auto* a, const auto* b) {
            return a->DooberProviderPriority() > b->DooberProviderPriority();
        });
        return true;
    }
    // Drops every provider of key type T.
    template <class T> bool UnregisterPositionProvider() {
        return _positionProviders.erase(std::type_index(typeid(T))) > 0;
    }
    template <class T> bool UnregisterPositionProvider(IDooberPositionProviderOf<T>* provider) {
        auto found = _positionProviders.find(std::type_index(typeid(T)));
        if (found == _positionProviders.end()) return false;
        auto& list = found->second;
        auto it = std::find(list.begin(), list.end(), static_cast<IDooberPositionProvider*>(provider));
        if (it == list.end()) return false;
        list.erase(it);
        return true;
    }

    void PlayDoober(const DooberPayload& payload) { PlayDoober(payload, 1, 0); }
    // `count` icons, icon i leaving after (i / count) x burstTime seconds. When a position
    // cannot be found nothing flies and the request is told DooberCancelled at once.
    void PlayDoober(const DooberPayload& payload, int count, float burstTime);

    // The first provider's answer for `object` under exactly `keyType`, or none.
    std::optional<platform::Vec2> GetPositionFromProvider(const std::any& object, std::type_index keyType,
                                                          const platform::render::Camera* camera) const;

    size_t ActivePayloadCount() const { return _activePayloads.size(); }
    // Icons lent out by the pools right now (flying or playing a clip).
    size_t IconsInFlight() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void ReadFields(platform::resources::FieldReader& fields);

private:
    using Icon = platform::Handle<DooberElement>;
    using IconPool = Qor::Toolbox::GenericPool<Icon>;
    struct Flight {
        platform::Vec3 origin;
        platform::Vec3 target;
    };
    struct Burst; // one playing request and its icon routines

    std::optional<Flight> GetOriginAndTarget(const DooberPayload& payload) const;
    platform::Routine IconRoutine(std::shared_ptr<Burst> burst, float delay, float share, bool playEndClip);
    platform::Routine CompletionRoutine(std::shared_ptr<Burst> burst);
    platform::Routine PlayClip(Icon icon, std::string state);
    IconPool* PoolFor(DooberElement& templateElement);
    void PlaceIcon(DooberElement& icon, platform::Vec3 panelLocal) const;
    void SizeIcon(DooberElement& icon, platform::Vec2 size) const;
    void ClearPools();

    platform::tween::AnimationCurve _tweenCurve = platform::tween::AnimationCurve::EaseInOut(0, 0, 1, 1);
    platform::Handle<DooberElement> _defaultDooberTemplate;
    std::unordered_map<std::type_index, std::vector<IDooberPositionProvider*>> _positionProviders;
    std::vector<std::shared_ptr<Burst>> _activePayloads;
    std::unordered_map<const DooberElement*, std::unique_ptr<IconPool>> _dooberPools;
    platform::Handle<platform::ui::Canvas> _canvas;
    platform::Handle<platform::ui::RectTransform> _rectTransform;
    std::unique_ptr<RectTransformProvider> m_RectProvider;
    std::unique_ptr<Vector2Provider> m_PointProvider;
};

} // namespace Qor::UI
