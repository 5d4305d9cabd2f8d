/*
 * Converts load outcomes to and from short text names, and turns a failing outcome into the
 * AdError that a load reports.
 */
#include "sdk/ads/load_outcome.h"

namespace busway {

// Matching is exact and case-sensitive, so "Fill" or an empty text gives nullopt rather than a
// default outcome.
std::optional<LoadOutcome> ParseLoadOutcome(std::string_view text) {
  if (text == "fill") return LoadOutcome::Fill;
  if (text == "nofill") return LoadOutcome::NoFill;
  if (text == "error") return LoadOutcome::NetworkError;
  if (text == "invalid") return LoadOutcome::InvalidRequest;
  if (text == "internal") return LoadOutcome::InternalError;
  return std::nullopt;
}

// Keep in step with ParseLoadOutcome: a listed outcome's name parses back to it, as NetworkError
// gives "error" and "error" gives NetworkError.
std::string_view LoadOutcomeName(LoadOutcome outcome) {
  switch (outcome) {
    case LoadOutcome::Fill: return "fill";
    case LoadOutcome::NoFill: return "nofill";
    case LoadOutcome::NetworkError: return "error";
    case LoadOutcome::InvalidRequest: return "invalid";
    case LoadOutcome::InternalError: return "internal";
  }
  return "fill";
}

AdError LoadOutcomeError(LoadOutcome outcome) {
  switch (outcome) {
    case LoadOutcome::NetworkError: return AdError::Load(LoadErrorCode::NetworkError);
    case LoadOutcome::InvalidRequest: return AdError::Load(LoadErrorCode::InvalidRequest);
    case LoadOutcome::InternalError: return AdError::Load(LoadErrorCode::InternalError);
    default: return AdError::Load(LoadErrorCode::NoFill);
  }
}

}  // namespace busway
