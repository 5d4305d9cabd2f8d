/*
 * Tests the path of a picture from its link to decoded RGBA pixels. The first part runs
 * ImageDownloader against a local server and an asset folder; Get() turns its callback into a
 * plain return value by waiting on a future. The second part hands bytes straight to
 * DecodeImage(), using real pictures that are cut, scrambled or given a false size, and then the
 * seed files of the fuzz target. Downloads run on worker threads, so whatever a callback captures
 * by reference must outlive the downloader or the wait.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "engine/core/json_input.h"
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
  // The handler keeps its own copies of body and type, because it runs later on a server thread,
  // when the arguments are gone.
  void Serve(const std::string& path, std::string body, std::string type) {
    server.http().Get(path, [body, type](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, type.c_str());
    });
  }
  // Downloads one link and waits for its callback.
  ImageResult Get(ImageDownloader& downloader, const std::string& url) {
    // The callback runs on a worker and sets onMainThread before it fulfils the promise. Waiting
    // on the future therefore makes that write visible here, and a plain bool is enough.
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
  // Starts as true, so the check for false passes only after a callback has really run off the
  // main thread.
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
  // Each row is 16 pixels of 4 bytes, so the offset is (7 * 16 + 5) * 4 = 468. Red should be 5 *
  // 40 = 200 and blue is 200 throughout; the margin of 24 allows for JPEG loss.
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
    // A failed result still carries its link, so a caller can tell which download it belongs to.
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
  // A step upwards, an absolute path and an empty one. The first points at a picture that exists
  // and would decode, so only the folder check can keep it out.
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
    // The inner scope destroys the downloader while the server still holds the request, which is
    // released only when the fixture goes. The captured flag is declared outside, so it outlives
    // the worker.
    ImageDownloader downloader;
    downloader.Download(server.Url("/hang.png"), [&](ImageResult) { called = true; });
    EXPECT_EQ(downloader.pending(), 1);
  }  // joins: the transfer sees the cancel flag while the server still holds the request
  EXPECT_FALSE(called);
  EXPECT_EQ(BackgroundWork::Outstanding(), 0);
}

// The CRC-32 that PNG uses, worked bit by bit from the lowest bit up. The term 0 - (crc & 1) is
// all ones when the low bit is set and zero otherwise, so the polynomial is mixed in without a
// branch. An empty string gives 0.
uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Overwrites width bytes in place, highest first, and does not grow the string: at + width must
// lie within it. With width 2, 5000 (0x1388) becomes 0x13, 0x88.
void PutBigEndian(std::string& bytes, size_t at, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * (width - 1 - i))) & 0xFF);
}

// A 1x1 PNG whose header says w x h, with a header checksum that matches.
std::string PngClaiming(uint32_t w, uint32_t h) {
  // A PNG opens with an 8-byte signature, then the header chunk: length at 8, type at 12, width at
  // 16, height at 20, checksum at 29. The checksum covers type and data, 4 + 13 = 17 bytes from
  // 12, so it must be computed after both sizes are written.
  std::string png = MakePng(1, 1);
  PutBigEndian(png, 16, w, 4);
  PutBigEndian(png, 20, h, 4);
  PutBigEndian(png, 29, Crc32(png.substr(12, 17)), 4);
  return png;
}

// A JPEG whose frame header says w x h.
std::string JpegClaiming(uint16_t w, uint16_t h) {
  std::string jpg = MakeJpeg(16, 8);
  // FF C0 marks a baseline frame header. Two length bytes and one precision byte follow, so height
  // is at +5 and width at +7, height first. A progressive file uses another marker and would not
  // be found.
  size_t frame = jpg.find("\xFF\xC0");
  PutBigEndian(jpg, frame + 5, h, 2);
  PutBigEndian(jpg, frame + 7, w, 2);
  return jpg;
}

TEST(DecodeImage, RefusesHostileAndDamagedPictures) {
  std::string jpg = MakeJpeg(16, 8);
  std::string scrambled = jpg;
  // Overwrites every seventh byte of the second half but spares the last two, the end marker, so
  // the file is damaged without being cut short.
  for (size_t i = jpg.size() / 2; i < jpg.size() - 2; i += 7) scrambled[i] = static_cast<char>(0xFF);
  // At 4 bytes a pixel, 5000 x 5000 would need 100,000,000 bytes. The PNG cut at 40 bytes keeps
  // its whole header, which ends at 33, so it is recognised as a PNG and fails as a damaged one.
  const std::pair<std::string, std::string> cases[] = {
      // 5000 x 5000: within the libraries' own sanity limits, past the game's.
      {PngClaiming(5000, 5000), "picture of 5000x5000 pixels is too large"},
      {JpegClaiming(5000, 5000), "picture of 5000x5000 pixels is too large"},
      {MakePng(4, 4).substr(0, 40), "damaged PNG"},
      {jpg.substr(0, jpg.size() / 2), "damaged JPEG"},
      {scrambled, "damaged JPEG"},
      {"GIF89a\x01\x00\x01\x00\x00\x00\x00;", "not an image (PNG or JPEG)"},
      {"BM" + std::string(60, '\0'), "not an image (PNG or JPEG)"},
      {"", "empty body"},
  };
  for (auto& [bytes, says] : cases) {
    SCOPED_TRACE(says);
    std::string error;
    EXPECT_FALSE(DecodeImage(bytes, &error));
    EXPECT_NE(error.find(says), std::string::npos) << error;
  }
  // The claims above are refused for their size, not for a broken file.
  EXPECT_TRUE(DecodeImage(PngClaiming(1, 1)));
  EXPECT_TRUE(DecodeImage(JpegClaiming(16, 8)));
}

}  // namespace
}  // namespace busway

namespace busway {
namespace {

// The picture fuzz target's seeds, each a kind of file the system decoders
// take a path of their own for: what each gives is held here, so a decoder
// that starts refusing a kind (or taking a damaged one) shows.
TEST(DecodeImage, EveryKindOfSeedPictureDecodesOrIsRefusedWithItsReason) {
  // Without the variable the path is relative, so the test must then be started from the source
  // folder.
  const char* source = std::getenv("BUSWAY_SOURCE_DIR");
  std::string folder = std::string(source ? source : ".") + "/tests/fuzz/corpus/image/";
  struct Case {
    const char* file;
    int width, height;  // 0: refused
    const char* says;
  } cases[] = {
      {"palette_trns.png", 8, 8, ""},         {"rgba16.png", 8, 8, ""},
      {"gray1.png", 16, 4, ""},               {"interlaced.png", 9, 9, ""},
      {"progressive.jpg", 24, 16, ""},        {"gray_progressive.jpg", 16, 8, ""},
      {"restart_markers.jpg", 32, 32, ""},
      // Print files; no advert picture is one, and a refusal beats wrong colours.
      {"cmyk.jpg", 0, 0, "Unsupported color conversion"},
      {"huge_header.png", 0, 0, "too large"}, {"huge_header.jpg", 0, 0, "too large"},
      {"truncated.png", 0, 0, "damaged PNG"}, {"bad_crc.png", 0, 0, "damaged PNG"},
      {"truncated.jpg", 0, 0, "damaged JPEG"}, {"corrupt_data.jpg", 0, 0, "damaged JPEG"},
      {"many_scans.jpg", 0, 0, "more than 100 scans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string bytes, error;
    // Stops the test if a seed cannot be read; otherwise a missing file could pass for a refused
    // picture.
    ASSERT_EQ(ReadInputFile(folder + c.file, kMaxImageBytes, bytes, &error), FileRead::Ok) << error;
    auto image = DecodeImage(bytes, &error);
    if (c.width == 0) {
      EXPECT_FALSE(image);
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
    } else {
      ASSERT_TRUE(image) << error;
      EXPECT_EQ(image->width, c.width);
      EXPECT_EQ(image->height, c.height);
    }
  }
}

}  // namespace
}  // namespace busway
