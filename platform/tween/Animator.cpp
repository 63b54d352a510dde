/*
 * Runs a state machine of clips, one playing state per layer, with time counted in clip lengths.
 * States, parameters and transitions are registered by name; a failed lookup is logged and the
 * call dropped. Each Update goes through Evaluate, which advances the layers and fires the events
 * they cross, then tries the transitions on layer 0, then passes each layer's time to its state's
 * sample callback. State switches go through Play, whose play count tells event firing already
 * under way to stop.
 */
#include "platform/tween/Animator.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace platform::tween {
namespace {
// A frame that covers more clip lengths than this fires only the last few loops' events.
constexpr int kMaxLoopsPerUpdate = 16;
} // namespace

std::string Animator::Where() const {
    return IsDestroyed() ? std::string("?") : GetObject().Path();
}

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < m_States.size(); ++i)
        if (m_States[i].name == name) return static_cast<int>(i);
    return -1;
}

Animator::State* Animator::StateOrError(std::string_view name, const char* what) {
    int i = FindState(name);
    if (i >= 0) return &m_States[static_cast<size_t>(i)];
    log::Errorf("Animator.{} on '{}': no state '{}'", what, Where(), name);
    return nullptr;
}

void Animator::AddState(std::string name, float lengthSeconds, bool loop, float speed) {
    if (FindState(name) >= 0) {
        log::Errorf("Animator.AddState on '{}': state '{}' exists already", Where(), name);
        return;
    }
    m_States.push_back({std::move(name), std::max(0.0f, lengthSeconds), loop, speed, {}, {}, {}});
    if (m_DefaultState < 0) m_DefaultState = 0;
}

void Animator::SetDefaultState(std::string_view name) {
    int i = FindState(name);
    if (i < 0)
        log::Errorf("Animator.SetDefaultState on '{}': no state '{}'", Where(), name);
    else
        m_DefaultState = i;
}

void Animator::AddEvent(std::string_view state, float normalizedTime, std::function<void()> callback) {
    if (State* s = StateOrError(state, "AddEvent")) {
        s->events.push_back({std::clamp(normalizedTime, 0.0f, 1.0f), std::move(callback)});
        // FireEvents walks this list in order, so it must stay sorted; the stable sort keeps
        // events at the same time in the order they were added.
        std::stable_sort(s->events.begin(), s->events.end(),
                         [](const Event& a, const Event& b) { return a.at < b.at; });
    }
}

void Animator::OnStateEnd(std::string_view state, std::function<void()> callback) {
    if (State* s = StateOrError(state, "OnStateEnd")) s->onEnd.push_back(std::move(callback));
}

void Animator::OnSample(std::string_view state, std::function<void(float)> sample) {
    if (State* s = StateOrError(state, "OnSample")) s->sample = std::move(sample);
}

void Animator::AddParameter(std::string name, ParameterType type, float defaultValue) {
    for (const auto& p : m_Parameters)
        if (p.name == name) {
            log::Errorf("Animator.AddParameter on '{}': parameter '{}' exists already", Where(), name);
            return;
        }
    if (type == ParameterType::Trigger) defaultValue = 0;
    m_Parameters.push_back({std::move(name), type, defaultValue});
}

const Animator::Parameter* Animator::Param(std::string_view name, const char* what) const {
    for (const auto& p : m_Parameters)
        if (p.name == name) return &p;
    log::Errorf("Animator.{} on '{}': no parameter '{}'", what, Where(), name);
    return nullptr;
}

Animator::Parameter* Animator::Param(std::string_view name, ParameterType type, const char* what) {
    auto* p = const_cast<Parameter*>(static_cast<const Animator*>(this)->Param(name, what));
    if (!p) return nullptr;
    // Bool and Trigger are interchangeable here, so SetBool works on a trigger. Float and Int are
    // not: SetFloat on an Int parameter logs an error and changes nothing.
    bool boolish = type == ParameterType::Bool || type == ParameterType::Trigger;
    bool matches =
        p->type == type || (boolish && (p->type == ParameterType::Bool || p->type == ParameterType::Trigger));
    if (!matches) {
        log::Errorf("Animator.{} on '{}': parameter '{}' has another type", what, Where(), name);
        return nullptr;
    }
    return p;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = Param(name, ParameterType::Float, "SetFloat")) p->value = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = Param(name, ParameterType::Int, "SetInteger")) p->value = static_cast<float>(value);
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = Param(name, ParameterType::Bool, "SetBool")) p->value = value ? 1.0f : 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
    if (auto* p = Param(name, ParameterType::Trigger, "SetTrigger")) p->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = Param(name, ParameterType::Trigger, "ResetTrigger")) p->value = 0;
}
// The getters check the name but not the type, so GetFloat also reads an Int or a Bool.
float Animator::GetFloat(std::string_view name) const {
    auto* p = Param(name, "GetFloat");
    return p ? p->value : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    auto* p = Param(name, "GetInteger");
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}
bool Animator::GetBool(std::string_view name) const {
    auto* p = Param(name, "GetBool");
    return p && p->value != 0;
}

void Animator::AddTransition(std::string_view from, std::string_view to, std::vector<Condition> conditions,
                             std::optional<float> exitTime) {
    int f = from.empty() ? -1 : FindState(from);
    int t = FindState(to);
    if ((!from.empty() && f < 0) || t < 0) {
        log::Errorf("Animator.AddTransition on '{}': no state '{}'", Where(), t < 0 ? to : from);
        return;
    }
    for (const auto& c : conditions)
        if (!Param(c.parameter, "AddTransition")) return;
    m_Transitions.push_back({f, t, std::move(conditions), exitTime});
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int s = FindState(state);
    if (s < 0) {
        log::Errorf("Animator.Play on '{}': no state '{}'", Where(), state);
        return;
    }
    size_t l = static_cast<size_t>(std::max(0, layer));
    if (l >= m_Layers.size()) m_Layers.resize(l + 1);
    Layer& target = m_Layers[l];
    target.state = s;
    // NaN, infinity and negative times start at 0. Values above 1 are kept, so 2.5 starts a
    // looping state halfway through its third loop.
    target.normalized = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0;
    target.fresh = true;
    ++target.playCount;
}

Animator::StateInfo Animator::GetCurrentState(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= m_Layers.size()) return {};
    const Layer& l = m_Layers[static_cast<size_t>(layer)];
    if (l.state < 0) return {};
    const State& s = m_States[static_cast<size_t>(l.state)];
    return {s.name, static_cast<float>(l.normalized), s.length, s.loop};
}

void Animator::Start() {
    // Leaves layer 0 alone when something was played on it before Start, so an early Play is not
    // overridden.
    if (m_DefaultState >= 0 && (m_Layers.empty() || m_Layers[0].state < 0))
        Play(m_States[static_cast<size_t>(m_DefaultState)].name);
}

void Animator::Update() {
    const Time& time = GetEngine().GetTime();
    Evaluate(m_UpdateMode == UpdateMode::UnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void Animator::Evaluate(float deltaSeconds) {
    for (size_t l = 0; l < m_Layers.size(); ++l)
        AdvanceLayer(l, static_cast<double>(deltaSeconds) * m_Speed);
    // Transitions come before sampling, so a state entered here is posed at its start in this same
    // update; its start events wait for the next Evaluate.
    RunTransitions();
    for (size_t l = 0; l < m_Layers.size(); ++l) { // a sample may play a state on a new layer
        if (m_Layers[l].state < 0) continue;
        const State& s = m_States[static_cast<size_t>(m_Layers[l].state)];
        if (!s.sample) continue;
        double n = m_Layers[l].normalized;
        // Looping states wrap, so 2.25 samples 0.25 and exactly 1 samples 0; the others hold at 1
        // once past the end.
        s.sample(static_cast<float>(s.loop ? n - std::floor(n) : std::min(n, 1.0)));
    }
}

void Animator::AdvanceLayer(size_t l, double delta) {
    Layer& layer = m_Layers[l];
    if (layer.state < 0) return;
    const State& s = m_States[static_cast<size_t>(layer.state)];
    double from = layer.normalized;
    double to = from;
    // With length 2 and speed 1, a delta of 0.5 moves 0.9 to 1.15. A zero length cannot be divided
    // by, so such a clip jumps to the next whole number and ends once per positive step.
    if (delta > 0)
        to = s.length > 0 ? from + delta * s.speed / s.length : std::max(from, std::floor(from) + 1);
    layer.normalized = std::max(0.0, to);
    bool inclusive = layer.fresh;
    // The flag and the new time are both stored before callbacks run. A callback that calls Play
    // sets them anew, and writing them afterwards would undo that.
    layer.fresh = false;
    FireEvents(l, from, layer.normalized, inclusive);
}

// Fires the events and clip ends between two normalized times in time order; stops when a
// callback plays another state on this layer.
bool Animator::FireEvents(size_t l, double from, double to, bool inclusive) {
    const uint32_t play = m_Layers[l].playCount;
    const size_t stateIndex = static_cast<size_t>(m_Layers[l].state);
    const bool loop = m_States[stateIndex].loop;
    // Each step covers the times after `from` up to and including `to`, so an event exactly on a
    // boundary fires in one step and not again in the next. A fresh play includes `from` too, or
    // an event at 0 would be missed.
    auto due = [&](double at) { return (inclusive ? at >= from : at > from) && at <= to; };
    auto stillPlaying = [&] { return m_Layers[l].playCount == play; };

    int64_t first = static_cast<int64_t>(std::floor(from));
    int64_t last = loop ? static_cast<int64_t>(std::floor(to)) : 0;
    // Going from 0.5 to 20.3 gives last 20 and first 4, so the events of loops 0 to 3 are skipped.
    first = std::max(first, last - kMaxLoopsPerUpdate);
    // A non-looping clip has just cycle 0, even when its time has run past 1. Starting there also
    // lets a Play at exactly 1 fire an event placed at 1.
    if (!loop) first = 0;
    for (int64_t cycle = first; cycle <= last; ++cycle) {
        // Callbacks may add events: index, and re-read the state each time.
        for (size_t e = 0; e < m_States[stateIndex].events.size(); ++e) {
            const Event& event = m_States[stateIndex].events[e];
            if (!due(static_cast<double>(cycle) + event.at) || !event.callback) continue;
            event.callback();
            if (!stillPlaying()) return false;
        }
        // The end comes between two cycles' events: from 0.9 to 1.1, an event at 0.95 fires, then
        // the end, then an event at 0. The second test keeps a non-looping clip played at exactly
        // 1 from ending at once.
        if (due(static_cast<double>(cycle) + 1) && !(inclusive && from == static_cast<double>(cycle) + 1)) {
            for (size_t e = 0; e < m_States[stateIndex].onEnd.size(); ++e) {
                if (m_States[stateIndex].onEnd[e]) m_States[stateIndex].onEnd[e]();
                if (!stillPlaying()) return false;
            }
        }
    }
    return true;
}

bool Animator::Holds(const Condition& c) const {
    const Parameter* p = nullptr;
    for (const auto& candidate : m_Parameters)
        if (candidate.name == c.parameter) p = &candidate;
    if (!p) return false;
    switch (c.mode) {
    case ConditionMode::If:
        return p->value != 0;
    case ConditionMode::IfNot:
        return p->value == 0;
    case ConditionMode::Greater:
        return p->value > c.threshold;
    case ConditionMode::Less:
        return p->value < c.threshold;
    case ConditionMode::Equals:
        return p->value == c.threshold;
    case ConditionMode::NotEqual:
        return p->value != c.threshold;
    }
    return false;
}

// Takes at most one transition per call: within each pass, the first match in the order they were
// added.
void Animator::RunTransitions() {
    if (m_Layers.empty() || m_Layers[0].state < 0 || m_Transitions.empty()) return;
    const Layer& layer = m_Layers[0];
    for (int pass = 0; pass < 2; ++pass) { // any-state transitions first
        for (const Transition& t : m_Transitions) {
            bool any = t.from < 0;
            if (any != (pass == 0)) continue;
            // An any-state transition into the current state is skipped; otherwise a bool
            // condition that stays true would restart the state on every update.
            if (any ? t.to == layer.state : t.from != layer.state) continue;
            // The time compared includes whole loops, so an exit time of 0.9 is also met at 1.2,
            // early in the second loop.
            if (t.exitTime && layer.normalized < *t.exitTime) continue;
            if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                             [this](const Condition& c) { return Holds(c); }))
                continue;
            // Triggers are cleared only once the transition has passed every test, so one blocked
            // by another condition keeps its trigger for later.
            for (const auto& c : t.conditions)
                for (auto& p : m_Parameters)
                    if (p.name == c.parameter && p.type == ParameterType::Trigger) p.value = 0;
            Play(m_States[static_cast<size_t>(t.to)].name);
            return;
        }
    }
}

} // namespace platform::tween
