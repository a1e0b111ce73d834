#pragma once
// The animation player of one object: named states, each a clip with its own
// time, speed, layer, weight, blend mode and wrap mode, mixed into a pose of
// the object's parts.
//
// Mixing, per animated property:
//   - layers from the highest down: a layer takes its states' total weight
//     (normalised when above 1) of what the layers above left over;
//   - whatever weight is left keeps the part's rest pose (its values when the
//     animation first touched it);
//   - additive states then add their change from their clip's first frame,
//     scaled by their weight.
// Time advances and the pose is applied once per frame by the AnimationSystem,
// after every LateUpdate (see docs/architecture.md, "Animation"). `Sample`
// applies the pose at once.
//
// Unknown state names are logged and ignored.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_state.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dm {

class Animation;

// A state kept beyond the current call; reads null once its Animation is gone.
class AnimationStateRef {
 public:
  AnimationStateRef() = default;
  AnimationStateRef(Animation& owner, int index);
  AnimationState* get() const;
  AnimationState* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  Ref<Animation> owner_;
  int index_ = -1;
};

class Animation : public Component {
 public:
  static constexpr float kDefaultFadeLength = 0.3f;

  // Adds a state playing `clip`, named after the clip or by `name`. A name
  // already in use is replaced by the new clip.
  AnimationState& AddClip(std::shared_ptr<const AnimationClip> clip);
  AnimationState& AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name);

  AnimationState* GetState(const std::string& name);
  const AnimationState* GetState(const std::string& name) const;
  AnimationStateRef StateRef(const std::string& name);
  int stateCount() const { return static_cast<int>(states_.size()); }
  AnimationState& stateAt(int index) { return *states_[static_cast<size_t>(index)].state; }

  // The state that plays when the object is enabled and nothing else plays.
  void SetDefaultState(const std::string& name);
  const std::string& defaultState() const { return defaultState_; }

  // Plays `name` at full weight and stops the other states on its layer. A
  // state already playing keeps its time.
  bool Play(const std::string& name);
  // Stops `name` (time back to 0, weight 0), or every state.
  void Stop(const std::string& name);
  void Stop();
  // Fades `name` to `targetWeight` over `fadeLength` seconds, leaving the
  // other states alone.
  void Blend(const std::string& name, float targetWeight = 1.0f,
             float fadeLength = kDefaultFadeLength);
  // Fades `name` in and the other states of its layer out over `fadeLength`
  // seconds; the faded states stop.
  void CrossFade(const std::string& name, float fadeLength = kDefaultFadeLength);
  // Applies the pose of the states' current times at once, without advancing.
  void Sample();

  bool IsPlaying(const std::string& name) const;
  bool isPlaying() const;

  // One frame: advances every playing state by `dt`, then applies the pose.
  void Tick(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class Channel { kPosition, kRotation, kScale, kColor };

  // One animated property of one part.
  struct Binding {
    std::string path;
    Channel channel = Channel::kPosition;
    ObjectRef target;
    Ref<Component> colorComponent;
    glm::vec4 rest{0.0f};
    bool bound = false;
    bool warned = false;
    // Scratch of one evaluation.
    GameObject* part = nullptr;  // the target once found in this evaluation
    glm::vec4 value{0.0f};
    float remaining = 1.0f;
    float layerWeight = 0.0f;
    glm::vec4 layerValue{0.0f};
    bool touched = false;
  };

  struct Entry {
    std::unique_ptr<AnimationState> state;
    std::vector<int> bindings;  // per clip track
  };

  static Channel ChannelOf(AnimProperty property);
  int FindState(const std::string& name) const;
  AnimationState* Lookup(const std::string& name);
  int BindingFor(const std::string& path, Channel channel);
  bool Resolve(Binding& binding);
  glm::vec4 ReadProperty(const Binding& binding) const;
  void WriteProperty(Binding& binding, const glm::vec4& value);

  void Evaluate();
  void MixLayer(const std::vector<int>& group);
  void AddAdditive(const Entry& entry);
  glm::vec4 ChannelValue(const AnimationTrack& track, const Binding& binding, float time) const;

  std::vector<Entry> states_;
  std::vector<Binding> bindings_;
  std::string defaultState_;
  std::vector<int> scratchOrder_;
  std::vector<int> scratchGroup_;
};

}  // namespace dm
