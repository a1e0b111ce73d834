#pragma once
// A music track as a designer writes it: tempo, named instruments and one
// line of steps per part, in a JSON file of content/audio/music. The steps
// use the sequencer's notation (notes, '+' chords, '-' holds, '.' rests,
// x / X drum hits); a part may be written as a list of bars that are joined
// in order. Every field is checked at load, and so is every step, so a typo
// stops the game at start with a message naming the file, part and step.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio/synth_sequencer.h"
#include "platform/content/content_check.h"

namespace dunmarch {

namespace SongFile {

bool Load(const std::string& path, const std::string& shownName, dm::synth::Song& out,
          dm::ContentCheck& check);
bool FromJson(const nlohmann::json& doc, const std::string& shownName, dm::synth::Song& out,
              dm::ContentCheck& check);

}  // namespace SongFile

}  // namespace dunmarch
