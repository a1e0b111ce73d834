#include "platform/core/random.h"

namespace dm {

namespace {
constexpr uint64_t kSteps = 1u << 24;  // float resolution of a unit draw
}

float Random::Range(float a, float b) {
  // Draw from kSteps + 1 evenly spaced points so both ends are reachable.
  uint64_t step = engine_() % (kSteps + 1);
  float t = static_cast<float>(step) / static_cast<float>(kSteps);
  return a + (b - a) * t;
}

int Random::Range(int a, int b) {
  if (a == b) return a;
  if (b < a) return b + 1 + static_cast<int>(engine_() % static_cast<uint64_t>(int64_t{a} - b));
  return a + static_cast<int>(engine_() % static_cast<uint64_t>(int64_t{b} - a));
}

glm::vec2 Random::InsideUnitCircle() {
  for (;;) {
    glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 Random::InsideUnitSphere() {
  for (;;) {
    glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace dm
