#include "engine/transform.hpp"

#include <cmath>

namespace engine {

namespace {

// Undoing a scale of 0 has no answer; 0 keeps the result finite and puts the point on the
// collapsed plane, which is what a flattened object looks like from the inside.
Vector3 divideScale(Vector3 v, Vector3 scale) {
    return {scale.x != 0.0f ? v.x / scale.x : 0.0f, scale.y != 0.0f ? v.y / scale.y : 0.0f,
            scale.z != 0.0f ? v.z / scale.z : 0.0f};
}

}  // namespace

bool Transform::setParent(Transform* newParent, bool keepWorld) {
    for (const Transform* p = newParent; p != nullptr; p = p->parent_) {
        if (p == this) {
            return false;
        }
    }
    if (!keepWorld) {
        parent_ = newParent;
        return true;
    }
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    parent_ = newParent;
    setRotation(worldRotation);
    setPosition(worldPosition);
    if (parent_ == nullptr) {
        localScale_ = worldScale;
        return true;
    }
    // Solve for the local scale along the transform's own axes, so a parent that is scaled
    // unevenly along a different axis than ours is accounted for (a plain per-component
    // divide would apply the parent's X scale to our X even when our X lies along its Z).
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 unit = kVectorZero;
        unit[axis] = 1.0f;
        const Vector3 wanted = worldRotation * unit * worldScale[axis];
        const Vector3 inParent = parent_->inverseTransformVector(wanted);
        localScale_[axis] = glm::dot(localRotation_ * unit, inParent);
    }
    return true;
}

Vector3 Transform::position() const {
    return parent_ != nullptr ? parent_->transformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
    // Diagonal of R^-1 * M: each world axis of the transform, measured along the rotated axis.
    const Quaternion worldRotation = rotation();
    Vector3 scale = kVectorZero;
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 unit = kVectorZero;
        unit[axis] = 1.0f;
        scale[axis] = glm::dot(worldRotation * unit, transformVector(unit));
    }
    return scale;
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = glm::vec4(localPosition_, 1.0f);
    return parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::transformPoint(Vector3 localPoint) const {
    const Vector3 inParent = localPosition_ + localRotation_ * (localScale_ * localPoint);
    return parent_ != nullptr ? parent_->transformPoint(inParent) : inParent;
}

Vector3 Transform::inverseTransformPoint(Vector3 worldPoint) const {
    const Vector3 inParent = parent_ != nullptr ? parent_->inverseTransformPoint(worldPoint) : worldPoint;
    return divideScale(glm::conjugate(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::transformVector(Vector3 localVector) const {
    const Vector3 inParent = localRotation_ * (localScale_ * localVector);
    return parent_ != nullptr ? parent_->transformVector(inParent) : inParent;
}

Vector3 Transform::inverseTransformVector(Vector3 worldVector) const {
    const Vector3 inParent = parent_ != nullptr ? parent_->inverseTransformVector(worldVector) : worldVector;
    return divideScale(glm::conjugate(localRotation_) * inParent, localScale_);
}

void Transform::setPosition(Vector3 worldPosition) {
    localPosition_ = parent_ != nullptr ? parent_->inverseTransformPoint(worldPosition) : worldPosition;
}

void Transform::setLocalRotation(Quaternion value) {
    const float length = glm::length(value);
    localRotation_ = length > 1e-12f ? value / length : kIdentityRotation;
}

void Transform::setRotation(Quaternion worldRotation) {
    setLocalRotation(parent_ != nullptr ? glm::conjugate(parent_->rotation()) * worldRotation
                                        : worldRotation);
}

void Transform::lookAt(Vector3 worldTarget, Vector3 worldUp) {
    const Vector3 offset = worldTarget - position();
    const float distance = glm::length(offset);
    if (!(distance > 1e-6f)) {
        return;
    }
    const Vector3 newForward = offset / distance;

    constexpr float kParallelSine = 1e-5f;
    const float upLength = glm::length(worldUp);
    if (upLength > 0.0f) {
        const Vector3 side = glm::cross(worldUp / upLength, newForward);
        const float sideLength = glm::length(side);
        if (sideLength > kParallelSine) {
            const Vector3 newRight = side / sideLength;
            const Vector3 newUp = glm::cross(newForward, newRight);
            setRotation(glm::quat_cast(glm::mat3(newRight, newUp, newForward)));
            return;
        }
    }

    // No usable up: take the shortest arc from the current forward to the new one.
    const Vector3 oldForward = forward();
    const float cosine = glm::dot(oldForward, newForward);
    if (cosine > 1.0f - 1e-7f) {
        return;
    }
    Quaternion turn;
    if (cosine < -1.0f + 1e-6f) {
        turn = glm::angleAxis(kPi, up());  // up is always square to forward
    } else {
        const Vector3 axis = glm::cross(oldForward, newForward);
        turn = glm::normalize(Quaternion(1.0f + cosine, axis.x, axis.y, axis.z));
    }
    setRotation(turn * rotation());
}

}  // namespace engine
