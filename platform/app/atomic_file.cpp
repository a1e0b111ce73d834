/*
 * Replaces a file through a temporary sibling and a rename, so whoever opens the target name gets
 * either the old bytes or the new ones. After a check of the target the steps run in a fixed
 * order: write, sync, close, rename, then a sync of the folder. A failure up to and including the
 * rename ends in one cleanup that removes the temporary file.
 */
#include "platform/app/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/file_paths.h"

namespace dm {

namespace {

// A new, owner-only file beside `path`; returns its descriptor and name.
int MakeTemporary(const std::string& path, std::string& temp, std::string& error) {
  // The temporary shares the target's folder because rename can't cross file systems. mkstemp
  // fills in the X's in place, hence the writable, null-ended copy.
  std::string pattern = path + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = "cannot write in " + FolderOf(path) + ": " + std::strerror(errno);
    return -1;
  }
  temp = name.data();
  return fd;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  if (!CheckWritableTarget(path, error)) return false;
  std::string temp;
  int fd = MakeTemporary(path, temp, error);
  if (fd < 0) return false;
  bool ok = true;
  for (size_t done = 0; ok && done < bytes.size();) {
    // write may take fewer bytes than offered, so the loop resumes from `done`. Empty input skips
    // it and yields an empty file.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "cannot write " + path + ": " + std::strerror(n < 0 ? errno : ENOSPC);
      ok = false;
    } else {
      done += static_cast<size_t>(n);
    }
  }
  // The data must be on disk before the rename, or a crash could leave the new name on incomplete
  // contents.
  if (ok && ::fsync(fd) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    ok = false;
  }
  // Closed even after a failure, but the first error's text is kept, as it names the cause.
  if (::close(fd) != 0 && ok) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot put " + path + " in place: " + std::strerror(errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Makes the rename itself durable. Failure here is ignored, since the new file is already in
  // place.
  int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool CheckWritableTarget(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "no file name given";
    return false;
  }
  if (path.back() == '/') {
    error = path + " is a folder, not a file name";
    return false;
  }
  struct stat st;
  // A missing target passes, and so does a symbolic link: the rename replaces the link, not the
  // file it points to.
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    error = path + (S_ISDIR(st.st_mode) ? " is a folder" : " is not a plain file");
    return false;
  }
  const std::string folder = FolderOf(path);
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = "the folder " + folder + " does not exist";
    return false;
  }
  // Make (and remove) a file where the real one will be made: the only
  // sure test of permissions, read-only disks and pseudo file systems.
  std::string temp;
  int fd = MakeTemporary(path, temp, error);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(temp.c_str());
  return true;
}

}  // namespace dm
