#pragma once
// A small off-screen scene for drawing tests: a 100 x 100 target and a
// camera at the origin showing 10 world units (10 pixels per unit).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/window/presentation.h"

namespace dm::testing {

class OffscreenScene : public ::testing::Test {
 protected:
  static constexpr int kSize = 100;

  void SetUp() override {
    std::string error;
    target_ = OffscreenTarget::Create(glm::ivec2(kSize), error);
    ASSERT_TRUE(target_) << error;
    engine_.Get<Renderer>().AttachTarget(target_->renderer());
    GameObject& cam = engine_.CreateObject("camera");
    cam.transform().setPosition(glm::vec3(0, 0, -10));
    camera_ = &cam.AddComponent<Camera>();
    camera_->setBackgroundColor(glm::vec4(0, 0, 0, 1));
  }
  void TearDown() override { engine_.Get<Renderer>().DetachTarget(); }

  // A quad of `size` world units centred at `at`, plain colour or textured.
  MeshRenderer& Quad(const glm::vec3& at, const glm::vec2& size, const glm::vec4& color,
                     TexturePtr texture = nullptr) {
    GameObject& o = engine_.CreateObject("quad");
    o.transform().setPosition(at);
    return o.AddComponent<MeshRenderer>(Mesh::Quad(size), Material::Make(texture, color));
  }
  void Frame() { engine_.RunFrame(1.0f / 60.0f); }
  // Pixel with the origin top-left, as 0..255 RGBA.
  glm::ivec4 At(int x, int y) const { return target_->Pixel(x, y); }
  glm::ivec3 Rgb(int x, int y) const { return glm::ivec3(At(x, y)); }

  Engine engine_;
  std::unique_ptr<OffscreenTarget> target_;
  Camera* camera_ = nullptr;
};

// Channel-wise comparison allowing for rounding in blending.
inline ::testing::AssertionResult Near(const glm::ivec3& got, const glm::ivec3& want,
                                       int slack = 3) {
  glm::ivec3 d = glm::abs(got - want);
  if (d.x <= slack && d.y <= slack && d.z <= slack) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << got.x << "," << got.y << "," << got.z << ") want (" << want.x << ","
         << want.y << "," << want.z << ")";
}

}  // namespace dm::testing
