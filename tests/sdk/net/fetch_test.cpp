/*
 * Tests Fetch() against a live local server and against file links. The fixture registers one
 * route per server behaviour, and the tests pair each route with limits that should accept or
 * refuse it. A failed fetch is recognised by ok() being false and by a phrase in its error, so a
 * refusal for the wrong reason also fails the test. File links are tested without the server, both
 * through Fetch() and through the two helpers that turn a path into a link and back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "sdk/net/fetch.h"
#include "sdk/net/file_url.h"
#include "tests/sdk/net/local_server.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {
using testing::LocalServer;
using testing::TempDir;

class FetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& http = server.http();
    http.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi there", "text/plain"); });
    http.Get("/fail", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    http.Get("/loop", [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.Url("/loop")); });
    http.Get("/hop", [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.Url("/hello")); });
    http.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
    // The handler stays blocked until the server is released, so a client gets no answer and has
    // to give up by its own time limit.
    http.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
      server.Hold();
      res.set_content("late", "text/plain");
    });
    http.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(4096, 'x'), "text/plain");
    });
    // No length announced: only counting the bytes as they arrive can stop it.
    http.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
      // Sends up to 8 chunks of 1024 bytes, 8192 in all. A client that stops at its limit closes
      // the connection, write() then fails, and returning false ends the response early.
      res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        std::string chunk(1024, 'y');
        for (int i = 0; i < 8; ++i) {
          if (!sink.write(chunk.data(), chunk.size())) return false;
        }
        sink.done();
        return true;
      });
    });
  }
  LocalServer server;
};

TEST_F(FetchTest, ReadsABodyAndFollowsARedirect) {
  FetchResult direct = Fetch(server.Url("/hello"));
  ASSERT_TRUE(direct.ok()) << direct.error;
  EXPECT_EQ(direct.status, 200);
  EXPECT_EQ(direct.body, "hi there");
  FetchResult hopped = Fetch(server.Url("/hop"));
  ASSERT_TRUE(hopped.ok()) << hopped.error;
  EXPECT_EQ(hopped.body, "hi there");
}

TEST_F(FetchTest, RefusesWhatAServerMustNotGetAwayWith) {
  FetchLimits small;
  small.maxBytes = 1000;
  FetchLimits impatient;
  impatient.timeoutSeconds = 0.3;
  // File links are allowed here on purpose: the redirect to a file must be refused even for a
  // caller who may open files directly, because it is the server that chose the target.
  FetchLimits fileAllowed;
  fileAllowed.allowFile = true;
  struct Case {
    std::string path;
    FetchLimits limits;
    std::string error;
  } cases[] = {
      {"/fail", {}, "HTTP status 500"},
      {"/loop", {}, "more than 5 redirects"},
      {"/big", small, "larger than 1000 bytes"},
      {"/stream", small, "larger than 1000 bytes"},
      {"/hang", impatient, "timed out"},
      {"/to-file", fileAllowed, "refused protocol"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    FetchResult r = Fetch(server.Url(c.path), c.limits);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    // Bytes that arrived before the failure are not handed out, so a caller cannot mistake part of
    // a body for the whole.
    EXPECT_TRUE(r.body.empty());
  }
}

TEST(FetchLinks, OnlyHttpUnlessTheCallerAllowsFiles) {
  TempDir dir;
  std::ofstream(dir.File("doc.json")) << "{\"a\":1}";
  std::string fileUrl = "file://" + dir.File("doc.json");
  // The first link names a file that exists and is readable, so only its scheme can be the reason
  // for the refusal.
  for (std::string url : {fileUrl, std::string("ftp://127.0.0.1/x"), std::string("javascript:alert(1)"),
                          std::string("gopher://127.0.0.1/"), std::string("")}) {
    SCOPED_TRACE(url);
    FetchResult r = Fetch(url);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("only http and https"), std::string::npos) << r.error;
  }
  FetchLimits allowFile;
  allowFile.allowFile = true;
  FetchResult r = Fetch(fileUrl, allowFile);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.body, "{\"a\":1}");
  EXPECT_FALSE(Fetch("file://" + dir.File("missing.json"), allowFile).ok());
}

// A headless run waits for its fetch before the next frame: a file link that
// blocks or never ends would freeze the run.
TEST(FetchLinks, AFileLinkToAFifoOrADeviceIsRefusedAtOnce) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  FetchLimits allowFile;
  allowFile.allowFile = true;
  // Three ways to be no regular file: opening a fifo for reading normally blocks until a writer
  // comes, /dev/zero has no end, and a folder has no bytes to read.
  for (std::string path : {dir.File("fifo"), std::string("/dev/zero"), dir.path()}) {
    SCOPED_TRACE(path);
    FetchResult r = Fetch("file://" + path, allowFile);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("not a regular file"), std::string::npos) << r.error;
  }
  std::ofstream(dir.File("big.json")) << std::string(100, ' ');
  allowFile.maxBytes = 10;
  EXPECT_NE(Fetch("file://" + dir.File("big.json"), allowFile).error.find("more than 10"), std::string::npos);
  EXPECT_FALSE(Fetch("file://elsewhere.example" + dir.File("big.json"), allowFile).ok()) << "another host's file";
}

// The bundled data may live in any folder: a space, a '%', a '#' or a '?' in
// its name goes into the link escaped and comes back out as the same path.
TEST(FetchLinks, AFileLinkNamesItsFolderWhateverTheFolderIsCalled) {
  TempDir dir;
  // Unescaped, the '#' would start a fragment, the '?' a query, and the '%' followed by a space
  // would be a broken escape.
  std::string folder = dir.File("My Games 100% #1?");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  std::ofstream(folder + "/doc.json") << "{}";
  FetchLimits allowFile;
  allowFile.allowFile = true;
  FetchResult r = Fetch(FileUrl(folder + "/doc.json"), allowFile);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.body, "{}");
  r = Fetch(FileUrl(folder + "/none.json"), allowFile);
  EXPECT_NE(r.error.find(folder + "/none.json"), std::string::npos) << "the error names the decoded path: " << r.error;
}

TEST(FetchLinks, AFileLinkIsReadAsALocalPathOrRefused) {
  struct Case {
    const char* url;
    const char* path;  // nullptr: refused
  };
  // Scheme and host ignore case, and localhost counts as no host. The query and fragment are cut
  // off, and %20 becomes a space, so /data/a%20b.json?v=2#top names "/data/a b.json". An escape
  // that is cut short or not hexadecimal is refused, and so is %00, since a zero byte would end
  // the path early in a system call.
  const Case cases[] = {
      {"file:///data/a.json", "/data/a.json"},
      {"FILE://LocalHost/data/a.json", "/data/a.json"},
      {"file:///data/a%20b.json?v=2#top", "/data/a b.json"},
      {"file:///data/%e2%82%ac.json", "/data/\xe2\x82\xac.json"},
      {"file://elsewhere.example/data/a.json", nullptr},
      {"file://", nullptr},
      {"file://localhost", nullptr},
      {"file:///data/a%2", nullptr},
      {"file:///data/a%zz", nullptr},
      {"file:///data/a%00.json", nullptr},
      {"https:///data/a.json", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::string path, error;
    bool ok = FileUrlPath(c.url, path, error);
    EXPECT_EQ(ok, c.path != nullptr) << error;
    if (c.path) {
      EXPECT_EQ(path, c.path);
    } else {
      EXPECT_NE(error.find("not a link to a local file"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace busway
