// Particle emitters: emitting, expiring, the pool, motion and drawing.
#include <gtest/gtest.h>

#include "platform/particles/particle_emitter.h"
#include "tests/platform/render/render_fixture.h"

namespace dm {
namespace {

using testing::Near;
using ParticleScene = testing::OffscreenScene;

// Emits particles in a real engine and checks their number, motion and drawn pixels. Emit adds to
// the live count at once, while ageing and movement happen as RunFrame advances time, so tests
// alternate the two. MakeEmitter returns a reference to a component on an object created in the
// engine, which must outlive it.
ParticleEmitter& MakeEmitter(Engine& engine, glm::vec3 at = glm::vec3(0)) {
  GameObject& o = engine.CreateObject("emitter");
  o.transform().setPosition(at);
  auto& e = o.AddComponent<ParticleEmitter>();
  e.material = Material::Make(nullptr, glm::vec4(1));
  return e;
}

// Advances in steps of 0.05 s. The small margin keeps rounding in the summed t from adding a step:
// 0.45 s is meant to be nine frames, not ten.
void RunFor(Engine& engine, float seconds) {
  for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) engine.RunFrame(0.05f);
}

TEST_F(ParticleScene, EmittingNMakesNLiveParticlesThatExpire) {
  ParticleEmitter& e = MakeEmitter(engine_);
  e.minEnergy = 0.5f;
  e.maxEnergy = 1.0f;
  e.Emit(25);
  EXPECT_EQ(e.particleCount(), 25);
  // Stops short of minEnergy, 0.5 s, so none of the 25 can have expired, whatever lifetimes were
  // drawn.
  RunFor(engine_, 0.45f);
  EXPECT_EQ(e.particleCount(), 25);
  e.Emit(5);
  EXPECT_EQ(e.particleCount(), 30);
  RunFor(engine_, 0.6f);  // the first 25 are past their longest life
  EXPECT_EQ(e.particleCount(), 5);
  RunFor(engine_, 1.0f);
  EXPECT_EQ(e.particleCount(), 0);
}

TEST_F(ParticleScene, AFullPoolDropsFurtherParticles) {
  ParticleEmitter& e = MakeEmitter(engine_);
  e.setMaxParticles(10);
  e.Emit(25);
  EXPECT_EQ(e.particleCount(), 10);
}

TEST_F(ParticleScene, LocalVelocityTurnsWithTheEmitterAndSizesStayInRange) {
  ParticleEmitter& e = MakeEmitter(engine_, glm::vec3(1, 0, 0));
  e.transform().setEulerAngles(glm::vec3(0, 0, 90));  // local +x points up
  e.localVelocity = glm::vec3(2, 0, 0);
  e.minSize = 0.2f;
  e.maxSize = 0.4f;
  e.minEnergy = e.maxEnergy = 5.0f;
  e.Emit(40);
  // One frame of 0.5 s at speed 2 covers 1 unit. Local +x now points up, so particles go from (1,
  // 0) to (1, 1).
  engine_.RunFrame(0.5f);
  for (const Particle& p : e.particles()) {
    EXPECT_NEAR(p.position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.position.y, 1.0f, 1e-4f);
    EXPECT_GE(p.size, 0.2f);
    EXPECT_LE(p.size, 0.4f);
  }
  // Moving the emitter later leaves world-space particles where they are.
  e.transform().setPosition(glm::vec3(-3, 0, 0));
  // A frame of zero length takes in the emitter's move without moving the particles by their own
  // velocity.
  engine_.RunFrame(0.0f);
  EXPECT_NEAR(e.particles()[0].position.x, 1.0f, 1e-4f);
}

TEST_F(ParticleScene, ForceAccelerates) {
  ParticleEmitter& e = MakeEmitter(engine_);
  e.force = glm::vec3(0, -10, 0);
  // A life of 2 s keeps the particle alive through the one-second run, so particles()[0] still
  // exists afterwards.
  e.minEnergy = e.maxEnergy = 2.0f;
  e.Emit(1);
  // After 1 s at -10 the speed is near -10 and the drop near 5; the looser limits leave room for
  // the error of stepping.
  RunFor(engine_, 1.0f);
  EXPECT_LT(e.particles()[0].velocity.y, -9.0f);
  EXPECT_LT(e.particles()[0].position.y, -4.0f);
}

TEST_F(ParticleScene, TheSameSeedGivesTheSameParticles) {
  // Each call builds its own engine, so no earlier random draws can shift the sequence and the
  // seed alone decides the result.
  auto positions = [](uint64_t seed) {
    Engine engine;
    engine.random().Seed(seed);
    ParticleEmitter& e = MakeEmitter(engine);
    e.rndVelocity = glm::vec3(3, 3, 0);
    e.ellipsoid = glm::vec3(1, 1, 0);
    e.Emit(20);
    engine.RunFrame(0.1f);
    std::vector<glm::vec3> out;
    for (const Particle& p : e.particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(positions(5), positions(5));
  EXPECT_NE(positions(5), positions(6));
}

TEST_F(ParticleScene, ParticlesDrawAsSpritesPickedFromAStrip) {
  // A strip of two frames: red then green. Offset 0.5 with tiling 0.5 shows green.
  TexturePtr strip = Texture::Solid(16, 8, glm::vec4(1, 0, 0, 1));
  for (int y = 0; y < 8; ++y) {
    for (int x = 8; x < 16; ++x) strip->SetPixel(x, y, glm::vec4(0, 1, 0, 1));
  }
  ParticleEmitter& e = MakeEmitter(engine_, glm::vec3(2, 0, 0));
  e.material->mainTexture = strip;
  e.material->mainTextureScale = glm::vec2(0.5f, 1);
  e.material->mainTextureOffset = glm::vec2(0.5f, 0);
  e.minSize = e.maxSize = 2.0f;  // 20 px around (70, 50)
  e.Emit(1);
  Frame();
  EXPECT_TRUE(Near(Rgb(70, 50), glm::ivec3(0, 255, 0), 6));
  // The sprite spans x from 60 to 80, so pixel 50 must stay black.
  EXPECT_TRUE(Near(Rgb(50, 50), glm::ivec3(0)));
  e.ClearParticles();
  Frame();
  EXPECT_TRUE(Near(Rgb(70, 50), glm::ivec3(0)));
}

// Green on its left half, red on its right: which way a turn went shows.
TexturePtr HalvesPicture() {
  TexturePtr t = Texture::Solid(16, 16, glm::vec4(0, 1, 0, 1));
  for (int y = 0; y < 16; ++y) {
    for (int x = 8; x < 16; ++x) t->SetPixel(x, y, glm::vec4(1, 0, 0, 1));
  }
  return t;
}

TEST_F(ParticleScene, TurningParticlesShowTheirPictureTurnedCounterClockwise) {
  ParticleEmitter& e = MakeEmitter(engine_);
  e.material->mainTexture = HalvesPicture();
  e.minSize = e.maxSize = 4.0f;  // 40 px around (50, 50)
  e.minEnergy = e.maxEnergy = 10.0f;
  e.angularVelocity = 90.0f;
  e.Emit(1);
  engine_.RunFrame(0.0f);  // drawn upright: red on the right
  EXPECT_TRUE(Near(Rgb(62, 50), glm::ivec3(255, 0, 0), 6));
  EXPECT_TRUE(Near(Rgb(38, 50), glm::ivec3(0, 255, 0), 6));
  engine_.RunFrame(1.0f);  // a quarter turn: the right half is now on top
  EXPECT_TRUE(Near(Rgb(50, 38), glm::ivec3(255, 0, 0), 6));
  EXPECT_TRUE(Near(Rgb(50, 62), glm::ivec3(0, 255, 0), 6));
  EXPECT_TRUE(Near(Rgb(50, 26), glm::ivec3(0)));  // no larger than the picture
  engine_.RunFrame(1.0f);
  engine_.RunFrame(1.0f);  // three quarters: the right half underneath
  EXPECT_TRUE(Near(Rgb(50, 62), glm::ivec3(255, 0, 0), 6));
  EXPECT_TRUE(Near(Rgb(50, 38), glm::ivec3(0, 255, 0), 6));
}

TEST(TurnedFrames, EachTurnIsCutToWhatItCoversAndTheNearestTurnIsPicked) {
  // A bar 32 texels wide and 4 high across the middle of a clear 32x32 cell.
  TexturePtr bar = Texture::Solid(32, 32, glm::vec4(0.0f));
  for (int y = 14; y < 18; ++y) {
    for (int x = 0; x < 32; ++x) bar->SetPixel(x, y, glm::vec4(1));
  }
  auto frames = TurnedFrames::Make(*bar, {glm::ivec4(0, 0, 32, 32)}, 8, 32);
  ASSERT_TRUE(frames);
  const TurnedFrames::Frame& flat = frames->At(0, 0.0f);
  EXPECT_NEAR(flat.hi.x - flat.lo.x, 1.0f, 0.1f);
  EXPECT_NEAR(flat.hi.y - flat.lo.y, 4.0f / 32.0f, 0.1f);
  const TurnedFrames::Frame& upright = frames->At(0, 92.0f);  // nearest: 90
  EXPECT_NEAR(upright.hi.y - upright.lo.y, 1.0f, 0.1f);
  EXPECT_NEAR(upright.hi.x - upright.lo.x, 4.0f / 32.0f, 0.1f);
  // Turns wrap either way round: -44 degrees is the turn of 315.
  EXPECT_EQ(&frames->At(0, -44.0f), &frames->At(0, 315.0f));
  EXPECT_NE(&frames->At(0, -44.0f), &frames->At(0, 0.0f));
}

}  // namespace
}  // namespace dm
