#pragma once
// Draws a mesh in its object's x/y plane with a material. The renderer's
// material is its own: the first call to material() copies the shared one,
// so colour, offset and tiling changes stay on this object.
#include <memory>

#include "platform/core/color_target.h"
#include "platform/core/component.h"
#include "platform/render/drawable.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace dm {

class MeshRenderer : public Component, public Drawable, public ColorTarget {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr mesh, MaterialPtr material)
      : mesh_(std::move(mesh)), shared_(std::move(material)) {}

  const MeshPtr& mesh() const { return mesh_; }
  void setMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

  // This renderer's own material (copied from the shared one on first use).
  Material& material();
  // The same, as a handle that may be kept.
  MaterialPtr materialHandle();
  // The material as assigned, possibly shared with other renderers.
  const MaterialPtr& sharedMaterial() const { return instance_ ? instance_ : shared_; }
  void setSharedMaterial(MaterialPtr material);
  // Uses `material` as this renderer's own, without copying it.
  void setMaterial(MaterialPtr material);

  // Breaks ties between renderers at the same depth: higher draws in front.
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  glm::vec4 GetColor() const override;
  void SetColor(const glm::vec4& rgba) override { material().color = rgba; }

  float DrawDepth() const override;
  int DrawOrder() const override { return sortingOrder_; }
  void Draw(DrawContext& context) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  MeshPtr mesh_;
  MaterialPtr shared_;
  MaterialPtr instance_;
  int sortingOrder_ = 0;
};

// A quad the size of `texture` at `pixelsPerUnit`, pivot in 0..1 of its size.
MeshPtr SpriteQuad(const Texture& texture, float pixelsPerUnit,
                   const glm::vec2& pivot = glm::vec2(0.5f));

}  // namespace dm
