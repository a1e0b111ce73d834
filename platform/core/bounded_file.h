#pragma once
// Every file the game reads from outside (content, replays, controls, the
// music cache, the XML test file, tables given to the tools) is read through
// here: it must be a plain file, and no larger than its kind ever is, which
// is checked before a byte is read and again while reading (a file may grow
// after it was looked at). A pipe or a device under the name is refused
// without waiting on it, so a planted file can neither hang nor swamp the
// game.
#include <cstddef>
#include <string>

namespace dm {

struct BoundedFile {
  enum class Result { kRead, kMissing, kFolder, kNotPlain, kLink, kTooLarge, kError };
  Result result = Result::kError;
  std::string text;  // the whole file, when read
  // What was wrong, to follow the file's name: "is larger than 4 MiB", "is a
  // link, and links are not followed", "cannot be read (Permission denied)".
  std::string why;
  bool ok() const { return result == Result::kRead; }
};

enum class Links { kFollow, kRefuse };

// `kind` names what the file should be in the messages ("a replay file": "is a
// folder, not a replay file"; "is larger than 4 MiB, too large for a replay
// file").
BoundedFile ReadBoundedFile(const std::string& path, size_t mostBytes, const std::string& kind,
                            Links links = Links::kFollow);

// "4 MiB", "64 KiB", "300 bytes": a limit as a message shows it.
std::string SizeText(size_t bytes);

}  // namespace dm
