/*
 * Checks a kind's own fields while its entry is read, and sets clip layers once the robot is
 * built. The checks report through JsonFields and return nothing, so a reader can run several in a
 * row. Without a rig, names cannot be compared and pass unchecked.
 */
#include "enemies/robot_kind_fields.h"

#include "enemies/enemy_catalogue.h"
#include "platform/animation/animation.h"
#include "platform/core/game_object.h"

namespace dunmarch {

void NeedPart(dm::JsonFields& f, const char* field, const std::string& path, const EnemyEntry& e,
              const char* whenEmpty) {
  if (path.empty()) {
    f.Fail(field, whenEmpty);
  } else if (e.rig != nullptr && !e.rig->Has(path)) {
    f.Fail(field, "no part \"" + path + "\" in its rig");
  }
}

// An absent field leaves `out` at its default. A clip the rig lacks is reported after `out` has
// been written.
void MaybeClip(dm::JsonFields& f, const char* field, std::string& out, const EnemyEntry& e) {
  if (!f.Has(field)) return;
  if (f.String(field, out) && e.rig != nullptr && !e.rig->HasClip(out))
    f.Fail(field, "no clip \"" + out + "\" in its rig");
}

// Equal bounds pass: [2, 2] is a band of one value.
void Band(dm::JsonFields& f, const char* field, glm::vec2& out, float lo, float hi) {
  if (f.Vec2(field, out, lo, hi) && out.x > out.y)
    f.Fail(field, "runs backwards (the first bound is above the second)");
}

// For three rows the message says "rows 0 to 2". Zero rows never fails, so rows - 1 cannot wrap.
void NeedRows(dm::JsonFields& f, const EnemyEntry& e, size_t rows, const char* what) {
  if (e.aiDisArray.size() < rows)
    f.FailHere("the action table needs rows 0 to " + std::to_string(rows - 1) + " (" + what + ")");
}

void NeedTimers(dm::JsonFields& f, const EnemyEntry& e, size_t timers, const char* what) {
  if (e.coolDownTime.size() < timers)
    f.FailHere("coolDownTime needs " + std::to_string(timers) + " entries (" + what + ")");
}

void NeedDamage(dm::JsonFields& f, const EnemyEntry& e) {
  if (e.rangeDamage.empty()) f.FailHere("rangeDamage needs entry 0 (its damage)");
}

dm::GameObject* Part(dm::GameObject& root, const std::string& path) {
  return path.empty() ? nullptr : root.FindDescendant(path);
}

// Works on clips already added to the player, and quietly skips a name it does not have.
void Layer(dm::GameObject& root, const std::string& clip, int layer) {
  dm::Animation* anim = root.GetComponent<dm::Animation>();
  if (anim == nullptr || clip.empty()) return;
  if (dm::AnimationState* state = anim->GetState(clip)) state->layer = layer;
}

void LayerLooks(dm::GameObject& root, const EnemyEntry& e) {
  for (const RobotGun& g : e.guns) Layer(root, g.aim, kMoodLayer);
  Layer(root, e.flinch, kJoltLayer);
  Layer(root, e.death, kDeathLayer);
}

}  // namespace dunmarch
