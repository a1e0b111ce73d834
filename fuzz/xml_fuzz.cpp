// The XML test file on arbitrary bytes: loading it must keep what it cannot
// read and never crash, and every record it does take in must come back the
// same when written and read again (what Save writes, Load reads).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "services/xml_data.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / ("dm-xml-fuzz-" + std::to_string(getpid()));
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

// A record read back must survive a save and a load unchanged.
void ExpectRoundTrip(const dunmarch::UserData& record) {
  const std::string text = dunmarch::XML::SerializeObject(record);
  dunmarch::UserData back;
  if (!dunmarch::XML::DeserializeObject(text, back) ||
      dunmarch::XML::SerializeObject(back) != text) {
    std::fprintf(stderr, "a loaded record does not read back as written: %s\n", text.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dm::log::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  dunmarch::XML xml;
  xml._FileLocation = Folder().string();
  std::ofstream(xml.Path(), std::ios::binary | std::ios::trunc) << input;
  const dunmarch::UserData untouched = xml.myData[0];
  xml.Load();
  for (const dunmarch::UserData& record : xml.myData) {
    if (!(record == untouched)) ExpectRoundTrip(record);
  }
  // The whole input as one record, as a line of the file would be read.
  dunmarch::UserData one;
  if (dunmarch::XML::DeserializeObject(input, one)) ExpectRoundTrip(one);
  return 0;
}
