#include "ui/ImageCodec.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <jpeglib.h>
#include <png.h>

#include "base/Log.h"
#include "base/RunLoop.h"

namespace ui::codec {

namespace {

std::atomic<std::uint64_t> mainDecodes{0};

// What libjpeg may allocate for its own work besides the pixels: a progressive picture at
// the size limit keeps every coefficient (two bytes a sample, three samples a pixel).
constexpr long kJpegWorkingMemory = 320L * 1024 * 1024;

// libjpeg reports errors by calling error_exit, which must not return: jump back out.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void jpegErrorExit(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  std::longjmp(error->jump, 1);
}

void jpegQuiet(j_common_ptr, int) {}

void refuseTooLarge(std::int64_t width, std::int64_t height) {
  const std::string size = std::to_string(width) + " × " + std::to_string(height);
  // Once per process: a key per size would let a server grow the log's memory of keys.
  base::logOnce(base::LogLevel::Warning, "image-too-large",
                "image: a picture of " + size + " pixels is beyond what is decoded; it shows empty");
}

// Never throws: an allocation the machine cannot give is a picture not decoded.
bool allocate(std::vector<std::uint8_t>& pixels, std::size_t size) {
  try {
    pixels.resize(size);
    return true;
  } catch (const std::bad_alloc&) {
    base::logWarning() << "image: no memory for " << size << " bytes of pixels";
    return false;
  }
}

// A box side of zero or less leaves that direction free.
bool boxed(PixelSize fit) { return fit.width > 0 || fit.height > 0; }

// Whether a picture of that size still covers the box in every direction the box sets.
bool covers(std::uint64_t width, std::uint64_t height, PixelSize fit) {
  return (fit.width <= 0 || width >= static_cast<std::uint64_t>(fit.width)) &&
         (fit.height <= 0 || height >= static_cast<std::uint64_t>(fit.height));
}

// The numerator over 8 of the smallest scale whose output still covers the box.
unsigned jpegScale(unsigned width, unsigned height, PixelSize fit) {
  if (!boxed(fit)) return 8;
  for (unsigned eighths = 1; eighths < 8; ++eighths) {
    const std::uint64_t scaledWidth = (static_cast<std::uint64_t>(width) * eighths + 7) / 8;
    const std::uint64_t scaledHeight = (static_cast<std::uint64_t>(height) * eighths + 7) / 8;
    if (covers(scaledWidth, scaledHeight, fit)) return eighths;
  }
  return 8;
}

// Kept free of C++ objects with destructors between setjmp and the jumps. Without `out`,
// only the header is read, into `header`.
bool decodeJpegInto(const unsigned char* data, unsigned long size, PixelSize fit, Bitmap* out,
                    PixelSize* header = nullptr) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpegErrorExit;
  error.manager.emit_message = jpegQuiet;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kJpegWorkingMemory;
  jpeg_mem_src(&info, data, size);
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  if (header) *header = {static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
  if (!out) {
    jpeg_destroy_decompress(&info);
    return true;
  }
  if (!withinLimits(info.image_width, info.image_height)) {
    refuseTooLarge(info.image_width, info.image_height);
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_RGBA;
  info.scale_num = jpegScale(info.image_width, info.image_height, fit);
  info.scale_denom = 8;
  // A picture decoded smaller loses more detail to the scaling than to the faster DCT.
  if (info.scale_num < 8) info.dct_method = JDCT_IFAST;
  jpeg_calc_output_dimensions(&info);
  if (!allocate(out->rgba, static_cast<std::size_t>(info.output_width) * info.output_height * 4)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  out->width = static_cast<int>(info.output_width);
  out->height = static_cast<int>(info.output_height);
  if (out->rgba.size() != static_cast<std::size_t>(out->width) * out->height * 4) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out->rgba.data() + static_cast<std::size_t>(info.output_scanline) * out->width * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

bool decodePngInto(std::string_view bytes, Bitmap* out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  if (!withinLimits(image.width, image.height)) {
    refuseTooLarge(image.width, image.height);
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  if (!allocate(out->rgba, PNG_IMAGE_SIZE(image))) {
    png_image_free(&image);
    return false;
  }
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  if (!png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

// A bundle picture's bytes for libpng, read in place.
struct PngSource {
  std::string_view bytes;
  std::size_t at = 0;
};

void readPngSource(png_structp png, png_bytep data, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (length > source->bytes.size() - source->at) png_error(png, "truncated");
  std::memcpy(data, source->bytes.data() + source->at, length);
  source->at += length;
}

void pngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngQuiet(png_structp, png_const_charp) {}

enum class PngRead { Done, Failed, NotPlain };

// A bundle picture through libpng's full interface, which can leave the checksums
// unchecked. Only plain pictures (8 bits a sample at most, not interlaced, no colour space
// of their own) are read here, so that they come out exactly as the checked reader gives
// them; any other is NotPlain. Kept free of C++ objects with destructors between setjmp and
// the jumps.
PngRead decodeBundlePngInto(std::string_view bytes, Bitmap* out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngQuiet);
  if (!png) return PngRead::Failed;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return PngRead::Failed;
  }
  PngSource source{bytes};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return PngRead::Failed;
  }
  png_set_read_fn(png, &source, readPngSource);
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  const int colour = png_get_color_type(png, info);
  if (png_get_bit_depth(png, info) > 8 || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE ||
      png_get_valid(png, info, PNG_INFO_gAMA | PNG_INFO_sRGB | PNG_INFO_iCCP | PNG_INFO_cHRM)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return PngRead::NotPlain;
  }
  if (!withinLimits(width, height)) {
    refuseTooLarge(width, height);
    png_destroy_read_struct(&png, &info, nullptr);
    return PngRead::Failed;
  }
  // Palette and small grey samples to 8 bits, a transparent colour to alpha, grey to RGB,
  // and full alpha where the picture has none.
  png_set_expand(png);
  if (!(colour & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  if (png_get_rowbytes(png, info) != rowBytes || !allocate(out->rgba, rowBytes * height)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return PngRead::Failed;
  }
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, out->rgba.data() + rowBytes * y, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return PngRead::Done;
}

// Each output pixel the average of a block of `factor` × `factor` pixels (fewer at the
// right and bottom edges).
Bitmap reduced(const Bitmap& source, int factor) {
  Bitmap out;
  out.width = (source.width + factor - 1) / factor;
  out.height = (source.height + factor - 1) / factor;
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y) {
    const int top = y * factor, bottom = std::min(top + factor, source.height);
    for (int x = 0; x < out.width; ++x) {
      const int left = x * factor, right = std::min(left + factor, source.width);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = top; sy < bottom; ++sy) {
        const auto* p = source.rgba.data() + (static_cast<std::size_t>(sy) * source.width + left) * 4;
        for (int sx = left; sx < right; ++sx, p += 4)
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
      }
      const unsigned count = static_cast<unsigned>((bottom - top) * (right - left));
      auto* d = out.rgba.data() + (static_cast<std::size_t>(y) * out.width + x) * 4;
      for (int c = 0; c < 4; ++c) d[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
    }
  }
  return out;
}

bool isJpeg(std::string_view b) { return b.size() > 3 && (unsigned char)b[0] == 0xFF && (unsigned char)b[1] == 0xD8; }
bool isPng(std::string_view b) { return b.size() > 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0; }

bool validBitmap(BitmapView b) {
  return b.width > 0 && b.height > 0 && b.rgba.size() == static_cast<std::size_t>(b.width) * b.height * 4;
}

bool encodeJpegInto(BitmapView bitmap, int quality, unsigned char** buffer, unsigned long* size) {
  jpeg_compress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpegErrorExit;
  error.manager.emit_message = jpegQuiet;
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, buffer, size);
  info.image_width = static_cast<JDIMENSION>(bitmap.width);
  info.image_height = static_cast<JDIMENSION>(bitmap.height);
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    auto row = const_cast<JSAMPROW>(bitmap.rgba.data() + static_cast<std::size_t>(info.next_scanline) * bitmap.width * 4);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

bool withinLimits(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

std::uint64_t mainThreadDecodes() { return mainDecodes.load(); }

std::optional<Bitmap> decode(std::string_view bytes, PixelSize fit, Origin origin) {
  if (base::RunLoop::isMainThread()) ++mainDecodes;
  Bitmap bitmap;
  if (isJpeg(bytes)) {
    // The decoder scales while it decodes; what it gives is final.
    if (!decodeJpegInto(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), fit, &bitmap))
      return std::nullopt;
    return validBitmap(bitmap) ? std::optional(std::move(bitmap)) : std::nullopt;
  }
  if (isPng(bytes)) {
    const PngRead read = origin == Origin::Bundle ? decodeBundlePngInto(bytes, &bitmap) : PngRead::NotPlain;
    if (read == PngRead::Failed) return std::nullopt;
    if (read == PngRead::NotPlain && !decodePngInto(bytes, &bitmap)) return std::nullopt;
    if (!validBitmap(bitmap)) return std::nullopt;
    if (!boxed(fit)) return bitmap;
    const int factor = std::min(fit.width > 0 ? bitmap.width / fit.width : bitmap.width,
                                fit.height > 0 ? bitmap.height / fit.height : bitmap.height);
    if (factor < 2) return bitmap;
    try {
      return reduced(bitmap, factor);
    } catch (const std::bad_alloc&) {
      return bitmap;
    }
  }
  return std::nullopt;
}

std::optional<PixelSize> pictureSize(std::string_view bytes) {
  PixelSize size;
  if (isJpeg(bytes)) {
    if (!decodeJpegInto(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), {}, nullptr, &size))
      return std::nullopt;
  } else if (isPng(bytes)) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    size = {static_cast<int>(std::min<png_uint_32>(image.width, kMaxSide + 1)),
            static_cast<int>(std::min<png_uint_32>(image.height, kMaxSide + 1))};
    png_image_free(&image);
  } else {
    return std::nullopt;
  }
  if (!withinLimits(size.width, size.height)) return std::nullopt;
  return size;
}

Bitmap resized(const Bitmap& source, PixelSize size) {
  if (!validBitmap(source) || size.width <= 0 || size.height <= 0) return {};
  const Bitmap* from = &source;
  Bitmap blocks;
  // Whole blocks first, so that the bilinear step never skips source pixels.
  const int factor = std::min(source.width / size.width, source.height / size.height);
  if (factor >= 2) {
    blocks = reduced(source, factor);
    from = &blocks;
  }
  if (from->width == size.width && from->height == size.height) return blocks.width ? blocks : source;
  Bitmap out;
  out.width = size.width;
  out.height = size.height;
  out.rgba.resize(static_cast<std::size_t>(size.width) * size.height * 4);
  // Bilinear in fixed point (8 bits of fraction), the columns' taps worked out once.
  struct Tap {
    std::size_t left, right;
    unsigned weight;
  };
  const auto taps = [](int from, int to) {
    std::vector<Tap> list(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
      const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, from - 1.0);
      const int low = static_cast<int>(at);
      list[static_cast<std::size_t>(i)] = {static_cast<std::size_t>(low), static_cast<std::size_t>(std::min(low + 1, from - 1)),
                                           static_cast<unsigned>(std::lround((at - low) * 256))};
    }
    return list;
  };
  const auto columns = taps(from->width, size.width);
  const auto rows = taps(from->height, size.height);
  // Separable: each source row the output needs is blended across once (16 bits a channel)
  // and kept while the rows below still need it; the sums are those of blending the four
  // pixels at once. Neighbouring source rows differ in parity, so each has a buffer.
  const std::size_t across = static_cast<std::size_t>(size.width) * 4;
  std::vector<std::uint16_t> blended[2] = {std::vector<std::uint16_t>(across), std::vector<std::uint16_t>(across)};
  std::size_t held[2] = {SIZE_MAX, SIZE_MAX};
  const std::size_t stride = static_cast<std::size_t>(from->width) * 4;
  auto blendedRow = [&](std::size_t sourceRow) -> const std::uint16_t* {
    const std::size_t slot = sourceRow & 1;
    std::uint16_t* sums = blended[slot].data();
    if (held[slot] == sourceRow) return sums;
    held[slot] = sourceRow;
    const std::uint8_t* line = from->rgba.data() + sourceRow * stride;
    for (const Tap& column : columns) {
      const std::uint8_t *a = line + column.left * 4, *b = line + column.right * 4;
      const unsigned fx = column.weight;
      for (int k = 0; k < 4; ++k) *sums++ = static_cast<std::uint16_t>(a[k] * (256 - fx) + b[k] * fx);
    }
    return blended[slot].data();
  };
  std::uint8_t* o = out.rgba.data();
  for (const Tap& row : rows) {
    const std::uint16_t* top = blendedRow(row.left);
    const std::uint16_t* bottom = blendedRow(row.right);
    const unsigned fy = row.weight;
    for (std::size_t i = 0; i < across; ++i)
      *o++ = static_cast<std::uint8_t>((top[i] * (256 - fy) + bottom[i] * fy + 32768) >> 16);
  }
  return out;
}

std::optional<Bitmap> decodeCovering(std::string_view bytes, PixelSize fit, Origin origin) {
  auto bitmap = decode(bytes, fit, origin);
  if (!bitmap || !boxed(fit)) return bitmap;
  const double factor = std::max(fit.width > 0 ? static_cast<double>(fit.width) / bitmap->width : 0.0,
                                 fit.height > 0 ? static_cast<double>(fit.height) / bitmap->height : 0.0);
  if (factor >= 1) return bitmap;
  const PixelSize cover{std::max({1, fit.width, static_cast<int>(std::ceil(bitmap->width * factor - 1e-9))}),
                        std::max({1, fit.height, static_cast<int>(std::ceil(bitmap->height * factor - 1e-9))})};
  if (cover.width >= bitmap->width && cover.height >= bitmap->height) return bitmap;
  try {
    return resized(*bitmap, cover);
  } catch (const std::bad_alloc&) {
    return bitmap;
  }
}

std::string encodeJpeg(BitmapView bitmap, int quality) {
  if (!validBitmap(bitmap)) return {};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::string out;
  if (encodeJpegInto(bitmap, quality, &buffer, &size)) out.assign(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

std::string encodePng(BitmapView bitmap) {
  if (!validBitmap(bitmap)) return {};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(bitmap.width);
  image.height = static_cast<png_uint_32>(bitmap.height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, bitmap.rgba.data(), 0, nullptr)) return {};
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, bitmap.rgba.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

}  // namespace ui::codec
