#pragma once
// Animation clips as JSON content:
//
//   {
//     "name": "walk",                  // optional: the file's stem
//     "wrap": "loop",                  // loop | clamp | once (default loop)
//     "length": 1.0,                   // optional: the last key's time
//     "tracks": [
//       { "path": "thigh", "property": "rotation",
//         "keys": [ { "t": 0, "v": 10 }, { "t": 0.5, "v": -10, "interp": "smooth" } ] }
//     ]
//   }
//
// Properties and their values:
//   position    [x, y] or [x, y, z]
//   rotation    z degrees, or [x, y, z] Euler degrees
//   quaternion  [x, y, z, w]
//   scale       s (uniform), [x, y] or [x, y, z]
//   color       [r, g, b] or [r, g, b, a]
// "interp" (linear | step | smooth) shapes the way to the next key.
//
// Problems name the file, the entry and the field: "clips/walk.json:
// tracks[0].keys[1], field "t": key times must increase"; all of a clip's
// problems are reported, not just the first.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/animation/animation_clip.h"
#include "platform/content/content_check.h"

namespace dm {

// Returns null after reporting to `check` when the document is not a valid
// clip. `source` names the document in messages and gives the default name.
std::shared_ptr<AnimationClip> ParseAnimationClip(const nlohmann::json& doc,
                                                  const std::string& source, ContentCheck& check);
std::shared_ptr<AnimationClip> LoadAnimationClip(const std::string& path,
                                                 const std::string& shownName, ContentCheck& check);

}  // namespace dm
