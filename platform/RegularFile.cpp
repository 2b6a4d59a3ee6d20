#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace korvane {

namespace {

std::string Failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The file a name stands for: the name itself, or the end of its chain of
// symbolic links (which must lead to an existing file or a missing name in
// an existing folder).
bool ResolveTarget(const std::string& fileName, std::string& target, std::string& why) {
  target = fileName;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(target.c_str(), &st) != 0) {
      if (errno == ENOENT) return true;
      why = Failure("cannot be looked at");
      return false;
    }
    if (!S_ISLNK(st.st_mode)) {
      if (!S_ISREG(st.st_mode)) {
        why = "is not a regular file";
        return false;
      }
      return true;
    }
    std::string link(PATH_MAX, '\0');
    ssize_t n = readlink(target.c_str(), link.data(), link.size());
    if (n < 0) {
      why = Failure("cannot be followed");
      return false;
    }
    link.resize(static_cast<std::size_t>(n));
    if (link.empty() || link[0] != '/') {
      const std::size_t slash = target.rfind('/');
      link = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + link;
    }
    target = link;
  }
  why = "is a chain of too many symbolic links";
  return false;
}

}  // namespace

bool ReadSmallRegularFile(const std::string& fileName, std::size_t limit, std::string& bytes,
                          std::string& why) {
  // Opened without waiting, so that a FIFO or a device of that name cannot
  // hold anything up; only a regular file is read.
  int fd = open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno != ENOENT) why = Failure("cannot be opened");
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "is not a regular file";
    close(fd);
    return false;
  }
  bytes.resize(limit + 1);
  std::size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = Failure("cannot be read");
      close(fd);
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  close(fd);
  return true;
}

bool WriteRegularFileAtomically(const std::string& fileName, std::string_view bytes,
                                std::string& why) {
  std::string target;
  if (!ResolveTarget(fileName, target, why)) return false;
  mode_t mode = 0600;
  struct stat st;
  if (stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
  std::string temporary = target + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    why = Failure("cannot be written (no temporary file beside it)");
    return false;
  }
  bool ok = fchmod(fd, mode) == 0;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
  if (!ok) why = Failure("cannot be written");
  ok = close(fd) == 0 && ok;
  // The name may have become something else meanwhile; a rename replaces
  // only what it names, never writes into a device or a FIFO.
  if (ok && (lstat(target.c_str(), &st) != 0 ? errno != ENOENT : !S_ISREG(st.st_mode))) {
    why = "is not a regular file";
    ok = false;
  }
  if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
    why = Failure("cannot be replaced");
    ok = false;
  }
  if (!ok) unlink(temporary.c_str());
  return ok;
}

bool MakeFolders(const std::string& folder, std::string& why) {
  // Each folder of the path in turn, from the top: the one that fails is
  // named with its own cause, not the later one of a file in a folder that
  // is missing.
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (!part.empty() && part.back() != '/' && mkdir(part.c_str(), 0700) != 0) {
      const int cause = errno;
      struct stat st;
      const bool reached = cause == EEXIST && stat(part.c_str(), &st) == 0;
      if (reached && S_ISDIR(st.st_mode)) {
        // There already.
      } else if (cause == EEXIST && !reached && lstat(part.c_str(), &st) == 0 &&
                 S_ISLNK(st.st_mode)) {
        why = "the folder " + part +
              " cannot be made (a symbolic link to a missing folder is in "
              "the way)";
        return false;
      } else if (cause == EEXIST) {
        why = "the folder " + part + " cannot be made (a file of that name is in the way)";
        return false;
      } else {
        why = "the folder " + part + " cannot be made (" + std::strerror(cause) + ")";
        return false;
      }
    }
    if (end == std::string::npos) return true;
  }
}

}  // namespace korvane
