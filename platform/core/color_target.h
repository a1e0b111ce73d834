#pragma once
// Something whose colour can be driven from outside: a renderer's material,
// a screen picture. Animation clips and colour flashes find it on an object
// without knowing which kind of drawable it is.
#include <glm/glm.hpp>

namespace dm {

class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual glm::vec4 GetColor() const = 0;
  virtual void SetColor(const glm::vec4& rgba) = 0;
};

}  // namespace dm
