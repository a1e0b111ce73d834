#pragma once
// The game's one random source. Seeded from the command line so that a scene
// run headless with the same seed plays out the same way.
#include <cstdint>
#include <random>

#include <glm/glm.hpp>

namespace dm {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }

  // A float in [a, b]; both ends can come up.
  float Range(float a, float b);
  // A whole number in [a, b): never b, and a when a = b. With b < a the
  // range runs the other way, (b, a].
  int Range(int a, int b);
  float Value() { return Range(0.0f, 1.0f); }
  glm::vec2 InsideUnitCircle();
  glm::vec3 InsideUnitSphere();

 private:
  std::mt19937_64 engine_;
};

}  // namespace dm
