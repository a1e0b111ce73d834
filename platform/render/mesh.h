#pragma once
// Geometry drawn in its object's x/y plane: triangles of vertices with a
// position in object units, a texture coordinate (0..1, v up) and a colour.
// Meshes are immutable once shared between renderers.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace dm {

struct MeshVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

class Mesh {
 public:
  // A rectangle of `size` whose `pivot` (0..1 of the size) sits at the origin.
  static std::shared_ptr<const Mesh> Quad(const glm::vec2& size,
                                          const glm::vec2& pivot = glm::vec2(0.5f));
  // A simple polygon (either winding, convex or not); the texture is laid
  // over its bounding box.
  static std::shared_ptr<const Mesh> Polygon(const std::vector<glm::vec2>& outline);
  // A ribbon of `width` along a polyline; u runs along it (0 to 1), v across.
  static std::shared_ptr<const Mesh> Strip(const std::vector<glm::vec2>& points, float width);

  Mesh() = default;
  Mesh(std::vector<MeshVertex> vertices, std::vector<uint16_t> indices);

  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<uint16_t>& indices() const { return indices_; }
  // Bounding box in object units.
  glm::vec2 boundsMin() const { return min_; }
  glm::vec2 boundsMax() const { return max_; }

 private:
  std::vector<MeshVertex> vertices_;
  std::vector<uint16_t> indices_;
  glm::vec2 min_{0.0f};
  glm::vec2 max_{0.0f};
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace dm
