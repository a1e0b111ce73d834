#pragma once
// Files the game writes (screenshots, copies of the saved store) are written
// whole or not at all: into a new owner-only temporary file beside the
// target, synced, then renamed over it. A full disk or a failing write leaves
// the old file as it was and says why.
#include <string>
#include <string_view>

namespace dm {

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// Checks before any work is done that a file can be written at `path`: a
// file name (not empty, not a folder, not a pipe or device) in an existing
// folder where a new file can be made now. `error` names the problem.
bool CheckWritableTarget(const std::string& path, std::string& error);

}  // namespace dm
