#pragma once
// Fills a weapon record's per-level values and their shop texts from a start
// value and a step, once, when its object is created. Level L of a line is
// start + L x step, shown between the line's two texts (before, after) in
// shortest form: 20 as "20", 12.5 as "12.5". Each line has as many levels as
// its price table.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dunmarch {

class StandardWeaponData;

class WeaponPropChangeLite : public dm::Component {
 public:
  dm::Ref<StandardWeaponData> changeTarget;
  float startProp1 = 0.0f;
  float addProp1 = 0.0f;
  float startProp2 = 0.0f;
  float addProp2 = 0.0f;
  std::string str11;
  std::string str12;
  std::string str21;
  std::string str22;
  int i = 0;

  void Awake() override;
  // The fill itself, for a record that has no object yet.
  void Fill(StandardWeaponData& target);

  // A value as the shop prints it: at most 7 significant digits, no trailing zeros.
  static std::string ValueText(float value);
};

}  // namespace dunmarch
