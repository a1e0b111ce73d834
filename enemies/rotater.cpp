#include "enemies/rotater.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace dunmarch {

namespace {
constexpr float kFastest = 1800.0f;

dm::Transform& Spun(const dm::ObjectRef& tf, dm::Component& self) {
  dm::GameObject* o = tf.get();
  return o != nullptr ? o->transform() : self.transform();
}
}  // namespace

void Rotater::Awake() {
  dm::Random& random = engine().random();
  dm::Transform& tf = Spun(myTF, *this);
  glm::vec3 euler = tf.eulerAngles();
  euler.z = random.Range(0.0f, 360.0f);
  if (euler.z >= 360.0f) euler.z = 0.0f;  // [0, 360): a full turn is no turn
  tf.setEulerAngles(euler);
  rotateSpeed = random.Range(-kFastest, kFastest);
}

void Rotater::Update() {
  // Euler angles apply z first, so adding to z turns about the object's own z.
  Spun(myTF, *this).Rotate(glm::vec3(0.0f, 0.0f, 1.0f), rotateSpeed * engine().time().deltaTime());
}

}  // namespace dunmarch
