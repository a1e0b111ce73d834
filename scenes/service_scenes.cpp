#include "scenes/service_scenes.h"

#include "platform/core/engine.h"
#include "services/xml_data.h"

namespace dunmarch {

void RegisterServiceScenes(dm::Engine& engine) {
  engine.RegisterScene(kXmlTestScene,
                       [](dm::Engine& e) { e.CreateObject("XML").AddComponent<XML>(); });
}

}  // namespace dunmarch
