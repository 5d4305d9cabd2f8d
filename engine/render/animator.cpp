/*
 * Stores parameters by name in a flat list, each value as a float whichever setter wrote it.
 * Setters go through At, which adds a missing name; getters use Find, so reading never creates a
 * parameter. The kinds share one value: SetBool with true also makes GetTrigger true, and 2.7 from
 * SetFloat reads as 2 through GetInteger.
 */
#include "engine/render/animator.h"

namespace busway {

// The reference holds only until another name is added, which may move the vector.
Animator::Parameter& Animator::At(std::string_view name) {
  for (auto& p : parameters_) {
    if (p.name == name) return p;
  }
  parameters_.push_back(Parameter{std::string(name)});
  return parameters_.back();
}

const Animator::Parameter* Animator::Find(std::string_view name) const {
  for (auto& p : parameters_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
  Parameter& p = At(name);
  p.value = 1.0f;
  ++p.triggers;
}

void Animator::ResetTrigger(std::string_view name) {
  // Looking first keeps an unknown name from being created. The trigger count is left as it was.
  if (const Parameter* p = Find(name)) At(p->name).value = 0.0f;
}

bool Animator::GetTrigger(std::string_view name) const {
  const Parameter* p = Find(name);
  return p && p->value != 0.0f;
}

int Animator::TriggerCount(std::string_view name) const {
  const Parameter* p = Find(name);
  return p ? p->triggers : 0;
}

void Animator::SetBool(std::string_view name, bool value) { At(name).value = value ? 1.0f : 0.0f; }

bool Animator::GetBool(std::string_view name) const { return GetTrigger(name); }

void Animator::SetFloat(std::string_view name, float value) { At(name).value = value; }

float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = Find(name);
  return p ? p->value : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) { At(name).value = static_cast<float>(value); }

int Animator::GetInteger(std::string_view name) const { return static_cast<int>(GetFloat(name)); }

bool Animator::HasParameter(std::string_view name) const { return Find(name) != nullptr; }

}  // namespace busway
