#pragma once
// Class-wide (static) state of the game's classes, put back as the program
// starts with it. Run before and after every test (tests/test_main.cpp), so
// no test sees what another left behind, such as references into an engine
// that has been destroyed. A class that gains a static field adds it here;
// ClassWideState.EveryStaticFieldIsReset finds any that is missing.
namespace dunmarch {

void ResetClassWideState();

}  // namespace dunmarch
