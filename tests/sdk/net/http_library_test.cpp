// The HTTP library is opened by the first http or https fetch of a process, so
// each test here runs in a process of its own (a death test re-executes the
// test program) and reports what it saw on stderr before exiting.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "sdk/net/fetch.h"
#include "sdk/net/http_library.h"
#include "tests/sdk/net/local_server.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {
using testing::LocalServer;
using testing::TempDir;

class HttpLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

const char* Mapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("libcurl") != std::string::npos) return "mapped";
  }
  return "unmapped";
}

TEST_F(HttpLibraryTest, IsMappedOnlyOnceAnHttpFetchIsMade) {
  EXPECT_EXIT(
      {
        {
          TempDir dir;
          std::ofstream(dir.File("doc.json")) << "{}";
          FetchLimits allowFile;
          allowFile.allowFile = true;
          std::cerr << "at start " << Mapped();
          bool fileRead = Fetch("file://" + dir.File("doc.json"), allowFile).ok();
          std::cerr << ", after a file read (" << fileRead << ") " << Mapped();
          LocalServer server;
          server.http().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hi there", "text/plain");
          });
          FetchResult r = Fetch(server.Url("/hello"));
          std::cerr << ", after an http fetch (" << r.body << r.error << ") " << Mapped() << "\n";
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0),
      "at start unmapped, after a file read \\(1\\) unmapped, after an http fetch \\(hi there\\) mapped");
}

TEST_F(HttpLibraryTest, AMissingLibraryFailsEachHttpFetchSayingWhatToInstall) {
  EXPECT_EXIT(
      {
        testing::SetHttpLibraryFileName("libcurl-not-installed.so.4");
        for (int attempt = 0; attempt < 2; ++attempt) std::cerr << Fetch("http://127.0.0.1:9/x").error << "\n";
        std::cerr << "https: " << Fetch("https://127.0.0.1:9/x").error << "\n";
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0),
      "cannot open the HTTP library libcurl-not-installed.so.4 \\(install the libcurl4 package\\): "
      "[^\n]*\n"
      "cannot open the HTTP library libcurl-not-installed.so.4 [^\n]*\n"
      "https: cannot open the HTTP library libcurl-not-installed.so.4");
}

// A client's worker may be in the middle of a transfer when the program exits.
// The TLS library's exit handler is registered when libcurl is set up, after
// the handlers of clients made earlier (here the handler registered first): the
// transfer must have ended before any of those run.
std::atomic<bool> transferEnded = false;
std::string transferError;

void ReportWhetherTheTransferEnded() {
  for (int i = 0; i < 500 && !transferEnded; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::cerr << "at exit the transfer had " << (transferEnded ? "ended: " + transferError : "not ended") << "\n";
  std::fflush(stderr);
  std::_Exit(0);
}

TEST_F(HttpLibraryTest, ExitCancelsTransfersInFlightBeforeEarlierExitHandlersRun) {
  EXPECT_EXIT(
      {
        std::atexit(ReportWhetherTheTransferEnded);
        auto* server = new LocalServer;  // still serving while the process exits
        std::atomic<bool> asked = false;
        server->http().Get("/hang", [&](const httplib::Request&, httplib::Response& res) {
          asked = true;
          server->Hold();
          res.set_content("late", "text/plain");
        });
        std::thread([url = server->Url("/hang")] {
          FetchLimits patient;
          patient.timeoutSeconds = 60;
          transferError = Fetch(url, patient).error;
          transferEnded = true;
        }).detach();
        while (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "at exit the transfer had ended: cancelled\n");
}

}  // namespace
}  // namespace busway
