#pragma once
// A pickup dropped by a destroyed robot. It picks its kind when created
// (one picture per kind), pops up, falls and rests on the ground, and is
// gone after its life time unless the mech touches it first. The mech
// applies the kind (`EatBonus`: 0 small money, 1 large money, 2 ammunition,
// 3 health, 4 shield); the pickup sparkles and plays the pickup sound.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/texture.h"

namespace dm {
class MeshRenderer;
class RigidBody;
struct Collision;
}  // namespace dm

namespace dunmarch {

class BattleServices;
class Player;

class Bonus : public dm::Component {
 public:
  static constexpr float kPopSpeed = 5.0f;

  // Set by the battle manager when the battle starts.
  static dm::Ref<Player> player;
  static dm::Ref<BattleServices> manager;

  dm::ObjectRef myTF;
  dm::Ref<dm::RigidBody> myRB;
  float lifeTime = 10.0f;
  int myType = 0;
  std::vector<dm::TexturePtr> myTexture;
  dm::Ref<dm::MeshRenderer> myRenderer;  // shows the kind's picture

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const dm::Collision& collision) override;

  static void ClearShared();

 private:
  bool taken_ = false;  // two contacts in one step must not pay twice
};

}  // namespace dunmarch
