/*
 * Starts groups of tweens and nested animations toward their end or begin state and reports when
 * they are done. A start call hands each entry its delay, sets m_Running and enables the
 * component; Update then polls the entries and, once none runs, raises the matching event and
 * loops or stops. The immediate setters jump to a state and cancel the check, so they raise
 * neither state event here. Entries whose handle is empty are skipped throughout. The composite
 * only forwards: end-state calls go to its show half, begin-state calls to its hide half.
 */
#include "framework/tween/MBTweenAnimation.h"

#include "platform/log/Log.h"

#include <algorithm>

namespace MBTweens {

void MBTweenAnimation::Awake() {
    // Content sets the scale before the entries' references resolve; pass it on now.
    if (m_DurationScale != 1) SetDurationScale(m_DurationScale);
    if (playOnAwake)
        SetEndState(0);
    else
        SetEnabled(false);
    m_Ready = true;
}

// Reorders the tweens list itself, and the order stays after the run. Entries with equal delays
// keep their relative order because the sort is stable.
void MBTweenAnimation::SortTweens(bool largestFirst) {
    auto byDelay = [largestFirst](const TweenEntry& a, const TweenEntry& b) {
        return largestFirst ? a.delay > b.delay : a.delay < b.delay;
    };
    std::stable_sort(tweens.begin(), tweens.end(), byDelay);
}

// A forward run shows everything; a backward run passes false and switches on only the root,
// leaving renderers and additional objects as they are.
void MBTweenAnimation::ShowExtras(bool renderersAndAdditionals) {
    if (platform::Object* root = rootToDeactivate.Get()) root->SetActive(true);
    if (!renderersAndAdditionals) return;
    for (const auto& renderer : renderersToDeactivate)
        if (renderer) renderer->SetEnabled(true);
    for (const auto& object : additionalsToDeactivate)
        if (object) object->SetActive(true);
}

void MBTweenAnimation::HideExtras() {
    if (platform::Object* root = rootToDeactivate.Get()) root->SetActive(false);
    for (const auto& renderer : renderersToDeactivate)
        if (renderer) renderer->SetEnabled(false);
    for (const auto& object : additionalsToDeactivate)
        if (object) object->SetActive(false);
}

void MBTweenAnimation::SetEndState(float delay) {
    ShowExtras(true);
    if (needSortTweens) SortTweens(true);
    for (const TweenEntry& entry : tweens) {
        MBTweenBase* tween = entry.tween.Get();
        if (!tween) continue;
        // A smooth tween carries on from wherever it is; the others are first put back to their
        // begin state. With largest delays sorted first, the earliest tween is reset last, so its
        // begin state is the one left standing if several tweens drive the same value.
        if (!tween->smooth) tween->SetBeginStateImmediately();
        // An entry delay of 0.5 with a call delay of 0.2 and a scale of 2 starts after 1.4. The
        // duration is passed unscaled, since the tween holds its own durationScale.
        tween->SetEndState((entry.delay + delay) * m_DurationScale, tween->duration);
    }
    for (const AnimationEntry& entry : animations) {
        MBTweenAnimation* animation = entry.animation.Get();
        if (!animation) continue;
        // Resetting the nested animation also hides its extras and clears its running flag; the
        // SetEndState that follows shows them again at once, before the delay has passed.
        animation->SetBeginStateImmediately();
        animation->SetEndState((entry.delay + delay) * m_DurationScale);
    }
    m_Running = true;
    SetEnabled(true);
}

void MBTweenAnimation::SetBeginState(float delay) {
    ShowExtras(false);
    if (needSortTweens) SortTweens(false);
    // Stays at -100 when there is no tween to run backward, but then no start time below is
    // computed from it.
    float reverse = TotalReverseDuration();
    for (const TweenEntry& entry : tweens) {
        MBTweenBase* tween = entry.tween.Get();
        if (!tween) continue;
        if (entry.isForwardOnlyTween) {
            tween->SetBeginStateImmediately();
            continue;
        }
        if (!tween->smooth) tween->SetEndStateImmediately();
        // Mirrors the forward timing by measuring from the end. With two tweens of duration 1,
        // delays 0 and 0.5 and scale 1, the total is 1.5: the first starts back at 1.5 - 1 = 0.5
        // and the second at 1.5 - 1.5 = 0.
        float start = reverse - (m_DurationScale * entry.delay + tween->duration * tween->durationScale) +
                      m_DurationScale * delay;
        tween->SetBeginState(start, tween->duration);
    }
    float total = TotalDuration();
    for (const AnimationEntry& entry : animations) {
        MBTweenAnimation* animation = entry.animation.Get();
        if (!animation) continue;
        // The nested animation must stand at its end before it can play back from there; this also
        // switches its extras on.
        animation->SetEndStateImmediately();
        animation->SetBeginState(total - (m_DurationScale * entry.delay + animation->TotalDuration()) +
                                 m_DurationScale * delay);
    }
    m_Running = true;
    SetEnabled(true);
}

void MBTweenAnimation::SetBeginStateImmediately() {
    if (needSortTweens) SortTweens(true);
    for (const TweenEntry& entry : tweens)
        if (MBTweenBase* tween = entry.tween.Get()) tween->SetBeginStateImmediately();
    for (const AnimationEntry& entry : animations)
        if (MBTweenAnimation* animation = entry.animation.Get()) animation->SetBeginStateImmediately();
    // Hidden only after the entries have been set, while SetEndStateImmediately shows the extras
    // before touching its entries.
    HideExtras();
    SetEnabled(false);
    m_Running = false;
}

void MBTweenAnimation::SetEndStateImmediately() {
    if (needSortTweens) SortTweens(true);
    ShowExtras(true);
    for (const TweenEntry& entry : tweens)
        if (MBTweenBase* tween = entry.tween.Get()) tween->SetEndStateImmediately();
    for (const AnimationEntry& entry : animations)
        if (MBTweenAnimation* animation = entry.animation.Get()) animation->SetEndStateImmediately();
    SetEnabled(false);
    m_Running = false;
}

void MBTweenAnimation::Pause() {
    for (const TweenEntry& entry : tweens)
        if (MBTweenBase* tween = entry.tween.Get()) tween->Stop();
    // Makes Update return early, so halted tweens are not taken for finished ones and no state
    // event is raised until Unpause.
    m_Paused = true;
}

void MBTweenAnimation::Unpause() {
    for (const TweenEntry& entry : tweens)
        if (MBTweenBase* tween = entry.tween.Get()) tween->Resume();
    m_Paused = false;
}

bool MBTweenAnimation::AnyEntryRunning() const {
    for (const TweenEntry& entry : tweens)
        if (const MBTweenBase* tween = entry.tween.Get(); tween && tween->Enabled()) return true;
    // A nested animation counts until its own Update has seen it finish. One that loops sets its
    // running flag again in that same Update, so it keeps the parent from completing.
    for (const AnimationEntry& entry : animations)
        if (const MBTweenAnimation* animation = entry.animation.Get();
            animation && animation->IsAnimationRunning())
            return true;
    return false;
}

void MBTweenAnimation::Update() {
    if (m_Paused) return;
    // Covers a component that is enabled with no run in progress, including the frame after a run
    // that did not loop: it switches itself off here.
    if (!m_Running) {
        SetEnabled(false);
        return;
    }
    if (AnyEntryRunning()) return;
    // Cleared before the events, so listeners already see the animation as stopped; a loop restart
    // below sets it again.
    m_Running = false;
    // The begin state is tested first, so an animation without any set entries, which passes this
    // test trivially, takes this branch after a forward run too. If neither state holds, no event
    // is raised and nothing restarts.
    if (IsInBeginState()) {
        OnBeginStateSet.Raise();
        switch (looping) {
        case LoopType::PingPong:
            SetEndState(0);
            break;
        case LoopType::Loop:
            // Loop repeats the direction just finished, here another backward run, whereas
            // PingPong turns round.
            SetBeginState(0);
            break;
        case LoopType::None:
            HideExtras();
            break;
        }
    } else if (IsInEndState()) {
        OnEndStateSet.Raise();
        switch (looping) {
        case LoopType::PingPong:
            SetBeginState(0);
            break;
        case LoopType::Loop:
            SetEndState(0);
            break;
        case LoopType::None:
            break;
        }
    }
}

bool MBTweenAnimation::IsInBeginState() const {
    for (const TweenEntry& entry : tweens)
        if (const MBTweenBase* tween = entry.tween.Get(); tween && !tween->IsInBeginState()) return false;
    for (const AnimationEntry& entry : animations)
        if (const MBTweenAnimation* animation = entry.animation.Get();
            animation && !animation->IsInBeginState())
            return false;
    return true;
}

bool MBTweenAnimation::IsInEndState() const {
    // An inactive root rules out the end state even when every tween has reached it. The begin
    // check has no such condition.
    if (rootToDeactivate && !rootToDeactivate->ActiveSelf()) return false;
    for (const TweenEntry& entry : tweens)
        if (const MBTweenBase* tween = entry.tween.Get(); tween && !tween->IsInEndState()) return false;
    for (const AnimationEntry& entry : animations)
        if (const MBTweenAnimation* animation = entry.animation.Get();
            animation && !animation->IsInEndState())
            return false;
    return true;
}

// An entry ends at its scaled duration plus its scaled delay, and the latest end wins: duration 2
// and delay 1, both at scale 1.5, give 4.5. The result is kept, so entries, delays and scale need
// to be in place before the first call. With no set entries the value stays at kNotComputed and is
// worked out again on each call.
float MBTweenAnimation::TotalDuration() {
    if (m_TotalDuration != kNotComputed) return m_TotalDuration;
    float total = kNotComputed;
    for (const TweenEntry& entry : tweens)
        if (const MBTweenBase* tween = entry.tween.Get())
            total = std::max(total, tween->duration * tween->durationScale + m_DurationScale * entry.delay);
    for (const AnimationEntry& entry : animations)
        if (MBTweenAnimation* animation = entry.animation.Get())
            total = std::max(total, animation->TotalDuration() + m_DurationScale * entry.delay);
    m_TotalDuration = total;
    return total;
}

float MBTweenAnimation::TotalReverseDuration() {
    if (m_TotalReverseDuration != kNotComputed) return m_TotalReverseDuration;
    float total = kNotComputed;
    for (const TweenEntry& entry : tweens)
        if (const MBTweenBase* tween = entry.tween.Get(); tween && !entry.isForwardOnlyTween)
            total = std::max(total, tween->duration * tween->durationScale + m_DurationScale * entry.delay);
    for (const AnimationEntry& entry : animations)
        if (MBTweenAnimation* animation = entry.animation.Get())
            total = std::max(total, animation->TotalDuration() + m_DurationScale * entry.delay);
    m_TotalReverseDuration = total;
    return total;
}

// Replaces whatever scale the entries had, and reaches deeper levels because nested animations
// pass it on in turn. Handles that are still empty are missed, which is why Awake applies it
// again.
void MBTweenAnimation::SetDurationScale(float scale) {
    m_DurationScale = scale;
    for (const TweenEntry& entry : tweens)
        if (MBTweenBase* tween = entry.tween.Get()) tween->durationScale = scale;
    for (const AnimationEntry& entry : animations)
        if (MBTweenAnimation* animation = entry.animation.Get()) animation->SetDurationScale(scale);
}

// Composite -----------------------------------------------------------------------------------

MBTweenAnimationAbstract*
MBTweenAnimationComposite::Half(const platform::Handle<MBTweenAnimationAbstract>& half,
                                const char* name) const {
    MBTweenAnimationAbstract* animation = half.Get();
    if (!animation)
        platform::log::Errorf("MBTweenAnimationComposite on '{}': {} is not set", GetObject().Path(), name);
    return animation;
}

Qor::Event<>& MBTweenAnimationComposite::OnEndStateSetEvent() {
    MBTweenAnimationAbstract* show = Half(showAnim, "showAnim");
    // Nothing in this class raises m_Unwired, so listeners added while the half is missing are not
    // moved to a half that is set later.
    return show ? show->OnEndStateSetEvent() : m_Unwired;
}

Qor::Event<>& MBTweenAnimationComposite::OnBeginStateSetEvent() {
    MBTweenAnimationAbstract* hide = Half(hideAnim, "hideAnim");
    return hide ? hide->OnBeginStateSetEvent() : m_Unwired;
}

bool MBTweenAnimationComposite::IsAnimationRunning() const {
    // Reads the handles directly instead of through Half, so polling a composite with a missing
    // half logs nothing. Either half running is enough.
    const MBTweenAnimationAbstract* show = showAnim.Get();
    const MBTweenAnimationAbstract* hide = hideAnim.Get();
    return (show && show->IsAnimationRunning()) || (hide && hide->IsAnimationRunning());
}

void MBTweenAnimationComposite::SetIsAnimationRunning(bool) {
    throw NotImplementedError("MBTweenAnimationComposite: IsAnimationRunning cannot be written");
}

bool MBTweenAnimationComposite::IsInBeginState() const {
    // The hide half answers because SetBeginState plays that one; a missing half is logged and
    // counts as not in the state.
    const MBTweenAnimationAbstract* hide = Half(hideAnim, "hideAnim");
    return hide && hide->IsInBeginState();
}

bool MBTweenAnimationComposite::IsInEndState() const {
    const MBTweenAnimationAbstract* show = Half(showAnim, "showAnim");
    return show && show->IsInEndState();
}

void MBTweenAnimationComposite::SetEndState(float delay) {
    // Only the show half is started; the hide half is neither stopped nor reset.
    if (MBTweenAnimationAbstract* show = Half(showAnim, "showAnim")) show->SetEndState(delay);
}

void MBTweenAnimationComposite::SetBeginState(float delay) {
    if (MBTweenAnimationAbstract* hide = Half(hideAnim, "hideAnim")) hide->SetBeginState(delay);
}

void MBTweenAnimationComposite::SetBeginStateImmediately() {
    if (MBTweenAnimationAbstract* hide = Half(hideAnim, "hideAnim")) hide->SetBeginStateImmediately();
}

void MBTweenAnimationComposite::SetEndStateImmediately() {
    if (MBTweenAnimationAbstract* show = Half(showAnim, "showAnim")) show->SetEndStateImmediately();
}

} // namespace MBTweens
