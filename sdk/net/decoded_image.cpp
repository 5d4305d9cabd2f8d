#include "sdk/net/decoded_image.h"

// Downloaded pictures come from servers we do not control, so they go to the
// reference PNG and JPEG libraries, which are maintained and fuzzed upstream.
#include <png.h>

#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

namespace busway {
namespace {

bool IsPng(std::string_view bytes) { return bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0; }
bool IsJpeg(std::string_view bytes) { return bytes.size() >= 3 && std::memcmp(bytes.data(), "\xFF\xD8\xFF", 3) == 0; }

std::string SizeText(int64_t w, int64_t h) { return std::to_string(w) + "x" + std::to_string(h); }
bool TooLarge(int64_t w, int64_t h) { return w <= 0 || h <= 0 || w * h > kMaxImagePixels; }

std::optional<DecodedImage> DecodePng(std::string_view bytes, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    error = std::string("damaged PNG: ") + png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  if (TooLarge(png.width, png.height)) {
    error = "picture of " + SizeText(png.width, png.height) + " pixels is too large";
    png_image_free(&png);
    return std::nullopt;
  }
  png.format = PNG_FORMAT_RGBA;
  DecodedImage image;
  image.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
    error = std::string("damaged PNG: ") + png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  png_image_free(&png);
  return image;
}

// The JPEG library reports errors by a jump out of its own code. The jumps land
// in DecodeJpegFrame, which holds no C++ object, so nothing is skipped over; the
// pixels are kept by the caller, reached through `target`.
struct JpegErrors {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Warnings (corrupt data the library would paper over) end the decode too:
// a damaged picture is refused rather than shown half-grey.
[[noreturn]] void JpegFail(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}
void JpegMessage(j_common_ptr info, int level) {
  if (level < 0) JpegFail(info);
}

// A progressive file can hold thousands of tiny scans that each walk the whole
// picture; real pictures have a dozen or so.
constexpr int kMaxJpegScans = 100;
void JpegProgress(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > kMaxJpegScans) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxJpegScans);
    std::longjmp(errors->jump, 1);
  }
}

struct JpegTarget {
  DecodedImage* image;
  std::string* error;
  // Sizes the pixels; false (with the reason set) refuses the picture.
  bool (*allocate)(JpegTarget&, int64_t width, int64_t height);
};

bool AllocateJpeg(JpegTarget& target, int64_t width, int64_t height) {
  if (TooLarge(width, height)) {
    *target.error = "picture of " + SizeText(width, height) + " pixels is too large";
    return false;
  }
  target.image->width = static_cast<int>(width);
  target.image->height = static_cast<int>(height);
  target.image->rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  return true;
}

// 0: decoded; 1: the library refused it (message in `message`); 2: refused by
// `allocate` (reason already set).
int DecodeJpegFrame(const unsigned char* data, unsigned long size, JpegTarget& target, char* message) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  jpeg_progress_mgr progress;
  std::memset(&info, 0, sizeof info);
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = JpegFail;
  errors.base.emit_message = JpegMessage;
  errors.message[0] = '\0';
  if (setjmp(errors.jump)) {
    std::memcpy(message, errors.message, sizeof errors.message);
    jpeg_destroy_decompress(&info);
    return 1;
  }
  jpeg_create_decompress(&info);
  progress.progress_monitor = JpegProgress;
  info.progress = &progress;
  info.mem->max_memory_to_use = 256L << 20;
  jpeg_mem_src(&info, data, size);
  jpeg_read_header(&info, TRUE);
  if (!target.allocate(target, info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return 2;
  }
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  if (info.output_width != info.image_width || info.output_height != info.image_height ||
      info.output_components != 4) {
    std::snprintf(message, JMSG_LENGTH_MAX, "unexpected output layout");
    jpeg_destroy_decompress(&info);
    return 1;
  }
  const size_t stride = static_cast<size_t>(info.output_width) * 4;
  unsigned char* pixels = target.image->rgba.data();
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return 0;
}

std::optional<DecodedImage> DecodeJpeg(std::string_view bytes, std::string& error) {
  DecodedImage image;
  JpegTarget target{&image, &error, AllocateJpeg};
  char message[JMSG_LENGTH_MAX] = {};
  int outcome = DecodeJpegFrame(reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<unsigned long>(bytes.size()), target, message);
  if (outcome == 1) error = std::string("damaged JPEG: ") + message;
  if (outcome != 0) return std::nullopt;
  return image;
}

}  // namespace

std::optional<DecodedImage> DecodeImage(std::string_view bytes, std::string* error) {
  std::string why;
  std::optional<DecodedImage> image;
  if (bytes.empty()) {
    why = "empty body, not an image";
  } else if (bytes.size() > kMaxImageBytes) {
    why = "too large to decode";
  } else if (IsPng(bytes)) {
    image = DecodePng(bytes, why);
  } else if (IsJpeg(bytes)) {
    image = DecodeJpeg(bytes, why);
  } else {
    why = "not an image (PNG or JPEG)";
  }
  if (!image && error) *error = why;
  return image;
}

}  // namespace busway
