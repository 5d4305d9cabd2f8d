/*
 * Renders a bridge value as log text by its kind; the quotes tell the text "3" from the integer 3.
 */
#include "sdk/bridge/bridge_value.h"

namespace busway {

std::string BridgeValue::Describe() const {
  switch (kind_) {
    case Kind::Text: return "\"" + text_ + "\"";
    case Kind::Integer: return std::to_string(integer_);
    case Kind::Flag: return flag_ ? "true" : "false";
    default: return "none";
  }
}

}  // namespace busway
