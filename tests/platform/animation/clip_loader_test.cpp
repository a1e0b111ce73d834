// Clips as JSON content: what a valid file gives, and what a broken one says.
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/clip_loader.h"

namespace dm {
namespace {

using nlohmann::json;

// Feeds clip documents to the parser and checks the clip that comes back or the problems gathered
// in a ContentCheck. A good document is compared track by track, including the short forms for
// values. Broken ones must give no clip, and their messages must lead to the file, the entry and
// the field. The last test goes through the loader instead, with a path that cannot be opened.
TEST(AnimationClipJson, ReadsTracksKeysAndShorthands) {
  // The keys use the short forms: a single number for a rotation or a scale, a pair for a scale,
  // and a colour without alpha.
  const json doc = json::parse(R"({
    "wrap": "once", "length": 1.5,
    "tracks": [
      {"path": "arm", "property": "rotation",
       "keys": [{"t": 0, "v": 10, "interp": "step"}, {"t": 1, "v": [0, 90, 20]}]},
      {"path": "", "property": "scale", "keys": [{"t": 0, "v": 2}, {"t": 0.5, "v": [1, 3]}]},
      {"path": "arm/hand", "property": "color", "keys": [{"t": 0.25, "v": [1, 0.5, 0]}]}
    ]})");
  ContentCheck check;
  auto clip = ParseAnimationClip(doc, "clips/swing.json", check);
  ASSERT_TRUE(clip) << check.Report();
  // The name comes from the file name, without its folder and extension.
  EXPECT_EQ(clip->name(), "swing");
  EXPECT_EQ(clip->wrapMode(), WrapMode::kOnce);
  // The last key is at 1 s, so 1.5 can only come from the length field.
  EXPECT_FLOAT_EQ(clip->length(), 1.5f);
  // Asserted, because the checks below index into the list and would read past its end if a track
  // were lost.
  ASSERT_EQ(clip->tracks().size(), 3u);
  const AnimationTrack& rotation = clip->tracks()[0];
  EXPECT_EQ(rotation.property, AnimProperty::kEulerRotation);
  // A single number for a rotation is the angle about z.
  EXPECT_EQ(rotation.keys[0].value, glm::vec4(0, 0, 10, 0));
  EXPECT_EQ(rotation.keys[0].interpolation, KeyInterpolation::kStep);
  // The step key holds its 10 degrees until the next key at 1 s. A linear blend would already be
  // close to the second key's values.
  EXPECT_EQ(rotation.Sample(0.9f), glm::vec4(0, 0, 10, 0));
  // A single number scales all three axes alike.
  EXPECT_EQ(clip->tracks()[1].keys[0].value, glm::vec4(2, 2, 2, 0));
  // A pair leaves z at 1, so a flat scale does not squash the depth.
  EXPECT_EQ(clip->tracks()[1].keys[1].value, glm::vec4(1, 3, 1, 0));
  // A colour given as three numbers gets alpha 1.
  EXPECT_EQ(clip->tracks()[2].keys[0].value, glm::vec4(1, 0.5f, 0, 1));
}

TEST(AnimationClipJson, ErrorsNameTheFileTheEntryAndTheField) {
  struct Case {
    const char* doc;
    const char* message;
  };
  // Each row pairs a document with a part of the report it must give. Some messages stop before
  // the limits or the list of choices, so those can change without touching the row. A document
  // may have other faults too: the one with "bounce" also has an empty track list.
  const Case cases[] = {
      {R"([])", "clip.json: must be an object (got [])"},
      {R"({"tracks": []})", "clip.json, field \"tracks\": must hold at least 1 entry (got 0)"},
      {R"({"wrap": "bounce", "tracks": []})", "clip.json, field \"wrap\": must be one of"},
      {R"({"length": -1, "tracks": []})", "clip.json, field \"length\": must be from 0"},
      {R"({"tracks": [{"property": "position", "keys": [{"t": 0, "v": [0, 0]}]}]})",
       "clip.json: tracks[0], field \"path\": missing"},
      {R"({"tracks": [{"path": "a", "property": "size", "keys": [{"t": 0, "v": 1}]}]})",
       "clip.json: tracks[0], field \"property\": must be one of \"position\", \"rotation\", "
       "\"quaternion\", \"scale\", \"color\" (got \"size\")"},
      {R"({"tracks": [{"path": "a", "property": "position", "keys": []}]})",
       "clip.json: tracks[0], field \"keys\": must hold at least 1 entry"},
      {R"({"tracks": [{"path": "a", "property": "position",
           "keys": [{"t": 0.5, "v": [0, 0]}, {"t": 0.5, "v": [1, 1]}]}]})",
       "clip.json: tracks[0].keys[1], field \"t\": key times must increase"},
      {R"({"tracks": [{"path": "a", "property": "position", "keys": [{"t": 0, "v": 3}]}]})",
       "clip.json: tracks[0].keys[0], field \"v\": expected [x, y] or [x, y, z]"},
      {R"({"tracks": [{"path": "a", "property": "position", "keys": [{"t": 0, "v": [0, 1e30]}]}]})",
       "clip.json: tracks[0].keys[0], field \"v\": entry 1 must be from"},
      {R"({"tracks": [{"path": "a", "property": "rotation", "keys": [{"t": 0, "v": [1, 2]}]}]})",
       "clip.json: tracks[0].keys[0], field \"v\":"},
      {R"({"tracks": [{"path": "a", "property": "quaternion",
           "keys": [{"t": 0, "v": [0, 0, 0, 0]}]}]})",
       "clip.json: tracks[0].keys[0], field \"v\": a rotation quaternion cannot be all zeros"},
      {R"({"tracks": [{"path": "a", "property": "color",
           "keys": [{"t": 0, "v": [1, 1, 1], "interp": "cubic"}]}]})",
       "clip.json: tracks[0].keys[0], field \"interp\":"},
      {R"({"tracks": [{"path": "a", "property": "color", "keys": [{"v": [1, 1, 1]}]}]})",
       "clip.json: tracks[0].keys[0], field \"t\": missing"},
      {R"({"tracks": [{"path": "a", "property": "color", "keys": [{"t": 0, "v": [1, 1, 1],
           "intrep": "step"}]}]})",
       "clip.json: tracks[0].keys[0], field \"intrep\": is not a known field (did you mean "
       "\"interp\"?)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    // Made anew for each row, because problems add up in it and a message from an earlier row
    // could otherwise satisfy the search.
    ContentCheck check;
    EXPECT_FALSE(ParseAnimationClip(json::parse(c.doc), "content/clip.json", check));
    // The document is named content/clip.json, and a search inside the report lets the expected
    // text begin at clip.json.
    EXPECT_NE(check.Report().find(c.message), std::string::npos) << check.Report();
  }
}

TEST(AnimationClipJson, EveryBrokenTrackAndKeyIsReported) {
  ContentCheck check;
  // Three faults are planted: an unknown property in the first track, then a negative time and a
  // single number for a position in the second. Parsing has to go on after each one to find the
  // next.
  EXPECT_FALSE(ParseAnimationClip(json::parse(R"({"tracks": [
      {"path": "a", "property": "size", "keys": [{"t": 0, "v": 1}]},
      {"path": "b", "property": "position", "keys": [{"t": -1, "v": [0, 0]}, {"t": 1, "v": 2}]}
    ]})"),
                                  "content/clip.json", check));
  // Exactly three, so the value in the track of unknown property adds no problem of its own. It is
  // asserted because the entries are indexed next, in document order.
  ASSERT_EQ(check.problems().size(), 3u) << check.Report();
  EXPECT_NE(check.problems()[0].find("tracks[0], field \"property\""), std::string::npos);
  EXPECT_NE(check.problems()[1].find("tracks[1].keys[0], field \"t\""), std::string::npos);
  EXPECT_NE(check.problems()[2].find("tracks[1].keys[1], field \"v\""), std::string::npos);
}

TEST(AnimationClipJson, MissingOrBrokenFilesSayWhy) {
  ContentCheck check;
  // The first path is the one opened and the second is the name used in messages. The report
  // starts with the name and adds the real path in brackets.
  EXPECT_FALSE(LoadAnimationClip("/nonexistent/walk.json", "content/mech/clips/walk.json", check));
  ASSERT_EQ(check.problems().size(), 1u);
  EXPECT_EQ(check.problems()[0],
            "content/mech/clips/walk.json: cannot open the file (looked at "
            "/nonexistent/walk.json)");
}

}  // namespace
}  // namespace dm
