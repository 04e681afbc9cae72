#include "platform/files/files.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace rr::files {

namespace {

std::string reason(int err) {
  if (err == ENOENT) return "no such file";
  return std::strerror(err);
}

// The folder of `path` ("." for a bare name) and its last part.
void splitPath(const std::string& path, std::string& dir, std::string& base) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    dir = ".";
    base = path;
  } else {
    dir = slash == 0 ? "/" : path.substr(0, slash);
    base = path.substr(slash + 1);
  }
}

constexpr const char* kTempMark = ".tmp-";
constexpr size_t kTempRandom = 6;  // the XXXXXX of mkostemp

bool writeAll(int fd, std::string_view data) {
  size_t off = 0;
  while (off < data.size()) {
    ssize_t n = ::write(fd, data.data() + off, data.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    off += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
  out.clear();
  // Non-blocking, so a FIFO in the file's place opens at once (and is then
  // refused) instead of waiting for a writer that never comes.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = reason(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = reason(errno);
    ::close(fd);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = "is a folder, not a file";
    ::close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "is not a regular file";
    ::close(fd);
    return false;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    error = "is larger than " + std::to_string(maxBytes) + " bytes";
    ::close(fd);
    return false;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  // A file that grows while it is read stops at the limit all the same.
  for (;;) {
    if (got == out.size()) {
      if (out.size() > maxBytes) break;
      out.resize(std::min(maxBytes + 1, out.size() + 4096));
    }
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = reason(errno);
      ::close(fd);
      out.clear();
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got > maxBytes) {
    error = "is larger than " + std::to_string(maxBytes) + " bytes";
    out.clear();
    return false;
  }
  out.resize(got);
  return true;
}

bool writeFileAtomically(const std::string& path, std::string_view data, std::string& error) {
  std::string dir, base;
  splitPath(path, dir, base);
  if (base.empty()) {
    error = "is a folder, not a file";
    return false;
  }
  // mkostemp opens with O_CREAT | O_EXCL: a name that exists, as a file or
  // as a link to anywhere, is never opened, so nothing planted there is
  // written through.
  std::string tmp = path + kTempMark + std::string(kTempRandom, 'X');
  std::vector<char> name(tmp.begin(), tmp.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot create a file beside it: " + reason(errno);
    return false;
  }
  tmp.assign(name.data());
  auto fail = [&](const char* step) {
    error = std::string(step) + ": " + reason(errno);
    ::unlink(tmp.c_str());
    return false;
  };
  if (::fchmod(fd, 0644) != 0) {
    int e = errno;
    ::close(fd);
    errno = e;
    return fail("cannot set its permissions");
  }
  if (!writeAll(fd, data)) {
    int e = errno;
    ::close(fd);
    errno = e;
    return fail("cannot write");
  }
  if (::fsync(fd) != 0) {
    int e = errno;
    ::close(fd);
    errno = e;
    return fail("cannot write");
  }
  if (::close(fd) != 0) return fail("cannot write");
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot replace it");
  // The rename itself reaches the disk with the folder.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
#ifdef __EMSCRIPTEN__
  // In the browser the folder may be one kept in IndexedDB (the page's
  // preferences folder): the file reaches it when the page's file system is
  // synced, asked for now (packaging/web/pre.js runs one sync at a time).
  EM_ASM(if (Module["rrPersist"]) Module["rrPersist"]());
#endif
  return true;
}

void removeLeftoverTemporaries(const std::string& path) {
  std::string dir, base;
  splitPath(path, dir, base);
  if (base.empty()) return;
  const std::string prefix = base + kTempMark;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> leftovers;
  while (const dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n.size() == prefix.size() + kTempRandom && n.compare(0, prefix.size(), prefix) == 0) leftovers.push_back(n);
  }
  ::closedir(d);
  // unlink removes a link itself, never what it points to.
  for (const std::string& n : leftovers) ::unlink((dir + "/" + n).c_str());
}

}  // namespace rr::files
