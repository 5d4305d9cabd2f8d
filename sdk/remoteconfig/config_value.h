#pragma once
// One remote-configuration value as the game reads it. Every value is kept as
// text, the way it travels, and read in the type the caller asks for:
//
//   AsBool    "1", "true", "t", "yes", "y", "on" (any case, spaces around
//             ignored) are true; everything else is false
//   AsLong    a decimal integer; a decimal fraction or exponent form is cut
//             toward zero ("3.9" reads 3); anything that is not a number, or a
//             number past the 64-bit range, reads 0 (never a clamped extreme: a
//             pacing gap of 9e18 seconds would be worse than the default)
//   AsDouble  a decimal number; non-numbers, infinities, NaN and numbers past
//             the double range read 0
//   AsString  the text itself

#include <cstdint>
#include <string>

namespace busway {

enum class ValueSource {
  StaticValue,   // the key is unknown: empty text, every reading 0 or false
  DefaultValue,  // from SetDefaults
  RemoteValue,   // from the last activated fetch
};

class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

  bool AsBool() const;
  int64_t AsLong() const;
  double AsDouble() const;
  const std::string& AsString() const { return text_; }
  ValueSource source() const { return source_; }

 private:
  std::string text_;
  ValueSource source_ = ValueSource::StaticValue;
};

}  // namespace busway
