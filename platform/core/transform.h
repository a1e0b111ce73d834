#pragma once
// Position, rotation and scale of a game object, local to its parent.
//
// Axis convention, fixed for the whole game: x runs right along the
// battlefield, y runs up, z runs into the screen (larger z is farther from the
// camera). `forward()` is +z, `right()` is +x, `up()` is +y. A positive angle
// about z turns +x toward +y, counter-clockwise as the player sees it; a
// rotation of 180 degrees about y mirrors an object to face left.
//
// Euler angles are in degrees and are applied z first, then x, then y.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dm {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  // Local values, relative to the parent.
  const glm::vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    worldStamp_ = 0;
  }
  const glm::quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    worldStamp_ = 0;
  }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    worldStamp_ = 0;
  }
  glm::vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(QuatFromEuler(degrees)); }

  // World values. Setting them keeps the parent where it is.
  glm::vec3 position() const;
  void setPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void setRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void setEulerAngles(const glm::vec3& degrees) { setRotation(QuatFromEuler(degrees)); }
  glm::vec3 lossyScale() const;

  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

  // Turns the object by `degrees` about `axis`, given in world space.
  void RotateAround(const glm::vec3& axis, float degrees);
  // Turns the object by `degrees` about `axis`, given in its own local space.
  void Rotate(const glm::vec3& axis, float degrees);
  void Translate(const glm::vec3& delta) { setPosition(position() + delta); }

  glm::mat4 localToWorldMatrix() const { return WorldMatrix(); }
  glm::mat4 worldToLocalMatrix() const { return InverseWorldMatrix(); }
  glm::vec3 InverseTransformPoint(const glm::vec3& worldPoint) const;
  glm::vec3 TransformPoint(const glm::vec3& localPoint) const;

  static glm::quat QuatFromEuler(const glm::vec3& degrees);
  static glm::vec3 EulerFromQuat(const glm::quat& q);

 private:
  glm::mat4 LocalMatrix() const;
  const glm::mat4& WorldMatrix() const;
  const glm::mat4& InverseWorldMatrix() const;

  GameObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};

  // The world matrix and its inverse from the last time they were asked
  // for. A battle reads the same objects' places many times a frame, most
  // under parents that never move. The matrix stands while this transform
  // is unchanged and its parent is the same object with the same matrix:
  // every rebuild takes a new stamp, so a child sees its parent's rebuild.
  // Stamp 0 means not built. Objects live on the game thread only.
  mutable glm::mat4 world_{1.0f};
  mutable glm::mat4 inverse_{1.0f};
  mutable uint64_t worldStamp_ = 0;
  mutable uint64_t inverseStamp_ = 0;     // worldStamp_ the inverse was made from
  mutable uint64_t parentStampSeen_ = 0;  // the parent's stamp world_ was made from
  mutable const Transform* parentSeen_ = nullptr;
};

}  // namespace dm
