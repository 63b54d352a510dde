/*
 * Shifts Good units between two linked portals. Portal filters trigger contacts and raises
 * PortalEntered; PortalSet listens to both ends and moves the unit. _guys holds the life ids of
 * units already moved and is emptied in OnEnable, which lets them through again.
 */
#include "level/course/Portal.h"

#include "level/course/CourseGateSupport.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenEngine.h"
#include "shell/flow/CrowdContracts.h"

#include <algorithm>

void Portal::Awake() {
    _scale = GetTransform().LocalScale();
}

platform::Vec3 Portal::Position() const {
    return GetTransform().Position();
}

void Portal::PlayEffects() {
    auto& tweens = GetEngine().Service<platform::tween::TweenEngine>();
    if (tweens.IsTweening(&GetObject())) return;
    // The pulse starts from the scale saved in Awake, not the current one, so repeated pulses
    // cannot make the portal grow.
    GetTransform().SetLocalScale(_scale * kPulseScale);
    tweens.Scale(GetObject(), _scale, kPulseSeconds);
}

void Portal::OnTriggerEnter2D(platform::physics::Collider2D& other) {
    Crowd::IGuyController* guy = CourseGates::GuyFor(other);
    if (guy && guy->Faction() == Crowd::GuyFaction::Good) PortalEntered.Raise(*this, *guy);
}

void PortalSet::Unsubscribe() {
    if (Portal* a = portalA.Get()) a->PortalEntered.Remove(_tokenA);
    if (Portal* b = portalB.Get()) b->PortalEntered.Remove(_tokenB);
    _tokenA = _tokenB = 0;
}

void PortalSet::OnEnable() {
    _guys.clear();
    Unsubscribe();
    auto relay = [this](Portal& portal, Crowd::IGuyController& guy) { OnPortalEntered(portal, guy); };
    if (Portal* a = portalA.Get()) _tokenA = a->PortalEntered.Add(relay);
    if (Portal* b = portalB.Get()) _tokenB = b->PortalEntered.Add(relay);
}

void PortalSet::OnDestroy() {
    Unsubscribe();
}

bool PortalSet::Moved(Crowd::IGuyController& guy) const {
    return std::ranges::find(_guys, CourseGates::LifeId(guy)) != _guys.end();
}

void PortalSet::OnPortalEntered(Portal& portal, Crowd::IGuyController& guy) {
    if (Moved(guy)) return;
    Portal* a = portalA.Get();
    Portal* b = portalB.Get();
    Portal* other = &portal == a ? b : a;
    if (!other) return;
    // Recorded before the move, because the unit lands inside the other portal and its entry there
    // would otherwise send it straight back.
    _guys.push_back(CourseGates::LifeId(guy));
    portal.PlayEffects();
    other->PlayEffects();
    const platform::Vec3 from = portal.Position();
    const platform::Vec3 to = other->Position();
    const platform::Vec3 p = guy.Position();
    // Keeps the unit's offset from the portal: entering at (0.5, 0) a portal at (0, 0) paired with
    // one at (5, 3) puts it at (5.5, 3). Its z is unchanged.
    guy.SetPosition({p.x - from.x + to.x, p.y - from.y + to.y, p.z});
}
