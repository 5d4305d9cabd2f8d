#include "app/runtime/browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

namespace busway {

void OpenInBrowser(const std::string& url) {
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::Error("cannot open " + url + ": xdg-open failed to start (" + std::strerror(rc) + ")");
    return;
  }
  // The game never waits on the browser, but the child is reaped here, by a
  // waiter of its own: ignoring SIGCHLD for the whole process instead made
  // every other wait for a child in it fail.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace busway
