#pragma once
// Position, rotation and scale of an object relative to its parent. World values are
// derived from the parent chain on demand: hierarchies here are shallow. The world matrix is
// cached: a transform knows its own edits, and a stamp taken from its parent tells it when
// anything above it moved or it was moved to another parent.
#include <array>
#include <cstdint>

#include "platform/core/Math.h"

namespace platform {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : m_Owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& GetObject() const { return *m_Owner; }
    Transform* Parent() const;

    Vec3 LocalPosition() const { return m_LocalPosition; }
    Quat LocalRotation() const { return m_LocalRotation; }
    Vec3 LocalScale() const { return m_LocalScale; }
    Vec3 LocalEulerAngles() const { return m_LocalRotation.EulerAngles(); }
    void SetLocalPosition(Vec3 p) {
        m_LocalPosition = p;
        m_LocalDirty = true;
        ++s_Edits;
    }
    void SetLocalRotation(Quat r) {
        m_LocalRotation = r;
        m_LocalDirty = true;
        ++s_Edits;
    }
    void SetLocalScale(Vec3 s) {
        m_LocalScale = s;
        m_LocalDirty = true;
        ++s_Edits;
    }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    void SetPositionAndRotation(Vec3 world, Quat rotation) {
        SetPosition(world);
        SetRotation(rotation);
    }

    Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }
    Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }
    Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }

    // Any local edit or change of parent anywhere: a world matrix checked since none happened is
    // still current, without walking up to the root again.
    static void HierarchyChanged() { ++s_Edits; }

    // Moves on whenever the world matrix is recomputed, which any edit of this transform or one
    // above it (or a new parent) causes: an unchanged stamp means an unchanged world pose.
    uint64_t WorldStamp() const {
        WorldMatrix();
        return m_WorldStamp;
    }

    Mat4 LocalToWorld() const { return WorldMatrix(); }
    const Mat4& WorldMatrix() const;
    // Parents' matrices made while peeking, so that the parts of one unit make their parent's
    // once. One per thread, good while no transform is edited.
    class PeekMemo {
    public:
        void Clear() {
            for (Entry& e : m_Entries)
                e.transform = nullptr;
        }

    private:
        friend class Transform;
        struct Entry {
            const Transform* transform = nullptr;
            bool changed = false;
            Mat4 world;
        };
        Entry& Slot(const Transform* t) {
            const auto key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t) >> 4);
            return m_Entries[(key * 0x9E3779B97F4A7C15ull) >> 56];
        }
        std::array<Entry, 256> m_Entries{};
    };
    // The same matrix, made without updating any cache (so no stamp moves): several threads may
    // ask at once while no transform is edited.
    Mat4 PeekWorldMatrix(PeekMemo* memo = nullptr) const {
        bool changed = false;
        return PeekWorld(changed, memo);
    }
    Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }

    void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(Vec3 eulerDegrees) {
        SetLocalRotation((m_LocalRotation * Quat::Euler(eulerDegrees)).Normalized());
    }

private:
    // `changed`: WorldMatrix() would compute it afresh, so its stamp would move.
    Mat4 PeekWorld(bool& changed, PeekMemo* memo) const;

    // The cache check reads only the first of these lines.
    Object* m_Owner;
    mutable const Transform* m_CachedParent = nullptr;
    mutable uint64_t m_CachedParentStamp = 0;
    // Unique per computed matrix (0: never computed), so children see any change above them.
    mutable uint64_t m_WorldStamp = 0;
    mutable bool m_LocalDirty = true;
    mutable uint64_t m_CheckedAt = 0; // s_Edits when the world matrix was last known current
    inline static uint64_t s_Edits = 1;
    Vec3 m_LocalPosition{};
    Quat m_LocalRotation{};
    Vec3 m_LocalScale{1, 1, 1};
    mutable Mat4 m_World;
};

} // namespace platform
