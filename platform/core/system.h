#pragma once
// An engine system plugs a facility into the frame loop: the physics world
// steps in FixedStep, the renderer draws in Draw, and any system can reset
// itself when a scene is unloaded. Systems are made on first use through
// Engine::Get<T>() and live as long as the engine.
namespace dm {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // One physics step of `dt` seconds of game time, events included.
  virtual void FixedStep(float /*dt*/) {}
  // After the frame's removals are committed, before drawing.
  virtual void EndFrame() {}
  virtual void Draw() {}
  // The scene's objects are about to be removed for a scene load.
  virtual void OnSceneUnload() {}
};

}  // namespace dm
