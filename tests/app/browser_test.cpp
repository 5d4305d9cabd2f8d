#include "app/runtime/browser.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/fresh_process.h"

namespace busway {
namespace {

// Opening a link must leave the rest of the process free to wait for its own
// children: with SIGCHLD ignored, they vanish and waitpid fails.
TEST(OpenInBrowser, LeavesOtherChildrenToBeWaitedFor) {
  testing::TempDir bin;
  std::string fake = bin.File("xdg-open");
  std::ofstream(fake) << "#!/bin/sh\nexit 0\n";
  std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  std::string saved = oldPath ? oldPath : "";
  ::setenv("PATH", (bin.path() + ":" + saved).c_str(), 1);
  OpenInBrowser("https://example.org/");
  ::setenv("PATH", saved.c_str(), 1);

  struct sigaction now {};
  ::sigaction(SIGCHLD, nullptr, &now);
  EXPECT_NE(now.sa_handler, SIG_IGN);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(7);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child) << std::strerror(errno);
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

}  // namespace
}  // namespace busway
