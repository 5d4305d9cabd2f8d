#pragma once
// Process-wide statics register how to go back to their starting values, so a
// test can give itself a fresh process without starting one.

#include <functional>
#include <string>

namespace busway {

class StaticState {
 public:
  static void Register(std::string name, std::function<void()> reset);
  static void ResetAll();
};

}  // namespace busway
