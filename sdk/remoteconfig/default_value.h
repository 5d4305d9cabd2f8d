#pragma once
// A default handed to SetDefaults: flags, integers, numbers and texts turn into
// the text a remote document would carry, so defaults and remote values read
// alike ("true", "30", "0.5").

#include <cstdint>
#include <map>
#include <string>

namespace busway {

class DefaultValue {
 public:
  DefaultValue(bool value) : text_(value ? "true" : "false") {}
  DefaultValue(int value) : text_(std::to_string(value)) {}
  DefaultValue(long value) : text_(std::to_string(value)) {}
  DefaultValue(long long value) : text_(std::to_string(value)) {}
  DefaultValue(double value);
  // Without this overload a string literal would pick the bool constructor.
  DefaultValue(const char* value) : text_(value ? value : "") {}
  DefaultValue(std::string value) : text_(std::move(value)) {}

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

using ConfigDefaults = std::map<std::string, DefaultValue>;

}  // namespace busway
