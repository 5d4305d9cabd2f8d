#pragma once
// Animator: the parameters a state-machine animation would read. There is no
// state machine behind it: it records triggers, booleans, floats and integers
// per name so the app and tests can show and check what the game asked for.
// Disabling it freezes whatever it animates in its current pose.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace busway {

class Animator : public Component {
 public:
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // Set and not reset since.
  bool GetTrigger(std::string_view name) const;
  // How often SetTrigger was called with this name.
  int TriggerCount(std::string_view name) const;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  // Parameters never set read as false / 0.
  bool HasParameter(std::string_view name) const;

  // Name of the state last asked for with Play, empty if none.
  void Play(std::string_view stateName) { state_ = std::string(stateName); }
  const std::string& state() const { return state_; }

  float speed = 1.0f;

 private:
  struct Parameter {
    std::string name;
    float value = 0.0f;  // booleans and triggers 0/1, integers exact up to 2^24
    int triggers = 0;
  };
  Parameter& At(std::string_view name);
  const Parameter* Find(std::string_view name) const;

  std::vector<Parameter> parameters_;
  std::string state_;
};

}  // namespace busway
