#pragma once
// Development scenes of the platform services: "xmltest", the XML test
// file's panel (save and load buttons, the records read back).
namespace dm {
class Engine;
struct LaunchOptions;
}  // namespace dm

namespace dunmarch {

inline constexpr const char* kXmlTestScene = "xmltest";

void RegisterServiceScenes(dm::Engine& engine);

// With --capture-keys, the screenshot keys on an object that lives through
// every scene of the run.
void PlaceDevelopmentTools(dm::Engine& engine, const dm::LaunchOptions& options);

}  // namespace dunmarch
