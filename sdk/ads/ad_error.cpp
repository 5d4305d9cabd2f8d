/*
 * Builds the error values for failed loads and shows; load codes come with fixed messages, while
 * show messages come from the caller.
 */
#include "sdk/ads/ad_error.h"

namespace busway {

AdError AdError::Load(LoadErrorCode code) {
  switch (code) {
    case LoadErrorCode::InvalidRequest: return {1, "Invalid request: the ad unit id is missing or malformed."};
    case LoadErrorCode::NetworkError: return {2, "The ad request failed because of a network error."};
    case LoadErrorCode::NoFill: return {3, "No ad to show."};
    case LoadErrorCode::InternalError: break;
  }
  // InternalError breaks out to here, and a value outside the enum ends here too.
  return {0, "Internal error."};
}

AdError AdError::Show(ShowErrorCode code, std::string message) {
  return {static_cast<int>(code), std::move(message)};
}

std::string AdError::ToString() const { return "code " + std::to_string(code) + ": " + message; }

}  // namespace busway
