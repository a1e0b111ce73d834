#pragma once
// Everything found while reading a game's content at start-up: every problem
// (not just the first, so one run lists them all), the names the files give
// their things, and the names they use of each other's things. Uses are
// resolved after all files are read, so a file may name a clip, a picture or
// a sound that a file read later defines.
//
//   dm::ContentCheck check;
//   ... every reader runs, calling Define and Use ...
//   check.ResolveUses();
//   if (!check.ok()) { print check.Report(); exit 1 }
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

class ContentCheck {
 public:
  // One problem, already naming its file, row or entry, and field.
  void Problem(std::string message);

  // Declares a thing of `kind` ("clip", "hud picture", "sound", ...). With a
  // non-empty `where`, a second thing of the same kind and name is a problem.
  void Define(std::string_view kind, const std::string& name, const std::string& where = "");
  bool Defined(std::string_view kind, const std::string& name) const;
  // Every name defined for `kind`, sorted.
  std::vector<std::string> Names(std::string_view kind) const;

  // Records that `where` (file, row, field) names a thing of `kind`.
  void Use(std::string_view kind, const std::string& name, std::string where);
  // One problem for every use whose name no file or registration defined.
  void ResolveUses();

  // The files read so far, by the names messages give them.
  void NoteFile(const std::string& shownName) { files_.push_back(shownName); }
  const std::vector<std::string>& files() const { return files_; }

  bool ok() const { return problems_.empty(); }
  const std::vector<std::string>& problems() const { return problems_; }
  // All problems, one per line, under a line saying how many there are.
  std::string Report() const;

 private:
  struct Use_ {
    std::string kind;
    std::string name;
    std::string where;
  };

  std::vector<std::string> problems_;
  std::map<std::string, std::set<std::string>, std::less<>> defined_;
  std::vector<Use_> uses_;
  std::vector<std::string> files_;
};

// Defines, as things of `kind`, the files under `folder` ending in
// `extension`, by their path below the folder without the extension
// ("ui/jump" for <folder>/ui/jump.svg). A missing folder defines nothing.
void DefineFiles(ContentCheck& check, std::string_view kind, const std::string& folder,
                 const std::string& extension);

}  // namespace dm
