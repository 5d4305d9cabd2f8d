#include "app/runtime/browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <csignal>

#include "engine/core/log.h"

extern char** environ;

namespace busway {

void OpenInBrowser(const std::string& url) {
  // Children are reaped by the system: the game never waits on the browser.
  std::signal(SIGCHLD, SIG_IGN);
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) Log::Error("cannot open " + url + ": xdg-open failed to start (" + std::strerror(rc) + ")");
}

}  // namespace busway
