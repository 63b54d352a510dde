/*
 * Runs the countdowns of a row of gates and reports whether one has expired. Update disables the
 * gates before the furthest crossed one, and HasTimedOut skips disabled gates.
 */
#include "level/course/GateTimer.h"

#include "platform/core/Engine.h"

void GateTimer::Init() {
    _crossed = false;
    _remainingSeconds = countdownSeconds;
}

void GateTimer::Update() {
    if (_crossed) _remainingSeconds -= GetEngine().GetTime().DeltaTime();
}

void GateTimer::OnTriggerEnter2D(platform::physics::Collider2D&) {
    _crossed = true;
    _remainingSeconds = countdownSeconds;
}

bool GateManager::HasTimedOut() const {
    for (const auto& handle : gates)
        if (const GateTimer* gate = handle.Get(); gate && gate->HasTimedOut()) return true;
    return false;
}

void GateManager::Init() {
    for (auto& handle : gates)
        if (GateTimer* gate = handle.Get()) {
            // Undoes the switching-off from the last run; without it an earlier gate would never
            // count down again.
            gate->SetEnabled(true);
            gate->Init();
        }
}

void GateManager::Update() {
    // Searches from the far end. With gates 0 to 3 and gate 2 crossed, gates 0 and 1 are disabled.
    // Gate 0 is not tested because nothing lies before it.
    for (size_t i = gates.size(); i-- > 1;) {
        const GateTimer* crossed = gates[i].Get();
        if (!crossed || !crossed->Crossed()) continue;
        for (size_t j = 0; j < i; ++j)
            if (GateTimer* earlier = gates[j].Get()) earlier->SetEnabled(false);
        return;
    }
}
