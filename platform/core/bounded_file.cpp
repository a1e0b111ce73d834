/*
 * Reads a whole file into memory under a size limit, or says why it could not. ReadBoundedFile
 * opens the path once and puts its questions about type and size to the open descriptor, so what
 * was checked is also what is read, even if the name is given to another file meanwhile. Failures
 * leave through Refused, which carries no text, and the Descriptor closes the file on every way
 * out.
 */
#include "platform/core/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dm {

namespace {

BoundedFile Refused(BoundedFile::Result result, std::string why) {
  BoundedFile out;
  out.result = result;
  out.why = std::move(why);
  return out;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string SizeText(size_t bytes) {
  constexpr size_t kKiB = 1024;
  constexpr size_t kMiB = kKiB * kKiB;
  // A unit is used only when it divides the size exactly: 65536 gives "64 KiB", but 1500 stays
  // "1500 bytes".
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + " bytes";
}

BoundedFile ReadBoundedFile(const std::string& path, size_t mostBytes, const std::string& kind,
                            Links links) {
  using R = BoundedFile::Result;
  // Without O_NONBLOCK, opening a pipe that has no writer would wait here, before fstat could
  // refuse it.
  const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::kRefuse ? O_NOFOLLOW : 0);
  Descriptor fd(::open(path.c_str(), flags));
  if (fd.get() < 0) {
    if (errno == ENOENT) return Refused(R::kMissing, "does not exist");
    // ELOOP also comes from a chain of too many links, so it means a refused link only when
    // O_NOFOLLOW was set.
    if (errno == ELOOP && links == Links::kRefuse)
      return Refused(R::kLink, "is a link, and links are not followed");
    return Refused(R::kError, std::string("cannot be read (") + std::strerror(errno) + ")");
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0)
    return Refused(R::kError, std::string("cannot be read (") + std::strerror(errno) + ")");
  if (S_ISDIR(st.st_mode)) return Refused(R::kFolder, "is a folder, not " + kind);
  if (!S_ISREG(st.st_mode))
    return Refused(R::kNotPlain, "is not a plain file (a pipe or a device?)");
  const std::string tooLarge = "is larger than " + SizeText(mostBytes) + ", too large for " + kind;
  if (static_cast<unsigned long long>(st.st_size) > mostBytes)
    return Refused(R::kTooLarge, tooLarge);
  BoundedFile out;
  out.text.reserve(static_cast<size_t>(st.st_size));
  char buffer[1 << 14];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      return Refused(R::kError,
                     std::string("could not be read to its end (") + std::strerror(errno) + ")");
    }
    if (n == 0) break;
    out.text.append(buffer, static_cast<size_t>(n));
    // Checked after each append, so the text passes the limit by at most one buffer (16 KiB)
    // before it is dropped.
    if (out.text.size() > mostBytes) return Refused(R::kTooLarge, tooLarge);
  }
  out.result = R::kRead;
  return out;
}

}  // namespace dm
