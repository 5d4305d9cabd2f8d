#pragma once
// A file that only grows by whole records (log lines, analytics events). It
// is opened without following a link and must be a regular file, so a link
// planted at its name cannot send the records elsewhere. A record that cannot
// be written whole (a full disk) is cut back off the file, so the file never
// holds half a record, and the caller hears of it. A file whose last record
// was torn anyway (a power cut) gets a line break before the next one.

#include <string>
#include <string_view>

namespace busway {

class AppendFile {
 public:
  AppendFile() = default;
  ~AppendFile() { Close(); }
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // Opens PATH for appending, made when missing. False with the reason in
  // `error` for a link, a fifo, a device or a folder, or any failure to open.
  bool Open(const std::string& path, std::string* error = nullptr);
  // Opens PATH empty, replacing a regular file (not a link) that is there.
  bool OpenEmpty(const std::string& path, std::string* error = nullptr);
  void Close();

  // Writes the record whole, or nothing of it: false with the reason in
  // `error` when it did not fit.
  bool Append(std::string_view record, std::string* error = nullptr);

  bool isOpen() const { return fd_ >= 0; }
  size_t size() const { return size_; }
  const std::string& path() const { return path_; }

 private:
  bool OpenWith(const std::string& path, bool truncate, std::string* error);
  bool WriteAll(std::string_view data, int& error);
  int fd_ = -1;
  size_t size_ = 0;
  bool tornTail_ = false;
  std::string path_;
};

}  // namespace busway
