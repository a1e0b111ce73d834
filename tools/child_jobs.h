#pragma once
// Runs work items each in a child process of its own (the game's
// class-wide state belongs to one battle at a time), at most `jobs` at
// once. Each child sends back one plain value through a pipe.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace dm_tools {

template <typename Result>
void RunInChildren(std::vector<Result>& results, int jobs,
                   const std::function<Result(size_t)>& work,
                   const std::function<std::string(size_t)>& describe) {
  static_assert(std::is_trivially_copyable_v<Result>, "a result crosses a pipe");
  struct Child {
    pid_t pid;
    int fd;
    size_t item;
  };
  std::vector<Child> running;
  size_t next = 0;
  auto Reap = [&] {
    int status = 0;
    const pid_t pid = wait(&status);
    for (size_t i = 0; i < running.size(); ++i) {
      if (running[i].pid != pid) continue;
      Result got{};
      if (read(running[i].fd, &got, sizeof got) == static_cast<ssize_t>(sizeof got)) {
        results[running[i].item] = got;
      } else {
        std::fprintf(stderr, "%s ended without a result\n", describe(running[i].item).c_str());
      }
      close(running[i].fd);
      running.erase(running.begin() + static_cast<long>(i));
      return;
    }
  };
  while (next < results.size() || !running.empty()) {
    if (next < results.size() && static_cast<int>(running.size()) < jobs) {
      int fds[2];
      if (pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(1);
      }
      const size_t item = next++;
      std::fflush(stdout);
      std::fflush(stderr);
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        const Result got = work(item);
        const ssize_t wrote = write(fds[1], &got, sizeof got);
        _exit(wrote == static_cast<ssize_t>(sizeof got) ? 0 : 1);
      }
      close(fds[1]);
      if (pid < 0) {
        std::perror("fork");
        std::exit(1);
      }
      running.push_back({pid, fds[0], item});
      continue;
    }
    Reap();
  }
}

}  // namespace dm_tools
