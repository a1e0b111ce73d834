/*
 * Builds a demo scene, a small staged battle with particles, a status display and music, and
 * registers it under the name "showcase". BuildShowcase first creates a ShowcaseDirector, then
 * passes it to the world, effects and interface builders, which create the objects and store in
 * the director references to the ones that must move or react. From then on the director's Update
 * drives the action by timers, and ShowcaseGui can ask it for a burst. The music is looked up by
 * name, so RegisterShowcaseScene must have registered it before the scene is built.
 */
#include "platform/showcase/showcase_scene.h"

#include <cmath>
#include <string>

#include "platform/animation/animation.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_bank.h"
#include "platform/audio/synth_sequencer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/particles/particle_emitter.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/textures.h"
#include "platform/ui/gui.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "platform/ui/ui_art.h"

namespace dm {

namespace {

constexpr float kGroundTop = -2.7f;  // where feet stand

// Goes through the Textures cache, so the drone picture, asked for several times below, is loaded
// once and shared. A missing file gives the checkerboard, not null.
TexturePtr Art(Engine& engine, const char* name) {
  return engine.Get<Textures>().Get(std::string("showcase/") + name + ".png");
}

// A vertical gradient for bar fills, drawn by code.
TexturePtr BarFill(const glm::vec4& top, const glm::vec4& bottom) {
  TexturePtr t = Texture::Solid(4, 16, top, "bar");
  for (int y = 0; y < 16; ++y) {
    // Dividing by 15, not 16, makes row 0 exactly `top` and row 15 exactly `bottom`.
    glm::vec4 c = glm::mix(top, bottom, static_cast<float>(y) / 15.0f);
    // One row mixed 35% towards white makes a thin shine near the top.
    if (y == 3) c = glm::mix(c, glm::vec4(1.0f), 0.35f);
    for (int x = 0; x < 4; ++x) t->SetPixel(x, y, c);
  }
  return t;
}

// Makes a backdrop strip. `tiling` is how often the picture repeats across the quad: 6 across a
// width of 36 units gives a repeat every 6 units.
MeshRenderer& Layer(Engine& engine, const char* name, TexturePtr texture, glm::vec2 size,
                    glm::vec3 at, glm::vec2 tiling = glm::vec2(1),
                    glm::vec2 offset = glm::vec2(0)) {
  GameObject& o = engine.CreateObject(name);
  o.transform().setPosition(at);
  auto& r = o.AddComponent<MeshRenderer>(Mesh::Quad(size), Material::Make(std::move(texture)));
  r.material().mainTextureScale = tiling;
  r.material().mainTextureOffset = offset;
  return r;
}

MeshRenderer& Sprite(Engine& engine, const char* name, TexturePtr texture, float pixelsPerUnit,
                     glm::vec2 pivot, glm::vec3 at, bool faceLeft = false) {
  GameObject& o = engine.CreateObject(name);
  o.transform().setPosition(at);
  // A half turn about the vertical axis mirrors the picture, so one drawing serves both
  // directions.
  if (faceLeft) o.transform().setEulerAngles(glm::vec3(0, 180, 0));
  // The quad is sized from the texture, so it must be made before the next line moves the texture
  // away.
  MeshPtr mesh = SpriteQuad(*texture, pixelsPerUnit, pivot);
  auto& r = o.AddComponent<MeshRenderer>(mesh, Material::Make(std::move(texture)));
  r.material().tint = TintMode::kDouble;
  // Grey 0.5 is the resting colour under this tint, leaving room to brighten: a hit raises the
  // walker to 1.0, and Update later puts 0.5 back.
  r.material().color = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
  return r;
}

// Returns an emitter with its place and material set; the caller fills in motion, size, life and
// colours.
ParticleEmitter& Emitter(Engine& engine, const char* name, glm::vec3 at, TexturePtr texture,
                         BlendMode blend) {
  GameObject& o = engine.CreateObject(name);
  o.transform().setPosition(at);
  auto& e = o.AddComponent<ParticleEmitter>();
  e.material = Material::Make(std::move(texture), glm::vec4(1.0f), blend);
  return e;
}

// The x and y of the position are fractions of the screen, with (0,1) the top left, and z is the
// depth. The inset is in pixels from that point, y upwards: {18, -74, 56, 56} spans 18 to 74 from
// the left and 18 to 74 below the top.
ScreenPicture& Picture(Engine& engine, const char* name, TexturePtr texture, glm::vec2 fraction,
                       const Rect& inset, float depth = 5.0f) {
  GameObject& o = engine.CreateObject(name);
  o.transform().setPosition(glm::vec3(fraction, depth));
  return o.AddComponent<ScreenPicture>(std::move(texture), inset);
}

// Placed like Picture, by screen fraction plus a pixel offset. The anchor says which point of the
// text sits there.
ScreenText& Text(Engine& engine, const char* name, std::string text, TextStyle style,
                 glm::vec2 fraction, glm::vec2 offset, TextAnchor anchor, float depth = 1.0f) {
  GameObject& o = engine.CreateObject(name);
  o.transform().setPosition(glm::vec3(fraction, depth));
  auto& t = o.AddComponent<ScreenText>(std::move(text), style);
  t.setPixelOffset(offset);
  t.setAnchor(anchor);
  t.setShadow(glm::vec2(2, 3), glm::vec4(0, 0, 0, 0.55f));
  return t;
}

// Runs the little battle: the mech fires bursts at the walker, drones hover,
// the wreck smokes, and the interface shows the draw statistics.
class ShowcaseDirector : public Component {
 public:
  // The builders fill these references in. Each is tested before use, so an effect that is absent
  // is skipped.
  Ref<ParticleEmitter> flash, tracer, sparks, smoke, embers;
  Ref<MeshRenderer> walker;
  ObjectRef droneA, droneB;
  Ref<ScreenText> stats;
  Ref<ScreenPicture> healthFill;

  void Start() override {
    // Begin with the smoke column already risen.
    for (int i = 0; i < 200; ++i) {
      // 200 steps of 1/60 s make about 3.3 s, close to the longest smoke life of 3.4 and beyond
      // the longest ember life of 2.2, so both effects begin at nearly their full extent.
      if (smoke) smoke->Step(1.0f / 60.0f);
      if (embers) embers->Step(1.0f / 60.0f);
    }
  }

  void Update() override {
    const float t = engine().time().time();
    // The home positions repeat those given in BuildWorld; change both together, or the drone
    // jumps on the first update. The phase of 1.7 keeps the two drones out of step.
    Bob(droneA, glm::vec3(1.6f, 2.1f, 7.0f), t, 0.0f);
    Bob(droneB, glm::vec3(6.2f, 3.0f, 9.0f), t, 1.7f);
    nextShot_ -= engine().time().deltaTime();
    // Fire sets the timer afresh, so there is at most one shot per update, however long the frame
    // took.
    if (nextShot_ <= 0.0f) Fire();
    if (flashLeft_ > 0.0f) {
      flashLeft_ -= engine().time().deltaTime();
      // The colour is restored once, when the timer runs out, and not on every update.
      if (flashLeft_ <= 0.0f && walker) walker->SetColor(glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    }
    if (healthFill) {
      // The sine moves the fill between 0.68 and 0.76 of its full 278 pixels, so the width swings
      // between about 189 and 211.
      float f = 0.72f + 0.04f * std::sin(t * 1.3f);
      Rect r = healthFill->pixelInset();
      r.width = 278.0f * f;
      healthFill->setPixelInset(r);
    }
    if (stats) {
      // The figures come from the last frame drawn, because the renderer stores them at the end of
      // its Draw. This text is part of what they count.
      const DrawStats& s = engine().Get<Renderer>().lastFrameStats();
      int live = (flash ? flash->particleCount() : 0) + (tracer ? tracer->particleCount() : 0) +
                 (sparks ? sparks->particleCount() : 0) + (smoke ? smoke->particleCount() : 0) +
                 (embers ? embers->particleCount() : 0);
      stats->setText(std::to_string(s.drawCalls) + " draw calls · " + std::to_string(s.triangles) +
                     " triangles · " + std::to_string(live) + " particles");
    }
  }

  // Sets the count rather than adding to it, so pressing again during a burst refills it to 8. The
  // first burst shot still waits for nextShot_ to run out.
  void FireBurst() { burst_ = 8; }

 private:
  static void Bob(const ObjectRef& o, glm::vec3 home, float t, float phase) {
    if (!o) return;
    // The offset is worked out from `home` and the time, never added to the last position, so the
    // drone cannot drift away.
    o->transform().setPosition(home + glm::vec3(0.25f * std::sin(t * 0.7f + phase),
                                                0.22f * std::sin(t * 2.1f + phase), 0.0f));
    o->transform().setEulerAngles(glm::vec3(0, 0, 4.0f * std::sin(t * 1.4f + phase)));
  }

  void Fire() {
    const bool bursting = burst_ > 0;
    if (bursting) --burst_;
    // Burst shots come 0.06 s apart and leave shot_ alone. Otherwise shot_ goes up, with 0.11 s
    // after shots 1 to 4 and 0.7 s after shot 5, which gives groups of five with a pause between
    // them.
    nextShot_ = bursting ? 0.06f : (++shot_ % 5 == 0 ? 0.7f : 0.11f);
    if (flash) {
      // The flash strip has four frames; the texture offset picks one.
      flash->material->mainTextureOffset.x = static_cast<float>(shot_ % 4) * 0.25f;
      flash->Emit(1);
    }
    if (tracer) tracer->Emit(1);
    if (sparks) sparks->Emit(bursting ? 10 : 6);
    if (walker) {
      walker->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
      // A new hit restarts the flash time, so rapid hits keep the walker bright.
      flashLeft_ = 0.05f;
    }
  }

  // Seconds until the next shot; starting at 0 makes the first update fire.
  float nextShot_ = 0.0f;
  // Seconds until the walker's colour is restored; 0 or less means no flash is running.
  float flashLeft_ = 0.0f;
  // Counts shots outside bursts; it sets the pause rhythm and the flash frame.
  int shot_ = 0;
  // Shots left in the current burst.
  int burst_ = 0;
};

// The immediate-mode panel: a button in each language.
class ShowcaseGui : public Component {
 public:
  Ref<ShowcaseDirector> director;
  void OnGUI() override {
    Gui& gui = engine().Get<Gui>();
    // The box comes first so that the button and label are drawn over it. It spans x 24 to 274,
    // and the button's 40 to 258 leaves 16 pixels on both sides.
    gui.Box(Rect{24, 176, 250, 160}, "Weapon · 武器");
    // Button must stay on the left of the &&: calling it is what draws it, so it appears even
    // without a director.
    if (gui.Button(Rect{40, 220, 218, 46}, "Fire burst · 连射") && director) director->FireBurst();
    gui.Label(Rect{40, 276, 218, 52}, "Immediate-mode buttons and labels");
  }
};

// Builds the camera, backdrop and figures. A greater z is further back, from the sky at 100 to the
// rubble at 2, and the renderer draws the far ones first.
void BuildWorld(Engine& engine, ShowcaseDirector& director) {
  GameObject& cam = engine.CreateObject("Main Camera");
  cam.transform().setPosition(glm::vec3(0, 0, -10));
  auto& camera = cam.AddComponent<Camera>();
  // A size of 5 shows 10 units of height, or about 17.8 units of width at 16:9, which the 19 by
  // 10.6 sky below covers.
  camera.setOrthographicSize(5.0f);
  camera.setBackgroundColor(glm::vec4(0.1f, 0.09f, 0.16f, 1));

  Layer(engine, "sky", Art(engine, "sky"), glm::vec2(19.0f, 10.6f), glm::vec3(0, 0, 100));
  // Two repeats over 36 units make the strip wider than the view. The sideways offset here differs
  // from the city's, so the two strips do not repeat in step.
  Layer(engine, "mountains", Art(engine, "mountains"), glm::vec2(36.0f, 4.5f),
        glm::vec3(0, -0.2f, 80), glm::vec2(2, 1), glm::vec2(0.13f, 0));
  Layer(engine, "city", Art(engine, "city"), glm::vec2(36.0f, 4.5f), glm::vec3(0, -0.9f, 60),
        glm::vec2(2, 1), glm::vec2(0.4f, 0));
  // The 1.5 is half the strip's height of 3, so its top edge lies 0.09 above the line where feet
  // stand.
  Layer(engine, "ground", Art(engine, "ground"), glm::vec2(36.0f, 3.0f),
        glm::vec3(0, kGroundTop + 0.09f - 1.5f, 10), glm::vec2(6, 1));

  // The wreck is the ordinary drone picture, turned almost upside down and tinted to about half
  // the resting brightness.
  MeshRenderer& wreck = Sprite(engine, "wreck", Art(engine, "drone"), 150.0f, glm::vec2(0.5f, 0.3f),
                               glm::vec3(0.6f, kGroundTop + 0.2f, 8.5f));
  wreck.transform().setEulerAngles(glm::vec3(0, 0, 164));
  wreck.material().color = glm::vec4(0.26f, 0.22f, 0.22f, 1.0f);
  // An animated part: the wreck's warning beacon, a child, pulses in size and colour.
  MeshRenderer& beacon = Sprite(engine, "beacon", MakeGlowTexture(32, 0.3f), 64.0f, glm::vec2(0.5f),
                                glm::vec3(0.75f, kGroundTop + 0.05f, 8.45f));
  // Additive blending makes the beacon add light to what is behind it, like the particle glows.
  beacon.material().blend = BlendMode::kAdditive;
  beacon.gameObject().SetParent(&wreck.gameObject());
  auto pulse = std::make_shared<AnimationClip>("beacon pulse");
  // The track name is the beacon object's name, so rename the two together. The last key equals
  // the first, so the pulse can repeat without a jump.
  pulse->AddTrack("beacon", AnimProperty::kScale)
      .Key(0.0f, glm::vec4(0.6f, 0.6f, 1, 0), KeyInterpolation::kSmooth)
      .Key(0.6f, glm::vec4(1.3f, 1.3f, 1, 0), KeyInterpolation::kSmooth)
      .Key(1.2f, glm::vec4(0.6f, 0.6f, 1, 0));
  // The colour keys share the times of the scale keys, so the beacon is brightest at 0.6 s, when
  // it is also largest.
  pulse->AddTrack("beacon", AnimProperty::kColor)
      .Key(0.0f, glm::vec4(0.5f, 0.12f, 0.08f, 0.5f), KeyInterpolation::kSmooth)
      .Key(0.6f, glm::vec4(1.0f, 0.45f, 0.3f, 1.0f), KeyInterpolation::kSmooth)
      .Key(1.2f, glm::vec4(0.5f, 0.12f, 0.08f, 0.5f));
  auto& beaconAnimation = wreck.gameObject().AddComponent<Animation>();
  beaconAnimation.AddClip(pulse);
  // This must match the name the clip was created with.
  beaconAnimation.SetDefaultState("beacon pulse");

  // The pivot lies slightly above the picture's lower edge, so the feet, and not the edge of the
  // image, rest on kGroundTop.
  Sprite(engine, "mech", Art(engine, "mech"), 140.0f, glm::vec2(0.5f, 0.047f),
         glm::vec3(-4.2f, kGroundTop, 5));
  // The director keeps the walker so that Fire can flash it.
  director.walker = &Sprite(engine, "walker", Art(engine, "walker"), 118.0f,
                            glm::vec2(0.5f, 0.025f), glm::vec3(3.8f, kGroundTop, 6), true);
  director.droneA = &Sprite(engine, "drone", Art(engine, "drone"), 130.0f, glm::vec2(0.5f),
                            glm::vec3(1.6f, 2.1f, 7))
                         .gameObject();
  MeshRenderer& far = Sprite(engine, "drone far", Art(engine, "drone"), 190.0f, glm::vec2(0.5f),
                             glm::vec3(6.2f, 3.0f, 9), true);
  far.material().color = glm::vec4(0.38f, 0.36f, 0.44f, 1.0f);  // hazier with distance
  director.droneB = &far.gameObject();

  // At z 2 the rubble stands in front of the figures. Its base is just below the view's lower edge
  // at -5, so the cut is hidden.
  Sprite(engine, "rubble left", Art(engine, "rubble"), 105.0f, glm::vec2(0.5f, 0.0f),
         glm::vec3(-6.9f, -5.05f, 2));
  Sprite(engine, "rubble right", Art(engine, "rubble"), 120.0f, glm::vec2(0.5f, 0.0f),
         glm::vec3(7.4f, -5.1f, 2), true);
}

// Sets up two kinds of emitter. Flash, tracer and sparks give particles when the director's Fire
// calls Emit, while smoke and embers have `emit` switched on and run by themselves.
void BuildEffects(Engine& engine, ShowcaseDirector& director) {
  // Chosen to fit the mech's place at x -4.2, with z 4.9 just in front of its 5. If the mech
  // moves, this must move with it.
  const glm::vec3 muzzle(-2.43f, -0.85f, 4.9f);
  TexturePtr glow = MakeGlowTexture(32, 0.3f);

  auto& flash =
      Emitter(engine, "muzzle flash", muzzle, Art(engine, "muzzle_flash"), BlendMode::kAdditive);
  // Shows a quarter of the strip, one frame; Fire slides the offset to choose which.
  flash.material->mainTextureScale = glm::vec2(0.25f, 1.0f);
  flash.minSize = 1.0f;
  flash.maxSize = 1.25f;
  // The offset belongs to the material and so affects all live flashes. A life of 0.07 s is
  // shorter than the usual 0.11 s between shots, so the old flash is gone before the frame
  // changes.
  flash.minEnergy = flash.maxEnergy = 0.07f;
  flash.transform().setPosition(muzzle + glm::vec3(0.45f, 0, 0));
  director.flash = &flash;

  auto& tracer = Emitter(engine, "tracer", muzzle, glow, BlendMode::kAdditive);
  tracer.renderMode = ParticleRenderMode::kStretched;
  tracer.localVelocity = glm::vec3(26, 0, 0);
  tracer.rndVelocity = glm::vec3(0, 0.5f, 0);
  tracer.minSize = tracer.maxSize = 0.14f;
  // The life sets the range: 26 units a second for 0.21 s is about 5.5 units, from x -2.43 to
  // about 3.0, where the sparks appear.
  tracer.minEnergy = tracer.maxEnergy = 0.21f;
  tracer.velocityScale = 0.05f;
  // The same colour throughout, so the tracer does not fade before it vanishes.
  for (glm::vec4& c : tracer.colorAnimation) c = glm::vec4(1.0f, 0.85f, 0.4f, 1.0f);
  director.tracer = &tracer;

  auto& sparks =
      Emitter(engine, "hit sparks", glm::vec3(2.95f, -1.25f, 5.5f), glow, BlendMode::kAdditive);
  sparks.renderMode = ParticleRenderMode::kStretched;
  // Sparks are thrown back from the walker and upwards, and the downward force then bends them
  // over: at 2.5 up against 14 down, a typical spark peaks after about 0.18 s.
  sparks.worldVelocity = glm::vec3(-3.0f, 2.5f, 0);
  sparks.rndVelocity = glm::vec3(3.5f, 3.5f, 0);
  sparks.force = glm::vec3(0, -14, 0);
  sparks.minSize = 0.06f;
  sparks.maxSize = 0.1f;
  sparks.minEnergy = 0.25f;
  sparks.maxEnergy = 0.55f;
  sparks.velocityScale = 0.04f;
  // The colours run from near white through orange to dark red, ending at alpha 0 so that sparks
  // fade out instead of popping.
  sparks.colorAnimation[0] = glm::vec4(1.0f, 1.0f, 0.85f, 1);
  sparks.colorAnimation[1] = glm::vec4(1.0f, 0.85f, 0.4f, 1);
  sparks.colorAnimation[2] = glm::vec4(1.0f, 0.6f, 0.2f, 1);
  sparks.colorAnimation[3] = glm::vec4(0.9f, 0.3f, 0.1f, 0.8f);
  sparks.colorAnimation[4] = glm::vec4(0.6f, 0.1f, 0.05f, 0);
  director.sparks = &sparks;

  // At z 8.4 the smoke is in front of the wreck (8.5) and its beacon (8.45), with the embers
  // nearer still at 8.3.
  auto& smoke = Emitter(engine, "wreck smoke", glm::vec3(0.6f, kGroundTop + 0.3f, 8.4f),
                        Art(engine, "smoke"), BlendMode::kAlpha);
  smoke.emit = true;
  smoke.minEmission = 3.5f;
  smoke.maxEmission = 4.5f;
  smoke.ellipsoid = glm::vec3(0.3f, 0.1f, 0);
  smoke.worldVelocity = glm::vec3(0.35f, 0.9f, 0);
  smoke.rndVelocity = glm::vec3(0.15f, 0.1f, 0);
  smoke.minSize = 0.6f;
  smoke.maxSize = 0.9f;
  // Puffs grow as they rise, so the column widens towards the top.
  smoke.sizeGrow = 0.45f;
  smoke.minEnergy = 2.6f;
  smoke.maxEnergy = 3.4f;
  smoke.rndRotation = true;
  smoke.rndAngularVelocity = 20;
  // Alpha begins and ends at 0 with its peak of 0.5 at the second colour, so puffs neither appear
  // nor vanish abruptly.
  smoke.colorAnimation[0] = glm::vec4(1.0f, 0.7f, 0.45f, 0.0f);
  smoke.colorAnimation[1] = glm::vec4(0.85f, 0.75f, 0.72f, 0.5f);
  smoke.colorAnimation[2] = glm::vec4(0.75f, 0.7f, 0.74f, 0.38f);
  smoke.colorAnimation[3] = glm::vec4(0.7f, 0.66f, 0.72f, 0.2f);
  smoke.colorAnimation[4] = glm::vec4(0.7f, 0.66f, 0.72f, 0.0f);
  director.smoke = &smoke;

  auto& embers = Emitter(engine, "wreck embers", glm::vec3(0.6f, kGroundTop + 0.25f, 8.3f), glow,
                         BlendMode::kAdditive);
  embers.emit = true;
  embers.minEmission = 10;
  embers.maxEmission = 14;
  embers.ellipsoid = glm::vec3(0.5f, 0.1f, 0);
  embers.worldVelocity = glm::vec3(0.2f, 1.2f, 0);
  embers.rndVelocity = glm::vec3(0.4f, 0.4f, 0);
  embers.minSize = 0.06f;
  embers.maxSize = 0.14f;
  embers.minEnergy = 1.2f;
  // Embers live for less time than the smoke, so they stay near the foot of the column.
  embers.maxEnergy = 2.2f;
  embers.colorAnimation[0] = glm::vec4(1.0f, 0.9f, 0.5f, 1);
  embers.colorAnimation[1] = glm::vec4(1.0f, 0.6f, 0.2f, 1);
  embers.colorAnimation[2] = glm::vec4(1.0f, 0.4f, 0.1f, 0.8f);
  embers.colorAnimation[3] = glm::vec4(0.8f, 0.2f, 0.05f, 0.5f);
  embers.colorAnimation[4] = glm::vec4(0.5f, 0.1f, 0.0f, 0);
  director.embers = &embers;
}

void BuildInterface(Engine& engine, ShowcaseDirector& director) {
  // The icon and button sheets hold four cells side by side, so a region 0.25 wide picks one:
  // offsets 0, 0.25, 0.5 and 0.75.
  TexturePtr icons = Art(engine, "hud_icons");
  TexturePtr bar = Art(engine, "hud_bar");
  TexturePtr buttons = Art(engine, "buttons");

  // Status bars, top-left.
  Picture(engine, "health icon", icons, glm::vec2(0, 1), Rect{18, -74, 56, 56})
      .setTextureRegion(glm::vec2(0, 0), glm::vec2(0.25f, 1));
  Picture(engine, "shield icon", icons, glm::vec2(0, 1), Rect{18, -134, 56, 56})
      .setTextureRegion(glm::vec2(0.25f, 0), glm::vec2(0.25f, 1));
  Picture(engine, "health frame", bar, glm::vec2(0, 1), Rect{80, -70, 320, 48});
  Picture(engine, "shield frame", bar, glm::vec2(0, 1), Rect{80, -130, 320, 48});
  // Kept by the director, which rewrites the width on each update; the 200 here is just a starting
  // value. Depth 4 is nearer than the frame's default 5.
  director.healthFill =
      &Picture(engine, "health fill",
               BarFill(glm::vec4(1, 0.42f, 0.36f, 1), glm::vec4(0.62f, 0.1f, 0.12f, 1)),
               glm::vec2(0, 1), Rect{94, -54, 200, 16}, 4.0f);
  // No reference is kept, so this bar stays at its 160 pixels.
  Picture(engine, "shield fill",
          BarFill(glm::vec4(0.5f, 0.85f, 1, 1), glm::vec4(0.1f, 0.4f, 0.75f, 1)), glm::vec2(0, 1),
          Rect{94, -114, 160, 16}, 4.0f);

  // Kill count and pause, top-right.
  Picture(engine, "kills icon", icons, glm::vec2(1, 1), Rect{-396, -70, 52, 52})
      .setTextureRegion(glm::vec2(0.5f, 0), glm::vec2(0.25f, 1));
  // Negative insets count back from the right and top edges: 60 wide from -80 ends 20 pixels short
  // of the edge.
  Picture(engine, "pause", icons, glm::vec2(1, 1), Rect{-80, -80, 60, 60})
      .setTextureRegion(glm::vec2(0.75f, 0), glm::vec2(0.25f, 1));
  TextStyle hud{FontFace::kSansBold, 30, 2, glm::vec4(0.05f, 0.04f, 0.03f, 1)};
  Text(engine, "kills", "KILLS 12 / 30", hud, glm::vec2(1, 1), glm::vec2(-334, -26),
       TextAnchor::kUpperLeft)
      .SetColor(glm::vec4(1.0f, 0.86f, 0.55f, 1));
  TextStyle hudCn{FontFace::kSansBold, 24, 2, glm::vec4(0.05f, 0.04f, 0.03f, 1)};
  Text(engine, "kills cn", "击毁敌机 12 / 30", hudCn, glm::vec2(1, 1), glm::vec2(-334, -64),
       TextAnchor::kUpperLeft)
      .SetColor(glm::vec4(0.95f, 0.95f, 0.92f, 1));

  // Title, top centre.
  TextStyle title{FontFace::kSansBold, 64, 4, glm::vec4(0.12f, 0.05f, 0.02f, 1)};
  Text(engine, "title", "DUNMARCH", title, glm::vec2(0.5f, 1), glm::vec2(0, -18),
       TextAnchor::kUpperCenter)
      .SetColor(glm::vec4(1.0f, 0.72f, 0.28f, 1));
  TextStyle subtitle{FontFace::kSans, 24, 2, glm::vec4(0.06f, 0.05f, 0.1f, 1)};
  Text(engine, "subtitle", "Engine showcase  ·  引擎展示：场景、粒子与文字", subtitle,
       glm::vec2(0.5f, 1), glm::vec2(0, -104), TextAnchor::kUpperCenter)
      .SetColor(glm::vec4(0.96f, 0.94f, 1.0f, 1));

  // Touch controls along the bottom edge.
  auto control = [&](const char* name, int cell, glm::vec2 fraction, Rect inset) {
    // Cell 2 starts at 2 * 0.25 = 0.5 of the sheet. These are pictures with no input attached
    // here.
    Picture(engine, name, buttons, fraction, inset)
        .setTextureRegion(glm::vec2(cell * 0.25f, 0), glm::vec2(0.25f, 1));
  };
  control("left", 0, glm::vec2(0, 0), Rect{28, 24, 120, 120});
  control("right", 1, glm::vec2(0, 0), Rect{164, 24, 120, 120});
  control("jump", 2, glm::vec2(1, 0), Rect{-316, 24, 120, 120});
  // Larger than the other controls: it runs from -176 to -26, leaving 20 pixels after the jump
  // button, which ends at -196.
  control("fire", 3, glm::vec2(1, 0), Rect{-176, 16, 150, 150});

  TextStyle small{FontFace::kSans, 18, 2, glm::vec4(0, 0, 0, 0.9f)};
  // Starts empty; the director writes the text on each update.
  director.stats = &Text(engine, "stats", "", small, glm::vec2(0.5f, 0), glm::vec2(0, 22),
                         TextAnchor::kLowerCenter);
  director.stats->SetColor(glm::vec4(0.9f, 0.92f, 0.95f, 0.9f));
}

void BuildShowcase(Engine& engine) {
  GameObject& root = engine.CreateObject("showcase");
  // The director comes first because the builders write into it and the panel needs it for its
  // button.
  auto& director = root.AddComponent<ShowcaseDirector>();
  root.AddComponent<ShowcaseGui>().director = &director;
  BuildWorld(engine, director);
  BuildEffects(engine, director);
  BuildInterface(engine, director);
  engine.Get<AudioSystem>().PlayMusic(SoundBank::Shared().Get("music.demo"), 0.7f);
}

}  // namespace

// Call this before the scene is started. It hands over a recipe for the music and the scene's
// build function, and creates no scene objects itself.
void RegisterShowcaseScene(Engine& engine) {
  // The showcase's own music, a demo of the sequencer.
  SoundBank::Shared().Register("music.demo", [] {
    std::string error;
    synth::Song song = synth::DemoSong();
    // The song takes the name it is registered under, so both places use one name.
    song.name = "music.demo";
    AudioClipPtr clip = synth::RenderSongClip(song, error);
    // A failed render is logged, and the null clip is passed on to the sound bank.
    if (!clip) log::Error(error);
    return clip;
  });
  engine.RegisterScene("showcase", BuildShowcase);
}

}  // namespace dm
