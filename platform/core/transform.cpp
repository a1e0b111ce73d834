/*
 * Works out where objects stand in the world from the local position, rotation and scale each one
 * stores. World getters combine values up the parent chain, and world setters convert back to
 * local ones, so the local values are the only ones that are set. Points go through a cached
 * matrix and its inverse, rebuilt on demand when stamps show a change here or above.
 */
#include "platform/core/transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"

namespace dm {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

namespace {
// Shared by all transforms, so no two rebuilds get the same stamp. It is raised before use, which
// leaves 0 free to mean not built.
uint64_t lastWorldStamp = 0;
}  // namespace

glm::mat4 Transform::LocalMatrix() const {
  // Translate x rotate x scale, written out: the rotation's columns scaled,
  // the position as the last column (the same values the three products give).
  glm::mat4 local = glm::mat4_cast(localRotation_);
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = glm::vec4(localPosition_, 1.0f);
  return local;
}

const glm::mat4& Transform::WorldMatrix() const {
  const Transform* p = parent();
  if (p == nullptr) {
    // After a detach the stamp may still be set, but parentSeen_ is not null, so the matrix made
    // under the old parent is not reused.
    if (worldStamp_ != 0 && parentSeen_ == nullptr) return world_;
    world_ = LocalMatrix();
    parentStampSeen_ = 0;
  } else {
    // The parent must be refreshed before stamps are compared. If this child saw stamp 5 and the
    // parent has moved since, this call gives the parent a new stamp, say 9, and the mismatch
    // rebuilds the child.
    const glm::mat4& above = p->WorldMatrix();
    if (worldStamp_ != 0 && parentSeen_ == p && parentStampSeen_ == p->worldStamp_) return world_;
    world_ = above * LocalMatrix();
    parentStampSeen_ = p->worldStamp_;
  }
  parentSeen_ = p;
  worldStamp_ = ++lastWorldStamp;
  return world_;
}

const glm::mat4& Transform::InverseWorldMatrix() const {
  const glm::mat4& world = WorldMatrix();
  if (inverseStamp_ == worldStamp_) return inverse_;
  inverse_ = glm::inverse(world);
  inverseStamp_ = worldStamp_;
  return inverse_;
}

glm::vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const glm::vec3& world) {
  const Transform* p = parent();
  setLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const glm::quat& world) {
  const Transform* p = parent();
  setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::RotateAround(const glm::vec3& axis, float degrees) {
  glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Multiplying on the left turns about a world axis; Rotate multiplies on the right for a local
  // one. The axis must not have zero length, since it is normalised.
  setRotation(turn * rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees) {
  glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  setLocalRotation(localRotation_ * turn);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& localPoint) const {
  return glm::vec3(WorldMatrix() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& worldPoint) const {
  return glm::vec3(InverseWorldMatrix() * glm::vec4(worldPoint, 1.0f));
}

glm::quat Transform::QuatFromEuler(const glm::vec3& degrees) {
  // A turn about z alone (every part of a side-on rig) is one rotation.
  if (degrees.x == 0.0f && degrees.y == 0.0f)
    return glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

namespace {
// fmod keeps the sign, so -90 comes out as 270. Values just short of a full turn become 0, so
// rounding noise does not read as almost 360.
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0.0f;
  return d;
}
}  // namespace

// Inverse of QuatFromEuler for R = Ry * Rx * Rz. Angles come back in [0, 360).
glm::vec3 Transform::EulerFromQuat(const glm::quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row].
  float m12 = m[2][1];
  // Rounding can push this entry slightly past 1, where asin gives NaN.
  float sx = glm::clamp(-m12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: fold the roll into y.
    z = 0.0f;
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return glm::vec3(WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
                   WrapDegrees(glm::degrees(z)));
}

}  // namespace dm
