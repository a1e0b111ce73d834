// The life of objects and components: hook order, activation, deferred
// removal and safe references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace dm {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Writes every hook it receives into a shared journal.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>* journal, std::string name)
      : journal_(journal), name_(std::move(name)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // An entry reads like "a.Awake", so a test can compare the whole order of calls, across several
  // components, with one list.
  void Note(const char* hook) { journal_->push_back(name_ + "." + hook); }
  std::vector<std::string>* journal_;
  std::string name_;
};

// Overrides no hook, for tests that need a component to refer to or to pass over.
class Quiet : public Component {};

TEST(ObjectModel, HooksRunInOrderAndStartWaitsForTheNextFrame) {
  std::vector<std::string> j;  // outlives the engine, which reports to it as it shuts down
  Engine engine;
  GameObject& o = engine.CreateObject("o");
  o.AddComponent<Recorder>(&j, "a");
  // Awake and OnEnable run inside AddComponent, before any frame; Start waits for the first frame
  // and comes right before the first Update.
  EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  engine.RunFrame(kFrame);
  EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                         "a.LateUpdate"}));
  j.clear();
  // Destroy only marks the object. The next frame still gives it Update and LateUpdate, and
  // OnDisable and OnDestroy follow at its end.
  engine.Destroy(o);
  EXPECT_TRUE(j.empty());
  engine.RunFrame(kFrame);
  EXPECT_EQ(j,
            (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

// Adds a recorder to a fresh object during its own Update.
class Spawner : public Component {
 public:
  explicit Spawner(std::vector<std::string>* j) : j_(j) {}
  void Update() override {
    // Spawns once only; a second recorder would add its own entries to the journal in the next
    // frame.
    if (spawned_) return;
    spawned_ = true;
    // Runs in the middle of the update pass, so the engine's lists of objects and components must
    // bear growing while they are being walked.
    engine().CreateObject("late").AddComponent<Recorder>(j_, "late");
  }
  std::vector<std::string>* j_;
  bool spawned_ = false;
};

TEST(ObjectModel, ObjectCreatedDuringAFrameWakesAtOnceAndUpdatesNextFrame) {
  std::vector<std::string> j;  // outlives the engine, which reports to it as it shuts down
  Engine engine;
  engine.CreateObject("s").AddComponent<Spawner>(&j);
  engine.RunFrame(kFrame);
  // Only the two waking hooks have run: the newcomer is left out of the pass that created it, and
  // its Start comes with the second frame.
  EXPECT_EQ(j, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  engine.RunFrame(kFrame);
  EXPECT_EQ(j, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update",
                                         "late.LateUpdate"}));
}

TEST(ObjectModel, DeactivatingAParentSwitchesOffTheWholeTree) {
  std::vector<std::string> j;  // outlives the engine, which reports to it as it shuts down
  Engine engine;
  GameObject& parent = engine.CreateObject("p");
  GameObject& child = engine.CreateObject("c", &parent);
  GameObject& grandchild = engine.CreateObject("g", &child);
  // Only the grandchild records, two levels below the object that is switched, so the change has
  // to travel down the whole tree.
  grandchild.AddComponent<Recorder>(&j, "g");
  engine.RunFrame(kFrame);
  j.clear();

  parent.SetActive(false);
  // activeSelf is the object's own flag, which the parent's change leaves alone; activeInHierarchy
  // also needs the ancestors to be on.
  EXPECT_FALSE(grandchild.activeInHierarchy());
  EXPECT_TRUE(grandchild.activeSelf());
  // OnDisable runs inside SetActive, not at the end of the frame.
  EXPECT_EQ(j, (std::vector<std::string>{"g.OnDisable"}));
  engine.RunFrame(kFrame);
  EXPECT_EQ(j.size(), 1u) << "no Update while switched off";

  // A child switched off by itself stays off when its parent comes back.
  child.SetActive(false);
  parent.SetActive(true);
  EXPECT_FALSE(grandchild.activeInHierarchy());
  child.SetActive(true);
  EXPECT_TRUE(grandchild.activeInHierarchy());
  engine.RunFrame(kFrame);
  // Switching the parent on while the child was off added no entry. Awake and Start do not come
  // again either, as they run once in a component's life, whereas OnEnable follows each switch.
  EXPECT_EQ(j, (std::vector<std::string>{"g.OnDisable", "g.OnEnable", "g.Update", "g.LateUpdate"}));
}

TEST(ObjectModel, ComponentOnAnInactiveObjectWakesWhenTheObjectIsSwitchedOn) {
  std::vector<std::string> j;  // outlives the engine, which reports to it as it shuts down
  Engine engine;
  GameObject& o = engine.CreateObject("o");
  o.SetActive(false);
  o.AddComponent<Recorder>(&j, "a");
  engine.RunFrame(kFrame);
  // Even Awake is held back while the object is off, and a frame in between does not trigger it.
  EXPECT_TRUE(j.empty());
  o.SetActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST(ObjectModel, RemovalIsDeferredAndReferencesReadNullAfterwards) {
  Engine engine;
  GameObject& parent = engine.CreateObject("p");
  GameObject& child = engine.CreateObject("c", &parent);
  Quiet& q = child.AddComponent<Quiet>();
  ObjectRef parentRef(parent);
  ObjectRef childRef(child);
  Ref<Quiet> compRef(q);

  engine.Destroy(parent);
  // A marked object is still whole, so its handles go on working until the frame ends.
  EXPECT_EQ(parentRef.get(), &parent) << "still there until the end of the frame";
  EXPECT_TRUE(compRef);
  engine.RunFrame(kFrame);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_FALSE(compRef);

  // A new object in the freed slot is not reachable through the old handles.
  GameObject& reuse = engine.CreateObject("r");
  // A handle that knew only its slot could now find "r" here, so it must also tell one occupant
  // from the next.
  EXPECT_FALSE(parentRef);
  EXPECT_TRUE(ObjectRef(reuse));
  // The parent and its child are both gone; only "r" counts.
  EXPECT_EQ(engine.objectCount(), 1u);
}

TEST(ObjectModel, RemovingOneComponentKeepsTheObject) {
  std::vector<std::string> j;  // outlives the engine, which reports to it as it shuts down
  Engine engine;
  GameObject& o = engine.CreateObject("o");
  Recorder& r = o.AddComponent<Recorder>(&j, "a");
  Ref<Recorder> ref(r);
  engine.RunFrame(kFrame);
  // This overload takes a component. It is deferred just like the removal of an object, and the
  // object it sat on stays usable.
  engine.Destroy(r);
  engine.RunFrame(kFrame);
  EXPECT_FALSE(ref);
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(j.back(), "a.OnDestroy");
}

TEST(ObjectModel, FindObjectsWithTagSkipsInactiveAndRemoved) {
  Engine engine;
  GameObject& a = engine.CreateObject("a");
  GameObject& b = engine.CreateObject("b", &a);
  GameObject& c = engine.CreateObject("c");
  GameObject& d = engine.CreateObject("d");
  for (GameObject* o : {&a, &b, &c, &d}) o->setTag("Enemy");
  c.SetActive(false);
  engine.Destroy(d);
  // No frame has run since Destroy, so "d" still exists, yet the search already leaves it out. The
  // expected list also fixes the order of the results: "a" before its child "b".
  std::vector<GameObject*> found = engine.FindObjectsWithTag("Enemy");
  EXPECT_EQ(found, (std::vector<GameObject*>{&a, &b}));
}

TEST(ObjectModel, LayerIsClampedToTheThirtyTwoPhysicsLayers) {
  Engine engine;
  GameObject& o = engine.CreateObject("o");
  o.setLayer(17);
  EXPECT_EQ(o.layer(), 17);
  // Layers run from 0 to 31: 40 becomes 31 and -3 becomes 0, instead of being refused or wrapped
  // round.
  o.setLayer(40);
  EXPECT_EQ(o.layer(), 31);
  o.setLayer(-3);
  EXPECT_EQ(o.layer(), 0);
}

// Reads its sibling in Awake: the template's whole tree exists by then.
class NeedsSibling : public Component {
 public:
  // Stores what the lookup saw at that moment, because by the end of the test "arm" exists in any
  // case.
  void Awake() override { sawSibling = gameObject().FindChild("arm") != nullptr; }
  bool sawSibling = false;
};

TEST(ObjectModel, TemplateCopiesWakeAfterTheirTreeIsBuiltAndExposeData) {
  Engine engine;
  Template robot;
  robot.name = "walker";
  robot.data = {{"placeHeight", 1.5}};
  robot.build = [](Engine& e) -> GameObject& {
    GameObject& root = e.CreateObject("walker");
    // Added before "arm" is created, on purpose. Outside a template AddComponent calls Awake at
    // once and the lookup would find nothing, so Instantiate has to hold the hooks back until
    // build has returned.
    root.AddComponent<NeedsSibling>();
    e.CreateObject("arm", &root);
    return root;
  };
  EXPECT_FLOAT_EQ(robot.Number("placeHeight"), 1.5f);
  // The position given here is that of the copy's root; the build function does not set one.
  GameObject& copy = engine.Instantiate(robot, glm::vec3(4, 2, 0));
  EXPECT_TRUE(copy.GetComponent<NeedsSibling>()->sawSibling);
  EXPECT_EQ(copy.transform().position(), glm::vec3(4, 2, 0));
}

class CountUpdates : public Component {
 public:
  void Update() override { ++count; }
  int count = 0;
};

TEST(ObjectModel, ScenesSwitchAtTheEndOfTheFrameAndKeepSurvivors) {
  Engine engine;
  int builds = 0;
  engine.RegisterScene("one", [&](Engine& e) {
    ++builds;
    // Each build makes a new "inOne", so an object left over from an earlier build would show in
    // the final count.
    e.CreateObject("inOne").AddComponent<CountUpdates>();
  });
  engine.RegisterScene("two", [](Engine& e) { e.CreateObject("inTwo"); });
  // Builds the scene at once, unlike LoadScene below. "music" is created afterwards and would go
  // with scene "one" if it were not kept.
  engine.LoadSceneNow("one");
  GameObject& keeper = engine.CreateObject("music");
  engine.KeepAcrossScenes(keeper);
  engine.RunFrame(kFrame);

  // Only records the request: the old scene lives through the coming frame, and the switch follows
  // at its end.
  engine.LoadScene("two");
  EXPECT_NE(engine.FindObject("inOne"), nullptr) << "the switch waits for the end of the frame";
  engine.RunFrame(kFrame);
  EXPECT_EQ(engine.FindObject("inOne"), nullptr);
  EXPECT_NE(engine.FindObject("inTwo"), nullptr);
  EXPECT_NE(engine.FindObject("music"), nullptr);
  EXPECT_EQ(engine.currentScene(), "two");

  engine.LoadScene("one");
  engine.RunFrame(kFrame);
  engine.ReloadScene();
  engine.RunFrame(kFrame);
  // One build each for LoadSceneNow, LoadScene("one") and ReloadScene. Reloading builds the
  // current scene again rather than skipping it as already loaded.
  EXPECT_EQ(builds, 3);
  // "Untagged" is the tag an object has when none was set, so this search counts the objects that
  // are left.
  EXPECT_EQ(engine.FindObjectsWithTag("Untagged").size(), 2u);  // "inOne" and "music"
}

TEST(ObjectModel, OnlyComponentsWithPerFrameHooksAreVisited) {
  Engine engine;
  GameObject& o = engine.CreateObject("o");
  // A neighbour without per-frame hooks must not disturb the count of the component beside it.
  o.AddComponent<Quiet>();
  CountUpdates& c = o.AddComponent<CountUpdates>();
  for (int i = 0; i < 3; ++i) engine.RunFrame(kFrame);
  EXPECT_EQ(c.count, 3);
  // Switches off the component alone while its object stays active. The count holds at 3 for one
  // frame and goes on to 4 afterwards.
  c.setEnabled(false);
  engine.RunFrame(kFrame);
  EXPECT_EQ(c.count, 3);
  c.setEnabled(true);
  engine.RunFrame(kFrame);
  EXPECT_EQ(c.count, 4);
}

// Notes only its per-frame hooks, so a journal shows the order of the passes.
class PassRecorder : public Component {
 public:
  PassRecorder(std::vector<std::string>* journal, std::string name, UpdateBand band)
      : journal_(journal), name_(std::move(name)) {
    // Set in the constructor, so the band is known before the component is enabled and takes its
    // place in the passes.
    setUpdateBand(band);
  }
  void Update() override { journal_->push_back(name_ + ".Update"); }
  void LateUpdate() override { journal_->push_back(name_ + ".LateUpdate"); }

 private:
  std::vector<std::string>* journal_;
  std::string name_;
};

TEST(ObjectModel, TheInputBandRunsFirstInEveryPassWhateverTheOrderOfCreation) {
  std::vector<std::string> j;
  Engine engine;
  GameObject& reader = engine.CreateObject("reader");
  // Created first, so creation order alone would let the reader run before the controls.
  reader.AddComponent<PassRecorder>(&j, "reader", UpdateBand::kDefault);
  GameObject& hud = engine.CreateObject("hud");
  PassRecorder& controls = hud.AddComponent<PassRecorder>(&j, "controls", UpdateBand::kInput);
  // The bands order each pass separately: both Updates come before either LateUpdate.
  const std::vector<std::string> inputFirst = {"controls.Update", "reader.Update",
                                               "controls.LateUpdate", "reader.LateUpdate"};
  engine.RunFrame(kFrame);
  EXPECT_EQ(j, inputFirst);

  // Switched off and on again, a component joins the end of its own band.
  hud.SetActive(false);
  hud.SetActive(true);
  j.clear();
  engine.RunFrame(kFrame);
  EXPECT_EQ(j, inputFirst);

  // Moved to the default band, it runs after the components already there.
  controls.setUpdateBand(UpdateBand::kDefault);
  j.clear();
  engine.RunFrame(kFrame);
  EXPECT_EQ(j, (std::vector<std::string>{"reader.Update", "controls.Update", "reader.LateUpdate",
                                         "controls.LateUpdate"}));
}

}  // namespace
}  // namespace dm
