/*
 * Turns the battle scene's JSON document into a MaingameLayout, checking values against their
 * ranges on the way. Load parses the file and hands the document to FromJson, which reads most
 * sections through ReadPart with a reader for each, and the ground pieces through ReadPiece. The
 * readers report to one shared ContentCheck, and a bad section does not stop the next from being
 * read. Values gather in a local layout that is moved out at the end, so a failed read leaves the
 * caller's layout as it was.
 */
#include "scenes/maingame_layout.h"

#include "platform/content/json_fields.h"

namespace dunmarch {

namespace {

constexpr float kBig = 1e4f;

// Stops at the first bad entry and leaves the points before it in `out`, so callers must go by
// f.ok(), not by the number of points.
void ReadOutline(dm::JsonFields& f, std::vector<glm::vec2>& out) {
  const nlohmann::json* points = f.List("points", 2);
  if (points == nullptr) return;
  out.clear();
  for (size_t i = 0; i < points->size(); ++i) {
    const nlohmann::json& p = (*points)[i];
    glm::vec2 point{0.0f};
    std::string why;
    // The size test comes first so that p[0] and p[1] are touched only in a two-entry array.
    if (!p.is_array() || p.size() != 2 || !dm::ReadNumber(p[0], -kBig, kBig, point.x, why) ||
        !dm::ReadNumber(p[1], -kBig, kBig, point.y, why)) {
      f.Fail("points", "entry " + std::to_string(i) + " must be [x, y] with x and y from " +
                           std::to_string(static_cast<int>(-kBig)) + " to " +
                           std::to_string(static_cast<int>(kBig)));
      return;
    }
    // Pieces are walked left to right; an edge doubling back would hide the
    // ground behind itself and could not be drawn as one outline.
    if (!out.empty() && point.x <= out.back().x) {
      // An equal x is refused too: after [3, 0] neither [2, 0] nor [3, 2] is accepted, so an
      // outline has no vertical step.
      f.Fail("points", "entry " + std::to_string(i) + " must lie right of the one before");
      return;
    }
    out.push_back(point);
  }
}

void ReadTriggers(dm::JsonFields& f, const std::string& where, GroundPieceLayout& piece,
                  dm::ContentCheck& check) {
  const nlohmann::json* list = f.List("triggers", 1);
  if (list == nullptr) return;
  for (size_t i = 0; i < list->size(); ++i) {
    dm::JsonFields t((*list)[i], where + ", trigger " + std::to_string(i), check);
    SpawnTriggerLayout trigger;
    t.Vec2("at", trigger.at, -kBig, kBig);
    t.Vec2("size", trigger.size, 0.1f, 100.0f);
    t.Vec2("brushAt", trigger.brushAt, -kBig, kBig);
    t.IntArray("enemies", trigger.enemies, 0, 63, 1);
    if (t.Has("oneTime")) t.Bool("oneTime", trigger.oneTime);
    if (t.Has("delay")) t.Float("delay", trigger.delay, 0.0f, 60.0f);
    t.NoOthers();
    // Carries the trigger's failure up to the piece's reader, whose ok() is what ReadPiece
    // returns.
    if (!t.ok()) f.Fail("triggers", "trigger " + std::to_string(i) + " is not usable");
    piece.triggers.push_back(std::move(trigger));
  }
}

// Reads the start piece and the rows of `pieces` alike. Without needsKind the piece is named
// "start", stays flat by default and may begin at a point other than the origin.
bool ReadPiece(const nlohmann::json& j, const std::string& where, bool needsKind,
               GroundPieceLayout& piece, dm::ContentCheck& check) {
  dm::JsonFields f(j, where, check);
  if (needsKind) {
    int kind = 0;
    f.String("name", piece.name);
    // The choice comes back as its place in this list, so "flat" has to stay first for the test
    // below.
    f.Choice("kind", kind, {"flat", "rough"});
    piece.flat = kind == 0;
  } else {
    piece.name = "start";
  }
  ReadOutline(f, piece.points);
  if (f.Has("slope")) f.Bool("slope", piece.slope);
  if (f.Has("triggers")) ReadTriggers(f, where, piece, check);
  f.NoOthers();
  if (needsKind && !piece.points.empty() && piece.points.front() != glm::vec2(0.0f))
    f.Fail("points", "must start at [0, 0], where the previous piece ends");
  const std::vector<glm::vec2>& p = piece.points;
  // The count is tested before the indexing, and BuildSlopePiece relies on it as well. Heights are
  // compared exactly: [0,0], [4,0], [8,2], [12,2] passes, while ending in [12,3] fails because the
  // last part is not level.
  if (piece.slope && (p.size() != 4 || p[0].y != p[1].y || p[2].y != p[3].y || p[1].y == p[2].y))
    f.Fail("slope", "a slope piece has four points: a flat part, the slope, a flat part");
  return f.ok();
}

void ReadCamera(dm::JsonFields& f, MaingameLayout& l) {
  f.Float("orthographicSize", l.orthographicSize, 1.0f, 50.0f);
  f.Float("leastHalfWidth", l.leastHalfWidth, 1.0f, 100.0f);
  // BuildCamera uses this as the camera's z. The ground is drawn slightly behind z 0, so a
  // negative value keeps the camera in front of it.
  f.Float("depth", l.cameraDepth, -kBig, -0.1f);
  f.Bool("followX", l.followX);
  f.Bool("followY", l.followY);
  f.Float("followOffsetX", l.followOffsetX, -20.0f, 20.0f);
  f.Float("followOffsetY", l.followOffsetY, -20.0f, 20.0f);
  f.Float("damping", l.damping, 0.0f, 100.0f);
  f.Float("dampingY", l.dampingY, 0.0f, 100.0f);
  f.Float("SmoothFollowDis", l.smoothFollowDis, 0.0f, 20.0f);
  f.Float("maxShakeGrade", l.maxShakeGrade, 0.0f, 1.0f);
  f.Float("shakeDownSpeed", l.shakeDownSpeed, 0.001f, 10.0f);
  f.Float("hitShakeGrade", l.hitShakeGrade, 0.0f, 0.3f);
  f.Float("hitShakeTime", l.hitShakeTime, 0.0f, 2.0f);
  f.NoOthers();
}

void ReadGround(dm::JsonFields& f, MaingameLayout& l) {
  f.Float("perCreatDis", l.perCreatDis, 1.0f, 500.0f);
  // Both results are kept so the pair is compared only when each was read; otherwise a default
  // could be measured against a file value. Equal values pass.
  const bool far = f.Float("cameraDeletval1", l.cameraDeletval1, 0.0f, 500.0f);
  const bool near = f.Float("cameraDeletval2", l.cameraDeletval2, 0.0f, 500.0f);
  f.Float("genFlatGroundRate", l.genFlatGroundRate, 0.0f, 1.0f);
  f.Float("flatRate", l.flatRate, 0.0f, 1.0f);
  f.Float("bottom", l.groundBottom, -kBig, -1.0f);
  // ShapeGround divides by this and by crustTile, so neither may reach 0. A piece 20 wide with a
  // bodyTile of 4 repeats the soil 5 times.
  f.Float("bodyTile", l.bodyTile, 0.1f, 100.0f);
  f.Float("crustWidth", l.crustWidth, 0.05f, 10.0f);
  f.Float("crustTile", l.crustTile, 0.1f, 100.0f);
  f.NoOthers();
  // The new left bound must not lie ahead of the camera that caused it.
  if (far && near && l.cameraDeletval2 > l.cameraDeletval1)
    f.Fail("cameraDeletval2", "must not exceed cameraDeletval1");
}

void ReadBackground(dm::JsonFields& f, MaingameLayout& l) {
  if (const nlohmann::json* layers = f.Child("layers", true)) {
    for (size_t i = 0; i < layers->size(); ++i) {
      dm::JsonFields lf((*layers)[i], f.where() + ", layer " + std::to_string(i), f.check());
      BackgroundLayerLayout layer;
      // Drawn as world/<art>_<scenery>, one picture per scenery.
      if (lf.String("art", layer.art)) {
        // An art of "hills" asks for world/hills_0, world/hills_1 and world/hills_2, since the
        // variant is picked only when the battle is built.
        for (int v = 0; v < MaingameLayout::kSceneries; ++v)
          lf.Use("art", "picture", "world/" + layer.art + "_" + std::to_string(v));
      }
      lf.Float("speed", layer.speed, -1.0f, 1.0f);
      lf.Vec2("size", layer.size, 0.1f, kBig);
      lf.Vec3("position", layer.position, -kBig, kBig);
      lf.NoOthers();
      l.layers.push_back(layer);
    }
  }
  // The same count is given as least and most because l.tint has exactly that many slots and is
  // written by index below.
  if (const nlohmann::json* tint =
          f.List("tint", MaingameLayout::kBuildingKinds, MaingameLayout::kBuildingKinds)) {
    for (size_t i = 0; i < tint->size(); ++i) {
      const nlohmann::json& c = (*tint)[i];
      float channel[4] = {0, 0, 0, 0};
      std::string why;
      bool good = c.is_array() && c.size() == 4;
      for (size_t k = 0; good && k < 4; ++k)
        good = dm::ReadNumber(c[k], 0.0f, 1.0f, channel[k], why);
      if (!good) {
        f.Fail("tint",
               "entry " + std::to_string(i) + " must be [r, g, b, a], channels from 0 to 1");
        continue;
      }
      l.tint[i] = {channel[0], channel[1], channel[2], channel[3]};
    }
  }
  f.Vec2("buildingSize", l.buildingSize, 0.1f, 100.0f);
  f.Vec3("buildingRoot", l.buildingRoot, -kBig, kBig);
  // A depth of a whole unit or more would stop or reverse a building.
  if (f.Vec3("smallBuildingGenZone", l.buildingZone, -kBig, kBig) &&
      !(l.buildingZone.z < 1.0f && l.buildingZone.z >= 0.0f && l.buildingZone.x > 0.0f))
    f.Fail("smallBuildingGenZone", "needs x above 0 and z from 0 to below 1");
  f.Float("smallBuildingRollingSpeedNormal", l.buildingSpeedNormal, 0.0f, 1.0f);
  // BuildBackground makes one template per building kind, numbered from 0, so the highest usable
  // number is kBuildingKinds - 1.
  f.IntArray("smallBuildingNeedCrate", l.buildings, 0, MaingameLayout::kBuildingKinds - 1, 0);
  f.NoOthers();
}

void ReadSpawner(dm::JsonFields& f, MaingameLayout& l) {
  f.Float("cameraDis", l.spawnCameraDis, 0.0f, 100.0f);
  // The spawner's ray starts here and goes straight down, so the height has to lie above the
  // ground.
  f.Float("casterHeight", l.spawnCasterHeight, -kBig, kBig);
  f.Float("groundDepth", l.spawnGroundDepth, -kBig, kBig);
  f.Float("creatLeftRate", l.spawnLeftRate, 0.0f, 1.0f);
  f.NoOthers();
}

void ReadPickup(dm::JsonFields& f, MaingameLayout& l) {
  if (const nlohmann::json* art = f.List("art", 1)) {
    l.pickupArt.clear();
    for (size_t i = 0; i < art->size(); ++i) {
      const nlohmann::json& name = (*art)[i];
      // The type is tested first because get<std::string>() throws on a value that is not a
      // string.
      if (!name.is_string() || name.get<std::string>().empty()) {
        f.Fail("art", "entry " + std::to_string(i) + " must be a picture name");
        // Skipping moves later names down one kind, which does not matter because the failed
        // section makes FromJson drop the layout.
        continue;
      }
      l.pickupArt.push_back(name.get<std::string>());
      f.Use("art", "picture", "pickups/" + l.pickupArt.back());
    }
  }
  f.Float("size", l.pickupSize, 0.1f, 5.0f);
  f.Float("radius", l.pickupRadius, 0.05f, 2.5f);
  f.Float("lifeTime", l.pickupLifeTime, 0.1f, 600.0f);
  f.NoOthers();
}

void ReadStandIn(dm::JsonFields& f, MaingameLayout& l) {
  f.Float("speed", l.standInSpeed, 0.1f, 50.0f);
  f.Vec2("size", l.standInSize, 0.1f, 20.0f);
  f.NoOthers();
}

// Reads the object under `name` with `read`, its messages opening "<file>: <name>".
template <typename Read>
bool ReadPart(dm::JsonFields& top, const char* name, MaingameLayout& l, Read read) {
  // A reader of its own for the section lets NoOthers and ok() answer for that section alone. A
  // null here fails the whole layout, even though the fields have defaults.
  const nlohmann::json* j = top.Child(name, false);
  if (j == nullptr) return false;
  dm::JsonFields f(*j, top.where() + ": " + name, top.check());
  read(f, l);
  return f.ok();
}

}  // namespace

bool MaingameLayout::FromJson(const nlohmann::json& doc, const std::string& shownName,
                              MaingameLayout& out, dm::ContentCheck& check) {
  dm::JsonFields top(doc, shownName, check);
  MaingameLayout l;
  bool good = ReadPart(top, "camera", l, ReadCamera);
  // The call stands left of && so that it runs even when an earlier section failed; the other way
  // round, later problems would go unreported.
  good = ReadPart(top, "ground", l, ReadGround) && good;
  if (const nlohmann::json* start = top.Child("startPiece", false))
    good = ReadPiece(*start, shownName + ": startPiece", false, l.startPiece, check) && good;
  if (const nlohmann::json* pieces = top.Child("pieces", true)) {
    for (size_t i = 0; i < pieces->size(); ++i) {
      GroundPieceLayout piece;
      good = ReadPiece((*pieces)[i], shownName + ": pieces row " + std::to_string(i), true, piece,
                       check) &&
             good;
      l.pieces.push_back(std::move(piece));
    }
    // BuildGround sorts the rows into a flat and a rough list for the ground manager, and this
    // keeps either from being empty.
    bool anyFlat = false, anyRough = false;
    for (const GroundPieceLayout& p : l.pieces) (p.flat ? anyFlat : anyRough) = true;
    if (!anyFlat || !anyRough) top.Fail("pieces", "needs at least one flat and one rough piece");
  }
  good = ReadPart(top, "background", l, ReadBackground) && good;
  good = ReadPart(top, "spawner", l, ReadSpawner) && good;
  good = ReadPart(top, "pickup", l, ReadPickup) && good;
  good = ReadPart(top, "standIn", l, ReadStandIn) && good;
  top.NoOthers();
  // `good` covers the sections and pieces, top.ok() what was reported on the document itself, such
  // as the flat and rough rule.
  if (!good || !top.ok()) return false;
  // Replaces the whole struct, including `effects` and `robotShots`, which are not read here, so a
  // caller has to fill those afterwards.
  out = std::move(l);
  return true;
}

// The path doubles as the name shown in messages, and FromJson runs only once the file has loaded.
bool MaingameLayout::Load(const std::string& path, MaingameLayout& out, dm::ContentCheck& check) {
  nlohmann::json doc;
  return dm::LoadJsonFile(path, path, doc, check) && FromJson(doc, path, out, check);
}

}  // namespace dunmarch
