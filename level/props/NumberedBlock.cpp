/*
 * Queues each unit that touches the block and spends the queue from the front, one per interval,
 * in Update. A single timer, reset by each kill, serves both the wait between kills and the bounce
 * of the visible block. The public initialCount is itself the running count, so it falls as units
 * are absorbed.
 */
#include "level/props/NumberedBlock.h"

#include "framework/commons/Interpolate.h"
#include "level/course/CourseGateSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Text.h"
#include "shell/flow/CrowdContracts.h"

#include <algorithm>
#include <string>

using LudrekVantorel::Commons::Interpolation::Ease;
using LudrekVantorel::Commons::Interpolation::Interpolate;

void NumberedBlock::Awake() {
    if (platform::Object* renderer = _renderer.Get()) {
        const platform::Vec3 scale = renderer->GetTransform().LocalScale();
        // The bounce starts enlarged in x and y and settles at the authored scale: 1 with an
        // offset of 0.2 runs from 1.2 back to 1.
        _startAnimation = scale + platform::Vec3{_animationMaxScaleOffset, _animationMaxScaleOffset, 0};
        _targetAnimation = scale;
    }
    ShowCount();
}

void NumberedBlock::ShowCount() {
    if (platform::ui::Text* text = _text.Get()) text->SetText(std::to_string(initialCount));
}

void NumberedBlock::OnCollisionEnter2D(const platform::physics::Collision2D& collision) {
    if (!collision.otherCollider) return;
    Crowd::IGuyController* guy = CourseGates::GuyFor(*collision.otherCollider);
    // Colliders that belong to no unit are ignored.
    if (!guy) return;
    // A unit touching again while it waits would spend a turn without a kill.
    const platform::Handle<platform::Object> life(&guy->GuyObject());
    if (std::ranges::any_of(_toKill, [&](const Queued& q) { return q.life == life; })) return;
    _toKill.push_back({guy, life});
}

void NumberedBlock::Update() {
    _timePassed += GetEngine().GetTime().DeltaTime();
    if (platform::Object* renderer = _renderer.Get())
        renderer->GetTransform().SetLocalScale(Interpolate::Between(_startAnimation, _targetAnimation)
                                                   .In(_animSeconds)
                                                   .WithEase(Ease::EaseOutBounce)
                                                   .At(_timePassed, false));
    // The timer keeps running while the queue is empty, so after a long pause the next unit is
    // taken without a wait.
    if (_timePassed < _minSecondsBetweenDecreese || _toKill.empty()) return;
    // The count drops for each queue entry, even when its unit has already died some other way.
    --initialCount;
    ShowCount();
    // Copied because the erase destroys the front entry.
    const Queued next = _toKill.front();
    _toKill.erase(_toKill.begin());
    // A unit that died since it was queued may be back from its pool as another unit.
    if (next.life.Get() && !next.guy->IsDead()) next.guy->Die(true, false);
    _timePassed = 0;
    if (initialCount <= 0) GetObject().SetActive(false);
}
