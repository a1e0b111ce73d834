#include "platform/core/number_text.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>

namespace dm {

namespace {

// Whether std::from_chars reads floating-point numbers with this library
// (the library says so only once it does).
#if defined(__cpp_lib_to_chars)
constexpr bool kFromCharsReadsReals = true;
#else
constexpr bool kFromCharsReadsReals = false;
#endif

locale_t CLocale() {
  static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", locale_t{});
  return c;
}

// What from_chars takes and strtod also would: it starts with a digit, a
// '.', "inf" or "nan", after at most one '-'. strtod alone takes spaces, '+'
// and hex.
bool StartsLikeFromChars(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  if (text.empty()) return false;
  const char c = text.front();
  if (c == '.' || (c >= '0' && c <= '9')) {
    return !(text.size() > 1 && c == '0' && (text[1] == 'x' || text[1] == 'X'));
  }
  return c == 'i' || c == 'I' || c == 'n' || c == 'N';
}

template <typename T, typename Read>
bool ReadWith(std::string_view text, T& out, Read read) {
  if (!StartsLikeFromChars(text)) return false;
  const std::string copy(text);  // strtod needs the terminating zero
  char* end = nullptr;
  errno = 0;
  const T value = read(copy.c_str(), &end, CLocale());
  if (errno == ERANGE || end != copy.c_str() + copy.size()) return false;
  out = value;
  return true;
}

template <typename T>
bool ReadWithFromChars(std::string_view text, T& out) {
  if constexpr (kFromCharsReadsReals) {
    const char* end = text.data() + text.size();
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return false;
    out = value;
    return true;
  } else {
    return ParseRealWithStrtod(text, out);
  }
}

}  // namespace

bool ParseRealWithStrtod(std::string_view text, double& out) {
  return ReadWith(text, out, strtod_l);
}
bool ParseRealWithStrtod(std::string_view text, float& out) {
  return ReadWith(text, out, strtof_l);
}

bool ParseReal(std::string_view text, double& out) {
  return ReadWithFromChars(text, out);
}
bool ParseReal(std::string_view text, float& out) {
  return ReadWithFromChars(text, out);
}

}  // namespace dm
