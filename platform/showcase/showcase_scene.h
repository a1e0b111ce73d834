#pragma once
// "showcase": a small battlefield that exercises the drawing layer: layered
// scenery with tiled and offset textures, sprites, particle effects, screen
// pictures, English and Chinese text and the immediate-mode interface.
namespace dm {

class Engine;

void RegisterShowcaseScene(Engine& engine);

}  // namespace dm
