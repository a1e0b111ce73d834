/*
 * Grows a linked chain of ground pieces at its open end and trims it at the old end. nextPoint is
 * where the next piece attaches, newGround is the piece to link from, and lastGround is the
 * oldest, from which the links lead to the newest. Update adds at most one piece and removes at
 * most one per frame, and does neither without a camera object.
 */
#include "world/ground_manager.h"

#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "world/camera_controler.h"

namespace dunmarch {

void GroundManager::Awake() {
  if (!myTF) myTF = &gameObject();
  if (GroundElement* start = startGround.get()) {
    nextPoint = start->transform().position() + start->afterOffset;
    newGround = start;
    lastGround = start;
    return;
  }
  // Without a start piece the chain begins at this object's position.
  nextPoint = transform().position();
}

int GroundManager::PieceCount() const {
  int count = 0;
  for (GroundElement* piece = lastGround.get(); piece != nullptr;
       piece = piece->myNextGroundElement.get()) {
    ++count;
  }
  return count;
}

GroundElement* GroundManager::Append(int k, float stretch) {
  if (k < 0 || k >= static_cast<int>(groundTemplate.size())) {
    dm::log::Warn("GroundManager: no ground template " + std::to_string(k));
    return nullptr;
  }
  dm::Engine& e = engine();
  dm::GameObject& object = e.Instantiate(groundTemplate[k], nextPoint);
  GroundElement* piece = object.GetComponent<GroundElement>();
  if (piece == nullptr) {
    dm::log::Warn("GroundManager: ground template " + std::to_string(k) + " has no ground piece");
    e.Destroy(object);
    return nullptr;
  }
  // The value is the extra share, so 0.5 makes the piece 1.5 times as long. This must come before
  // the offsets are read, because Strench changes them too.
  if (stretch > 0.0f) piece->Strench(stretch + 1.0f);
  // With nextPoint.x 10, preOffset.x 2 and afterOffset.x 3, the piece's origin lands at 12 and the
  // open end moves to 15.
  nextPoint += piece->preOffset;
  object.transform().setPosition(nextPoint);
  nextPoint += piece->afterOffset;
  if (dm::GameObject* parent = myTF.get()) object.SetParent(parent, true);
  // An end position worked out before the stretch and move is stale, and RemoveOldest depends on
  // it.
  piece->RefreshEndPosition();
  if (GroundElement* previous = newGround.get()) {
    previous->myNextGroundElement = piece;
  } else {
    lastGround = piece;  // the first piece of a chain without a start piece
  }
  newGround = piece;
  return piece;
}

void GroundManager::CreatAGround() {
  if (curGroundIndex >= static_cast<int>(newGroundArray.size())) return;
  const float stretch = curGroundIndex < static_cast<int>(newGroundScaleArray.size())
                            ? newGroundScaleArray[curGroundIndex]
                            : 0.0f;
  Append(newGroundArray[curGroundIndex], stretch);
  // Advances even when Append failed, so a bad entry is skipped rather than retried each frame.
  curGroundIndex += 1;
}

void GroundManager::CreatARandomGround() {
  dm::Random& random = engine().random();
  const float r = random.Value();
  const bool flat = genFlatGroundRate > r;
  const std::vector<int>& pool = flat ? randomFlatGroundArray : randomShitGroundArray;
  if (pool.empty()) {
    dm::log::Warn(flat ? "GroundManager: no flat ground pieces listed"
                       : "GroundManager: no rough ground pieces listed");
    return;
  }
  Append(pool[random.Range(0, static_cast<int>(pool.size()))], 0.0f);
  // With flatRate 0.5 the flat chance runs 1, 0.5, 0.25 until a rough piece sets it back to 1.
  genFlatGroundRate = flat ? genFlatGroundRate * flatRate : 1.0f;
}

void GroundManager::RemoveOldest(float cameraX) {
  GroundElement* oldest = lastGround.get();
  // The newest piece stays even when the camera has jumped past it: the
  // chain must keep an end to grow from.
  if (oldest == nullptr || oldest == newGround.get()) return;
  // With cameraX 50 and the default distances, a piece ending at 39 is removed (39 < 40) and the
  // left bound becomes 41.
  if (!(oldest->myEndPositionX < cameraX - cameraDeletval1)) return;
  if (CameraControler* camera = cameraControler.get())
    camera->cameraLeftEnd = oldest->myEndPositionX + cameraDeletval2;
  // The link lives in the old piece, so the chain moves on before that piece is destroyed.
  lastGround = oldest->myNextGroundElement;
  engine().Destroy(oldest->gameObject());
}

void GroundManager::Update() {
  dm::GameObject* camera = cameraTF.get();
  if (camera == nullptr) return;
  const float cameraX = camera->transform().position().x;
  if (nextPoint.x < cameraX + perCreatDis) {
    if (GlobalData::randomGround) {
      CreatARandomGround();
    } else {
      CreatAGround();
    }
  }
  RemoveOldest(cameraX);
}

}  // namespace dunmarch
