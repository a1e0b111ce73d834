#pragma once
// Whether this build can start threads. The browser build has none (no
// shared memory between workers): work done on threads elsewhere is done on
// the game's own thread there, in pieces or at start.
namespace dm {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace dm
