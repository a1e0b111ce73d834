/*
 * Turns a mesh into pixel vertices and queues them in the shared DrawList, once for the main tint
 * and again additively when the tint is brighter than neutral. What it paints with comes from
 * sharedMaterial(), which prefers this object's own material over the assigned one. Enabling
 * registers the object with the Renderer and disabling removes it.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"

namespace dm {

Material& MeshRenderer::material() {
  return *materialHandle();
}

MaterialPtr MeshRenderer::materialHandle() {
  // Without an assigned material the copy starts from defaults, so SetColor works even then.
  if (!instance_)
    instance_ = shared_ ? std::make_shared<Material>(*shared_) : std::make_shared<Material>();
  return instance_;
}

void MeshRenderer::setSharedMaterial(MaterialPtr material) {
  shared_ = std::move(material);
  // The own material would otherwise keep hiding the new one; colour or offset changes made on it
  // are dropped.
  instance_.reset();
}

void MeshRenderer::setMaterial(MaterialPtr material) {
  // The assigned material stays, so passing null falls back to it.
  instance_ = std::move(material);
}

glm::vec4 MeshRenderer::GetColor() const {
  // Reading through sharedMaterial() avoids creating an own copy just to ask for the colour.
  const MaterialPtr& m = sharedMaterial();
  return m ? m->color : glm::vec4(1.0f);
}

float MeshRenderer::DrawDepth() const {
  return transform().position().z;
}

void MeshRenderer::Draw(DrawContext& context) {
  const MaterialPtr& m = sharedMaterial();
  if (!mesh_ || !m || mesh_->indices().empty()) return;
  glm::mat4 toPixels = context.worldToPixel * transform().localToWorldMatrix();
  // The columns are the pixel steps for one object unit along x and y, and the pixel position of
  // the object's origin.
  glm::vec2 ax(toPixels[0]), ay(toPixels[1]), origin(toPixels[3]);

  // Skip meshes wholly off screen.
  glm::vec2 lo = mesh_->boundsMin(), hi = mesh_->boundsMax();
  // All four corners are needed, since rotation or the downward pixel y can make any of them the
  // extreme one.
  glm::vec2 c0 = origin + ax * lo.x + ay * lo.y, c1 = origin + ax * hi.x + ay * lo.y;
  glm::vec2 c2 = origin + ax * hi.x + ay * hi.y, c3 = origin + ax * lo.x + ay * hi.y;
  glm::vec2 bmin = glm::min(glm::min(c0, c1), glm::min(c2, c3));
  glm::vec2 bmax = glm::max(glm::max(c0, c1), glm::max(c2, c3));
  if (bmax.x < 0.0f || bmax.y < 0.0f || bmin.x > context.screen.x || bmin.y > context.screen.y)
    return;

  glm::vec4 tint, extra;
  DrawList::TintColors(*m, tint, extra);
  if (tint.w <= 0.0f && extra.w <= 0.0f) return;
  const auto& verts = mesh_->vertices();
  std::vector<DrawVertex>& scratch = context.list.scratch();
  scratch.resize(verts.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    const MeshVertex& v = verts[i];
    // Scale 1/4 with offset 2/4 maps u 0..1 to 0.5..0.75, the third of four frames.
    scratch[i] = DrawVertex{origin + ax * v.position.x + ay * v.position.y,
                            v.uv * m->mainTextureScale + m->mainTextureOffset, v.color * tint};
  }
  const auto& idx = mesh_->indices();
  const auto world = Renderer::Atlas::kWorld;
  context.list.SetState(context.renderer.DeviceTexture(m->mainTexture, m->blend, world), m->blend);
  context.list.AddMesh(scratch.data(), static_cast<int>(scratch.size()), idx.data(),
                       static_cast<int>(idx.size()));
  if (extra.w <= 0.0f) return;
  // Positions and uv are still in scratch from the main pass, so only the colours change.
  for (size_t i = 0; i < verts.size(); ++i) scratch[i].color = verts[i].color * extra;
  context.list.SetState(context.renderer.DeviceTexture(m->mainTexture, BlendMode::kAdditive, world),
                        BlendMode::kAdditive);
  context.list.AddMesh(scratch.data(), static_cast<int>(scratch.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void MeshRenderer::OnEnable() {
  engine().Get<Renderer>().Add(*this, DrawLayer::kWorld);
}
void MeshRenderer::OnDisable() {
  // The null check lets an object be disabled when there is no renderer to leave.
  if (Renderer* r = engine().Find<Renderer>()) r->Remove(*this);
}

MeshPtr SpriteQuad(const Texture& texture, float pixelsPerUnit, const glm::vec2& pivot) {
  // A 64 by 32 texture at 32 pixels per unit gives a quad of 2 by 1 units.
  return Mesh::Quad(texture.size() / pixelsPerUnit, pivot);
}

}  // namespace dm
