// The battle manager's effect and projectile services, on the emitters the
// battle scene places from content/effects/emitters.json: each call moves
// its kind's one emitter to the event and turns it, flashes pick a frame of
// their own strip, the lock marker is throttled, and projectiles get their
// damage before their first frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "battle/effect_kinds.h"
#include "battle/effects_looks.h"
#include "battle/effects_setup.h"
#include "battle/game_manager.h"
#include "game/content_paths.h"
#include "game/global_data.h"
#include "game/sound_names.h"
#include "platform/content/json_fields.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/textures.h"
#include "tests/support/recording_sound.h"

namespace dunmarch {
namespace {

// Absolute bound for distances between world points and between unit directions. Turning by Euler
// angles in float leaves small rounding errors, so exact comparison would fail on correct poses.
constexpr float kTolerance = 1e-4f;

// Compares by the length of the difference, so one bound covers all three axes. The failing length
// alone would not tell which axis is off, hence both vectors in the message.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
  EXPECT_NEAR(glm::length(a - b), 0.0f, kTolerance)
      << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
      << ", " << b.z << ")";
}

// The battle manager with the scene's effect emitters, and a sound player.
class Effects : public ::testing::Test {
 protected:
  // The order matters: the globals are cleared before a manager can read them, and the looks are
  // loaded before BuildEffects turns them into emitters.
  void SetUp() override {
    GlobalData::ResetAll();
    dm::log::SetQuiet(true);  // a manager without level rows says so
    dm::ContentCheck check;
    ASSERT_TRUE(EffectLooks::Load(ContentPath("effects/emitters.json"), looks, check))
        << check.Report();
    dm::GameObject& o = engine.CreateObject("manager");
    // The component's start work waits for EndBatch. BuildEffects therefore has to run inside the
    // batch, so that the manager already holds its emitters when it starts and prepares the flash
    // materials.
    engine.BeginBatch();
    manager = &o.AddComponent<GameManager>();
    BuildEffects(engine, looks, *manager);
    sound = &engine.CreateObject("sound").AddComponent<RecordingSound>();
    GlobalData::sound2D = sound;
    engine.EndBatch();
  }
  // gtest calls this before the fixture's members are destroyed, so the globals are reset while
  // the sound player GlobalData::sound2D points to still exists.
  void TearDown() override {
    dm::log::SetQuiet(false);
    GlobalData::ResetAll();
  }

  // Angles are in degrees: a y angle of 90 turns forward from +z to +x. Each call adds an object
  // that stays in the engine, so the returned reference outlives the call, and a test that counts
  // objects must call this first.
  dm::Transform& Point(const glm::vec3& at, const glm::vec3& euler = glm::vec3(0.0f)) {
    dm::GameObject& o = engine.CreateObject("point");
    o.transform().setPosition(at);
    o.transform().setEulerAngles(euler);
    return o.transform();
  }
  static int Count(const dm::Ref<dm::ParticleEmitter>& e) { return e->particleCount(); }
  // Needs at least one live particle, since back() on an empty list is undefined. Tests call it
  // right after an emission, when the newest particle is at the back.
  static const dm::Particle& Last(const dm::Ref<dm::ParticleEmitter>& e) {
    return e->particles().back();
  }

  // Owns the objects and their components; manager and sound below are only borrowed pointers into
  // it.
  dm::Engine engine;
  EffectLooks looks;
  GameManager* manager = nullptr;
  RecordingSound* sound = nullptr;
};

// The mech is drawn facing left and turns right by mirroring its x scale; the
// arm turns the fire point, whose forward is the barrel as drawn.
TEST_F(Effects, MuzzleFlashRunsAlongTheBarrelWhicheverWayTheMechFaces) {
  dm::GameObject& mech = engine.CreateObject("mech");
  mech.transform().setPosition({3, 1, -0.5f});
  dm::GameObject& arm = engine.CreateObject("arm", &mech);
  dm::GameObject& muzzle = engine.CreateObject("muzzle", &arm);
  // The muzzle sits away from the arm's pivot, so both the aim and the mirrored scale move it, and
  // a flash left at the arm or the mech would miss the expected point.
  muzzle.transform().setLocalPosition({-1.2f, 0.1f, 0});
  // Forward along -x as drawn: a left-facing barrel.
  muzzle.transform().setLocalEulerAngles({0, 270, 0});
  for (bool left : {true, false}) {
    for (float aim : {0.0f, 35.0f, -60.0f}) {
      GlobalData::playerFacingLeft = left;
      mech.transform().setLocalScale({left ? 1.0f : -1.0f, 1, 1});
      arm.transform().setLocalEulerAngles({0, 0, -aim});  // drawn facing left, up is clockwise
      const glm::vec3 at = muzzle.transform().position();
      // The barrel is measured between two transformed points because that includes the mech's
      // mirrored x scale, which a rotation alone cannot express.
      const glm::vec3 tip = muzzle.transform().TransformPoint({0, 0, 1});
      const glm::vec3 barrel = glm::normalize(tip - at);
      // Checks the rig itself before the flash is judged against it. With an aim of 35 facing left
      // the barrel is (-0.819, 0.574); facing right it is (0.819, 0.574), so mirroring flips x and
      // leaves y alone.
      ASSERT_NEAR(barrel.x, left ? -std::cos(glm::radians(aim)) : std::cos(glm::radians(aim)),
                  kTolerance);
      ASSERT_NEAR(barrel.y, std::sin(glm::radians(aim)), kTolerance);

      manager->CallGunFire(1, muzzle.transform());
      // One emitter serves all six shots, so each pass must overwrite the pose left by the pass
      // before.
      const dm::ParticleEmitter& flash = *manager->gunFirePatEmitter[1];
      ExpectNear(flash.transform().position(), at, "flash at the muzzle");
      ExpectNear(flash.transform().right(), -barrel, "right axis back into the barrel");
      // What is drawn: the flash stretches ahead along its motion.
      ExpectNear(glm::normalize(flash.particles().back().velocity), barrel, "flash direction");
    }
  }
}

TEST_F(Effects, FlashShowsAFrameOfItsOwnStripChosenByTextureOffset) {
  const size_t kinds = manager->gunFirePatType.size();
  ASSERT_GE(kinds, kFlashKinds);
  dm::Transform& muzzle = Point({0, 0, 0});
  for (size_t t = 0; t < kinds; ++t) {
    // gunFirePatType holds the number of frames in each strip. A strip of one frame could not show
    // that the frame varies.
    const int frames = manager->gunFirePatType[t];
    ASSERT_GT(frames, 1) << "flash " << t << " needs a strip of frames";
    dm::Material& own = *manager->gunFirePatMat[t];
    // The offset is read from gunFirePatMat below, which says something about the picture only if
    // the emitter draws with that very material.
    EXPECT_EQ(manager->gunFirePatEmitter[t]->material.get(), &own);
    // The scale cuts the texture to one frame's width. With 4 frames it is 0.25, and an offset of
    // 0.75 times 4 gives frame 3.
    EXPECT_FLOAT_EQ(own.mainTextureScale.x, 1.0f / static_cast<float>(frames));
    std::set<int> seen;
    // Enough shots to meet every frame: if the picks are uniform, a given one of 4 frames stays
    // unseen with a chance of 0.75 to the 60th, about 3 in 100 million.
    for (int shot = 0; shot < 60; ++shot) {
      manager->CallGunFire(static_cast<int>(t), muzzle);
      const float frame = own.mainTextureOffset.x * static_cast<float>(frames);
      EXPECT_NEAR(frame, std::round(frame), kTolerance);
      seen.insert(static_cast<int>(std::round(frame)));
    }
    // As many distinct values as frames, with frames - 1 the largest: the last picture is reached
    // and nothing past the strip is shown.
    EXPECT_EQ(seen.size(), static_cast<size_t>(frames)) << "flash " << t;
    EXPECT_EQ(*seen.rbegin(), frames - 1);
  }
}

// Built without the fixture, because the emitters must share one material before the manager
// starts, which the scene's own setup does not arrange.
TEST(EffectsStart, FlashesSharingAMaterialEachGetTheirOwn) {
  GlobalData::ResetAll();
  dm::log::SetQuiet(true);
  dm::Engine engine;
  dm::MaterialPtr shared = dm::Material::Make(nullptr);
  dm::GameObject& o = engine.CreateObject("manager");
  engine.BeginBatch();
  GameManager& m = o.AddComponent<GameManager>();
  for (int i = 0; i < 2; ++i) {
    dm::ParticleEmitter& e = engine.CreateObject("flash").AddComponent<dm::ParticleEmitter>();
    e.material = shared;
    // The three lists run in parallel, so entry i in each must belong to the same flash. The
    // emitter also fills the renderer's place.
    m.gunFirePatTF.emplace_back(&e.gameObject());
    m.gunFirePatEmitter.emplace_back(&e);
    m.gunFirePatRenderer.emplace_back(&e);
  }
  m.gunFirePatType = {4, 2};
  // The manager starts here and fills gunFirePatMat, one material for each flash. The lists above
  // have to be complete by now.
  engine.EndBatch();
  ASSERT_EQ(m.gunFirePatMat.size(), 2u);
  ASSERT_NE(m.gunFirePatMat[0], m.gunFirePatMat[1]);
  dm::Transform& muzzle = engine.CreateObject("muzzle").transform();
  // Only kind 1 fires, so an offset appearing on kind 0's material or on the shared one would mean
  // that they are still the same material.
  for (int i = 0; i < 20; ++i) m.CallGunFire(1, muzzle);
  EXPECT_EQ(m.gunFirePatMat[0]->mainTextureOffset.x, 0.0f);
  EXPECT_EQ(shared->mainTextureOffset.x, 0.0f);
  dm::log::SetQuiet(false);
}

TEST_F(Effects, LockMarkerShowsAtMostOncePerTenthOfASecondOfGameTime) {
  dm::Transform& target = Point({4, 2, 0.3f});
  // Read before the first call, since the target lies at another depth and a marker that took over
  // the target's z would have lost this value.
  const float markerZ = manager->missileTagPatTF->transform().position().z;
  const auto& marker = manager->missileTagPatEmitter;
  marker->minEnergy = marker->maxEnergy = 10.0f;  // every marker shown stays countable
  engine.RunFrame(0.5f);
  manager->callMissileTag(target, 0.5f);  // the first marker of the battle always shows
  ASSERT_EQ(Count(marker), 1);
  EXPECT_FLOAT_EQ(Last(marker).size, 0.5f);
  ExpectNear(marker->transform().position(), {4, 2, markerZ}, "marker keeps its own depth");
  // 0.08 s after the first marker is still inside the tenth of a second.
  engine.RunFrame(0.08f);
  manager->callMissileTag(target, 0.4f);  // too soon: nothing, and the clock is not reset
  EXPECT_EQ(Count(marker), 1);
  // Now 0.12 s have passed since the marker that was shown. Had the refused call restarted the
  // wait, only 0.04 s would count and this request would be refused too.
  engine.RunFrame(0.04f);
  manager->callMissileTag(target, 0.3f);
  ASSERT_EQ(Count(marker), 2);
  EXPECT_FLOAT_EQ(Last(marker).size, 0.3f);
  // Frozen time: every later request falls within the same instant.
  engine.time().setTimeScale(0.0f);
  // Ten frames of 0.1 s make a full second of unscaled time, so a throttle that ran on real time
  // would let markers through here.
  for (int i = 0; i < 10; ++i) {
    engine.RunFrame(0.1f);
    manager->callMissileTag(target, 0.3f);
  }
  EXPECT_EQ(Count(marker), 2);
}

TEST_F(Effects, EachExplosionKindBlastsFromItsOwnEmitterWithASound) {
  const glm::vec3 at(5, 1, -0.2f);
  const size_t kinds = manager->exploPatEmitter.size();
  ASSERT_GE(kinds, kExplosionKinds);
  for (size_t k = 0; k < kinds; ++k) {
    // Counts are taken before each blast and compared as differences, because no frame runs in
    // between and the earlier blasts are still alive in their emitters.
    std::vector<int> before;
    for (const auto& e : manager->exploPatEmitter) before.push_back(Count(e));
    manager->CallExplo(static_cast<int>(k), at, {3, 0, 0});
    for (size_t other = 0; other < kinds; ++other)
      EXPECT_EQ(Count(manager->exploPatEmitter[other]), before[other] + (other == k ? 1 : 0))
          << "explosion " << k << " in emitter " << other;
    ExpectNear(Last(manager->exploPatEmitter[k]).position, at, "blast where asked");
  }
  EXPECT_EQ(sound->played, std::vector<std::string>(kinds, sounds::kExplosion));
  // The first index past the end and the one below zero are the two edges of the range check.
  manager->CallExplo(static_cast<int>(kinds), at, {});  // no such kind: nothing, and silence
  manager->CallExplo(-1, at, {});
  EXPECT_EQ(sound->played.size(), kinds);
}

TEST_F(Effects, LinesStartAtTheMuzzleAndCarryTheirLengthInTheirSpeed) {
  GameManager& m = *manager;
  // The lambdas give three differently named calls one signature, so the same checks run on each.
  // The emitter pointers are borrowed from the manager.
  struct Case {
    const char* name;
    std::function<void(const dm::Transform&, const glm::vec3&, float)> call;
    dm::ParticleEmitter* emitter;
  };
  const Case cases[] = {
      {"tracer",
       [&m](const dm::Transform& t, const glm::vec3& d, float l) { m.CallGunLine(t, d, l); },
       m.gunLinePatEmitter.get()},
      {"laser",
       [&m](const dm::Transform& t, const glm::vec3& d, float l) { m.CallLaserLine(t, d, l); },
       m.laserPatEmitter.get()},
      {"gauss",
       [&m](const dm::Transform& t, const glm::vec3& d, float l) { m.CallGaussLine(t, d, l); },
       m.gaussPatEmitter.get()},
  };
  dm::Transform& muzzle = Point({1, 2, -0.6f});
  const glm::vec3 dir = glm::normalize(glm::vec3(1, 1, 0));
  for (const Case& c : cases) {
    dm::ParticleEmitter& e = *c.emitter;
    // Odd starting values make each component tell its story: x and y must survive the call, while
    // the 9 in z must be replaced.
    e.localVelocity = {0.25f, -0.5f, 9.0f};
    // The length becomes a forward speed at a fiftieth of its value: 10 gives 0.2 here, and 25
    // gives 0.5 further down.
    c.call(muzzle, dir, 10.0f);
    EXPECT_EQ(e.localVelocity, glm::vec3(0.25f, -0.5f, 0.2f)) << c.name << ": only z is the length";
    ExpectNear(e.transform().position(), muzzle.position(), c.name);
    ExpectNear(e.transform().forward(), dir, c.name);
    ASSERT_EQ(e.particleCount(), 1) << c.name;
  }
  // Without a direction the tracer follows the muzzle's own forward.
  dm::Transform& turned = Point({0, 0, 0}, {0, 90, 0});
  manager->CallGunLine(turned, 25.0f);
  ExpectNear(manager->gunLinePatEmitter->transform().forward(), {1, 0, 0}, "muzzle forward");
  EXPECT_FLOAT_EQ(manager->gunLinePatEmitter->localVelocity.z, 0.5f);
}

TEST_F(Effects, SparksFaceTheirEventAndEmitTheirCount) {
  const auto& hit = manager->gunHitSparkPatEmitter;
  // The direction passed in is the shot's travel, +x, and the emitter is turned against it, to -x.
  manager->CallGunHit({2, 3, 0}, {1, 0, 0}, 7);
  EXPECT_EQ(Count(hit), 7);
  ExpectNear(hit->transform().forward(), {-1, 0, 0}, "sparks fly back at the shooter");
  // No frame has run since the first hit, so its 7 sparks are still there and 3 more make 10.
  manager->CallGunHit({6, 1, 0}, 3);  // a bullet's spark: the facing stays
  EXPECT_EQ(Count(hit), 10);
  ExpectNear(hit->transform().position(), {6, 1, 0}, "moved");
  ExpectNear(hit->transform().forward(), {-1, 0, 0}, "facing kept");

  // Unlike a gun hit, this direction is used as given, not reversed, and the count of 5 comes from
  // the manager.
  manager->CallDamageSpark({0, 1, 0}, {0, 1, 0});
  EXPECT_EQ(Count(manager->damageSparkPatEmitter), 5);
  ExpectNear(manager->damageSparkPatEmitter->transform().forward(), {0, 1, 0}, "damage spark");

  // The saw's sparks turn the other way about z when the mirrored mech faces right.
  dm::Transform& saw = Point({1, 1, 0}, {0, 0, 30});
  for (bool left : {true, false}) {
    GlobalData::playerFacingLeft = left;
    manager->CallSawSpark(saw);
    const glm::vec3 right = manager->sawPatEmitter->transform().right();
    // The right axis in the xy plane gives the turn about z. It is compared in degrees, hence a
    // wider tolerance than for unit vectors.
    const float angle = glm::degrees(std::atan2(right.y, right.x));
    EXPECT_NEAR(angle, left ? 30.0f : -30.0f, 1e-3f);
  }
  EXPECT_EQ(Count(manager->sawPatEmitter), 20);
}

TEST_F(Effects, KindsWithVariantsUseTheEntryAskedFor) {
  dm::Transform& ejector = Point({1, 0, 0}, {0, 90, 0});
  // Three ways to ask for a shell: without an index entry 0 is used, with one that entry, and the
  // last form takes a position and a direction in place of a transform.
  manager->CallGunShell(ejector);
  manager->CallGunShell(ejector, 4);
  manager->CallGunShell({2, 2, 0}, {0, 0, 1}, 1);
  EXPECT_EQ(Count(manager->gunShellPatEmitter[0]), 1);
  EXPECT_EQ(Count(manager->gunShellPatEmitter[1]), 1);
  EXPECT_EQ(Count(manager->gunShellPatEmitter[4]), 1);
  ExpectNear(manager->gunShellPatEmitter[4]->transform().forward(), {1, 0, 0}, "shell facing");
  manager->CallScrap(2, ejector, 6);
  EXPECT_EQ(Count(manager->scrapPatEmitter[2]), 6);
  manager->CallButLight(1, {3, 3, 0});
  EXPECT_EQ(Count(manager->butPatEmitter[1]), 1);
  // Indexes the scene does not hold do nothing.
  manager->CallGunShell(ejector, 99);
  // Both sides of the range are tried, below zero and past the end; an unchecked index would read
  // outside the lists.
  manager->CallScrap(-1, ejector, 6);
  manager->CallButLight(42, {});
  manager->CallGunFire(99, ejector);
}

TEST_F(Effects, TrailsTakeTheirSpeedFromTheCallAndSparklesKeepTheirDepth) {
  // The whole velocity is replaced by the call's, unlike the line effects, which write only z.
  manager->CallEnemyMissileSmoke({1, 2, 0}, {0, 1.5f, 0});
  EXPECT_EQ(manager->enemyMissilePatEmitter->localVelocity, glm::vec3(0, 1.5f, 0));
  manager->CallEnemyFlame({1, 2, 0}, {-2, 0, 0});
  EXPECT_EQ(manager->enemyFlameEmitter->localVelocity, glm::vec3(-2, 0, 0));
  EXPECT_EQ(Count(manager->enemyFlameEmitter), 1);
  // The event's z of 3 must be dropped in favour of this one, so it is read before the call.
  const float z = manager->bonusPatTF->transform().position().z;
  manager->CallBonusPat({7, 1, 3});
  ExpectNear(manager->bonusPatTF->transform().position(), {7, 1, z}, "sparkle");
  manager->callMissileSmoke(Point({2, 2, 0}));
  manager->callMissileExplo(Point({3, 2, 0}));
  EXPECT_EQ(Count(manager->missileSmokePatEmitter), 1);
  EXPECT_EQ(Count(manager->missileExploPatEmitter), 1);
}

TEST_F(Effects, EffectsCreateNoObjects) {
  dm::Transform& muzzle = Point({0, 1, 0});
  // Counted after Point has added the muzzle, so from here on any change comes from the effects.
  const size_t objects = engine.objectCount();
  for (int i = 0; i < 50; ++i) {
    manager->CallGunFire(0, muzzle);
    manager->CallGunLine(muzzle, 8.0f);
    manager->CallGunHit({1, 1, 0}, {1, 0, 0}, 4);
    // The changing index walks through several kinds, so an object created on the first use of a
    // kind would be counted as well.
    manager->CallExplo(i % 6, {1, 1, 0}, {});
    manager->CallScrap(i % 3, muzzle, 3);
    engine.RunFrame(1.0f / 60.0f);
  }
  EXPECT_EQ(engine.objectCount(), objects);
}

TEST_F(Effects, EveryEffectHasItsEmittersAndEveryLookNamesAPictureOfTheArtFolder) {
  // Each kind names its manager fields through pointers to members: a single emitter and object,
  // or two lists when it has variants.
  for (const EffectKind& kind : EffectKinds()) {
    SCOPED_TRACE(kind.name);
    const std::vector<EffectLook>& variants = looks.Of(kind.name);
    // A kind whose own minimum is zero must still have one look.
    ASSERT_GE(variants.size(), std::max<size_t>(kind.leastVariants, 1));
    for (const EffectLook& l : variants)
      EXPECT_TRUE(std::filesystem::exists(dm::Textures::ArtRoot() + "/" + l.texture)) << l.texture;
    if (!kind.HasVariants()) {
      ASSERT_NE((manager->*kind.emitter).get(), nullptr);
      // Object and emitter are held as separate references but must belong together, or moving the
      // one would leave the particles coming from somewhere else.
      EXPECT_EQ((manager->*kind.tf).get(), &(manager->*kind.emitter)->gameObject());
      continue;
    }
    // These stop the test on a mismatch, because the loop below indexes both lists by the number
    // of variants.
    ASSERT_EQ((manager->*kind.emitters).size(), variants.size());
    ASSERT_EQ((manager->*kind.tfs).size(), variants.size());
    for (size_t i = 0; i < variants.size(); ++i)
      EXPECT_EQ((manager->*kind.tfs)[i].get(), &(manager->*kind.emitters)[i]->gameObject());
  }
}

TEST(EffectsContent, ABrokenLookStopsTheStartNamingEmitterAndField) {
  const std::string source = ContentPath("effects/emitters.json");
  nlohmann::json doc;
  dm::ContentCheck check;
  // The untouched content has to be readable first; each case below is this document with a single
  // value replaced.
  ASSERT_TRUE(dm::LoadJsonFile(source, source, doc, check)) << check.Report();
  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* expected;
  };
  // One fault each: a size pair in falling order, a strip of no frames, an unknown blend word and
  // an empty variant list. The index in the message counts from zero, like the one in the JSON
  // pointer.
  const Case cases[] = {
      {"/exploPat/2/size", {1.0, 0.5}, "exploPat 2, field \"size\""},
      {"/gunFirePat/3/frames", 0, "gunFirePat 3, field \"frames\""},
      {"/bonusPat/blend", "glow", "field \"blend\""},
      {"/gunShellPat", nlohmann::json::array(), "at least 5"},
  };
  const std::string path = testing::TempDir() + "/effects_broken.json";
  for (const Case& c : cases) {
    // A fresh copy for each case keeps an earlier fault from causing the failure.
    nlohmann::json broken = doc;
    broken[nlohmann::json::json_pointer(c.pointer)] = c.value;
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before Load opens it.
    std::ofstream(path) << broken.dump();
    EffectLooks looks;
    // Starts with an empty report; otherwise the text searched for could come from an earlier
    // case.
    check = dm::ContentCheck();
    EXPECT_FALSE(EffectLooks::Load(path, looks, check)) << c.pointer;
    EXPECT_NE(check.Report().find(c.expected), std::string::npos) << check.Report();
  }
}

}  // namespace
}  // namespace dunmarch
