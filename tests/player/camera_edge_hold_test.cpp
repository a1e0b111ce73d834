// The camera edge that holds the mech once the camera stops following: a blow
// pushing the mech out through a held edge must neither carry its body past
// the edge during a physics step nor be kept as speed, while pushes inward and
// along the edge act as anywhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/player/mech_fixture.h"

namespace dunmarch {
namespace {

constexpr float kHalfBand = 2.0f;

// Runs before the controller, right after the physics step: records how far
// the step carried the mech past the edge before anything could put it back.
class StepWatch : public dm::Component {
 public:
  dm::ObjectRef watched;
  float edge = 0.0f;
  float outward = 1.0f;  // +1 for the right edge, -1 for the left
  float worstOut = 0.0f;
  void Update() override {
    if (const dm::GameObject* o = watched.get())
      worstOut = std::max(worstOut, outward * (o->transform().position().x - edge));
  }
};

// A robot's blow every few frames, landing before the controller (as a melee
// volume touched during the physics step) or after it (as an arc or a shell
// hitting during the robots' own update).
class Striker : public dm::Component {
 public:
  dm::Ref<Player> target;
  glm::vec3 dir{-1.0f, 0.0f, 0.0f};
  float power = 2.5f;
  int every = 6;
  int frame = 0;
  void Update() override {
    if (frame++ % every != 0) return;
    if (Player* p = target.get()) p->UnderAttack(0.0f, dir, power);
  }
};

class CameraEdgeHoldTest : public MechFixture {
 protected:
  void SetUp() override {
    MechFixture::SetUp();
    Build();
    camera->notFollowingX = true;
    camera->cameraWidth = kHalfBand;
  }
  // A new battle for each case of a table.
  void Fresh() {
    TearDown();
    engine = std::make_unique<dm::Engine>();
    SetUp();
  }
  // Stands the mech still at an edge, struck along `dir` every few frames.
  void StandAtEdge(int set, bool leftEdge, bool blowFirst, glm::vec3 dir) {
    gui->controlButSetType = set;
    const float side = leftEdge ? -1.0f : 1.0f;
    mech->transform().setPosition({side * kHalfBand, 0, 0});
    body->setVelocity(glm::vec3(0.0f));
    dm::GameObject& probe = engine->CreateObject("probe");
    watch = &probe.AddComponent<StepWatch>();
    watch->setUpdateBand(dm::UpdateBand::kInput);
    watch->watched = mech;
    watch->edge = side * kHalfBand;
    watch->outward = side;
    striker = &probe.AddComponent<Striker>();
    if (blowFirst) striker->setUpdateBand(dm::UpdateBand::kInput);
    striker->target = player;
    striker->dir = dir;
  }
  StepWatch* watch = nullptr;
  Striker* striker = nullptr;
};

TEST_F(CameraEdgeHoldTest, AnOutwardBlowAtAHeldEdgeStoresNoSpeedAndNeverCarriesTheBodyOut) {
  struct Case {
    int set;
    bool leftEdge;
    bool blowFirst;
  };
  const Case cases[] = {
      {0, true, true},   {0, true, false}, {0, false, true},
      {0, false, false}, {1, true, true},  {1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("set " + std::to_string(c.set) + (c.leftEdge ? " left" : " right") +
                 (c.blowFirst ? ", blow before the controller" : ", blow after it"));
    Fresh();
    const float side = c.leftEdge ? -1.0f : 1.0f;
    StandAtEdge(c.set, c.leftEdge, c.blowFirst, {side, 0.5f, 0.0f});
    float worstSpeedOut = 0.0f;
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      worstSpeedOut = std::max(worstSpeedOut, side * body->velocity().x);
    }
    EXPECT_EQ(worstSpeedOut, 0.0f);
    EXPECT_LT(watch->worstOut, 1e-4f);
    EXPECT_NEAR(X(), side * kHalfBand, 1e-4f);
    // The blows' upward share is not the edge's business.
    EXPECT_GT(body->velocity().y, 1.0f);
  }
}

TEST_F(CameraEdgeHoldTest, ControlSetOneKeepsNoHoldAtTheRightEdge) {
  StandAtEdge(1, false, false, {1.0f, 0.0f, 0.0f});
  striker->every = 1000;  // one blow
  Frames(30);
  EXPECT_NEAR(body->velocity().x, 2.5f, 0.01f);
  EXPECT_GT(X(), kHalfBand + 1.0f);
}

TEST_F(CameraEdgeHoldTest, AnInwardBlowAtAHeldEdgeMovesTheMechAwayAtItsFullSpeed) {
  struct Case {
    int set;
    bool leftEdge;
  };
  for (const Case& c : {Case{0, true}, Case{0, false}, Case{1, true}}) {
    SCOPED_TRACE("set " + std::to_string(c.set) + (c.leftEdge ? " left" : " right"));
    Fresh();
    const float inward = c.leftEdge ? 1.0f : -1.0f;
    StandAtEdge(c.set, c.leftEdge, false, {inward, 0.0f, 0.0f});
    striker->every = 1000;  // one blow
    Frames(30);
    EXPECT_NEAR(body->velocity().x, inward * 2.5f, 0.01f);
    EXPECT_GT(inward * X(), 0.5f - kHalfBand);
  }
}

}  // namespace
}  // namespace dunmarch
