/*
 * Takes outside data in under limits: file to text, text to JSON, and a separate check of text
 * encoding. ParseJson tests the size first, then lets the library's event parser drive
 * LimitedBuilder, whose stack of open containers serves three ends: the depth limit, the place
 * where the next value goes, and the path in an error. ParseJson and ReadInputFile both build
 * their result in a local and move it to the caller only on success.
 */
#include "engine/core/json_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace busway {
namespace {

using nlohmann::json;

// Builds the document as the parser reads it (the parser itself keeps its own
// stack, never recursing), refusing the first container past the depth limit,
// and knows at every moment which member it is in, for the error line.
class LimitedBuilder {
 public:
  LimitedBuilder(json& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

  // The parser calls these as it meets each token; returning false stops it, and sax_parse then
  // returns false too.
  bool null() { return Add(nullptr); }
  bool boolean(bool v) { return Add(v); }
  bool number_integer(json::number_integer_t v) { return Add(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Add(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return Add(v); }
  bool string(json::string_t& v) { return Add(std::move(v)); }
  bool binary(json::binary_t& v) { return Add(json(std::move(v))); }
  bool start_object(std::size_t) { return Open(json::object()); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool key(json::string_t& k) {
    // Kept until the next key replaces it: Place stores the coming value under it, and Where names
    // it in errors.
    open_.back().key = std::move(k);
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const json::exception& e) {
    // The library's text starts with its own tag, "[json.exception.parse_error.101] ".
    std::string what = e.what();
    // Cuts through the first "] ", and only when the text starts with the tag, so other messages
    // stay whole.
    if (auto cut = what.find("] "); what.rfind("[json.exception.", 0) == 0 && cut != std::string::npos) {
      what.erase(0, cut + 2);
    }
    error_ = Where(true) + what;
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  // An open container. The node pointer stays valid because a parent gets no new element while a
  // child is open; when an array grows and moves its elements, the frames of those elements are
  // already popped.
  struct Frame {
    json* node;
    std::string key;
  };

  json* Place(json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& parent = *open_.back().node;
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    // A repeated key finds the existing slot, so the last value wins: {"a":1,"a":2} gives 2.
    json& slot = parent[open_.back().key];
    slot = std::move(value);
    return &slot;
  }
  bool Add(json&& value) {
    Place(std::move(value));
    return true;
  }
  bool Open(json&& container) {
    // Tested before the container is placed. With maxDepth 2, "[[[" is refused at the third
    // bracket, when two frames are open.
    if (static_cast<int>(open_.size()) >= maxDepth_) {
      error_ = Where(true) + "nested deeper than " + std::to_string(maxDepth_) + " levels";
      return false;
    }
    // Placed before the push, since Place takes the innermost frame as the parent.
    json* node = Place(std::move(container));
    open_.push_back({node, {}});
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  // "hurdles[2].at: ", or "" at the top. The innermost frame names the value
  // being read; the outer ones the container that holds it.
  std::string Where(bool reading) const {
    std::string path;
    for (size_t i = 0; i < open_.size(); ++i) {
      const json& node = *open_[i].node;
      bool innermost = i + 1 == open_.size();
      if (node.is_array()) {
        // An array being read doesn't hold the faulty element yet, so its size is the index: after
        // two elements the third is [2]. An outer array already holds its open child, hence one
        // less.
        size_t index = node.size() - ((innermost && reading) ? 0 : 1);
        path += "[" + std::to_string(index) + "]";
      } else if (!open_[i].key.empty()) {
        if (!path.empty()) path += ".";
        path += open_[i].key;
      }
    }
    return path.empty() ? "" : path + ": ";
  }

  json& root_;
  int maxDepth_;
  std::vector<Frame> open_;
  std::string error_;
};

}  // namespace

bool ParseJson(std::string_view text, json& out, std::string* error, const JsonLimits& limits) {
  if (text.size() > limits.maxBytes) {
    if (error) *error = std::to_string(text.size()) + " bytes, more than " + std::to_string(limits.maxBytes);
    return false;
  }
  // Parsed into a local, so a failure halfway leaves nothing partial in `out`.
  json document;
  LimitedBuilder builder(document, limits.maxDepth);
  if (!json::sax_parse(text.begin(), text.end(), &builder)) {
    if (error) *error = builder.error().empty() ? "not JSON" : builder.error();
    return false;
  }
  out = std::move(document);
  return true;
}

FileRead ReadInputFile(const std::string& path, size_t maxBytes, std::string& out, std::string* error) {
  auto refuse = [&](std::string why) {
    if (error) *error = std::move(why);
    return FileRead::Refused;
  };
  // Non-blocking, so that opening a fifo nobody writes to returns at once.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Only ENOENT counts as missing; a file that exists but may not be opened is Refused.
    if (errno == ENOENT) {
      if (error) *error = "no such file";
      return FileRead::Missing;
    }
    return refuse(std::string("cannot be opened: ") + std::strerror(errno));
  }
  // Closes the descriptor on every return below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  // Examines the open descriptor rather than the path, so the checks apply to the very file that
  // is read.
  if (::fstat(fd, &info) != 0) return refuse(std::string("cannot be examined: ") + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return refuse("not a regular file");
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    return refuse(std::to_string(info.st_size) + " bytes, more than " + std::to_string(maxBytes));
  }
  std::string text;
  // A 10-byte file gets 11 bytes of room: the first read normally returns 10, the next 0, which
  // ends the loop. Had the file grown, the spare byte would fill and the buffer be extended.
  text.resize(static_cast<size_t>(info.st_size) + 1);
  size_t got = 0;
  // The file may grow while it is read: one byte past the size it had tells.
  while (got < text.size()) {
    ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0) {
      // A signal interrupted the read before it got any data; try again.
      if (errno == EINTR) continue;
      return refuse(std::string("cannot be read: ") + std::strerror(errno));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
    // Checked before the buffer is extended, so a file that keeps growing can't take memory
    // without bound.
    if (got > maxBytes) return refuse("more than " + std::to_string(maxBytes) + " bytes");
    if (got == text.size()) text.resize(text.size() + 4096);
  }
  text.resize(got);
  out = std::move(text);
  return FileRead::Ok;
}

bool IsUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra;
    uint32_t point;
    // The lead byte's high bits tell how many bytes follow; its low bits start the code point. C3
    // A9 gives 3, then 3 * 64 + 41 = 233, U+00E9.
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      point = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      point = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      point = c & 0x07;
    } else {
      // A continuation byte in lead position, or a lead of F8 and above.
      return false;
    }
    if (i + extra >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // kSmallest is indexed by the number of following bytes: C0 80 decodes to 0, below 0x80, and
    // is refused as overlong.
    if (point < kSmallest[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace busway
