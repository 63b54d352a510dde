/*
 * Ties a behaviour to the events of its obstacle. OnEnable subscribes, the obstacle's OnInit then
 * runs Init and its OnGuyTouch runs GuyTouch, and both finish in the hook the derived class
 * supplies. The subscription ends in OnDestroy, so a disabled behaviour can still be armed again.
 */
#include "level/course/ObstacleBehaviour.h"

#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody2D.h"

platform::physics::Rigidbody2D* ObstacleBehaviour::ObstacleBody() const {
    InteractableObstacle* obstacle = Obstacle();
    return obstacle ? obstacle->Body() : nullptr;
}

void ObstacleBehaviour::Awake() {
    if (!_obstacle) _obstacle = GetComponentInParent<InteractableObstacle>();
    if (!_obstacle)
        platform::log::Errorf("ObstacleBehaviour on '{}': no InteractableObstacle to serve",
                              GetObject().Path());
}

void ObstacleBehaviour::OnEnable() {
    InteractableObstacle* obstacle = Obstacle();
    if (!obstacle) return;
    // Removing first keeps one subscription however often the behaviour is enabled.
    Unsubscribe();
    // Remembered apart from _obstacle so that Unsubscribe returns the tokens to the obstacle that
    // gave them.
    _subscribedTo = obstacle;
    _initToken = obstacle->OnInit.Add([this] { Init(); });
    _touchToken = obstacle->OnGuyTouch.Add([this](Crowd::IGuyController& guy) { GuyTouch(guy); });
}

void ObstacleBehaviour::OnDestroy() {
    Unsubscribe();
}

void ObstacleBehaviour::Unsubscribe() {
    if (InteractableObstacle* old = _subscribedTo.Get()) {
        old->OnInit.Remove(_initToken);
        old->OnGuyTouch.Remove(_touchToken);
    }
    _subscribedTo.Reset();
}

void ObstacleBehaviour::Init() {
    SetEnabled(true);
    if (platform::physics::Rigidbody2D* body = ObstacleBody())
        body->SetConstraints(platform::physics::constraints::None);
    OnInit();
}

void ObstacleBehaviour::GuyTouch(Crowd::IGuyController& touched) {
    // The enabled state is set before the hook runs, so a derived OnGuyTouch has the last word on
    // it.
    SetEnabled(!_disableOnGuyTouch);
    OnGuyTouch(touched);
}
