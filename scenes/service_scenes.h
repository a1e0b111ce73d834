#pragma once
// Development scenes of the platform services: "xmltest", the XML test
// file's panel (save and load buttons, the records read back).
namespace dm {
class Engine;
}

namespace dunmarch {

inline constexpr const char* kXmlTestScene = "xmltest";

void RegisterServiceScenes(dm::Engine& engine);

}  // namespace dunmarch
