// The replay parser on arbitrary text: it must refuse or accept every input
// without crashing, and an error is one line with no raw control bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/input/input.h"
#include "platform/input/scripted_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  dm::ScriptedInput script;
  std::string error;
  if (!script.Parse(text, "fuzz.txt", error)) {
    for (char c : error) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x20 || u == 0x7f) std::abort();  // a raw byte reached the message
    }
    return 0;
  }
  // Play the script into the input, as a run would, a bounded number of frames.
  dm::Input input;
  const uint64_t last = script.lastFrame();
  for (uint64_t frame = 0; frame <= last && frame < 4096; ++frame) {
    script.Feed(frame, input);
    input.BeginFrame();
  }
  return 0;
}
