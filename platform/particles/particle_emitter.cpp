/*
 * Simulates one pool of particles and turns it into quads. LateUpdate hands the frame's game time
 * to Step, which ages and moves the living particles before it emits new ones, so a newborn is not
 * aged in the step that made it. Draw then asks Turned whether a sheet of ready-turned pictures
 * exists: with one it draws upright copies, otherwise it builds each quad from the particle's
 * rotation or velocity. Throughout, particles_ stays in order of emission, within capacity_, and
 * holds only particles with energy left.
 */
#include "platform/particles/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"

namespace dm {

ParticleEmitter::ParticleEmitter() {
  for (glm::vec4& c : colorAnimation) c = glm::vec4(1.0f);
  particles_.reserve(static_cast<size_t>(capacity_));
}

// A negative capacity counts as 0. Reserving never shrinks the storage, so a smaller pool only
// lowers the limit that Emit checks; the particles cut off are the newest, since they sit at the
// end.
void ParticleEmitter::setMaxParticles(int capacity) {
  capacity_ = std::max(capacity, 0);
  particles_.reserve(static_cast<size_t>(capacity_));
  if (particleCount() > capacity_) particles_.resize(static_cast<size_t>(capacity_));
}

void ParticleEmitter::Awake() {
  // Each emitter draws from its own stream, seeded from the game's, so a
  // seeded run replays the same effects.
  rng_ = static_cast<uint64_t>(engine().random().Range(1, 0x7FFFFFFF)) * 0x9E3779B97F4A7C15ull | 1;
  // The turned pictures and the device copy are made as the scene loads, so
  // the first frame (or a later first burst) makes none.
  if (!material) return;
  // Turned fills the same members Draw checks later, so the first Draw finds the sheet already
  // made unless the picture, cell or tiles changed in between.
  const TurnedFrames* turned = Turned();
  engine().Get<Renderer>().DeviceTexture(
      turned != nullptr ? turned->texture() : material->mainTexture, material->blend);
}

// The state must never be zero, because xorshift would then return zero forever; the seed's lowest
// bit is forced to 1 for that reason.
float ParticleEmitter::Random01() {
  // xorshift64*: cheap and good enough for looks.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  // The shift leaves the top 24 bits, which a float holds exactly, and dividing by 2^24 gives a
  // value from 0 up to but not including 1.
  return static_cast<float>((rng_ * 2685821657736338717ull) >> 40) / 16777216.0f;
}

// The emitter's pose is read once, so a whole burst shares it. Moving the emitter afterwards
// affects only later bursts, or the drawing when useWorldSpace is off.
void ParticleEmitter::Emit(int count) {
  if (count <= 0) return;
  const glm::mat4 toWorld = transform().localToWorldMatrix();
  const glm::mat3 turn = glm::mat3_cast(transform().rotation());
  for (int i = 0; i < count && particleCount() < capacity_; ++i) Spawn(toWorld, turn);
}

void ParticleEmitter::Spawn(const glm::mat4& toWorld, const glm::mat3& turn) {
  Particle p;
  glm::vec3 local(RandomRange(-1, 1), RandomRange(-1, 1), RandomRange(-1, 1));
  // Points in the cube's corners are pulled back to the unit sphere's surface, so no spawn point
  // leaves the ellipsoid, and about half of them lie on its shell.
  if (glm::length(local) > 1.0f) local = glm::normalize(local);
  local *= ellipsoid;
  glm::vec3 velocity = turn * localVelocity + worldVelocity +
                       glm::vec3(RandomRange(-rndVelocity.x, rndVelocity.x),
                                 RandomRange(-rndVelocity.y, rndVelocity.y),
                                 RandomRange(-rndVelocity.z, rndVelocity.z));
  // In world space the full matrix places the particle once and for all. Otherwise Draw applies
  // the emitter's matrix every frame, so the velocity, built in world axes, is turned back here;
  // the transpose of a pure rotation is its inverse.
  if (useWorldSpace) {
    p.position = glm::vec3(toWorld * glm::vec4(local, 1.0f));
    p.velocity = velocity;
  } else {
    p.position = local;
    p.velocity = glm::transpose(turn) * velocity;
  }
  p.size = RandomRange(minSize, maxSize);
  p.rotation = rndRotation ? RandomRange(0.0f, 360.0f) : 0.0f;
  p.angularVelocity = angularVelocity + RandomRange(-rndAngularVelocity, rndAngularVelocity);
  // The floor keeps startEnergy above zero, since drawing divides by it to get the age.
  p.startEnergy = std::max(RandomRange(minEnergy, maxEnergy), 1e-4f);
  p.energy = p.startEnergy;
  particles_.push_back(p);
}

void ParticleEmitter::Simulate(float dt) {
  if (dt <= 0.0f) return;
  // Raising damping to the power dt makes the slowdown independent of frame rate: 0.25 keeps a
  // quarter after one second, and 0.5 of the speed after each half-second step.
  const float keep = damping >= 1.0f ? 1.0f : std::pow(std::max(damping, 0.0f), dt);
  glm::vec3 accel = force;
  if (!useWorldSpace) accel = glm::transpose(glm::mat3_cast(transform().rotation())) * force;
  // Survivors are moved down over the dead in one pass, which keeps their order and allocates
  // nothing; alive never passes i, so no unread particle is overwritten.
  size_t alive = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.energy -= dt;
    if (p.energy <= 0.0f) continue;
    p.velocity = (p.velocity + accel * dt) * keep;
    p.position += p.velocity * dt;
    // A negative sizeGrow with a long step could make the factor negative, so size stops at zero.
    p.size = std::max(p.size * (1.0f + sizeGrow * dt), 0.0f);
    p.rotation += p.angularVelocity * dt;
    particles_[alive++] = p;
  }
  particles_.resize(alive);
}

void ParticleEmitter::LateUpdate() {
  Step(engine().time().deltaTime());
}

void ParticleEmitter::Step(float dt) {
  Simulate(dt);
  if (!emit || dt <= 0.0f) return;
  // The fraction of a particle left over carries to the next step. At 30 per second and a step of
  // 1/60 the debt grows by 0.5, giving one particle every second step. Particles a full pool
  // refuses are still paid off, so they do not burst out later.
  emissionDebt_ += RandomRange(minEmission, maxEmission) * dt;
  const int whole = static_cast<int>(emissionDebt_);
  emissionDebt_ -= static_cast<float>(whole);
  Emit(whole);
}

// Age 0.3 gives f = 1.2, a blend of keys 1 and 2 with weight 0.2. At age 1, f is 4 and the cap on
// i keeps i + 1 at the last key, reached with weight 1.
glm::vec4 ParticleEmitter::ColorAt(float age01) const {
  if (!doesAnimateColor) return colorAnimation[0];
  float f = std::clamp(age01, 0.0f, 1.0f) * 4.0f;
  int i = std::min(static_cast<int>(f), 3);
  return glm::mix(colorAnimation[i], colorAnimation[i + 1], f - static_cast<float>(i));
}

// One depth stands for the whole emitter; its particles are not sorted among themselves but drawn
// oldest first.
float ParticleEmitter::DrawDepth() const {
  return transform().position().z;
}

// Stretched particles are left out because their angle follows the velocity, not the rotation.
bool ParticleEmitter::Turns() const {
  return renderMode == ParticleRenderMode::kBillboard &&
         (rndRotation || angularVelocity != 0.0f || rndAngularVelocity != 0.0f);
}

const TurnedFrames* ParticleEmitter::Turned() {
  if (!Turns() || !material || !material->mainTexture) return nullptr;
  const TexturePtr& picture = material->mainTexture;
  const glm::vec4 cell(material->mainTextureOffset, material->mainTextureScale);
  // The cache is asked again only when one of its inputs changed. The inputs are recorded even if
  // the answer was null, so a picture that cannot be turned is not retried every frame.
  if (turnedTexture_ != picture->id() || turnedRevision_ != picture->revision() ||
      turnedCell_ != cell || turnedTiles_ != uvTiles_) {
    turned_ = engine().Get<TurnedFrameCache>().Get(picture, uvTiles_, material->mainTextureOffset,
                                                   material->mainTextureScale);
    turnedTexture_ = picture->id();
    turnedRevision_ = picture->revision();
    turnedCell_ = cell;
    turnedTiles_ = uvTiles_;
  }
  return turned_.get();
}

void ParticleEmitter::Draw(DrawContext& context) {
  if (!material) return;
  const Material& m = *material;
  const TurnedFrames* turned = Turned();
  if (particles_.empty()) {
    // The device copy is made now, on the first frame, not at the first burst.
    context.renderer.DeviceTexture(turned != nullptr ? turned->texture() : m.mainTexture, m.blend);
    return;
  }
  if (turned != nullptr) {
    DrawTurned(context, *turned);
    return;
  }
  glm::mat4 toPixels = context.worldToPixel;
  if (!useWorldSpace) toPixels = toPixels * transform().localToWorldMatrix();
  context.list.SetState(context.renderer.DeviceTexture(m.mainTexture, m.blend), m.blend);
  static const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
  const float ppu = context.pixelsPerUnit;
  const glm::vec2 screen(context.screen);
  for (const Particle& p : particles_) {
    const float age = 1.0f - p.energy / p.startEnergy;
    glm::vec4 extra;
    glm::vec4 color = DrawList::TintColors(ColorAt(age) * m.color, m.tint, extra);
    if (color.w <= 0.0f) continue;
    glm::vec4 c4 = toPixels * glm::vec4(p.position, 1.0f);
    glm::vec2 centre(c4.x, c4.y);
    const float half = p.size * ppu * 0.5f;
    glm::vec2 along, across;
    if (renderMode == ParticleRenderMode::kStretched) {
      // The zero fourth component leaves out the matrix's translation, so speed is in pixels per
      // second.
      glm::vec4 v4 = toPixels * glm::vec4(p.velocity, 0.0f);
      glm::vec2 dir(v4.x, v4.y);
      float speed = glm::length(dir);
      dir = speed > 1e-5f ? dir / speed : glm::vec2(1, 0);
      // This is half the streak's length. With half = 10, lengthScale 1, speed 400 and
      // velocityScale 0.05 it is 10 + 10 = 20, a streak 40 pixels long; moving the centre by the
      // same amount pins one end to the particle.
      float length = half * lengthScale + speed * velocityScale * 0.5f;
      along = dir * length;
      across = glm::vec2(-dir.y, dir.x) * half;
      centre += stretchAhead ? along : -along;  // by default the tail trails behind the head
    } else {
      float rad = glm::radians(p.rotation);
      // The minus sign makes positive rotation counter-clockwise, as y grows down on screen.
      along = glm::vec2(std::cos(rad), -std::sin(rad)) * half;
      across = glm::vec2(std::sin(rad), std::cos(rad)) * half;
    }
    // The sum bounds the quad at any angle, so the test below may keep a quad just off screen but
    // never drops a visible one.
    float reach = std::abs(along.x) + std::abs(along.y) + std::abs(across.x) + std::abs(across.y);
    if (centre.x + reach < 0 || centre.y + reach < 0 || centre.x - reach > screen.x ||
        centre.y - reach > screen.y)
      continue;
    glm::vec2 uvScale = m.mainTextureScale, uvOffset = m.mainTextureOffset;
    if (uvTiles_.x > 0 && uvTiles_.y > 0) {
      int frames = uvTiles_.x * uvTiles_.y;
      // On a 4 by 2 sheet with one cycle, age 0.7 gives 5.6, so frame 5: column 1, row 1, offset
      // (0.25, 0). The remainder wraps further cycles. Rows count from the top while v runs up,
      // hence the subtraction from 1 below.
      int frame = static_cast<int>(age * uvCycles_ * static_cast<float>(frames)) % frames;
      uvScale = glm::vec2(1.0f / uvTiles_.x, 1.0f / uvTiles_.y);
      uvOffset = glm::vec2(static_cast<float>(frame % uvTiles_.x) * uvScale.x,
                           1.0f - static_cast<float>(frame / uvTiles_.x + 1) * uvScale.y);
    }
    // Corners: tail-bottom, head-bottom, head-top, tail-top (y grows down on screen).
    DrawVertex v[4] = {
        {centre - along + across, uvOffset, color},
        {centre + along + across, uvOffset + glm::vec2(uvScale.x, 0.0f), color},
        {centre + along - across, uvOffset + uvScale, color},
        {centre - along - across, uvOffset + glm::vec2(0.0f, uvScale.y), color},
    };
    context.list.AddMesh(v, 4, kIndices, 6);
  }
}

void ParticleEmitter::DrawTurned(DrawContext& context, const TurnedFrames& turned) {
  const Material& m = *material;
  glm::mat4 toPixels = context.worldToPixel;
  if (!useWorldSpace) toPixels = toPixels * transform().localToWorldMatrix();
  context.list.SetState(context.renderer.DeviceTexture(turned.texture(), m.blend), m.blend);
  static const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
  const glm::vec2 screen(context.screen);
  const int frames = uvTiles_.x * uvTiles_.y;
  for (const Particle& p : particles_) {
    const float age = 1.0f - p.energy / p.startEnergy;
    glm::vec4 extra;
    const glm::vec4 color = DrawList::TintColors(ColorAt(age) * m.color, m.tint, extra);
    if (color.w <= 0.0f) continue;
    // Without a strip the sheet holds a single cell, number 0.
    const int cell =
        frames > 0 ? static_cast<int>(age * uvCycles_ * static_cast<float>(frames)) % frames : 0;
    const TurnedFrames::Frame& f = turned.At(cell, p.rotation);
    if (f.empty) continue;
    const glm::vec4 c4 = toPixels * glm::vec4(p.position, 1.0f);
    const glm::vec2 centre(c4.x, c4.y);
    const float side = p.size * context.pixelsPerUnit;
    // The corners are fractions of the particle's side and hug the visible texels, so lo and hi
    // need not be symmetric about the centre.
    const glm::vec2 lo = centre + f.lo * side, hi = centre + f.hi * side;
    if (hi.x < 0 || hi.y < 0 || lo.x > screen.x || lo.y > screen.y) continue;
    // Corners: bottom-left, bottom-right, top-right, top-left (y grows down on screen).
    DrawVertex v[4] = {
        {glm::vec2(lo.x, hi.y), f.uvOffset, color},
        {glm::vec2(hi.x, hi.y), f.uvOffset + glm::vec2(f.uvScale.x, 0.0f), color},
        {glm::vec2(hi.x, lo.y), f.uvOffset + f.uvScale, color},
        {glm::vec2(lo.x, lo.y), f.uvOffset + glm::vec2(0.0f, f.uvScale.y), color},
    };
    context.list.AddMesh(v, 4, kIndices, 6);
  }
}

void ParticleEmitter::OnEnable() {
  engine().Get<Renderer>().Add(*this, DrawLayer::kWorld);
}
void ParticleEmitter::OnDisable() {
  // Find may give null, and then there is no renderer to leave.
  if (Renderer* r = engine().Find<Renderer>()) r->Remove(*this);
}

}  // namespace dm
