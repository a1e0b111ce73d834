#pragma once
// What a test can set up depends on where it runs. The engine's tests also
// run as WebAssembly under Node.js, whose bridge to the real file system
// makes no pipes (mkfifo leaves a plain file), and where a program can
// neither start a child process nor point its standard error elsewhere and
// back. A test leaves out only the cases that need what is missing.
namespace dm::test {

#ifdef __EMSCRIPTEN__
inline constexpr bool kCanMakePipes = false;
inline constexpr bool kCanStartProcesses = false;
inline constexpr bool kCanRedirectStandardError = false;
#else
inline constexpr bool kCanMakePipes = true;
inline constexpr bool kCanStartProcesses = true;
inline constexpr bool kCanRedirectStandardError = true;
#endif

}  // namespace dm::test
