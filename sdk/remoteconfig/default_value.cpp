#include "sdk/remoteconfig/default_value.h"

#include <charconv>

namespace busway {

DefaultValue::DefaultValue(double value) {
  // Shortest text that reads back as the same double: 0.1 stays "0.1".
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  text_ = ec == std::errc() ? std::string(buffer, end) : "0";
}

}  // namespace busway
