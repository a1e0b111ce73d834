#pragma once
// Writes a clip as a 16-bit stereo WAV file, for listening to and measuring
// synthesised sounds outside the game.
#include <string>

#include "platform/audio/audio_clip.h"

namespace dm {

bool WriteWav(const AudioClip& clip, const std::string& path, std::string& error);

}  // namespace dm
