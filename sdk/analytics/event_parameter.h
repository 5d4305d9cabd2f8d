#pragma once
// One parameter of an analytics event: a name with a text, a 64-bit integer or
// a number.

#include <cstdint>
#include <string>

namespace busway {

class EventParameter {
 public:
  enum class Kind { Text, Integer, Number };

  EventParameter(std::string name, std::string value);
  // Without this overload a string literal would pick the integer constructor.
  EventParameter(std::string name, const char* value);
  EventParameter(std::string name, int value);
  EventParameter(std::string name, long value);
  EventParameter(std::string name, long long value);
  EventParameter(std::string name, double value);

  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  const std::string& text() const { return text_; }
  int64_t integer() const { return integer_; }
  double number() const { return number_; }

 private:
  std::string name_;
  Kind kind_ = Kind::Text;
  std::string text_;
  int64_t integer_ = 0;
  double number_ = 0.0;
};

}  // namespace busway
