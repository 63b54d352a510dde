#pragma once
// The critically damped spring engines use to ease a value toward a goal: it never overshoots,
// settles in about `smoothTime` seconds and moves no faster than `maxSpeed`.
#include <algorithm>
#include <cmath>

namespace Crowd {

inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float dt) {
    if (dt <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float goal = target;
    target = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Arrived: stop at the goal rather than swinging past it.
    if ((goal - current > 0) == (output > goal)) {
        output = goal;
        velocity = (output - goal) / dt;
    }
    return output;
}

} // namespace Crowd
