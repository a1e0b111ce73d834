/*
 * Plays named clip states on an object and writes their mix to its parts' positions, rotations,
 * scales and colours. Each clip track is tied to a binding, one per part path and channel, shared
 * by the clips that animate the same thing. Play, Blend and CrossFade change just the states'
 * weights and flags; Tick advances time and calls Evaluate. Evaluate clears the bindings, mixes
 * blended layers from the highest down, fills what is left with the rest pose, adds the additive
 * states and then writes the result.
 */
#include "platform/animation/animation.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/animation/animation_system.h"
#include "platform/core/color_target.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace dm {

namespace {

// Rotations travel as plain x, y, z, w vectors so that they can be summed with weights like the
// other channels.
glm::vec4 FromQuat(const glm::quat& q) {
  return glm::vec4(q.x, q.y, q.z, q.w);
}
glm::quat ToQuat(const glm::vec4& v) {
  // glm's constructor takes w first. Normalizing brings a weighted sum back to a valid rotation.
  return glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
}

ColorTarget* ColorTargetOf(Component* component) {
  // A null component gives null, so callers may pass a handle's value without checking it.
  return dynamic_cast<ColorTarget*>(component);
}

}  // namespace

// --- AnimationStateRef -------------------------------------------------------

AnimationStateRef::AnimationStateRef(Animation& owner, int index) : owner_(owner), index_(index) {}

// Looked up afresh on each call by owner and index. The handle therefore survives growth of the
// state list, and reads the new state when a clip is replaced under the same name.
AnimationState* AnimationStateRef::get() const {
  Animation* owner = owner_.get();
  if (owner == nullptr || index_ < 0 || index_ >= owner->stateCount()) return nullptr;
  return &owner->stateAt(index_);
}

// --- states ------------------------------------------------------------------

AnimationState& Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
  // Copied first, because the clip pointer is moved away in the call below.
  const std::string name = clip->name();
  return AddClip(std::move(clip), name);
}

AnimationState& Animation::AddClip(std::shared_ptr<const AnimationClip> clip,
                                   const std::string& name) {
  // Bindings are listed in track order, and MixLayer and AddAdditive rely on bindings[t] belonging
  // to track t. They are collected before the clip is moved into the state.
  Entry entry;
  for (const AnimationTrack& track : clip->tracks())
    entry.bindings.push_back(BindingFor(track.path, ChannelOf(track.property)));
  entry.state = std::make_unique<AnimationState>(name, std::move(clip));
  const int existing = FindState(name);
  if (existing >= 0) {
    // Replaced in the same slot so that indices held by AnimationStateRef stay right. The old
    // state is destroyed, so plain pointers to it are dead after this.
    states_[static_cast<size_t>(existing)] = std::move(entry);
    return *states_[static_cast<size_t>(existing)].state;
  }
  states_.push_back(std::move(entry));
  // Evaluate lists at most every state: room for them now, not mid-battle.
  scratchOrder_.reserve(states_.size());
  scratchGroup_.reserve(states_.size());
  // Each state is a separate heap object, so this reference stays good when states_ grows later.
  return *states_.back().state;
}

int Animation::FindState(const std::string& name) const {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].state->name() == name) return static_cast<int>(i);
  }
  return -1;
}

AnimationState* Animation::GetState(const std::string& name) {
  const int i = FindState(name);
  return i < 0 ? nullptr : states_[static_cast<size_t>(i)].state.get();
}

const AnimationState* Animation::GetState(const std::string& name) const {
  const int i = FindState(name);
  return i < 0 ? nullptr : states_[static_cast<size_t>(i)].state.get();
}

AnimationStateRef Animation::StateRef(const std::string& name) {
  const int i = FindState(name);
  return i < 0 ? AnimationStateRef() : AnimationStateRef(*this, i);
}

// For the calls that act on a state: an unknown name is logged here, while GetState returns null
// silently.
AnimationState* Animation::Lookup(const std::string& name) {
  AnimationState* state = GetState(name);
  if (state == nullptr)
    log::Warn("animation on \"" + gameObject().name() + "\" has no state \"" + name + "\"");
  return state;
}

void Animation::SetDefaultState(const std::string& name) {
  defaultState_ = name;
  // If the component is disabled now, OnEnable starts the default later.
  if (isActiveAndEnabled() && !isPlaying()) Play(name);
}

// --- playback ----------------------------------------------------------------

bool Animation::Play(const std::string& name) {
  AnimationState* target = Lookup(name);
  if (target == nullptr) return false;
  for (Entry& e : states_) {
    // Just this layer is silenced; states on other layers go on and are mixed with the new one.
    if (e.state.get() != target && e.state->layer == target->layer) e.state->Stop();
  }
  target->Wake();
  target->FadeTo(1.0f, 0.0f, false);
  return true;
}

void Animation::Stop(const std::string& name) {
  if (AnimationState* state = Lookup(name)) state->Stop();
}

void Animation::Stop() {
  for (Entry& e : states_) e.state->Stop();
}

// Leaves the other states as they are, unlike Play and CrossFade, so several states of one layer
// can share it by weight.
void Animation::Blend(const std::string& name, float targetWeight, float fadeLength) {
  AnimationState* state = Lookup(name);
  if (state == nullptr) return;
  state->Wake();
  state->FadeTo(targetWeight, fadeLength, false);
}

void Animation::CrossFade(const std::string& name, float fadeLength) {
  // With no time to fade, this is a plain switch.
  if (fadeLength <= 0.0f) {
    Play(name);
    return;
  }
  AnimationState* target = Lookup(name);
  if (target == nullptr) return;
  for (Entry& e : states_) {
    AnimationState& other = *e.state;
    // States that are not playing need no fade out, and other layers are left alone.
    if (&other == target || other.layer != target->layer || !other.enabled) continue;
    other.FadeTo(0.0f, fadeLength, true);
  }
  target->Wake();
  target->FadeTo(1.0f, fadeLength, false);
}

bool Animation::IsPlaying(const std::string& name) const {
  const AnimationState* state = GetState(name);
  return state != nullptr && state->enabled;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(),
                     [](const Entry& e) { return e.state->enabled; });
}

void Animation::Tick(float dt) {
  // One pass: a state that is not playing ignores Advance.
  bool playing = false;
  for (Entry& e : states_) {
    // Taken before Advance, which may end a state. Evaluate checks enabled again, so a state that
    // ended in this step adds nothing, and a part that no other state drives keeps its last
    // written value.
    playing = playing || e.state->enabled;
    e.state->Advance(dt);
  }
  if (playing) Evaluate();
}

// Applies the present times and weights without moving time on, for callers that have just changed
// a state by hand.
void Animation::Sample() {
  Evaluate();
}

void Animation::OnEnable() {
  engine().Get<AnimationSystem>().Register(*this);
  // A state still marked as playing from before a disable carries on; the default does not replace
  // it.
  if (!defaultState_.empty() && !isPlaying()) Play(defaultState_);
}

void Animation::OnDisable() {
  // Find may give null where Get in OnEnable is dereferenced directly, so a system that is not
  // there is simply skipped.
  if (AnimationSystem* system = engine().Find<AnimationSystem>()) system->Unregister(*this);
}

// --- bindings ----------------------------------------------------------------

Animation::Channel Animation::ChannelOf(AnimProperty property) {
  switch (property) {
    case AnimProperty::kPosition:
      return Channel::kPosition;
    case AnimProperty::kEulerRotation:
    // Both ways of keying a rotation share one channel, so a clip in Euler angles and one in
    // quaternions can blend on the same part.
    case AnimProperty::kQuaternionRotation:
      return Channel::kRotation;
    case AnimProperty::kScale:
      return Channel::kScale;
    case AnimProperty::kColor:
      return Channel::kColor;
  }
  return Channel::kPosition;
}

// Entries hold the returned index, so bindings must not be removed or reordered. Sharing one
// binding per path and channel is what lets the weights of different clips add up.
int Animation::BindingFor(const std::string& path, Channel channel) {
  for (size_t i = 0; i < bindings_.size(); ++i) {
    if (bindings_[i].path == path && bindings_[i].channel == channel) return static_cast<int>(i);
  }
  Binding b;
  b.path = path;
  b.channel = channel;
  bindings_.push_back(std::move(b));
  return static_cast<int>(bindings_.size()) - 1;
}

// Finds the part (and its colour target) the first time it is needed, so
// clips may be added before the children exist. The rest pose is read then.
bool Animation::Resolve(Binding& b) {
  // Found earlier in this evaluation; Evaluate clears the pointer before and after each pass.
  if (b.part != nullptr) return true;
  // Bound once already: the handle is read again, and a part that has since been removed fails
  // here without a new search.
  if (b.bound) {
    b.part = b.target.get();
    return b.part != nullptr;
  }
  // An empty path means the object that carries this component.
  GameObject* part = b.path.empty() ? &gameObject() : gameObject().FindDescendant(b.path);
  Component* colorComponent = nullptr;
  if (part != nullptr && b.channel == Channel::kColor) {
    for (const auto& c : part->components()) {
      if (ColorTargetOf(c.get()) != nullptr) {
        colorComponent = c.get();
        break;
      }
    }
  }
  const bool found = part != nullptr && (b.channel != Channel::kColor || colorComponent);
  if (!found) {
    // The search is repeated on later evaluations, so a part added afterwards is still found, but
    // the warning is logged once per binding.
    if (!b.warned) {
      log::Warn("animation on \"" + gameObject().name() + "\" finds no " +
                (part == nullptr ? "part" : "colour target on") + " \"" + b.path + "\"");
      b.warned = true;
    }
    return false;
  }
  b.target.Reset(part);
  b.colorComponent.Reset(colorComponent);
  b.bound = true;
  // ReadProperty goes through target and colorComponent, so both must be set first. The rest pose
  // is read before this binding's first write; later it would pick up animated values.
  b.rest = ReadProperty(b);
  b.part = part;
  return true;
}

glm::vec4 Animation::ReadProperty(const Binding& b) const {
  GameObject* part = b.target.get();
  if (part == nullptr) return glm::vec4(0.0f);
  const Transform& t = part->transform();
  switch (b.channel) {
    case Channel::kPosition:
      return glm::vec4(t.localPosition(), 0.0f);
    case Channel::kRotation:
      return FromQuat(t.localRotation());
    case Channel::kScale:
      return glm::vec4(t.localScale(), 0.0f);
    case Channel::kColor:
      if (ColorTarget* target = ColorTargetOf(b.colorComponent.get())) return target->GetColor();
      return glm::vec4(1.0f);
  }
  return glm::vec4(0.0f);
}

void Animation::WriteProperty(Binding& b, const glm::vec4& v) {
  // Only bindings found in this evaluation are written.
  GameObject* part = b.part;
  if (part == nullptr) return;
  Transform& t = part->transform();
  switch (b.channel) {
    case Channel::kPosition:
      t.setLocalPosition(glm::vec3(v));
      return;
    case Channel::kRotation:
      t.setLocalRotation(ToQuat(v));
      return;
    case Channel::kScale:
      t.setLocalScale(glm::vec3(v));
      return;
    case Channel::kColor:
      if (ColorTarget* target = ColorTargetOf(b.colorComponent.get())) target->SetColor(v);
      return;
  }
}

// --- mixing ------------------------------------------------------------------

// A track's sample as a channel value: rotations become quaternions on the
// same side as the rest pose, so weighted sums of them stay meaningful.
glm::vec4 Animation::ChannelValue(const AnimationTrack& track, const Binding& b, float time) const {
  glm::vec4 v = track.Sample(time);
  if (track.property == AnimProperty::kEulerRotation)
    v = FromQuat(Transform::QuatFromEuler(glm::vec3(v)));
  // A quaternion and its negative are the same rotation but cancel in a sum: (0,0,0,1) and
  // (0,0,0,-1) at half weight each would give zero. Flipping to the rest pose's side prevents
  // that.
  if (b.channel == Channel::kRotation) {
    v = FromQuat(ToQuat(v));
    if (glm::dot(v, b.rest) < 0.0f) v = -v;
  }
  return v;
}

void Animation::Evaluate() {
  // remaining is the share of the final value not yet claimed by a layer, and touched marks the
  // bindings to be written at the end.
  for (Binding& b : bindings_) {
    b.part = nullptr;
    b.value = glm::vec4(0.0f);
    b.remaining = 1.0f;
    b.touched = false;
  }
  // Blended states, highest layer first; additive ones after, lowest layer first.
  scratchOrder_.clear();
  for (size_t i = 0; i < states_.size(); ++i) {
    const AnimationState& s = *states_[i].state;
    if (s.enabled && s.weight > 0.0f) scratchOrder_.push_back(static_cast<int>(i));
  }
  auto layerOf = [this](int i) { return states_[static_cast<size_t>(i)].state->layer; };
  // A stable insertion sort: a handful of states, and unlike std::stable_sort
  // it needs no buffer, so a frame of animation allocates nothing.
  for (size_t k = 1; k < scratchOrder_.size(); ++k) {
    // The strict comparison keeps states of equal layer in the order they were added. Layers 0, 2,
    // 1 end up as 2, 1, 0.
    const int moving = scratchOrder_[k];
    size_t j = k;
    for (; j > 0 && layerOf(scratchOrder_[j - 1]) < layerOf(moving); --j)
      scratchOrder_[j] = scratchOrder_[j - 1];
    scratchOrder_[j] = moving;
  }
  size_t i = 0;
  while (i < scratchOrder_.size()) {
    scratchGroup_.clear();
    const int layer = layerOf(scratchOrder_[i]);
    // Walks past the whole layer, additive states included, but collects just the blended ones for
    // MixLayer.
    for (; i < scratchOrder_.size() && layerOf(scratchOrder_[i]) == layer; ++i) {
      if (states_[static_cast<size_t>(scratchOrder_[i])].state->blendMode == AnimBlendMode::kBlend)
        scratchGroup_.push_back(scratchOrder_[i]);
    }
    MixLayer(scratchGroup_);
  }
  for (Binding& b : bindings_) {
    if (!b.touched) continue;
    // Layers that claimed 0.6 in total leave 0.4, which goes to the rest pose, so a state fading
    // in alone starts from rest instead of from zero.
    b.value += b.rest * b.remaining;
    if (b.channel == Channel::kRotation) b.value = FromQuat(ToQuat(b.value));
  }
  // Backwards through the same list gives lowest layer first, and runs after the fill above so
  // that deltas land on a complete pose.
  for (auto it = scratchOrder_.rbegin(); it != scratchOrder_.rend(); ++it) {
    const Entry& e = states_[static_cast<size_t>(*it)];
    if (e.state->blendMode == AnimBlendMode::kAdditive) AddAdditive(e);
  }
  for (Binding& b : bindings_) {
    if (b.touched) WriteProperty(b, b.value);
    b.part = nullptr;  // objects may go at the end of the frame
  }
}

// Averages the blended states of one layer and lets the layer claim its part of what the layers
// above left over. It must be called from the highest layer down.
void Animation::MixLayer(const std::vector<int>& group) {
  if (group.empty()) return;
  for (Binding& b : bindings_) {
    b.layerWeight = 0.0f;
    b.layerValue = glm::vec4(0.0f);
  }
  for (int index : group) {
    const Entry& e = states_[static_cast<size_t>(index)];
    const AnimationState& s = *e.state;
    const float time = s.SampleTime();
    const auto& tracks = s.clip().tracks();
    for (size_t t = 0; t < tracks.size(); ++t) {
      Binding& b = bindings_[static_cast<size_t>(e.bindings[t])];
      // A track without its part is skipped and adds no weight, so the other tracks and states mix
      // as if it were not there.
      if (!Resolve(b)) continue;
      b.layerValue += ChannelValue(tracks[t], b, time) * s.weight;
      b.layerWeight += s.weight;
    }
  }
  for (Binding& b : bindings_) {
    // Skips bindings this layer does not drive, which also keeps the division below from dividing
    // by zero.
    if (b.layerWeight <= 0.0f || b.remaining <= 0.0f) continue;
    // A top layer of weight 0.5 takes 0.5 and leaves 0.5; a full layer below takes that 0.5 and
    // leaves nothing. Two states of weight 1 in one layer are averaged and together take no more
    // than 1.
    const float take = b.remaining * std::min(1.0f, b.layerWeight);
    b.value += b.layerValue / b.layerWeight * take;
    b.remaining -= take;
    b.touched = true;
  }
}

// Adds a clip's change since its own first frame, scaled by weight, on top of the blended pose.
void Animation::AddAdditive(const Entry& e) {
  const AnimationState& s = *e.state;
  const float time = s.SampleTime();
  const auto& tracks = s.clip().tracks();
  for (size_t t = 0; t < tracks.size(); ++t) {
    const AnimationTrack& track = tracks[t];
    Binding& b = bindings_[static_cast<size_t>(e.bindings[t])];
    if (!Resolve(b)) continue;
    // No blended state drives this binding, so the delta is laid on the rest pose.
    if (!b.touched) {
      b.value = b.rest;
      b.touched = true;
    }
    const glm::vec4 first = track.Sample(0.0f);
    const glm::vec4 now = track.Sample(time);
    if (b.channel != Channel::kRotation) {
      // With 2 at the start, 5 now and weight 0.5, the value grows by 1.5.
      b.value += (now - first) * s.weight;
      continue;
    }
    // Euler deltas are scaled before turning into a rotation, so a weighted
    // spin past 180 degrees keeps its direction.
    glm::quat delta = track.property == AnimProperty::kEulerRotation
                          ? Transform::QuatFromEuler(glm::vec3(now - first) * s.weight)
                          : glm::slerp(glm::quat(1, 0, 0, 0),
                                       glm::inverse(ToQuat(first)) * ToQuat(now), s.weight);
    // Multiplied on the right, so the delta turns the part about its own axes as already posed,
    // and normalized so that rounding does not build up over several additive states.
    b.value = FromQuat(glm::normalize(ToQuat(b.value) * delta));
  }
}

}  // namespace dm
