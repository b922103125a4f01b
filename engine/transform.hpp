// Where a scene object sits: local position, rotation and scale relative to its parent, and
// the world-space views of them computed through the parent chain.
//
// The parent pointer is non-owning and kept by the scene object that owns this transform
// (the object also keeps the ordered child list; a transform only knows upward). Every world
// read walks the chain, so nothing is cached and nothing can go stale when a parent moves;
// scene trees in this game are a few levels deep, so the walk is cheap. No allocation.
//
// Axis convention and Euler order: see engine/math.hpp (Y up, forward +Z, right +X, Euler
// degrees applied Z, X, then Y, reported in [0, 360)).
//
// Non-uniform scale under a rotated child produces skew, which a position/rotation/scale
// triple cannot hold. Points (transformPoint, position, localToWorldMatrix) stay exact;
// lossyScale() is the usual approximation: the world matrix with the world rotation taken
// out, read along its diagonal. It is exact whenever there is no skew.
#pragma once

#include <glm/mat4x4.hpp>

#include "engine/math.hpp"

namespace engine {

class Transform {
public:
    Transform() = default;

    [[nodiscard]] Transform* parent() const { return parent_; }
    // keepWorld: keep the world position, rotation and (lossy) scale, adjusting the local
    // values; otherwise keep the local values and let the world ones follow the new parent.
    // Refuses (returns false, changes nothing) a parent that would close a loop: itself or
    // one of its own descendants.
    bool setParent(Transform* newParent, bool keepWorld);

    [[nodiscard]] Vector3 localPosition() const { return localPosition_; }
    [[nodiscard]] Quaternion localRotation() const { return localRotation_; }
    [[nodiscard]] Vector3 localScale() const { return localScale_; }
    [[nodiscard]] Vector3 localEulerAngles() const { return toEuler(localRotation_); }

    [[nodiscard]] Vector3 position() const;
    [[nodiscard]] Quaternion rotation() const;
    [[nodiscard]] Vector3 eulerAngles() const { return toEuler(rotation()); }
    [[nodiscard]] Vector3 lossyScale() const;

    [[nodiscard]] Vector3 forward() const { return rotation() * kVectorForward; }
    [[nodiscard]] Vector3 right() const { return rotation() * kVectorRight; }
    [[nodiscard]] Vector3 up() const { return rotation() * kVectorUp; }

    [[nodiscard]] glm::mat4 localToWorldMatrix() const;
    [[nodiscard]] Vector3 transformPoint(Vector3 localPoint) const;
    // A zero scale component has no inverse; that component of the result reads 0.
    [[nodiscard]] Vector3 inverseTransformPoint(Vector3 worldPoint) const;
    // Like the point versions without the translation: an offset or velocity, scaled.
    [[nodiscard]] Vector3 transformVector(Vector3 localVector) const;
    [[nodiscard]] Vector3 inverseTransformVector(Vector3 worldVector) const;

    void setLocalPosition(Vector3 value) { localPosition_ = value; }
    void setPosition(Vector3 worldPosition);
    // Rotations are normalised on the way in so repeated rotate() calls do not drift; a zero
    // quaternion (never a rotation) becomes the identity.
    void setLocalRotation(Quaternion value);
    void setRotation(Quaternion worldRotation);
    void setEulerAngles(Vector3 worldDegrees) { setRotation(fromEuler(worldDegrees)); }
    void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(fromEuler(degrees)); }
    void setLocalScale(Vector3 value) { localScale_ = value; }

    // Moves by a world-space offset, whatever the parent's rotation and scale.
    void translate(Vector3 worldDelta) { setPosition(position() + worldDelta); }
    // Turns about the transform's own axes (the rotation is applied after the current one).
    void rotate(Vector3 eulerDegrees) { setLocalRotation(localRotation_ * fromEuler(eulerDegrees)); }

    // Turns so that forward points at the target, with up as close to worldUp as possible.
    // A target at the own position leaves the rotation as it is. A target straight along
    // worldUp (or against it) has no preferred roll; the transform then takes the smallest
    // turn that brings forward onto the target, so it never ends up with NaNs.
    void lookAt(Vector3 worldTarget, Vector3 worldUp = kVectorUp);
    void lookAt(const Transform& target, Vector3 worldUp = kVectorUp) { lookAt(target.position(), worldUp); }

private:
    Vector3 localPosition_ = kVectorZero;
    Quaternion localRotation_ = kIdentityRotation;
    Vector3 localScale_ = kVectorOne;
    Transform* parent_ = nullptr;
};

}  // namespace engine
