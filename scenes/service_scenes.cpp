/*
 * Registers the XML test scene, which holds one object with an XML component, and, when
 * captureKeys is set, makes a screenshot object that is kept across scene changes.
 */
#include "scenes/service_scenes.h"

#include "platform/app/launch_options.h"
#include "platform/core/engine.h"
#include "services/screen_capture.h"
#include "services/xml_data.h"

namespace dunmarch {

void RegisterServiceScenes(dm::Engine& engine) {
  engine.RegisterScene(kXmlTestScene,
                       [](dm::Engine& e) { e.CreateObject("XML").AddComponent<XML>(); });
}

void PlaceDevelopmentTools(dm::Engine& engine, const dm::LaunchOptions& options) {
  if (!options.captureKeys) return;
  dm::GameObject& o = engine.CreateObject("screencapture");
  o.AddComponent<screencapture>();
  engine.KeepAcrossScenes(o);
}

}  // namespace dunmarch
