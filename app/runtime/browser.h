#pragma once
// Opens web addresses in the desktop's browser.

#include <string>

namespace busway {

// Starts `xdg-open URL` with an argument vector (never through a shell) and
// does not wait for it. The engine has already refused anything but http(s).
void OpenInBrowser(const std::string& url);

}  // namespace busway
