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
// Errors name the file and the field: "clips/walk.json: tracks[0].keys[1].t:
// key times must increase".
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/animation/animation_clip.h"

namespace dm {

// Returns null and sets `error` when the document is not a valid clip.
// `source` names the document in messages and gives the default name.
std::shared_ptr<AnimationClip> ParseAnimationClip(const nlohmann::json& doc,
                                                  const std::string& source, std::string& error);
std::shared_ptr<AnimationClip> LoadAnimationClip(const std::string& path, std::string& error);

}  // namespace dm
