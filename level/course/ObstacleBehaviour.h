#pragma once
// The base of what an obstacle does: armed by the obstacle's OnInit, told of each unit touch.
// It subscribes when enabled and never unsubscribes on disable, so a disabled behaviour still
// hears touches (and may enable itself again); only its per-frame and per-step motion stops.
#include "framework/util/Event.h"
#include "level/course/InteractableObstacle.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Crowd {
class IGuyController;
}

class ObstacleBehaviour : public platform::Component {
public:
    // A touch disables the behaviour when set, enables it when clear.
    bool _disableOnGuyTouch = true;
    // The obstacle served; the nearest one on this object or above when not set.
    platform::Handle<InteractableObstacle> _obstacle;

    InteractableObstacle* Obstacle() const { return _obstacle.Get(); }
    // The obstacle's body, or none.
    platform::physics::Rigidbody2D* ObstacleBody() const;

    void Init();
    void GuyTouch(Crowd::IGuyController& touched);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

protected:
    virtual void OnInit() = 0;
    virtual void OnGuyTouch(Crowd::IGuyController& touched) = 0;

private:
    void Unsubscribe();

    platform::Handle<InteractableObstacle> _subscribedTo;
    Qor::Event<>::Token _initToken = 0;
    Qor::Event<Crowd::IGuyController&>::Token _touchToken = 0;
};
