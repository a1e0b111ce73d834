// Reals read from text (the store's text values, the launch options) the
// same way on every standard library: the desktop's from_chars and the C
// library's strtod, which the browser build reads with, take and refuse the
// same texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/number_text.h"

namespace dm {
namespace {

struct RealCase {
  const char* text;
  bool ok;
  double value;  // when ok
};

// Texts strtod alone would take ('+', spaces, hex, a comma in some locales)
// beside ones both take; each refused text keeps the value already there.
const RealCase kCases[] = {
    {"3.5", true, 3.5},  {"-0.25", true, -0.25}, {".5", true, 0.5},
    {"12", true, 12.0},  {"1e3", true, 1000.0},  {"-7.125E-2", true, -0.07125},
    {"0", true, 0.0},    {"", false, 0},         {"-", false, 0},
    {"+1", false, 0},    {" 1", false, 0},       {"1 ", false, 0},
    {"1.5x", false, 0},  {"0x10", false, 0},     {"-0X1p3", false, 0},
    {"1,5", false, 0},   {"1e", false, 0},       {"abc", false, 0},
    {"1e400", false, 0}, {"--1", false, 0},
};

template <typename T, typename Parse>
void CheckTable(Parse parse, const char* which) {
  for (const RealCase& c : kCases) {
    SCOPED_TRACE(std::string(which) + " reading \"" + c.text + "\"");
    T out = T(42);
    EXPECT_EQ(parse(c.text, out), c.ok);
    if (c.ok) {
      EXPECT_EQ(out, static_cast<T>(c.value));
    } else {
      EXPECT_EQ(out, T(42));
    }
  }
}

TEST(NumberText, BothReadingsTakeAndRefuseTheSameTexts) {
  CheckTable<double>([](const char* t, double& o) { return ParseReal(t, o); }, "ParseReal(double)");
  CheckTable<double>([](const char* t, double& o) { return ParseRealWithStrtod(t, o); },
                     "strtod(double)");
  CheckTable<float>([](const char* t, float& o) { return ParseReal(t, o); }, "ParseReal(float)");
  CheckTable<float>([](const char* t, float& o) { return ParseRealWithStrtod(t, o); },
                    "strtod(float)");
}

TEST(NumberText, FloatsRefuseWhatOnlyADoubleHolds) {
  float f = 2.0f;
  EXPECT_FALSE(ParseReal("1e39", f));
  EXPECT_FALSE(ParseRealWithStrtod("1e39", f));
  EXPECT_EQ(f, 2.0f);
  double d = 0.0;
  EXPECT_TRUE(ParseRealWithStrtod("1e39", d));
  EXPECT_EQ(d, 1e39);
  // Rounded once, to the nearest float, not through a double.
  EXPECT_TRUE(ParseRealWithStrtod("0.1", f));
  EXPECT_EQ(f, 0.1f);
}

TEST(NumberText, InfinityAndNanReadAsSuch) {
  for (auto* parse : {+[](const char*t, double&o) { return ParseReal(t, o); },
                      +[](const char*t, double&o) { return ParseRealWithStrtod(t, o); }}) {
    double d = 0.0;
    EXPECT_TRUE(parse("inf", d));
    EXPECT_TRUE(std::isinf(d));
    EXPECT_TRUE(parse("-inf", d));
    EXPECT_LT(d, 0.0);
    EXPECT_TRUE(parse("nan", d));
    EXPECT_TRUE(std::isnan(d));
  }
}

}  // namespace
}  // namespace dm
