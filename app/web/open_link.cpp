// Links open in a new tab of the player's browser, with no way back to this
// page (noopener), as a link on a page would.

#include <emscripten/emscripten.h>

#include "app/runtime/browser.h"

namespace busway {

void OpenInBrowser(const std::string& url) {
  // The engine has refused anything but http(s) before it gets here.
  MAIN_THREAD_ASYNC_EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
}

}  // namespace busway
