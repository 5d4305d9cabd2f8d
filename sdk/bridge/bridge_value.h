#pragma once
// An argument or result crossing the platform bridge: nothing, a text, a
// 32-bit integer or a flag, the types platform classes take from the game.

#include <string>

namespace busway {

class BridgeValue {
 public:
  enum class Kind { None, Text, Integer, Flag };

  BridgeValue() = default;
  BridgeValue(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
  // Without this overload a string literal would pick the flag constructor.
  BridgeValue(const char* text) : BridgeValue(std::string(text ? text : "")) {}
  BridgeValue(int value) : kind_(Kind::Integer), integer_(value) {}
  BridgeValue(bool value) : kind_(Kind::Flag), flag_(value) {}

  Kind kind() const { return kind_; }
  bool isNone() const { return kind_ == Kind::None; }
  // Readings of another kind give "", 0 or false.
  const std::string& text() const { return text_; }
  int integer() const { return integer_; }
  bool flag() const { return flag_; }
  // How the value reads in a log line: "abc" (quoted), 3, true, none.
  std::string Describe() const;

 private:
  Kind kind_ = Kind::None;
  std::string text_;
  int integer_ = 0;
  bool flag_ = false;
};

}  // namespace busway
