/*
 * Keeps names in order of arrival in the first count_ strings of a vector; removal moves a string
 * behind that mark, and Insert fills it again.
 */
#include "platform/input/name_list.h"

#include <algorithm>

namespace dm {

bool NameList::Contains(std::string_view name) const {
  return std::find(begin(), end(), name) != end();
}

bool NameList::Insert(std::string_view name) {
  if (Contains(name)) return false;
  // Strings past count_ are spares, so the vector grows only when none is left.
  if (count_ == names_.size()) names_.emplace_back();
  names_[count_].assign(name.data(), name.size());
  ++count_;
  return true;
}

void NameList::Drop(size_t at) {
  // Rotating swaps the strings, so each keeps its room for a later name.
  std::rotate(names_.begin() + static_cast<std::ptrdiff_t>(at),
              names_.begin() + static_cast<std::ptrdiff_t>(at) + 1,
              names_.begin() + static_cast<std::ptrdiff_t>(count_));
  --count_;
}

void NameList::Erase(std::string_view name) {
  const auto it = std::find(begin(), end(), name);
  if (it != end()) Drop(static_cast<size_t>(it - begin()));
}

void NameList::ErasePrefixed(std::string_view prefix) {
  // From the back, because Drop shifts the later names down by one.
  for (size_t i = count_; i-- > 0;) {
    if (std::string_view(names_[i]).substr(0, prefix.size()) == prefix) Drop(i);
  }
}

}  // namespace dm
