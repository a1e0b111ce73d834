#pragma once
// Which physics layers collide with which: 32 rows of 32 bits, kept
// symmetric. Every pair collides until the scene says otherwise.
#include <array>

#include "platform/physics/physics_types.h"

namespace dm {

class LayerMatrix {
 public:
  LayerMatrix() { rows_.fill(kAllLayers); }

  void Set(int a, int b, bool collide);
  bool Collides(int a, int b) const { return (rows_[Index(a)] & LayerBit(b)) != 0; }
  LayerMask Row(int layer) const { return rows_[Index(layer)]; }
  void Reset() { rows_.fill(kAllLayers); }

 private:
  static size_t Index(int layer) { return static_cast<size_t>(layer & 31); }
  std::array<LayerMask, 32> rows_;
};

inline void LayerMatrix::Set(int a, int b, bool collide) {
  if (collide) {
    rows_[Index(a)] |= LayerBit(b);
    rows_[Index(b)] |= LayerBit(a);
    return;
  }
  rows_[Index(a)] &= ~LayerBit(b);
  rows_[Index(b)] &= ~LayerBit(a);
}

}  // namespace dm
