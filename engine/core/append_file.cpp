#include "engine/core/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace busway {

namespace {
bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}
}  // namespace

bool AppendFile::Open(const std::string& path, std::string* error) { return OpenWith(path, false, error); }
bool AppendFile::OpenEmpty(const std::string& path, std::string* error) { return OpenWith(path, true, error); }

bool AppendFile::OpenWith(const std::string& path, bool truncate, std::string* error) {
  Close();
  // Read too, to see how the last record ended. O_NOFOLLOW refuses a link;
  // O_NONBLOCK keeps a fifo from holding the open until a reader comes (it is
  // refused below, as a device is).
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    if (errno == ELOOP) return Fail(error, "a link, not a regular file");
    return Fail(error, std::strerror(errno));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return Fail(error, "not a regular file");
  }
  if (truncate && ::ftruncate(fd, 0) != 0) {
    int why = errno;
    ::close(fd);
    return Fail(error, std::strerror(why));
  }
  ::fcntl(fd, F_SETFL, O_APPEND);  // writes may wait for the disk like any other
  fd_ = fd;
  path_ = path;
  size_ = truncate ? 0 : static_cast<size_t>(info.st_size);
  tornTail_ = false;
  if (size_ > 0) {
    char last = '\n';
    tornTail_ = ::pread(fd_, &last, 1, static_cast<off_t>(size_ - 1)) == 1 && last != '\n';
  }
  return true;
}

void AppendFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

bool AppendFile::WriteAll(std::string_view data, int& error) {
  size_t off = 0;
  while (off < data.size()) {
    ssize_t n = ::write(fd_, data.data() + off, data.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    if (n == 0) {
      error = ENOSPC;
      return false;
    }
    off += static_cast<size_t>(n);
  }
  return true;
}

bool AppendFile::Append(std::string_view record, std::string* error) {
  if (fd_ < 0) return Fail(error, "not open");
  std::string mended;
  if (tornTail_) {
    mended.reserve(record.size() + 1);
    mended = "\n";
    mended += record;
    record = mended;
  }
  int why = 0;
  if (WriteAll(record, why)) {
    size_ += record.size();
    tornTail_ = false;
    return true;
  }
  // Whatever part went in is taken off again, so the next record starts
  // where this one should have.
  if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
    struct stat info {};
    if (::fstat(fd_, &info) == 0) size_ = static_cast<size_t>(info.st_size);
    tornTail_ = true;
  }
  return Fail(error, std::strerror(why));
}

}  // namespace busway
