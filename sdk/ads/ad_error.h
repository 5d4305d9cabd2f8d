#pragma once
// Why a load or a show did not happen, with the numeric codes real networks
// report, so that game code written against them reads the same here.

#include <string>

namespace busway {

// Load failures.
enum class LoadErrorCode { InternalError = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3 };

// Full-screen presentation failures.
enum class ShowErrorCode { InternalError = 0, AdReused = 1, NotReady = 2, AppNotForeground = 3 };

struct AdError {
  int code = 0;
  std::string message;
  std::string domain = "com.busway.ads";

  static AdError Load(LoadErrorCode code);
  static AdError Show(ShowErrorCode code, std::string message);
  // "code 3: No ad to show." for log lines.
  std::string ToString() const;
};

}  // namespace busway
