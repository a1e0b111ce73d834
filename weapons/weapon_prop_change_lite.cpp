/*
 * Computes each level's value and shop text for a record's two upgrade lines. The price tables
 * must be sized first, because their lengths decide how many levels are written.
 */
#include "weapons/weapon_prop_change_lite.h"

#include <cstdio>
#include <vector>

#include "weapons/standard_weapon_data.h"

namespace dunmarch {

std::string WeaponPropChangeLite::ValueText(float value) {
  char text[32];
  // Seven digits hide float noise: 0.3f is 0.300000012 as a double, yet prints as "0.3".
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

void WeaponPropChangeLite::Awake() {
  if (StandardWeaponData* target = changeTarget.get()) Fill(*target);
}

void WeaponPropChangeLite::Fill(StandardWeaponData& target) {
  // One upgrade line's inputs and outputs. The references point into this component and the
  // target, so writing through them fills the record itself.
  struct Line {
    size_t levels;
    float start, step;
    const std::string& before;
    const std::string& after;
    std::vector<float>& values;
    std::vector<std::string>& texts;
  };
  const Line lines[] = {
      {target.firstUpgradePrice.size(), startProp1, addProp1, str11, str12, target.newFirstProp,
       target.firstUpgradeInfo},
      {target.secondUpgradePrice.size(), startProp2, addProp2, str21, str22, target.newSecondProp,
       target.secondUpgradeInfo},
  };
  for (const Line& line : lines) {
    // The value and text tables follow the price table's length.
    line.values.resize(line.levels);
    line.texts.resize(line.levels);
    for (i = 0; i < static_cast<int>(line.levels); ++i) {
      // Multiplied from the start rather than summed level by level, so rounding errors do not
      // pile up. Start 20 and step 2.5 give 27.5 at level 3.
      const float value = line.start + static_cast<float>(i) * line.step;
      line.values[static_cast<size_t>(i)] = value;
      line.texts[static_cast<size_t>(i)] = line.before + ValueText(value) + line.after;
    }
  }
}

}  // namespace dunmarch
