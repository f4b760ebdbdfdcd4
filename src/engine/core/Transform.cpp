/*
 * Works out world values from local ones by walking up the parent chain on every call; nothing is
 * cached, so a change to a parent shows at once in its descendants. The world setters go the other
 * way and store the local value that gives the wanted result under the current parent. Reparenting
 * joins the two: it reads world values under the old parent and writes them back under the new
 * one.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : _children)
        if (c->gameObject().Name() == childName) return c;
    return nullptr;
}

int Transform::SiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// Because a transform counts as its own ancestor, SetParent also refuses to make it its own
// parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool keepWorldPosition) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // The world values and the active state must be read before the links change, since they
    // depend on the old parent.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    bool wasActive = _owner->ActiveInHierarchy();
    if (_parent) {
        auto& s = _parent->_children;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    }
    _parent = parent;
    if (_parent) {
        // Room for a few children at the first, not regrown one by one.
        if (_parent->_children.capacity() == 0) _parent->_children.reserve(kChildrenAtFirst);
        _parent->_children.push_back(this);
    }
    if (keepWorldPosition) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = _parent ? _parent->LossyScale() : Vec3(1.0f);
        // Divides out the new parent's scale: world 6 under a parent of 2 gives local 3. An axis
        // where the parent is 0 keeps the world value, avoiding a division by zero.
        _localScale =
            Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                 ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    }
    _owner->OnHierarchyActiveMaybeChanged(wasActive);
}

Vec3 Transform::Position() const {
    if (!_parent) return _localPosition;
    return _parent->TransformPoint(_localPosition);
}

void Transform::SetPosition(Vec3 world) { _localPosition = _parent ? _parent->InverseTransformPoint(world) : world; }

Quat Transform::Rotation() const {
    if (!_parent) return _localRotation;
    return _parent->Rotation() * _localRotation;
}

void Transform::SetRotation(Quat world) {
    world = glm::normalize(world);
    _localRotation = _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * world) : world;
}

Vec3 Transform::LossyScale() const {
    if (!_parent) return _localScale;
    // Multiplies axis by axis and ignores rotation, so it cannot express the skew of a rotated
    // child under an unevenly scaled parent.
    return _parent->LossyScale() * _localScale;
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
    Vec3 d = worldTarget - Position();
    // A target at almost the same position gives no direction to look in, so the rotation stays as
    // it was.
    if (glm::length(d) < 1e-6f) return;
    SetRotation(LookRotation(d, up));
}

Mat4 Transform::LocalMatrix() const {
    Mat4 t = glm::translate(Mat4(1.0f), _localPosition);
    Mat4 r = glm::mat4_cast(_localRotation);
    Mat4 s = glm::scale(Mat4(1.0f), _localScale);
    return t * r * s;
}

Mat4 Transform::LocalToWorldMatrix() const {
    if (!_parent) return LocalMatrix();
    return _parent->LocalToWorldMatrix() * LocalMatrix();
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotation, then translation, the same order as LocalMatrix. With scale 2 and
    // position 1 on x and no rotation, 3 becomes 7.
    Vec3 p = _localRotation * (_localScale * local) + _localPosition;
    return _parent ? _parent->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = _parent ? _parent->InverseTransformPoint(world) : world;
    p = glm::inverse(_localRotation) * (p - _localPosition);
    // Undoes the steps of TransformPoint in reverse, from the root down: (7 - 1) / 2 = 3. An axis
    // scaled to 0 has no inverse and yields 0.
    return Vec3(_localScale.x != 0 ? p.x / _localScale.x : 0, _localScale.y != 0 ? p.y / _localScale.y : 0,
                _localScale.z != 0 ? p.z / _localScale.z : 0);
}

}  // namespace engine
