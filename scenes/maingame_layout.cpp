#include "scenes/maingame_layout.h"

#include "game/json_fields.h"

namespace dunmarch {

namespace {

constexpr float kBig = 1e4f;

bool ReadVec2(JsonFields& f, const char* name, glm::vec2& out, float lo, float hi) {
  std::vector<float> v;
  if (!f.FloatArray(name, v, lo, hi, 2)) return false;
  if (v.size() != 2) return f.Fail(name, "must be two numbers");
  out = {v[0], v[1]};
  return true;
}

bool ReadVec3(JsonFields& f, const char* name, glm::vec3& out) {
  float v[3];
  if (!f.Vec3(name, v)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool ReadOutline(JsonFields& f, const nlohmann::json& j, std::vector<glm::vec2>& out) {
  const nlohmann::json* points = f.Child("points", true);
  if (points == nullptr) return false;
  if (points->size() < 2) return f.Fail("points", "must hold at least 2 points");
  out.clear();
  for (size_t i = 0; i < points->size(); ++i) {
    const nlohmann::json& p = (*points)[i];
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
      return f.Fail("points", "entry " + std::to_string(i) + " must be [x, y]");
    const glm::vec2 point{p[0].get<float>(), p[1].get<float>()};
    // Pieces are walked left to right; an edge doubling back would hide the
    // ground behind itself and could not be drawn as one outline.
    if (!out.empty() && point.x <= out.back().x)
      return f.Fail("points", "entry " + std::to_string(i) + " must lie right of the one before");
    out.push_back(point);
  }
  (void)j;
  return true;
}

bool ReadPiece(const nlohmann::json& j, const std::string& where, bool needsKind,
               GroundPieceLayout& piece, std::string& error) {
  JsonFields f(j, where, error);
  if (needsKind) {
    std::string kind;
    if (!f.String("name", piece.name) || !f.String("kind", kind)) return false;
    if (kind != "flat" && kind != "rough") return f.Fail("kind", "must be \"flat\" or \"rough\"");
    piece.flat = kind == "flat";
  } else {
    piece.name = "start";
  }
  if (!ReadOutline(f, j, piece.points) || !f.NoOthers()) return false;
  if (needsKind && piece.points.front() != glm::vec2(0.0f))
    return f.Fail("points", "must start at [0, 0], where the previous piece ends");
  return true;
}

bool ReadCamera(const nlohmann::json& j, const std::string& where, MaingameLayout& l,
                std::string& error) {
  JsonFields f(j, where, error);
  return f.Float("orthographicSize", l.orthographicSize, 1.0f, 50.0f) &&
         f.Float("depth", l.cameraDepth, -kBig, -0.1f) && f.Bool("followX", l.followX) &&
         f.Bool("followY", l.followY) && f.Float("followOffsetX", l.followOffsetX, -20.0f, 20.0f) &&
         f.Float("followOffsetY", l.followOffsetY, -20.0f, 20.0f) &&
         f.Float("damping", l.damping, 0.0f, 100.0f) &&
         f.Float("dampingY", l.dampingY, 0.0f, 100.0f) &&
         f.Float("SmoothFollowDis", l.smoothFollowDis, 0.0f, 20.0f) &&
         f.Float("maxShakeGrade", l.maxShakeGrade, 0.0f, 1.0f) &&
         f.Float("shakeDownSpeed", l.shakeDownSpeed, 0.001f, 10.0f) && f.NoOthers();
}

bool ReadGround(const nlohmann::json& j, const std::string& where, MaingameLayout& l,
                std::string& error) {
  JsonFields f(j, where, error);
  if (!(f.Float("perCreatDis", l.perCreatDis, 1.0f, 500.0f) &&
        f.Float("cameraDeletval1", l.cameraDeletval1, 0.0f, 500.0f) &&
        f.Float("cameraDeletval2", l.cameraDeletval2, 0.0f, 500.0f) &&
        f.Float("genFlatGroundRate", l.genFlatGroundRate, 0.0f, 1.0f) &&
        f.Float("flatRate", l.flatRate, 0.0f, 1.0f) &&
        f.Float("bottom", l.groundBottom, -kBig, -1.0f) &&
        f.Float("bodyTile", l.bodyTile, 0.1f, 100.0f) &&
        f.Float("crustWidth", l.crustWidth, 0.05f, 10.0f) &&
        f.Float("crustTile", l.crustTile, 0.1f, 100.0f) && f.NoOthers())) {
    return false;
  }
  // The new left bound must not lie ahead of the camera that caused it.
  if (l.cameraDeletval2 > l.cameraDeletval1)
    return f.Fail("cameraDeletval2", "must not exceed cameraDeletval1");
  return true;
}

bool ReadBackground(const nlohmann::json& j, const std::string& where, MaingameLayout& l,
                    std::string& error) {
  JsonFields f(j, where, error);
  const nlohmann::json* layers = f.Child("layers", true);
  if (layers == nullptr) return false;
  for (size_t i = 0; i < layers->size(); ++i) {
    JsonFields lf((*layers)[i], where + ", layer " + std::to_string(i), error);
    BackgroundLayerLayout layer;
    if (!(lf.String("art", layer.art) && lf.Float("speed", layer.speed, -1.0f, 1.0f) &&
          ReadVec2(lf, "size", layer.size, 0.1f, kBig) &&
          ReadVec3(lf, "position", layer.position) && lf.NoOthers())) {
      return false;
    }
    l.layers.push_back(layer);
  }
  const nlohmann::json* tint = f.Child("tint", true);
  if (tint == nullptr) return false;
  if (tint->size() != 3) return f.Fail("tint", "must hold one colour per scenery (3)");
  for (size_t i = 0; i < 3; ++i) {
    const nlohmann::json& c = (*tint)[i];
    if (!c.is_array() || c.size() != 4) return f.Fail("tint", "colours are [r, g, b, a]");
    for (size_t k = 0; k < 4; ++k) {
      if (!c[k].is_number() || c[k].get<float>() < 0.0f || c[k].get<float>() > 1.0f)
        return f.Fail("tint", "colour channels run from 0 to 1");
      l.tint[i][static_cast<int>(k)] = c[k].get<float>();
    }
  }
  return ReadVec2(f, "buildingSize", l.buildingSize, 0.1f, 100.0f) &&
         ReadVec3(f, "buildingRoot", l.buildingRoot) &&
         ReadVec3(f, "smallBuildingGenZone", l.buildingZone) &&
         f.Float("smallBuildingRollingSpeedNormal", l.buildingSpeedNormal, 0.0f, 1.0f) &&
         f.IntArray("smallBuildingNeedCrate", l.buildings, 0, MaingameLayout::kBuildingKinds - 1,
                    0) &&
         f.NoOthers() &&
         // A depth of a whole unit or more would stop or reverse a building.
         (l.buildingZone.z < 1.0f && l.buildingZone.z >= 0.0f && l.buildingZone.x > 0.0f
              ? true
              : f.Fail("smallBuildingGenZone", "needs x above 0 and z from 0 to below 1"));
}

bool ReadStandIn(const nlohmann::json& j, const std::string& where, MaingameLayout& l,
                 std::string& error) {
  JsonFields f(j, where, error);
  return f.Float("speed", l.standInSpeed, 0.1f, 50.0f) &&
         ReadVec2(f, "size", l.standInSize, 0.1f, 20.0f) && f.NoOthers();
}

}  // namespace

bool MaingameLayout::Load(const std::string& path, MaingameLayout& out, std::string& error) {
  nlohmann::json doc;
  if (!LoadJsonFile(path, path, doc, error)) return false;
  JsonFields top(doc, path, error);
  MaingameLayout l;
  const nlohmann::json* camera = top.Child("camera", false);
  if (camera == nullptr || !ReadCamera(*camera, path + ": camera", l, error)) return false;
  const nlohmann::json* ground = top.Child("ground", false);
  if (ground == nullptr || !ReadGround(*ground, path + ": ground", l, error)) return false;
  const nlohmann::json* start = top.Child("startPiece", false);
  if (start == nullptr || !ReadPiece(*start, path + ": startPiece", false, l.startPiece, error))
    return false;
  const nlohmann::json* pieces = top.Child("pieces", true);
  if (pieces == nullptr) return false;
  for (size_t i = 0; i < pieces->size(); ++i) {
    GroundPieceLayout piece;
    if (!ReadPiece((*pieces)[i], path + ": pieces row " + std::to_string(i), true, piece, error))
      return false;
    l.pieces.push_back(std::move(piece));
  }
  bool anyFlat = false, anyRough = false;
  for (const GroundPieceLayout& p : l.pieces) (p.flat ? anyFlat : anyRough) = true;
  if (!anyFlat || !anyRough)
    return top.Fail("pieces", "needs at least one flat and one rough piece");
  const nlohmann::json* background = top.Child("background", false);
  if (background == nullptr || !ReadBackground(*background, path + ": background", l, error))
    return false;
  const nlohmann::json* standIn = top.Child("standIn", false);
  if (standIn == nullptr || !ReadStandIn(*standIn, path + ": standIn", l, error)) return false;
  if (!top.NoOthers()) return false;
  out = std::move(l);
  return true;
}

}  // namespace dunmarch
