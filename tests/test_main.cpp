// The test program: every test starts and ends with the game's class-wide
// state put back, so the whole program passes run as one process in any
// order, as well as one test per process under ctest.
#include <gtest/gtest.h>

#include "tests/support/class_wide_state.h"

namespace {

class ClassWideStateReset : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { dunmarch::ResetClassWideState(); }
  void OnTestEnd(const ::testing::TestInfo&) override { dunmarch::ResetClassWideState(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ClassWideStateReset);
  return RUN_ALL_TESTS();
}
