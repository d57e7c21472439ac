#pragma once
// A picture: RGBA pixels with a size in points and a scale (2 for "@2x" resources).
// Pictures never change once made; scaling, cropping and cap insets give new ones.
// A missing resource or undecodable bytes give an empty picture, never a crash.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Geometry.h"

namespace ui {

class Image {
 public:
  enum class ResizingMode { Tile, Stretch };

  // A picture of the resource bundle by name, looked up in the bundle and its images/
  // folder: "name@2x.png", "name.png", "name@2x.jpg", "name.jpg", then the name as given
  // ("name.png" also tries "name@2x.png" first). Pictures are decoded once and shared.
  static std::shared_ptr<const Image> named(const std::string& name);
  // The same picture decoded on the image pipeline's queue, for a large one no screen needs
  // at once: the completion runs on the main run loop (at once when it was decoded before)
  // with the picture, empty when there is none.
  static void loadNamed(const std::string& name, std::function<void(std::shared_ptr<const Image>)> completion);
  // The same picture laid out before it shows: its size comes from the file's header at
  // once, its pixels are decoded the first time something reads them. Never shared, so
  // that named() and loadNamed() still give decoded pictures.
  static std::shared_ptr<const Image> namedLazily(const std::string& name);
  // A picture file made the same way: its size from the file's first bytes at once, its
  // pixels decoded the first time something reads them. Empty for a file that is no
  // picture (the caller says what it was for in the log).
  static std::shared_ptr<const Image> withContentsOfFileLazily(const std::filesystem::path& path);
  // JPEG or PNG bytes. A picture beyond the codec's limits is empty.
  static std::shared_ptr<const Image> withData(std::string_view bytes, double scale = 1.0);
  // JPEG or PNG bytes for a view of `shownAt` points on a screen of `screenScale` pixels a
  // point: a larger picture is decoded scaled down to the smallest size that covers the
  // view (a zero side leaves that direction free).
  static std::shared_ptr<const Image> withData(std::string_view bytes, Size shownAt, double screenScale);
  static std::shared_ptr<const Image> withContentsOfFile(const std::filesystem::path& path);
  // `rgba` holds width × height × 4 bytes, rows top first; anything else gives an empty picture.
  static std::shared_ptr<const Image> withPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                                 double scale = 1.0);
  static std::shared_ptr<const Image> empty();
  // Forgets the decoded resources and where named pictures were found (a memory warning,
  // or a test that swaps the bundle or adds to it).
  static void clearCache();

  bool isEmpty() const { return width_ == 0 || height_ == 0; }
  // The resource name it was loaded by; empty for pictures made from bytes or pixels.
  const std::string& name() const { return name_; }
  Size size() const { return {width_ / scale_, height_ / scale_}; }
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  double scale() const { return scale_; }
  // The pixels (a lazily made picture decodes them now); none when its file no longer decodes.
  const std::vector<std::uint8_t>& rgba() const;
  // One pixel as {r, g, b, a}; zero outside the picture.
  std::array<std::uint8_t, 4> pixel(int x, int y) const;

  // JPEG bytes at a quality from 0.0 (smallest file) to 1.0 (best), alpha dropped; empty for an empty picture.
  std::string jpegData(double quality) const;
  // PNG bytes with alpha; empty for an empty picture.
  std::string pngData() const;

  // The picture drawn into `size` points at scale 1.
  std::shared_ptr<const Image> scaledToSize(Size size) const;
  // Scaled to cover `size` and cropped to it, centred, at `scale` pixels a point.
  std::shared_ptr<const Image> scaledAndCroppedToSize(Size size, double scale = 1) const;
  // The same pixels, stretchable outside the cap insets (recorded for a renderer).
  std::shared_ptr<const Image> resizableImage(EdgeInsets capInsets, ResizingMode mode = ResizingMode::Tile) const;
  bool isResizable() const { return resizable_; }
  const EdgeInsets& capInsets() const { return capInsets_; }
  ResizingMode resizingMode() const { return resizingMode_; }

  Image(int width, int height, std::shared_ptr<const std::vector<std::uint8_t>> pixels, double scale);

 private:
  struct Pending;
  // Width × height × 4 bytes, or null: an empty picture, or a lazy one whose file no
  // longer decodes to the size its header gave.
  const std::vector<std::uint8_t>* pixels() const;
  // This picture under a resource name and scale, kept in the cache of named pictures
  // (the one already there if another decode came first).
  std::shared_ptr<const Image> asNamed(const std::string& name, const std::string& key, double scale) const;
  // Draws this picture into a new width × height bitmap at `origin` with `factor` pixels
  // per source point; the new picture has `scale` pixels a point.
  std::shared_ptr<const Image> render(int width, int height, Point origin, double factorX, double factorY,
                                      double scale = 1) const;
  // A picture of `path` whose pixels are decoded when first read.
  static std::shared_ptr<const Image> lazily(const std::filesystem::path& path, int width, int height, double scale,
                                             const std::string& name);

  int width_ = 0;
  int height_ = 0;
  double scale_ = 1;
  std::shared_ptr<const std::vector<std::uint8_t>> pixels_;
  std::shared_ptr<Pending> pending_;  // a lazy picture's file, until read
  std::string name_;
  bool resizable_ = false;
  EdgeInsets capInsets_;
  ResizingMode resizingMode_ = ResizingMode::Tile;
};

}  // namespace ui
