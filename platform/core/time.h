#pragma once
// Frame and game time. Game time is scaled by `timeScale`: at 0 it stands
// still (physics, waits and timers freeze), at 0.3 everything runs slowly.
// Frame time is the real length of the frame and is never scaled.
#include <cstdint>

namespace dm {

class Time {
 public:
  static constexpr float kFixedStep = 0.02f;   // seconds of game time per physics step
  static constexpr int kMaxStepsPerFrame = 8;  // a long frame never triggers a spiral of steps

  float frameTime() const { return frameTime_; }
  // The game-time length of the current step: the frame's scaled time during
  // updates, the fixed step during physics events.
  float deltaTime() const { return deltaTime_; }
  float time() const { return static_cast<float>(gameTime_); }
  double preciseTime() const { return gameTime_; }
  float timeSinceLevelLoad() const { return static_cast<float>(gameTime_ - levelLoadTime_); }
  float unscaledTime() const { return static_cast<float>(realTime_); }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  uint64_t frameCount() const { return frameCount_; }

 private:
  friend class Engine;

  void BeginFrame(float frameTime) {
    frameTime_ = frameTime;
    deltaTime_ = frameTime * timeScale_;
    gameTime_ += deltaTime_;
    realTime_ += frameTime;
    ++frameCount_;
  }
  void MarkLevelLoad() { levelLoadTime_ = gameTime_; }

  float frameTime_ = 0.0f;
  float deltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  double gameTime_ = 0.0;
  double realTime_ = 0.0;
  double levelLoadTime_ = 0.0;
  double physicsBacklog_ = 0.0;
  uint64_t frameCount_ = 0;
};

}  // namespace dm
