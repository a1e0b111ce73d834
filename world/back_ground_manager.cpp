/*
 * Scatters background buildings once at wake-up, then shifts layer textures and buildings by the
 * camera movement passed in. Awake sizes the per-layer and per-building arrays before it creates
 * the buildings, and both scrolling methods walk those arrays by index. A building's kind, speed
 * and instance share one index, so a slot that could not be filled stays empty and is passed over.
 */
#include "world/back_ground_manager.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "world/texture_scroll_link.h"

namespace dunmarch {

namespace {
constexpr float kWrapInset = 0.01f;

// Keeps an offset within [-1, 1] however far one step took it.
float WrapOffset(float offset) {
  // fmod drops whole repeats and keeps the sign: 1.2 becomes 0.2 and -2.3 becomes -0.3, the same
  // picture on a repeating texture.
  if (offset > 1.0f || offset < -1.0f) return std::fmod(offset, 1.0f);
  return offset;
}
}  // namespace

void BackGroundManager::Awake() {
  // Each layer scrolls its own material; the renderer adapter holds one per layer.
  bGMat = bGRenderer;
  // Resizing keeps values already set and adds zeros for the rest, so a layer with no speed given
  // stands still.
  bGOffset.resize(bGRenderer.size(), 0.0f);
  bGRollingSpeed.resize(bGRenderer.size(), 0.0f);
  smallBuildingInstance.assign(smallBuildingNeedCrate.size(), dm::ObjectRef());
  smallBuildingRollingSpeed.assign(smallBuildingNeedCrate.size(), 0.0f);
  creatAllSmallBuilding();
}

void BackGroundManager::creatAllSmallBuilding() {
  dm::GameObject* root = smallBuildingRoot.get();
  if (root == nullptr) return;
  dm::Engine& e = engine();
  for (size_t i = 0; i < smallBuildingNeedCrate.size(); ++i) {
    const int kind = smallBuildingNeedCrate[i];
    if (kind < 0 || kind >= static_cast<int>(smallBuildingTemplate.size())) {
      dm::log::Warn("BackGroundManager: no building template " + std::to_string(kind));
      continue;
    }
    dm::GameObject& building =
        e.Instantiate(smallBuildingTemplate[kind], root->transform().position());
    building.SetParent(root, true);
    glm::vec3 pos = building.transform().position();
    pos.x += e.random().Range(-smallBuildingGenZone.x, smallBuildingGenZone.x);
    const float r = e.random().Range(-smallBuildingGenZone.z, smallBuildingGenZone.z);
    pos.z += r;
    building.transform().setPosition(pos);
    // A smaller r is nearer, so faster and larger: with normal speed 0.5, r = -0.5 gives speed
    // 0.75 and scale factor 1.35, while r = 0.5 gives 0.25 and 1.05.
    smallBuildingRollingSpeed[i] = smallBuildingRollingSpeedNormal * (1.0f - r);
    building.transform().setLocalScale(building.transform().localScale() *
                                       ((1.0f - 0.25f * r) * 1.2f));
    smallBuildingInstance[i] = &building;
  }
}

void BackGroundManager::bGRolling(float cameraMovex) {
  // The offset follows the distance the camera moved, not distance times
  // frame time, so the parallax looks the same at any frame rate.
  for (size_t i = 0; i < bGOffset.size(); ++i) {
    bGOffset[i] = WrapOffset(bGOffset[i] + bGRollingSpeed[i] * cameraMovex);
    auto* layer = i < bGMat.size() ? dynamic_cast<TextureScrollLink*>(bGMat[i].get()) : nullptr;
    if (layer == nullptr) continue;
    glm::vec2 offset = layer->TextureOffset();
    offset.x = bGOffset[i];
    layer->SetTextureOffset(offset);
  }
}

void BackGroundManager::smallBuildingRollong(float cameraMovex) {
  const float zone = smallBuildingGenZone.x;
  for (size_t i = 0; i < smallBuildingInstance.size(); ++i) {
    dm::GameObject* building = smallBuildingInstance[i].get();
    if (building == nullptr) continue;
    dm::Transform& tf = building->transform();
    glm::vec3 local = tf.localPosition();
    if (local.x < -zone || local.x > zone) {
      // Lands just inside the opposite edge, so its new place does not trigger the wrap again;
      // with a zone of 10, 10.3 becomes -9.99.
      local.x = local.x > zone ? -zone + kWrapInset : zone - kWrapInset;
      tf.setLocalPosition(local);
      continue;
    }
    glm::vec3 pos = tf.position();
    pos.x -= smallBuildingRollingSpeed[i] * cameraMovex;
    tf.setPosition(pos);
  }
}

}  // namespace dunmarch
