#pragma once
// The battle scene's layout values, read from content/scenes/maingame.json:
// camera size and follow values, the ground pieces' outlines, the background
// layers and buildings, and the development stand-in's pace.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include <nlohmann/json.hpp>

#include "battle/effects_looks.h"
#include "enemies/enemy_bullet_kinds.h"
#include "platform/content/content_check.h"

namespace dunmarch {

// A placed spawn trigger: a volume on the piece that, once the mech walks
// into it, releases `enemies` (entry 0 is never released) at `brushAt`.
struct SpawnTriggerLayout {
  glm::vec2 at{0.0f};  // the volume's centre, from the piece's origin
  glm::vec2 size{1.0f};
  glm::vec2 brushAt{0.0f};  // the spawn point on the ground, from the piece's origin
  std::vector<int> enemies;
  bool oneTime = true;
  float delay = 0.1f;
};

struct GroundPieceLayout {
  std::string name;
  bool flat = true;
  // The walkable top edge, relative to the piece's origin. It starts at the
  // origin, so the previous piece's exit is this piece's entry; the last
  // point is the exit where the next piece attaches.
  std::vector<glm::vec2> points;
  // A slope piece has four points: a flat part, the slope, a flat part.
  bool slope = false;
  std::vector<SpawnTriggerLayout> triggers;
};

struct BackgroundLayerLayout {
  std::string art;  // picture name without the scenery number
  float speed = 0.0f;
  glm::vec2 size{1.0f};
  glm::vec3 position{0.0f};  // relative to the camera
};

struct MaingameLayout {
  // Camera.
  float orthographicSize = 5.5f;
  // The least the player sees to each side of the camera: a narrower window zooms out.
  float leastHalfWidth = 7.0f;
  float cameraDepth = -10.0f;
  bool followX = true;
  bool followY = true;
  float followOffsetX = 0.0f;
  float followOffsetY = 0.0f;
  float damping = 5.0f;
  float dampingY = 10.0f;
  float smoothFollowDis = 1.0f;
  float maxShakeGrade = 0.3f;
  float shakeDownSpeed = 1.0f;
  float hitShakeGrade = 0.04f;
  float hitShakeTime = 0.25f;
  // Ground.
  float perCreatDis = 20.0f;
  float cameraDeletval1 = 10.0f;
  float cameraDeletval2 = 2.0f;
  float genFlatGroundRate = 1.0f;
  float flatRate = 0.5f;
  float groundBottom = -16.0f;
  float bodyTile = 4.0f;
  float crustWidth = 0.9f;
  float crustTile = 2.5f;
  GroundPieceLayout startPiece;
  std::vector<GroundPieceLayout> pieces;
  // Background.
  std::vector<BackgroundLayerLayout> layers;
  glm::vec2 buildingSize{1.0f};
  glm::vec3 buildingRoot{0.0f};
  glm::vec3 buildingZone{0.0f};
  float buildingSpeedNormal = 0.5f;
  std::vector<int> buildings;
  std::array<glm::vec4, 3> tint{};
  // The random spawner: how far from the camera robots appear, and where
  // its ground ray starts.
  float spawnCameraDis = 11.5f;
  float spawnCasterHeight = 40.0f;
  float spawnGroundDepth = 0.0f;
  float spawnLeftRate = 0.3f;
  // Pickups: the picture of each kind (in kind order), size and life.
  std::vector<std::string> pickupArt;
  float pickupSize = 0.8f;
  float pickupRadius = 0.3f;
  float pickupLifeTime = 10.0f;
  // Development stand-in.
  float standInSpeed = 3.0f;
  glm::vec2 standInSize{1.0f, 2.0f};
  // Effect emitters, from their own file (EffectLooks::Load); empty lists
  // place no emitters.
  EffectLooks effects;
  // The robots' projectile templates, from their own file (EnemyBulletKinds::Load).
  std::shared_ptr<const EnemyBulletKinds> robotShots;

  static constexpr int kBuildingKinds = 3;
  static constexpr int kSceneries = 3;  // levelTextureType 0 to 2

  // False after reporting every problem (file, row, field) to `check`.
  static bool Load(const std::string& path, MaingameLayout& out, dm::ContentCheck& check);
  static bool FromJson(const nlohmann::json& doc, const std::string& shownName, MaingameLayout& out,
                       dm::ContentCheck& check);
};

}  // namespace dunmarch
