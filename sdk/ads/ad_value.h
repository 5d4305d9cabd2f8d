#pragma once
// Revenue of one paid event, and the reward of a rewarded advert.

#include <cstdint>
#include <string>

namespace busway {

struct AdValue {
  enum class Precision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
  int64_t valueMicros = 0;  // millionths of the currency unit
  std::string currencyCode = "USD";
  Precision precision = Precision::Estimated;
};

struct Reward {
  std::string type = "Reward";
  double amount = 10.0;
};

}  // namespace busway
