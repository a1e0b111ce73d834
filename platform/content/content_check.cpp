/*
 * Gathers names, uses and problems while content is read, and matches uses against names only when
 * ResolveUses runs. Call that after the last Define, or names still to come are reported as
 * unknown. Nothing here stops at a problem; callers look at the collected list at the end.
 */
#include "platform/content/content_check.h"

#include <filesystem>
#include <system_error>

namespace dm {

namespace {

// Up to this many known names are listed after an unknown one, so a
// misspelling can be fixed from the message alone.
constexpr size_t kNamesShown = 12;

// A kind nobody defined (null) and an empty one read the same. The limit is tested before a name
// is added, so exactly 12 names show in full and a 13th brings the "...".
std::string KnownNames(const std::set<std::string>* names) {
  if (names == nullptr || names->empty()) return " (none are defined)";
  std::string out = " (known: ";
  size_t shown = 0;
  for (const std::string& n : *names) {
    if (shown == kNamesShown) {
      out += ", ...";
      break;
    }
    out += (shown == 0 ? "" : ", ") + n;
    ++shown;
  }
  return out + ")";
}

}  // namespace

void ContentCheck::Problem(std::string message) {
  problems_.push_back(std::move(message));
}

void ContentCheck::Define(std::string_view kind, const std::string& name,
                          const std::string& where) {
  auto it = defined_.find(kind);
  if (it == defined_.end()) it = defined_.emplace(std::string(kind), std::set<std::string>()).first;
  // A repeated name stays defined once. Without `where` the repeat passes silently.
  const bool added = it->second.insert(name).second;
  if (!added && !where.empty())
    Problem(where + ": a second " + std::string(kind) + " called \"" + name + "\"");
}

bool ContentCheck::Defined(std::string_view kind, const std::string& name) const {
  auto it = defined_.find(kind);
  return it != defined_.end() && it->second.count(name) != 0;
}

std::vector<std::string> ContentCheck::Names(std::string_view kind) const {
  auto it = defined_.find(kind);
  if (it == defined_.end()) return {};
  return {it->second.begin(), it->second.end()};
}

void ContentCheck::Use(std::string_view kind, const std::string& name, std::string where) {
  uses_.push_back({std::string(kind), name, std::move(where)});
}

void ContentCheck::ResolveUses() {
  // Every use is reported on its own, so a name misspelt in two places gives two problems.
  for (const Use_& u : uses_) {
    if (Defined(u.kind, u.name)) continue;
    auto it = defined_.find(u.kind);
    Problem(u.where + ": no " + u.kind + " called \"" + u.name + "\"" +
            KnownNames(it == defined_.end() ? nullptr : &it->second));
  }
  // Keeps a second call from reporting the same uses again.
  uses_.clear();
}

std::string ContentCheck::Report() const {
  if (problems_.empty()) return "the content has no problems";
  std::string out = problems_.size() == 1
                        ? std::string("1 problem in the content:")
                        : std::to_string(problems_.size()) + " problems in the content:";
  for (const std::string& p : problems_) out += "\n  " + p;
  return out;
}

void DefineFiles(ContentCheck& check, std::string_view kind, const std::string& folder,
                 const std::string& extension) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error code replaces exceptions: a folder that cannot be opened sets it, and the loop never
  // starts. `extension` must include the dot, as path::extension does.
  fs::recursive_directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != extension) continue;
    fs::path relative = fs::relative(it->path(), folder, ec);
    if (ec) continue;
    relative.replace_extension();
    // generic_string gives forward slashes on every platform, so names match those in content
    // files.
    check.Define(kind, relative.generic_string());
  }
}

}  // namespace dm
