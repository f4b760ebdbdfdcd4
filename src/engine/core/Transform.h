/*
 * Only local values and the links to parent and children are stored; world values are derived
 * through the parent when asked for, so there is no cached state to refresh. Local setters write
 * their field directly, while world setters convert through the parent first. SetParent updates
 * both sides of a link together, the child's parent pointer and the parent's list. The pointers
 * are raw, and this class deletes none of them.
 */
#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    // A copy would list children whose parent pointer still names the original.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_owner; }

    // Hierarchy
    Transform* Parent() const { return _parent; }
    // keepWorldPosition: the object stays where it is in the world (its local values change).
    void SetParent(Transform* parent, bool keepWorldPosition = true);
    // Room for `count` children before the list grows.
    void ReserveChildren(size_t count) { _children.reserve(count); }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    // This is the live list, so calling SetParent on a child while iterating over it can
    // invalidate the iteration.
    const std::vector<Transform*>& Children() const { return _children; }
    Transform* Find(std::string_view childName) const;  // direct children only
    int SiblingIndex() const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too

    // Local values
    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p) { _localPosition = p; }
    Quat LocalRotation() const { return _localRotation; }
    // Kept at unit length so that rotating a vector does not also scale it.
    void SetLocalRotation(Quat q) { _localRotation = glm::normalize(q); }
    // Computed back from the quaternion, so the angles can differ from those that were set and
    // still mean the same rotation.
    Vec3 LocalEulerAngles() const { return QuatToEuler(_localRotation); }
    void SetLocalEulerAngles(Vec3 e) { _localRotation = EulerToQuat(e); }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) { _localScale = s; }

    // World values
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(Vec3 e) { SetRotation(EulerToQuat(e)); }
    Vec3 LossyScale() const;
    // The order of the two calls does not matter: each goes through the parent, and neither reads
    // the other's result.
    void SetPositionAndRotation(Vec3 p, Quat q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
    void LookAt(Vec3 worldTarget, Vec3 up = Vec3(0, 1, 0));

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorldMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // Directions ignore position and scale, so a vector keeps its length. Use TransformPoint for
    // places.
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(Rotation()) * world; }

private:
    friend class Scene;
    static constexpr size_t kChildrenAtFirst = 4;
    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vec3 _localPosition{0.0f};
    Quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 _localScale{1.0f};
};

}  // namespace engine
