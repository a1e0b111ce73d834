#pragma once
// Reading a whole text as a number, the way std::from_chars does: nothing
// before or after the number (no spaces, no '+', no hex prefix), '.' as the
// decimal point whatever the process's locale, out-of-range values refused.
// Some standard libraries (the browser build's) have only the whole-number
// std::from_chars; there the C library's strtod in the C locale reads reals.

#include <string_view>

namespace dm {

bool ParseReal(std::string_view text, double& out);
bool ParseReal(std::string_view text, float& out);

// The C library's reading, on every build (so the desktop tests check it too).
bool ParseRealWithStrtod(std::string_view text, double& out);
bool ParseRealWithStrtod(std::string_view text, float& out);

}  // namespace dm
