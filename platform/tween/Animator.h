#pragma once
// A stand-in for a state-machine animator: named states, each a clip of some length that loops
// or not, played on layers. It moves normalized time on (1 is one clip length; it keeps growing
// past 1, the integer part counting loops), fires events at normalized times and at each clip
// end, samples the state through a callback that poses whatever it animates, and follows
// transitions on parameters and exit times. There is no blending: a cross-fade is a Play.
//
// Play takes effect at once: GetCurrentState answers the new state straight away, and
// Evaluate(0) samples it and fires its events at the start time without moving time on.
// Transitions run on layer 0 only; any-state transitions are checked first.
#include "platform/core/Component.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::tween {

class Animator final : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };
    enum class ParameterType { Float, Int, Bool, Trigger };
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Condition {
        std::string parameter;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0;
    };

    struct StateInfo {
        std::string_view name; // empty when nothing plays
        float normalizedTime = 0;
        float length = 0;
        bool loop = false;
        bool IsName(std::string_view n) const { return !name.empty() && name == n; }
    };

    // States. The first one added is the default state, played on layer 0 at Start.
    void AddState(std::string name, float lengthSeconds, bool loop = false, float speed = 1);
    bool HasState(std::string_view name) const { return FindState(name) >= 0; }
    void SetDefaultState(std::string_view name);
    // `callback` at `normalizedTime` in [0, 1] of each play (of each loop, for a looping state).
    void AddEvent(std::string_view state, float normalizedTime, std::function<void()> callback);
    // `callback` each time the clip reaches its end.
    void OnStateEnd(std::string_view state, std::function<void()> callback);
    // Poses the state at a normalized time in [0, 1] after every update.
    void OnSample(std::string_view state, std::function<void(float normalizedTime)> sample);

    // Parameters must be added before they are set or read.
    void AddParameter(std::string name, ParameterType type, float defaultValue = 0);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const; // triggers too

    // From `from` (empty: any state) to `to` when every condition holds and, with an exit time,
    // once the normalized time has reached it. Triggers in the conditions are used up.
    void AddTransition(std::string_view from, std::string_view to, std::vector<Condition> conditions,
                       std::optional<float> exitTime = std::nullopt);

    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    void CrossFade(std::string_view state, float /*fadeSeconds*/, int layer = 0, float normalizedTime = 0) {
        Play(state, layer, normalizedTime);
    }
    StateInfo GetCurrentState(int layer = 0) const;
    int LayerCount() const { return static_cast<int>(m_Layers.size()); }

    // Moves every layer on by `deltaSeconds` (times the speeds); 0 applies changes at once.
    // (Update itself is the frame callback, which must not be overloaded.)
    void Evaluate(float deltaSeconds);
    void SetSpeed(float speed) { m_Speed = speed; }
    float Speed() const { return m_Speed; }
    void SetUpdateMode(UpdateMode mode) { m_UpdateMode = mode; }
    UpdateMode GetUpdateMode() const { return m_UpdateMode; }

    void Start() override;
    void Update() override;

private:
    struct Event {
        float at;
        std::function<void()> callback;
    };
    struct State {
        std::string name;
        float length;
        bool loop;
        float speed;
        std::vector<Event> events;
        std::vector<std::function<void()>> onEnd;
        std::function<void(float)> sample;
    };
    struct Transition {
        int from; // -1: any state
        int to;
        std::vector<Condition> conditions;
        std::optional<float> exitTime;
    };
    struct Parameter {
        std::string name;
        ParameterType type;
        float value;
    };
    struct Layer {
        int state = -1;
        double normalized = 0;
        bool fresh = false;     // just played: events at the start time are still due
        uint32_t playCount = 0; // changes with every Play, so callbacks can switch states
    };

    int FindState(std::string_view name) const;
    State* StateOrError(std::string_view name, const char* what);
    Parameter* Param(std::string_view name, ParameterType type, const char* what);
    const Parameter* Param(std::string_view name, const char* what) const;
    void AdvanceLayer(size_t layer, double delta);
    bool FireEvents(size_t layer, double from, double to, bool inclusive);
    void RunTransitions();
    bool Holds(const Condition& condition) const;
    std::string Where() const;

    std::vector<State> m_States;
    std::vector<Transition> m_Transitions;
    std::vector<Parameter> m_Parameters;
    std::vector<Layer> m_Layers;
    int m_DefaultState = -1;
    float m_Speed = 1;
    UpdateMode m_UpdateMode = UpdateMode::Normal;
};

} // namespace platform::tween
