#pragma once
// Camera-like pictures for the picture benchmarks, and the bare libjpeg-turbo encode they are
// measured against.

#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace bench {

// A photograph-like picture of `width` × `height` RGBA pixels: smooth gradients with some
// texture, so that the encoder works as it would on a camera's picture.
inline std::vector<std::uint8_t> photoPixels(int width, int height, int seed) {
  std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
  std::uint32_t noise = 2463534242u + std::uint32_t(seed);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      const std::size_t at = (std::size_t(y) * width + x) * 4;
      rgba[at] = std::uint8_t((x * 255 / width + seed * 20 + (noise & 15)) & 255);
      rgba[at + 1] = std::uint8_t((y * 255 / height + (noise >> 8 & 15)) & 255);
      rgba[at + 2] = std::uint8_t(((x + y) / 8 + seed * 7) & 255);
      rgba[at + 3] = 255;
    }
  return rgba;
}

// The size of the JPEG that bare libjpeg-turbo makes of the pixels at the codec's `quality` (1 to 100).
inline std::size_t bareJpegEncode(const std::vector<std::uint8_t>& rgba, int width, int height, int quality) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    auto row = const_cast<JSAMPROW>(rgba.data() + std::size_t(info.next_scanline) * width * 4);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return size;
}

}  // namespace bench
