#pragma once
// How the network answers a load.

#include <optional>
#include <string_view>

#include "sdk/ads/ad_error.h"

namespace busway {

enum class LoadOutcome { Fill, NoFill, NetworkError, InvalidRequest, InternalError };

// "fill", "nofill", "error" (a network error), "invalid", "internal".
std::optional<LoadOutcome> ParseLoadOutcome(std::string_view text);
std::string_view LoadOutcomeName(LoadOutcome outcome);
// The error a failing outcome reports; NoFill for Fill, which never asks.
AdError LoadOutcomeError(LoadOutcome outcome);

}  // namespace busway
