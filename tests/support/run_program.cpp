/*
 * Forks a child whose output and errors share one pipe, reads that pipe to its end while a second
 * thread watches the time limit, then collects the exit status. Reading comes before waiting
 * because a child that fills the pipe would block and not exit. If the pipe or the fork fails, the
 * caller gets the default result with status -1.
 */
#include "tests/support/run_program.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace dm {

namespace {

[[noreturn]] void BecomeProgram(const char* binary, const std::vector<std::string>& args,
                                const ProgramSetting& setting, int outFd) {
  dup2(outFd, 1);
  dup2(outFd, 2);
  for (const char* name : setting.unset) unsetenv(name);
  if (setting.dummyVideo) setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (setting.ignoreLeaks) setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  std::vector<char*> argv = {const_cast<char*>(binary)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(binary, argv.data());
  // Reached only when execv fails. _exit skips the exit handlers and the buffered output that the
  // fork copied from the test process.
  _exit(127);
}

}  // namespace

ProgramRun RunProgram(const char* binary, const std::vector<std::string>& args,
                      const ProgramSetting& setting) {
  ProgramRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return run;
  }
  if (child == 0) {
    close(fds[0]);
    BecomeProgram(binary, args, setting, fds[1]);
  }
  // While the parent held this write end, read would not report end of file.
  close(fds[1]);
  // The child is reaped only after this watcher is done, so its id can't be
  // reused meanwhile.
  std::atomic<bool> finished = false;
  // The limit is counted in tenths of a second: 60 seconds make 600 sleeps, and a finished run is
  // noticed within about one of them.
  std::thread killer([&finished, child, limit = setting.limitSeconds] {
    for (int tenth = 0; tenth < limit * 10 && !finished; ++tenth) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!finished) kill(child, SIGKILL);
  });
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
    run.output.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  finished = true;
  killer.join();
  int status = 0;
  waitpid(child, &status, 0);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace dm
