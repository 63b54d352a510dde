#pragma once
// The game scene's power manager while powers are not built: no power is selected, no mission
// progresses, nothing unlocks.
#include "framework/di/InjectDescriptor.h"
#include "platform/core/Component.h"
#include "shell/flow/CrowdContracts.h"

namespace Powers {

class NullPowerManager final : public platform::Component,
                               public IPowerManager,
                               public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(NullPowerManager, d) { d.Implements<IPowerManager>(); }

public:
    void Awake() override { IPowerManager::SetInstance(this); }
    void OnDestroy() override {
        if (IPowerManager::Instance() == this) IPowerManager::SetInstance(nullptr);
    }
    void OnLevelCompleted() override {}
};

} // namespace Powers
