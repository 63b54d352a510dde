/*
 * Derives world poses from local values in two ways. Position, rotation, scale and point
 * conversions walk the parent chain on each call, while WorldMatrix caches its result and uses
 * stamps to see whether anything above has changed. World setters convert into the parent's space
 * and go through the local setters, which mark the cache stale. PeekWorld repeats the matrix work
 * without writing to any transform.
 */
#include "platform/core/Transform.h"

#include "platform/core/Object.h"

namespace platform {
namespace {
// One counter for all transforms, so stamps of different parents can't coincide. It is a plain
// integer: WorldMatrix must not run on several threads at once.
uint64_t g_LastWorldStamp = 0;
} // namespace

Transform* Transform::Parent() const {
    Object* p = m_Owner->Parent();
    return p ? &p->GetTransform() : nullptr;
}

Vec3 Transform::Position() const {
    const Transform* p = Parent();
    return p ? p->TransformPoint(m_LocalPosition) : m_LocalPosition;
}

Quat Transform::Rotation() const {
    const Transform* p = Parent();
    return p ? (p->Rotation() * m_LocalRotation) : m_LocalRotation;
}

Vec3 Transform::LossyScale() const {
    const Transform* p = Parent();
    return p ? Vec3::Scale(p->LossyScale(), m_LocalScale) : m_LocalScale;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 v = m_LocalRotation * Vec3::Scale(local, m_LocalScale) + m_LocalPosition;
    const Transform* p = Parent();
    return p ? p->TransformPoint(v) : v;
}

// Undoes TransformPoint in reverse order: ancestors first, then this transform's translation,
// rotation and scale.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* p = Parent();
    Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vec3 v = m_LocalRotation.Inverse() * (inParent - m_LocalPosition);
    // An axis scaled to 0 can't be inverted, so its coordinate comes back as 0 instead of infinity
    // or NaN.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(v.x, m_LocalScale.x), safeDiv(v.y, m_LocalScale.y), safeDiv(v.z, m_LocalScale.z)};
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
    const Transform* p = Parent();
    // Normalized so that rounding in the product doesn't build up over repeated calls.
    SetLocalRotation(p ? (p->Rotation().Inverse() * world).Normalized() : world);
}

const Mat4& Transform::WorldMatrix() const {
    // An edit to any transform fails this test for all of them; each then checks its chain once
    // and passes again.
    if (m_CheckedAt == s_Edits) return m_World;
    const Transform* p = Parent();
    uint64_t parentStamp = 0;
    if (p) {
        // Called for its side effect: the parent's stamp means nothing until its matrix is
        // current. If it moves from 7 to 12, a child that cached 7 recomputes.
        p->WorldMatrix();
        parentStamp = p->m_WorldStamp;
    }
    if (m_WorldStamp == 0 || m_LocalDirty || p != m_CachedParent || parentStamp != m_CachedParentStamp) {
        const Mat4 local = Mat4::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
        m_World = p ? Mat4::MultiplyAffine(p->m_World, local) : local;
        m_CachedParent = p;
        m_CachedParentStamp = parentStamp;
        m_LocalDirty = false;
        m_WorldStamp = ++g_LastWorldStamp;
    }
    m_CheckedAt = s_Edits;
    return m_World;
}

Mat4 Transform::PeekWorld(bool& changed, PeekMemo* memo) const {
    // WorldMatrix()'s checks and arithmetic, step for step, so the bits are the same.
    changed = false;
    if (m_CheckedAt == s_Edits) return m_World;
    const Transform* p = Parent();
    Mat4 parentWorld;
    bool parentChanged = false;
    if (p && memo) {
        PeekMemo::Entry* e = &memo->Slot(p);
        // Different transforms can share a slot, so the key is compared; a mismatch just costs a
        // fresh computation that replaces the entry.
        if (e->transform != p) {
            const Mat4 world = p->PeekWorld(parentChanged, memo);
            e = &memo->Slot(p); // the same slot; the parent's parent may have taken it meanwhile
            *e = {p, parentChanged, world};
        }
        parentWorld = e->world;
        parentChanged = e->changed;
    } else if (p) {
        parentWorld = p->PeekWorld(parentChanged, nullptr);
    }
    // Peeking moves no stamp, so parentChanged stands in for the one a recomputed parent would
    // get. The stamp comparison covers a parent already recomputed since this transform last
    // looked.
    if (m_WorldStamp == 0 || m_LocalDirty || p != m_CachedParent || parentChanged ||
        (p && p->m_WorldStamp != m_CachedParentStamp)) {
        changed = true;
        const Mat4 local = Mat4::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
        return p ? Mat4::MultiplyAffine(parentWorld, local) : local;
    }
    return m_World;
}

} // namespace platform
