#pragma once
// A template builds an object tree; the engine makes copies of it at a
// position and rotation. `data` carries per-template values that the game can
// read without making a copy (a robot's placement height, for example).
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace dm {

class Engine;
class GameObject;

struct Template {
  std::string name;
  // Builds the tree at the origin and returns its root. Components' Awake
  // hooks run after the whole tree is built.
  std::function<GameObject&(Engine&)> build;
  nlohmann::json data = nlohmann::json::object();

  float Number(const std::string& key, float fallback = 0.0f) const {
    auto it = data.find(key);
    return it != data.end() && it->is_number() ? it->get<float>() : fallback;
  }
};

}  // namespace dm
