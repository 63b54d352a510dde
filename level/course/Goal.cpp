/*
 * Latches _reached when a good unit on the Guy layer enters. The cheap layer test spares other
 * colliders the pool lookup, and once reached, later entries return at once.
 */
#include "level/course/Goal.h"

#include "level/course/CourseGateSupport.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerNumber.h"
#include "shell/flow/CrowdContracts.h"

void Goal::OnTriggerEnter2D(platform::physics::Collider2D& other) {
    if (_reached || other.GetObject().Layer() != platform::physics::LayerNumber::Guy) return;
    if (Crowd::IGuyController* guy = CourseGates::GuyFor(other); guy && guy->IsGood()) _reached = true;
}
