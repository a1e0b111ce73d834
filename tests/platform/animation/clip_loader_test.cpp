// Clips as JSON content: what a valid file gives, and what a broken one says.
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/clip_loader.h"

namespace dm {
namespace {

using nlohmann::json;

TEST(AnimationClipJson, ReadsTracksKeysAndShorthands) {
  const json doc = json::parse(R"({
    "wrap": "once", "length": 1.5,
    "tracks": [
      {"path": "arm", "property": "rotation",
       "keys": [{"t": 0, "v": 10, "interp": "step"}, {"t": 1, "v": [0, 90, 20]}]},
      {"path": "", "property": "scale", "keys": [{"t": 0, "v": 2}, {"t": 0.5, "v": [1, 3]}]},
      {"path": "arm/hand", "property": "color", "keys": [{"t": 0.25, "v": [1, 0.5, 0]}]}
    ]})");
  std::string error;
  auto clip = ParseAnimationClip(doc, "clips/swing.json", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name(), "swing");
  EXPECT_EQ(clip->wrapMode(), WrapMode::kOnce);
  EXPECT_FLOAT_EQ(clip->length(), 1.5f);
  ASSERT_EQ(clip->tracks().size(), 3u);
  const AnimationTrack& rotation = clip->tracks()[0];
  EXPECT_EQ(rotation.property, AnimProperty::kEulerRotation);
  EXPECT_EQ(rotation.keys[0].value, glm::vec4(0, 0, 10, 0));
  EXPECT_EQ(rotation.keys[0].interpolation, KeyInterpolation::kStep);
  EXPECT_EQ(rotation.Sample(0.9f), glm::vec4(0, 0, 10, 0));
  EXPECT_EQ(clip->tracks()[1].keys[0].value, glm::vec4(2, 2, 2, 0));
  EXPECT_EQ(clip->tracks()[1].keys[1].value, glm::vec4(1, 3, 1, 0));
  EXPECT_EQ(clip->tracks()[2].keys[0].value, glm::vec4(1, 0.5f, 0, 1));
}

TEST(AnimationClipJson, ErrorsNameTheFileAndTheField) {
  struct Case {
    const char* doc;
    const char* message;
  };
  const Case cases[] = {
      {R"([])", "clip.json: (document): expected an object"},
      {R"({"tracks": []})", "clip.json: tracks: expected a non-empty array"},
      {R"({"wrap": "bounce", "tracks": []})", "clip.json: wrap: expected"},
      {R"({"length": -1, "tracks": []})", "clip.json: length:"},
      {R"({"tracks": [{"property": "position", "keys": [{"t": 0, "v": [0, 0]}]}]})",
       "clip.json: tracks[0].path:"},
      {R"({"tracks": [{"path": "a", "property": "size", "keys": [{"t": 0, "v": 1}]}]})",
       "clip.json: tracks[0].property: unknown property \"size\""},
      {R"({"tracks": [{"path": "a", "property": "position", "keys": []}]})",
       "clip.json: tracks[0].keys: expected a non-empty array"},
      {R"({"tracks": [{"path": "a", "property": "position",
           "keys": [{"t": 0.5, "v": [0, 0]}, {"t": 0.5, "v": [1, 1]}]}]})",
       "clip.json: tracks[0].keys[1].t: key times must increase"},
      {R"({"tracks": [{"path": "a", "property": "position", "keys": [{"t": 0, "v": 3}]}]})",
       "clip.json: tracks[0].keys[0].v: expected [x, y] or [x, y, z]"},
      {R"({"tracks": [{"path": "a", "property": "rotation", "keys": [{"t": 0, "v": [1, 2]}]}]})",
       "clip.json: tracks[0].keys[0].v:"},
      {R"({"tracks": [{"path": "a", "property": "quaternion",
           "keys": [{"t": 0, "v": [0, 0, 0, 0]}]}]})",
       "clip.json: tracks[0].keys[0].v: a rotation quaternion cannot be all zeros"},
      {R"({"tracks": [{"path": "a", "property": "color",
           "keys": [{"t": 0, "v": [1, 1, 1], "interp": "cubic"}]}]})",
       "clip.json: tracks[0].keys[0].interp:"},
      {R"({"tracks": [{"path": "a", "property": "color", "keys": [{"v": [1, 1, 1]}]}]})",
       "clip.json: tracks[0].keys[0].t:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    std::string error;
    EXPECT_FALSE(ParseAnimationClip(json::parse(c.doc), "content/clip.json", error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(AnimationClipJson, MissingOrBrokenFilesSayWhy) {
  std::string error;
  EXPECT_FALSE(LoadAnimationClip("/nonexistent/walk.json", error));
  EXPECT_EQ(error, "/nonexistent/walk.json: cannot open the file");
}

}  // namespace
}  // namespace dm
