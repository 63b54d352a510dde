#pragma once
// A sequence of tweens and nested animations with per-entry delays, started forward (toward the
// end state) or backward with one call. The backward run mirrors the forward timing, so the
// entry that finished last going forward starts first coming back. A root object and lists of
// renderers and objects are switched on with the animation and off once it is back in its begin
// state. The component's enabled flag runs the completion check, which raises the state events
// in the first frame in which no entry runs any more.
#include "framework/tween/Easing.h"
#include "framework/tween/MBTweenBase.h"
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"

#include <vector>

namespace MBTweens {

class MBTweenAnimationAbstract : public platform::Component {
public:
    virtual Qor::Event<>& OnEndStateSetEvent() = 0;
    virtual Qor::Event<>& OnBeginStateSetEvent() = 0;
    virtual bool IsAnimationRunning() const = 0;
    virtual void SetIsAnimationRunning(bool running) = 0;
    virtual bool IsInBeginState() const = 0;
    virtual bool IsInEndState() const = 0;
    virtual void SetEndState(float delay) = 0;
    virtual void SetBeginState(float delay) = 0;
    virtual void SetBeginStateImmediately() = 0;
    virtual void SetEndStateImmediately() = 0;
};

class MBTweenAnimation : public MBTweenAnimationAbstract {
public:
    struct AnimationEntry {
        platform::Handle<MBTweenAnimation> animation;
        float delay = 0;
    };
    struct TweenEntry {
        platform::Handle<MBTweenBase> tween;
        float delay = 0;
        bool isForwardOnlyTween = false; // left out of the backward run; snapped back instead
    };

    bool playOnAwake = false;
    bool needSortTweens = false;
    platform::Handle<platform::Object> rootToDeactivate;
    std::vector<platform::Handle<platform::render::MeshRenderer>> renderersToDeactivate;
    std::vector<AnimationEntry> animations;
    std::vector<TweenEntry> tweens;
    LoopType looping = LoopType::None;
    Qor::Event<> OnEndStateSet;
    Qor::Event<> OnBeginStateSet;
    std::vector<platform::Handle<platform::Object>> additionalsToDeactivate;

    Qor::Event<>& OnEndStateSetEvent() override { return OnEndStateSet; }
    Qor::Event<>& OnBeginStateSetEvent() override { return OnBeginStateSet; }
    bool IsAnimationRunning() const override { return m_Running; }
    void SetIsAnimationRunning(bool running) override { m_Running = running; }
    bool IsInBeginState() const override;
    bool IsInEndState() const override;
    bool IsReady() const { return m_Ready; }
    bool IsPaused() const { return m_Paused; }

    void SetEndState(float delay) override;
    void SetBeginState(float delay) override;
    void SetBeginStateImmediately() override;
    void SetEndStateImmediately() override;

    // Pause halts every tween where it is; Unpause carries on the runs that had not finished
    // (finished tweens stay at rest, so nothing completes twice). Nested animations go on.
    void Pause();
    void Unpause();

    // The end of the last entry, computed on first use and kept (-100 with no entries).
    float TotalDuration();
    // The same without forward-only tweens.
    float TotalReverseDuration();

    float DurationScale() const { return m_DurationScale; }
    // Also sets the scale of every tween and nested animation.
    void SetDurationScale(float scale);

    void SubscribeToEditorUpdates() {}
    void UnsubscribeFromEditorUpdates() {}

    void Awake() override;
    void Update() override;

private:
    static constexpr float kNotComputed = -100;

    void SortTweens(bool largestFirst);
    void ShowExtras(bool renderersAndAdditionals);
    void HideExtras();
    bool AnyEntryRunning() const;

    float m_TotalDuration = kNotComputed;
    float m_TotalReverseDuration = kNotComputed;
    float m_DurationScale = 1;
    bool m_Running = false;
    bool m_Ready = false;
    bool m_Paused = false;
};

// One animation to show and another to hide.
class MBTweenAnimationComposite : public MBTweenAnimationAbstract {
public:
    platform::Handle<MBTweenAnimationAbstract> showAnim;
    platform::Handle<MBTweenAnimationAbstract> hideAnim;

    Qor::Event<>& OnEndStateSetEvent() override;
    Qor::Event<>& OnBeginStateSetEvent() override;
    bool IsAnimationRunning() const override;
    // Not meaningful for a pair: throws NotImplementedError.
    void SetIsAnimationRunning(bool running) override;
    bool IsInBeginState() const override;
    bool IsInEndState() const override;
    void SetEndState(float delay) override;
    void SetBeginState(float delay) override;
    void SetBeginStateImmediately() override;
    void SetEndStateImmediately() override;

private:
    // The half asked for, or null (logged) when it is not set.
    MBTweenAnimationAbstract* Half(const platform::Handle<MBTweenAnimationAbstract>& half,
                                   const char* name) const;

    // Stands in for the events of a missing half, so listeners can still be added.
    Qor::Event<> m_Unwired;
};

} // namespace MBTweens
