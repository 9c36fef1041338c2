#include "engine/AtomicFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ff::engine {
namespace {

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool AtomicFile::write(const std::filesystem::path& file, std::string_view text, std::string& error) {
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made) {
    error = made.message();
    return false;
  }
  std::string temporary = (folder / (file.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);  // created with mode 0600
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // The lock tells a later start that this temporary is not stale; it goes with the descriptor.
  // The mode is set again whatever the umask says: some of these files hold secrets.
  bool ok = ::flock(fd, LOCK_EX) == 0 && ::fchmod(fd, 0600) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
  if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) ok = false;
  if (!ok) error = std::strerror(errno);
  // Closed only after the rename, so the temporary is locked for as long as it has its name. The
  // data is on the disk already (fsync), so closing has nothing left to fail on.
  if (!ok) ::unlink(temporary.c_str());
  ::close(fd);
  if (!ok) return false;
  // The rename itself reaches the disk only with the folder.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace ff::engine
