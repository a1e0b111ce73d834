// Contact events: begin, stay on every step, end, who receives them, and
// what happens when one side goes away.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_test_support.h"

namespace dm {
namespace {

using namespace physics_test;

// A 1x1 box at rest on flat ground, each side with an event log.
class PhysicsContacts : public ::testing::Test {
 protected:
  void SetUp() override {
    groundLog = &Ground(engine, "ground").AddComponent<EventLog>();
    GameObject& box = DynamicBox(engine, "box", {0.0f, 0.6f, 0.0f});
    boxLog = &box.AddComponent<EventLog>();
    boxObject = ObjectRef(box);
  }

  // Steps until the box has touched the ground.
  void Land() {
    for (int i = 0; i < 50 && boxLog->Count("Enter:ground") == 0; ++i) Steps(engine, 1);
    ASSERT_EQ(boxLog->Count("Enter:ground"), 1);
  }

  Engine engine;
  EventLog* groundLog = nullptr;
  EventLog* boxLog = nullptr;
  ObjectRef boxObject;
};

TEST_F(PhysicsContacts, BeginOnceThenStayEveryStepThenEnd) {
  Land();
  const EventLog::Entry& enter = boxLog->entries.front();
  ASSERT_FALSE(enter.contacts.empty());
  EXPECT_NEAR(enter.contacts[0].normal.y, 1.0f, 1e-4f);  // from the ground toward the box
  EXPECT_NEAR(enter.contacts[0].point.y, 0.0f, 0.05f);
  EXPECT_FALSE(enter.otherHasBody);
  ASSERT_FALSE(groundLog->entries.empty());
  EXPECT_NEAR(groundLog->entries.front().contacts[0].normal.y, -1.0f, 1e-4f);

  boxLog->entries.clear();
  Steps(engine, 10);
  ASSERT_EQ(boxLog->Count("Stay:ground"), 10);
  for (size_t i = 0; i < boxLog->entries.size(); ++i) {
    EXPECT_EQ(boxLog->entries[i].step, boxLog->entries[0].step + i);  // one per step, no gaps
    EXPECT_EQ(boxLog->entries[i].contacts.size(), 2u);                // a face resting on a line
  }

  boxLog->entries.clear();
  boxObject->transform().setPosition({0.0f, 5.0f, 0.0f});  // lifted by code
  Steps(engine, 1);
  EXPECT_EQ(boxLog->Kinds(), (std::vector<std::string>{"Exit:ground"}));
  EXPECT_EQ(groundLog->Count("Exit:box"), 1);
  Steps(engine, 3);
  EXPECT_EQ(boxLog->Count("Stay:ground"), 0);
}

TEST_F(PhysicsContacts, SlidingAcrossChainEdgesIsOneContact) {
  // Ground of many short edges: moving from edge to edge must not end and
  // restart the contact.
  GameObject& bumpy = engine.CreateObject("steps");
  std::vector<glm::vec2> pts;
  for (int i = 0; i <= 40; ++i) pts.push_back({30.0f + 0.25f * static_cast<float>(i), 0.0f});
  bumpy.AddComponent<EdgeChainCollider>().setPoints(pts);
  GameObject& slider = DynamicBox(engine, "slider", {31.0f, 0.5f, 0.0f}, {0.5f, 0.5f});
  slider.GetComponent<BoxCollider>()->setFriction(0.0f);
  auto& log = slider.AddComponent<EventLog>();
  Steps(engine, 5);
  slider.GetComponent<RigidBody>()->setVelocity({3.0f, 0.0f, 0.0f});
  Steps(engine, 60);
  EXPECT_GT(slider.transform().position().x, 33.0f);
  EXPECT_EQ(log.Count("Enter:steps"), 1);
  EXPECT_EQ(log.Count("Exit:steps"), 0);
}

TEST_F(PhysicsContacts, ChildColliderEventsReachItsBodyObjectToo) {
  GameObject& robot = engine.CreateObject("robot");
  robot.transform().setPosition({5.0f, 1.0f, 0.0f});
  robot.AddComponent<RigidBody>();
  auto& robotLog = robot.AddComponent<EventLog>();
  GameObject& foot = engine.CreateObject("foot", &robot);
  foot.transform().setLocalPosition({0.0f, -0.5f, 0.0f});
  foot.AddComponent<BoxCollider>().setSize({0.5f, 0.2f});
  auto& footLog = foot.AddComponent<EventLog>();
  Steps(engine, 60);
  EXPECT_EQ(footLog.Count("Enter:ground"), 1);
  EXPECT_EQ(robotLog.Count("Enter:ground"), 1);
  EXPECT_EQ(groundLog->Count("Enter:foot"), 1);  // the other side names the collider's object
  // The child collider rides on the parent's body: the robot fell and rests on its foot.
  EXPECT_NEAR(robot.transform().position().y, 0.6f, 0.03f);
}

struct Removal {
  const char* name;
  void (*apply)(Engine&, GameObject&);
  bool stepsFirst;  // removal waits for the end of the frame; deactivation is at once
};

class PhysicsContactRemoval : public PhysicsContacts,
                              public ::testing::WithParamInterface<Removal> {};

TEST_P(PhysicsContactRemoval, EndsTheContactForTheSurvivorOnly) {
  Land();
  std::vector<std::string> boxSide;
  boxObject->AddComponent<EventLog>(&boxSide);
  groundLog->entries.clear();
  GetParam().apply(engine, *boxObject);
  engine.RunFrame(kStep);  // one step, then the frame's removals
  std::vector<std::string> expected{"Stay:box", "Exit:box"};
  if (!GetParam().stepsFirst) expected.erase(expected.begin());
  EXPECT_EQ(groundLog->Kinds(), expected);
  EXPECT_EQ(std::count(boxSide.begin(), boxSide.end(), "Exit:ground"), 0);
  groundLog->entries.clear();
  engine.RunFrame(kStep);
  EXPECT_TRUE(groundLog->entries.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsContactRemoval,
    ::testing::Values(Removal{"Destroyed", [](Engine& e, GameObject& o) { e.Destroy(o); }, true},
                      Removal{"Deactivated", [](Engine&, GameObject& o) { o.SetActive(false); },
                              false},
                      Removal{"ColliderRemoved",
                              [](Engine& e, GameObject& o) {
                                e.Destroy(*o.GetComponent<BoxCollider>());
                                for (const auto& c : o.components()) {
                                  if (dynamic_cast<EventLog*>(c.get())) e.Destroy(*c);
                                }
                              },
                              true}),
    [](const auto& info) { return std::string(info.param.name); });

// A bullet that removes itself on its first contact, the way projectiles do.
class OneShot : public Component {
 public:
  explicit OneShot(bool wholeObject) : wholeObject_(wholeObject) {}
  void OnCollisionEnter(const Collision&) override {
    ++hits;
    if (wholeObject_) {
      engine().Destroy(gameObject());
    } else {
      engine().Destroy(*this);
    }
  }
  int hits = 0;

 private:
  bool wholeObject_;
};

TEST_F(PhysicsContacts, ARemovedReceiverHearsNothingMoreInTheSameStep) {
  for (bool wholeObject : {true, false}) {
    SCOPED_TRACE(wholeObject ? "object removed" : "component removed");
    // Lands across two boxes at once: two contacts begin in the same step.
    StaticBox(engine, "left", {-0.6f, 0.0f, 0.0f}, {1.0f, 1.0f});
    StaticBox(engine, "right", {0.6f, 0.0f, 0.0f}, {1.0f, 1.0f});
    GameObject& bullet = DynamicBox(engine, "bullet", {0.0f, 0.7f, 0.0f}, {2.0f, 0.2f});
    auto& shot = bullet.AddComponent<OneShot>(wholeObject);
    auto& stillHere = bullet.AddComponent<EventLog>();
    Steps(engine, 20);
    EXPECT_EQ(shot.hits, 1);
    if (wholeObject) {
      EXPECT_TRUE(stillHere.entries.empty());  // the object is on its way out
    }
    engine.RunFrame(0.0f);
    engine.Destroy(*engine.FindObject("left"));
    engine.Destroy(*engine.FindObject("right"));
    if (engine.FindObject("bullet")) engine.Destroy(*engine.FindObject("bullet"));
    engine.RunFrame(0.0f);
  }
}

}  // namespace
}  // namespace dm
