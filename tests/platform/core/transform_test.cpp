// Transforms: the axis convention, parent chains, Euler angles and
// world-to-local points.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"

namespace dm {
namespace {

// Compares part by part, so a failure names the axis that is off.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, AxesFollowTheConvention) {
  Engine engine;
  Transform& t = engine.CreateObject("o").transform();
  ExpectNear(t.right(), {1, 0, 0});
  ExpectNear(t.up(), {0, 1, 0});
  ExpectNear(t.forward(), {0, 0, 1});
  // A positive turn about z takes x to y.
  t.setEulerAngles({0, 0, 90});  // counter-clockwise on screen
  ExpectNear(t.right(), {0, 1, 0});
  // Half a turn about y reverses both x and z, so forward flips along with right.
  t.setEulerAngles({0, 180, 0});  // mirrored to face left
  ExpectNear(t.right(), {-1, 0, 0});
  ExpectNear(t.forward(), {0, 0, -1});
}

TEST(Transform, EulerAnglesRoundTrip) {
  struct Case {
    glm::vec3 degrees;
  };
  for (Case c : {Case{{0, 0, 30}}, Case{{10, 20, 30}}, Case{{0, 180, 45}}, Case{{350, 90, 0}},
                 Case{{30, 270, 300}}}) {
    glm::vec3 back = Transform::EulerFromQuat(Transform::QuatFromEuler(c.degrees));
    glm::quat q1 = Transform::QuatFromEuler(c.degrees);
    glm::quat q2 = Transform::QuatFromEuler(back);
    // Several sets of angles can mean the same turn, so the rotations are compared and not the
    // numbers. A quaternion and its negative are also one rotation, hence the absolute value: 1
    // means equal.
    EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-4f)
        << c.degrees.x << "," << c.degrees.y << "," << c.degrees.z;
  }
  // For modest angles the very same numbers must come back, with a wider margin because these are
  // degrees.
  ExpectNear(Transform::EulerFromQuat(Transform::QuatFromEuler({10, 20, 30})), {10, 20, 30}, 1e-3f);
}

TEST(Transform, ChildrenMoveTurnAndScaleWithTheirParent) {
  Engine engine;
  GameObject& body = engine.CreateObject("body");
  GameObject& arm = engine.CreateObject("arm", &body);
  body.transform().setPosition({10, 0, 0});
  body.transform().setLocalScale({2, 2, 1});
  arm.transform().setLocalPosition({1, 0, 0});
  // The parent's scale stretches the child's offset: 10 + 2 * 1 = 12.
  ExpectNear(arm.transform().position(), {12, 0, 0});
  // The body turns about its own position, so it stays at x = 10 while the arm's offset swings
  // from (2, 0) to (0, 2).
  body.transform().RotateAround({0, 0, 1}, 90);
  ExpectNear(arm.transform().position(), {10, 2, 0});
  // The steps are undone in reverse order: subtract the position to get (0, 2), turn back to (2,
  // 0), divide by the scale to get (1, 0).
  ExpectNear(body.transform().InverseTransformPoint({10, 2, 0}), {1, 0, 0});
  ExpectNear(arm.transform().InverseTransformPoint({10, 2, 0}), {0, 0, 0});
  // The product of the scales along the chain; the arm's own is still 1.
  ExpectNear(arm.transform().lossyScale(), {2, 2, 1});

  arm.transform().setPosition({0, 0, 0});  // world setters keep the parent where it is
  ExpectNear(body.transform().position(), {10, 0, 0});
  ExpectNear(arm.transform().position(), {0, 0, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPlacement) {
  Engine engine;
  GameObject& a = engine.CreateObject("a");
  GameObject& b = engine.CreateObject("b");
  a.transform().setPosition({5, 5, 0});
  a.transform().setEulerAngles({0, 0, 45});
  b.transform().setPosition({6, 5, 0});
  // The new parent is shifted and turned by 45 degrees, so the local position has to be worked out
  // afresh for the world position to stay.
  b.SetParent(&a);
  ExpectNear(b.transform().position(), {6, 5, 0});
  b.SetParent(nullptr);
  ExpectNear(b.transform().position(), {6, 5, 0});
  // Puts "a" under "b", which makes the next call ask for a parent that is already a descendant.
  a.SetParent(&b);
  b.SetParent(&a);  // would make a loop: refused
  EXPECT_EQ(b.parent(), nullptr);
}

// World matrices are kept between reads; every kind of change above or at a
// part must show in its next read. The reference multiplies the chain's
// local matrices afresh.
glm::mat4 ChainMatrix(const GameObject& o) {
  const Transform& t = o.transform();
  // Scale is applied first, then rotation, then translation. Only local values are read here, so a
  // stale world matrix cannot slip into the reference.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                    glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1.0f), t.localScale());
  // Climbs to the root by recursion, each parent's matrix going on the left of its child's.
  return o.parent() ? ChainMatrix(*o.parent()) * local : local;
}

TEST(Transform, KeptWorldMatricesFollowEveryChange) {
  struct Case {
    const char* change;
    // Plain function pointers will do because the lambdas capture nothing; whatever a change needs
    // comes in as an argument.
    void (*apply)(Engine&, GameObject& root, GameObject& mid, GameObject& leaf);
  };
  const Case cases[] = {
      {"root moves",
       [](Engine&, GameObject& r, GameObject&, GameObject&) {
         r.transform().setPosition({3, -2, 0});
       }},
      {"middle turns",
       [](Engine&, GameObject&, GameObject& m, GameObject&) {
         m.transform().Rotate({0, 0, 1}, 30);
       }},
      {"middle scales",
       [](Engine&, GameObject&, GameObject& m, GameObject&) {
         m.transform().setLocalScale({2, 0.5f, 1});
       }},
      {"leaf moves in the world",
       [](Engine&, GameObject&, GameObject&, GameObject& l) {
         // Setting a world position depends on the parent's placement, so a stale matrix above
         // would put the leaf in the wrong spot.
         l.transform().setPosition({7, 1, 0});
       }},
      {"middle gets another parent",
       [](Engine& e, GameObject&, GameObject& m, GameObject&) {
         GameObject& other = e.CreateObject("other");
         other.transform().setPosition({-4, 4, 0});
         // A mirrored parent changes the direction of the offsets below it, not just where they
         // start.
         other.transform().setEulerAngles({0, 180, 0});
         m.SetParent(&other, false);
       }},
      {"parent removed, another in its place",
       [](Engine& e, GameObject& r, GameObject& m, GameObject&) {
         // Detached first, because children are removed with their parent and the later checks
         // still need the middle and the leaf.
         m.SetParent(nullptr, false);
         e.Destroy(r);
         // Completes the removal before "next" is created. The new parent may then take the old
         // one's place in storage, and a kept matrix must not pass for current because of that.
         e.RunFrame(1.0f / 60.0f);
         GameObject& next = e.CreateObject("next");
         next.transform().setPosition({0, 9, 0});
         m.SetParent(&next, false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Engine engine;
    GameObject& root = engine.CreateObject("root");
    GameObject& mid = engine.CreateObject("mid", &root);
    GameObject& leaf = engine.CreateObject("leaf", &mid);
    root.transform().setPosition({1, 1, 0});
    mid.transform().setLocalPosition({2, 0, 0});
    leaf.transform().setLocalPosition({0, 1, 0});
    // Read first, so the matrices are kept when the change comes.
    ExpectNear(leaf.transform().position(), {3, 2, 0});
    // Also asks for the opposite direction before the change, so anything kept for world-to-local
    // reads is in place too.
    ExpectNear(leaf.transform().InverseTransformPoint({3, 2, 0}), {0, 0, 0});
    c.apply(engine, root, mid, leaf);
    const glm::mat4 want = ChainMatrix(leaf);
    // glm stores matrices by column, and column 3 holds the translation.
    ExpectNear(leaf.transform().position(), glm::vec3(want[3]));
    const glm::vec3 somewhere(5, -3, 0);
    ExpectNear(leaf.transform().InverseTransformPoint(somewhere),
               glm::vec3(glm::inverse(want) * glm::vec4(somewhere, 1.0f)));
    // The middle part is checked as well, since the change may have come at it or above it.
    ExpectNear(mid.transform().position(), glm::vec3(ChainMatrix(mid)[3]));
  }
}

}  // namespace
}  // namespace dm
