#pragma once
// A program the build made (the game, a tool) run as a child process with
// its arguments as they are (no shell, so any bytes reach it), for tests of
// what it prints and how it ends.
#include <string>
#include <vector>

namespace dm {

struct ProgramRun {
  int status = -1;     // the exit status; -1 when it did not exit on its own
  std::string output;  // what it printed, its errors among it in order
  double seconds = 0;
};

struct ProgramSetting {
  std::vector<const char*> unset;  // taken out of its environment
  bool dummyVideo = true;          // SDL told to open no real window
  bool ignoreLeaks = false;        // the sanitizer's leak report off (system libraries' own)
  int limitSeconds = 60;           // killed after this long: a hang fails
};

ProgramRun RunProgram(const char* binary, const std::vector<std::string>& args,
                      const ProgramSetting& setting = {});

}  // namespace dm
