#pragma once
// What the network's start reports: the state of each adapter it carries.

#include <map>
#include <string>

namespace busway {

struct AdapterStatus {
  enum class State { NotReady, Ready };
  State state = State::Ready;
  std::string description;
  double latency = 0.0;  // seconds the adapter took to start
};

struct InitializationStatus {
  std::map<std::string, AdapterStatus> adapters;
};

}  // namespace busway
