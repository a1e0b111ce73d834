#pragma once
// The mech as content, read from content/mech/mech.json and its clips: the
// rig of leg, body and arm parts with their pictures, the animation clips of
// each part, the special arm motions, the three tints, the weapon slots
// and the controller's tuning. Its health and shield tables are the mech's
// weapon record (record 0 of content/weapons/weapons.json).
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include <nlohmann/json.hpp>

#include "platform/animation/animation_clip.h"
#include "platform/content/content_check.h"
#include "weapons/weapon_records.h"

namespace dunmarch {

struct MechPart {
  std::string name;
  std::string parent;  // path below the mech's root; "" is the root
  std::string art;     // picture under art/mech, "" for a bare joint
  int cells = 1;       // pictures side by side in the art (the arm's weapon looks)
  glm::vec2 pivot{0.5f};
  glm::vec3 position{0.0f};
  glm::vec2 scale{1.0f};
};

struct MechAnimation {
  std::string part;  // path of the animated part
  std::vector<std::shared_ptr<const dm::AnimationClip>> clips;
  std::string defaultState;
};

struct MechSpecial {
  std::string name;
  int layer = 1;
};

struct MechSlot {
  std::string name;
  int record = 0;  // the weapon's storage index
  std::string aim;
  glm::vec2 zone{0.0f, 1.0f};
  glm::vec2 muzzle{0.0f};
};

struct MechContent {
  float pixelsPerUnit = 128.0f;
  float depth = -0.5f;
  int layer = 0;
  float mass = 1.0f;
  float capsuleRadius = 0.4f;
  float capsuleHeight = 1.9f;
  glm::vec2 capsuleCenter{0.0f};
  glm::vec2 footSize{0.5f, 0.2f};
  glm::vec2 footCenter{0.0f};
  std::vector<MechPart> parts;
  MechAnimation legs;
  MechAnimation body;
  MechAnimation arm;
  std::vector<MechSpecial> specials;
  glm::vec4 normalColor{0.5f};
  glm::vec4 shieldInjuryColor{0.5f};
  glm::vec4 healthInjuryColor{0.5f};
  int startSlot = 4;
  std::vector<MechSlot> slots;
  glm::vec3 moveSpeed{3.0f, 0.0f, 0.0f};
  float jumpPower = 8.0f;
  float findRange = 9.0f;
  float maxAss = 25.0f;
  std::vector<int> enemyLayers;
  // The weapon records of the mech and its weapons (content/weapons/weapons.json).
  std::shared_ptr<const WeaponRecords> weapons;

  // Reads the mech file and the clips it names (from clips/ next to it).
  // False after reporting every problem, naming file, row and field. The
  // names of parts and arm clips it uses are checked when `check` resolves
  // its uses, after all content is read.
  static bool Load(const std::string& path, const std::string& shownName, MechContent& out,
                   dm::ContentCheck& check);
  static bool FromJson(const nlohmann::json& doc, const std::string& shownName,
                       const std::string& clipDir, MechContent& out, dm::ContentCheck& check);
};

}  // namespace dunmarch
