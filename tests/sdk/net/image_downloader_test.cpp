#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "engine/core/main_thread.h"
#include "sdk/net/image_downloader.h"
#include "tests/sdk/net/local_server.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {
using testing::LocalServer;
using testing::MakeJpeg;
using testing::MakePng;
using testing::TempDir;

class ImageDownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Serve("/pic.png", MakePng(3, 2), "image/png");
    Serve("/pic.jpg", MakeJpeg(16, 8), "image/jpeg");
    Serve("/page.html", "<html>not a picture</html>", "text/html");
    // Past the default 8 MiB limit, and a real PNG at heart, so only the size can refuse it.
    std::string huge = MakePng(2, 2);
    huge.resize(FetchLimits::kDefaultMaxBytes + 1, '\0');
    Serve("/huge.png", huge, "image/png");
    auto& http = server.http();
    http.Get("/fail.png", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    http.Get("/loop.png", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(server.Url("/loop.png"));
    });
    http.Get("/hang.png", [this](const httplib::Request&, httplib::Response& res) {
      server.Hold();
      res.status = 404;
    });
  }
  void Serve(const std::string& path, std::string body, std::string type) {
    server.http().Get(path, [body, type](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, type.c_str());
    });
  }
  // Downloads one link and waits for its callback.
  ImageResult Get(ImageDownloader& downloader, const std::string& url) {
    std::promise<ImageResult> done;
    auto future = done.get_future();
    downloader.Download(url, [&](ImageResult r) {
      onMainThread = MainThread::IsMainThread();
      done.set_value(std::move(r));
    });
    EXPECT_EQ(future.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    return future.get();
  }
  LocalServer server;
  bool onMainThread = true;
};

TEST_F(ImageDownloaderTest, DecodesPngAndJpegOnAWorker) {
  ImageDownloader downloader;
  ImageResult png = Get(downloader, server.Url("/pic.png"));
  ASSERT_TRUE(png.ok()) << png.error;
  EXPECT_FALSE(onMainThread);
  EXPECT_EQ(png.image->width, 3);
  EXPECT_EQ(png.image->height, 2);
  EXPECT_EQ(png.image->rgba, testing::TestPixels(3, 2)) << "PNG is lossless: every byte comes back";

  ImageResult jpg = Get(downloader, server.Url("/pic.jpg"));
  ASSERT_TRUE(jpg.ok()) << jpg.error;
  ASSERT_EQ(jpg.image->width, 16);
  ASSERT_EQ(jpg.image->height, 8);
  ASSERT_EQ(jpg.image->rgba.size(), 16u * 8u * 4u);
  const uint8_t* corner = &jpg.image->rgba[(7 * 16 + 5) * 4];  // pixel (5, 7)
  EXPECT_NEAR(corner[0], 200, 24);
  EXPECT_NEAR(corner[2], 200, 24);
  EXPECT_EQ(corner[3], 255) << "decoded to RGBA whatever the file holds";
}

TEST_F(ImageDownloaderTest, RefusesBadLinksAndBadAnswers) {
  ImageDownloader downloader;
  FetchLimits limits;
  limits.timeoutSeconds = 0.5;  // only the hanging server gets near it
  downloader.set_limits(limits);
  struct Case {
    std::string url, error;
  } cases[] = {
      {"ftp://127.0.0.1/pic.png", "only http, https and asset links"},
      {"file:///etc/hostname", "only http, https and asset links"},
      {"javascript:alert(1)", "only http, https and asset links"},
      {server.Url("/loop.png"), "redirects"},
      {server.Url("/hang.png"), "timed out"},
      {server.Url("/fail.png"), "HTTP status 500"},
      {server.Url("/page.html"), "not an image"},
      {server.Url("/huge.png"), "larger than 8388608 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    ImageResult r = Get(downloader, c.url);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.url, c.url);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

TEST_F(ImageDownloaderTest, AssetLinksStayInsideTheAssetFolder) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("promo"));
  std::ofstream(dir.File("promo/icon.png"), std::ios::binary) << MakePng(2, 2);
  std::ofstream(dir.File("secret.png"), std::ios::binary) << MakePng(2, 2);
  ImageDownloader downloader;
  EXPECT_NE(Get(downloader, "asset://promo/icon.png").error.find("no asset folder"), std::string::npos);
  downloader.set_assetFolder(dir.File("promo"));
  ImageResult icon = Get(downloader, "asset://icon.png");
  ASSERT_TRUE(icon.ok()) << icon.error;
  EXPECT_EQ(icon.image->width, 2);
  for (std::string url : {"asset://../secret.png", "asset:///etc/hostname", "asset://"}) {
    SCOPED_TRACE(url);
    EXPECT_NE(Get(downloader, url).error.find("inside the asset folder"), std::string::npos);
  }
  EXPECT_NE(Get(downloader, "asset://missing.png").error.find("cannot read"), std::string::npos);
}

TEST_F(ImageDownloaderTest, CountsAsBackgroundWorkUntilTheCallbackReturned) {
  ImageDownloader downloader;
  bool called = false;
  downloader.Download(server.Url("/pic.png"), [&](ImageResult) { called = true; });
  ASSERT_TRUE(BackgroundWork::WaitIdle(60));
  EXPECT_TRUE(called) << "idle means the callback has already run";
  EXPECT_EQ(downloader.pending(), 0);
}

TEST_F(ImageDownloaderTest, DestroyingCancelsAHangingDownloadWithoutItsCallback) {
  bool called = false;
  {
    ImageDownloader downloader;
    downloader.Download(server.Url("/hang.png"), [&](ImageResult) { called = true; });
    EXPECT_EQ(downloader.pending(), 1);
  }  // joins: the transfer sees the cancel flag while the server still holds the request
  EXPECT_FALSE(called);
  EXPECT_EQ(BackgroundWork::Outstanding(), 0);
}

TEST(DecodeImage, RefusesAPictureThatClaimsToBeHuge) {
  std::string png = MakePng(1, 1);
  // The width and height of the header chunk, big-endian at bytes 16 to 23.
  // 5000 x 5000: within the decoder's own sanity limits, past the game's.
  const unsigned char side[4] = {0x00, 0x00, 0x13, 0x88};
  png.replace(16, 4, reinterpret_cast<const char*>(side), 4);
  png.replace(20, 4, reinterpret_cast<const char*>(side), 4);
  std::string error;
  EXPECT_FALSE(DecodeImage(png, &error));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
  EXPECT_FALSE(DecodeImage(png.substr(0, 30), &error)) << "a cut file is refused, not read past its end";
  EXPECT_FALSE(DecodeImage("", &error));
}

}  // namespace
}  // namespace busway
