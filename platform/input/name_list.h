#pragma once
// A short list of names (the keys held, the keys pressed this frame) that
// keeps the strings it has held: emptying it keeps them and their room, and
// a name added later is copied into one, so a frame's key presses allocate
// nothing once names that long have been seen. Lookups go down the list,
// which holds the few keys a player holds at once.
#include <string>
#include <string_view>
#include <vector>

namespace dm {

class NameList {
 public:
  using const_iterator = std::vector<std::string>::const_iterator;

  bool Contains(std::string_view name) const;
  // False, and nothing added, when the name is there already.
  bool Insert(std::string_view name);
  void Erase(std::string_view name);
  // Takes out every name starting with `prefix`.
  void ErasePrefixed(std::string_view prefix);
  void Clear() { count_ = 0; }

  bool empty() const { return count_ == 0; }
  const std::string& front() const { return names_.front(); }
  size_t size() const { return count_; }
  const_iterator begin() const { return names_.begin(); }
  const_iterator end() const { return names_.begin() + static_cast<std::ptrdiff_t>(count_); }

 private:
  // Moves the name at `at` past the ones in use, keeping the others' order.
  void Drop(size_t at);

  std::vector<std::string> names_;  // the first count_ are in the list
  size_t count_ = 0;
};

}  // namespace dm
