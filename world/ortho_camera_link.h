#pragma once
// The part of an orthographic camera the battle camera drives: its size.
// Implemented by the scene's camera adapter so the camera logic does not
// depend on how the camera draws.
namespace dunmarch {

class OrthoCameraLink {
 public:
  virtual ~OrthoCameraLink() = default;
  virtual float OrthographicSize() const = 0;
  virtual void SetOrthographicSize(float size) = 0;
};

}  // namespace dunmarch
