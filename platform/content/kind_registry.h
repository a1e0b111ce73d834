#pragma once
// Kinds of a thing that content names by text, each with what the code
// needs to make one: "Shotgun" in a weapon record gives the component to
// attach, "FlyBomb" in the enemy catalogue the robot's reader and builder.
// The engine keeps the mechanism; each game folder keeps its own registry
// and its list of kinds, one registration line per kind.
//
//   dm::KindRegistry<WeaponKind> kinds;
//   kinds.Register("Shotgun", GunKind<Shotgun>());
//   const WeaponKind* k = kinds.Find(record.kind);   // null for an unknown name
//   kinds.DefineIn(check, "weapon kind");            // content may name these
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_check.h"

namespace dm {

template <typename Kind>
class KindRegistry {
 public:
  // Adds a kind, or replaces the one of that name (set-up may run twice).
  void Register(const std::string& name, Kind kind) { kinds_[name] = std::move(kind); }

  const Kind* Find(const std::string& name) const {
    auto it = kinds_.find(name);
    return it == kinds_.end() ? nullptr : &it->second;
  }

  // The registered names, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : kinds_) names.push_back(entry.first);
    return names;
  }

  // Makes every registered name a thing of `contentKind`, so a content file
  // naming any other (a `Ref` or `Use` of that kind) is reported.
  void DefineIn(ContentCheck& check, std::string_view contentKind) const {
    for (const auto& entry : kinds_) check.Define(contentKind, entry.first);
  }

 private:
  std::map<std::string, Kind> kinds_;
};

}  // namespace dm
