/*
 * Checks how pictures are made, scaled, encoded and found, using small synthetic images whose
 * colours reveal where each pixel came from. Pictures come from raw pixels, encoded bytes, files
 * or names in the bundle, and the lazy variants read only the size until someone asks for pixels.
 * The main-thread decode counter is read before and after to tell a header read from a real
 * decode. Named pictures pass through a shared cache and a shared bundle path, so the fixture for
 * them sets both up and clears them again.
 */
#include "ui/Image.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/Files.h"
#include "base/Paths.h"
#include "support/Sandbox.h"
#include "ui/ImageCodec.h"

namespace {

using ui::Image;

// A picture with detail everywhere, so JPEG quality makes a difference.
std::shared_ptr<const Image> noisy(int width, int height) {
  std::vector<std::uint8_t> rgba;
  // A fixed seed gives the same picture on each run, so size comparisons between encodings do not
  // vary.
  unsigned seed = 7;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Unsigned overflow wraps by definition, which this generator relies on. Only the top eight
      // bits are used below, as the low bits of such a sequence repeat quickly.
      seed = seed * 1103515245u + 12345u;
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5),
                               static_cast<std::uint8_t>(seed >> 24), 255});
    }
  return Image::withPixels(width, height, std::move(rgba));
}

// Three vertical bands: red for the left quarter, green for the middle half, blue for the right quarter.
std::shared_ptr<const Image> bands(int width, int height) {
  // The borders come from integer division. Width 200 gives red 0 to 49, green 50 to 149 and blue
  // 150 to 199; width 10 gives red 0 to 1, green 2 to 6 and blue 7 to 9.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (x < width / 4) {
        rgba.insert(rgba.end(), {255, 0, 0, 255});
      } else if (x < width * 3 / 4) {
        rgba.insert(rgba.end(), {0, 255, 0, 255});
      } else {
        rgba.insert(rgba.end(), {0, 0, 255, 255});
      }
    }
  return Image::withPixels(width, height, std::move(rgba));
}

// The test framework builds a new fixture for each test, so each one starts with a sandbox of its
// own.
struct ImageTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

TEST_F(ImageTest, JpegAtQualityZeroIsSmallerThanAtPointThreeAndBothDecodeToTheSameSize) {
  // Flat colour would compress to nearly the same length at either quality; the noise in the blue
  // channel is what makes the lengths differ.
  auto picture = noisy(64, 48);
  std::string smallest = picture->jpegData(0.0);
  std::string better = picture->jpegData(0.3);
  ASSERT_FALSE(smallest.empty());
  EXPECT_LT(smallest.size(), better.size());
  for (const std::string* bytes : {&smallest, &better}) {
    auto decoded = Image::withData(*bytes);
    EXPECT_EQ(decoded->pixelWidth(), 64);
    EXPECT_EQ(decoded->pixelHeight(), 48);
  }
}

TEST_F(ImageTest, PngRoundTripsEveryPixelWithAlpha) {
  // Alpha runs from 0 to 14 * 16 = 224. The first pixel is wholly transparent yet has green 255,
  // so a codec that multiplied colour by alpha would lose it and fail the comparison.
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 5 * 3; ++i)
    rgba.insert(rgba.end(), {static_cast<std::uint8_t>(i * 17), static_cast<std::uint8_t>(255 - i),
                             static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 16)});
  // The vector is passed as a copy, not moved, because the decoded pixels are compared with it at
  // the end.
  auto picture = Image::withPixels(5, 3, rgba);
  auto back = Image::withData(picture->pngData());
  ASSERT_EQ(back->pixelWidth(), 5);
  ASSERT_EQ(back->pixelHeight(), 3);
  EXPECT_EQ(back->rgba(), rgba);
}

TEST_F(ImageTest, ScaleAndCropCoversTheSizeAndKeepsTheMiddle) {
  // 200×100 to 100×100: the height factor (1.0) wins, the picture moves 50 points left.
  auto cropped = bands(200, 100)->scaledAndCroppedToSize({100, 100});
  ASSERT_EQ(cropped->pixelWidth(), 100);
  ASSERT_EQ(cropped->pixelHeight(), 100);
  EXPECT_EQ(cropped->scale(), 1.0);
  // With the cut at 50, these columns come from source columns 51, 100 and 148, all inside green
  // 50 to 149. Staying one pixel off each edge keeps blending at the band borders out of the
  // check.
  for (int x : {1, 50, 98}) {
    auto p = cropped->pixel(x, 50);
    EXPECT_EQ(p[1], 255) << "x " << x << " shows the green middle half";
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[2], 0);
  }
  // Growing a small picture: 10×20 to 40×40 scales by 4 and crops the height.
  auto grown = bands(10, 20)->scaledAndCroppedToSize({40, 40});
  // The factors are 40 / 10 = 4 and 40 / 20 = 2. The larger one covers the square, giving 40 by
  // 80, of which 20 rows go at the top and 20 at the bottom.
  EXPECT_EQ(grown->pixelWidth(), 40);
  EXPECT_EQ(grown->pixelHeight(), 40);
  // The two red source columns become columns 0 to 7, so column 2 is well clear of the border with
  // green.
  EXPECT_EQ(grown->pixel(2, 20)[0], 255) << "the left red band survives a vertical crop";

  // At two pixels a point the same square has twice the pixels and the same size in points.
  auto sharp = bands(200, 100)->scaledAndCroppedToSize({50, 50}, 2);
  // size() is in points and pixelWidth() in pixels: 50 points at scale 2 are 100 pixels, so the
  // source is cropped without being resized.
  EXPECT_EQ(sharp->size(), (ui::Size{50, 50}));
  EXPECT_EQ(sharp->pixelWidth(), 100);
  EXPECT_EQ(sharp->scale(), 2.0);
  EXPECT_EQ(sharp->pixel(1, 50)[1], 255) << "the same middle half, cut at the same place";
  EXPECT_EQ(sharp->pixel(98, 50)[1], 255);
}

// An album's file: its size comes from its first bytes (or the whole file when a large
// block stands before the header), its pixels only when something reads them.
TEST_F(ImageTest, AFileMadeLazilyHasItsHeadersSizeAndDecodesOnlyWhenRead) {
  const std::string jpeg = noisy(40, 30)->jpegData(0.8);
  // Two comment blocks of 40,000 bytes put the frame header beyond the first 64 KiB.
  std::string padded = jpeg.substr(0, 2);
  // A segment's length field has 16 bits and cannot exceed 65,535, so one block is not enough. Two
  // blocks with their markers add 80,004 bytes.
  for (int block = 0; block < 2; ++block) {
    // The length counts its own two bytes but not the marker, so 39,998 filler bytes follow. It is
    // written high byte first: 40,000 is 0x9C40.
    const std::size_t length = 40000;
    padded += "\xFF\xFE";
    padded += static_cast<char>((length >> 8) & 0xFF);
    padded += static_cast<char>(length & 0xFF);
    padded += std::string(length - 2, 'x');
  }
  // The first two bytes, the start marker, were copied before the loop; the rest of the file
  // follows the comment blocks, so the result is still a valid JPEG.
  padded += jpeg.substr(2);
  const auto folder = sandbox.home() / "tmp";
  ASSERT_TRUE(base::files::writeAtomically(folder / "plain.jpg", jpeg));
  ASSERT_TRUE(base::files::writeAtomically(folder / "padded.jpg", padded));
  ASSERT_TRUE(base::files::writeAtomically(folder / "text.jpg", "not a picture"));
  for (const char* name : {"plain.jpg", "padded.jpg"}) {
    SCOPED_TRACE(name);
    // Read anew for each file, since the previous turn of the loop has already added a decode.
    const auto decodes = ui::codec::mainThreadDecodes();
    auto lazy = Image::withContentsOfFileLazily(folder / name);
    EXPECT_EQ(lazy->size(), (ui::Size{40, 30}));
    EXPECT_EQ(ui::codec::mainThreadDecodes(), decodes) << "nothing decoded for the size";
    // Asking for the pixels is what triggers the decode, on the calling thread, so the counter
    // rises by exactly one.
    EXPECT_EQ(lazy->rgba().size(), 40u * 30u * 4u);
    EXPECT_EQ(ui::codec::mainThreadDecodes(), decodes + 1);
  }
  // The lazy file loader answers null when it finds no picture header, unlike
  // withContentsOfFile(), which returns an empty Image. Callers must check the pointer here.
  EXPECT_EQ(Image::withContentsOfFileLazily(folder / "text.jpg"), nullptr);
  EXPECT_EQ(Image::withContentsOfFileLazily(folder / "none.jpg"), nullptr);
}

TEST_F(ImageTest, ScaledToSizeStretchesToExactlyThatSize) {
  // The two factors differ, 0.25 across and 0.8 down, and nothing is cropped. The middle of the
  // result still falls in the green band.
  auto scaled = bands(200, 100)->scaledToSize({50, 80});
  EXPECT_EQ(scaled->size(), (ui::Size{50, 80}));
  EXPECT_EQ(scaled->pixel(25, 40)[1], 255);
}

TEST_F(ImageTest, CorruptTruncatedAndMissingPicturesAreEmptyNeverACrash) {
  std::string png = bands(8, 8)->pngData();
  std::string jpeg = bands(8, 8)->jpegData(0.8);
  // The inputs fail at different stages: no bytes, an unknown format, a PNG cut halfway, a JPEG
  // that ends in its headers, and a correct PNG signature followed by junk.
  std::vector<std::string> bad;
  bad.emplace_back();
  bad.emplace_back("not a picture");
  bad.push_back(png.substr(0, png.size() / 2));
  bad.push_back(jpeg.substr(0, 20));
  std::string signatureOnly(png.substr(0, 8));
  signatureOnly.append("junkjunk");
  bad.push_back(signatureOnly);
  // Emptiness carries through: the Image pointer is still valid, encoding gives an empty string
  // and scaling gives another empty picture, so callers can chain these calls without a check
  // between them.
  for (const auto& bytes : bad) {
    auto picture = Image::withData(bytes);
    EXPECT_TRUE(picture->isEmpty()) << bytes.size() << " bytes";
    EXPECT_TRUE(picture->jpegData(0.5).empty());
    EXPECT_TRUE(picture->pngData().empty());
    EXPECT_TRUE(picture->scaledAndCroppedToSize({10, 10})->isEmpty());
  }
  EXPECT_TRUE(Image::named("no_such_picture_anywhere")->isEmpty());
  EXPECT_TRUE(Image::withContentsOfFile(sandbox.home() / "missing.png")->isEmpty());
  // Two by two pixels need 16 bytes and only 3 are given.
  EXPECT_TRUE(Image::withPixels(2, 2, {1, 2, 3})->isEmpty()) << "too few bytes for the size";
}

// A file's picture laid out from its head: a thumbnail in a list knows its size at once.
TEST_F(ImageTest, AFilePictureLaidOutLazilyReadsItsHeaderOnlyAndDecodesWhenFirstRead) {
  const auto home = base::paths::home();
  const auto jpeg = home / "big.jpg";
  const auto png = home / "small.png";
  // Metadata before the frame header: the size lies beyond the first block read.
  std::string padded = noisy(30, 20)->jpegData(0.8);
  std::string comment = "\xFF\xFE";
  const std::string filler(65000, 'x');
  // The length field includes itself: 65,000 + 2 = 65,002, or 0xFDEA, which still fits its 16
  // bits.
  comment += static_cast<char>((filler.size() + 2) >> 8);
  comment += static_cast<char>((filler.size() + 2) & 0xFF);
  padded.insert(2, comment + filler);
  ASSERT_TRUE(base::files::writeAtomically(jpeg, padded));
  ASSERT_TRUE(base::files::writeAtomically(png, bands(8, 6)->pngData()));
  ASSERT_TRUE(base::files::writeAtomically(home / "text.jpg", "no picture"));

  const auto decodes = ui::codec::mainThreadDecodes();
  auto big = Image::withContentsOfFileLazily(jpeg);
  auto small = Image::withContentsOfFileLazily(png);
  ASSERT_TRUE(big && small);
  EXPECT_EQ(big->size(), (ui::Size{30, 20}));
  EXPECT_EQ(small->size(), (ui::Size{8, 6}));
  // Must stand before the pixel reads below, as those do decode.
  EXPECT_EQ(ui::codec::mainThreadDecodes(), decodes) << "nothing decoded to lay them out";
  // Exact equality holds because PNG is lossless. With 8 columns the red band covers columns 0 and
  // 1.
  EXPECT_EQ(small->pixel(0, 0), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(big->rgba().size(), 30u * 20u * 4u);

  EXPECT_EQ(Image::withContentsOfFileLazily(home / "text.jpg"), nullptr);
  EXPECT_EQ(Image::withContentsOfFileLazily(home / "missing.jpg"), nullptr);
  EXPECT_EQ(Image::withContentsOfFileLazily(home), nullptr) << "a folder";
}

// The base class is built first, so sandbox already exists when the bundle path is initialised
// from it.
struct BundleImageTest : ImageTest {
  std::filesystem::path bundle = sandbox.home() / "bundle";
  // Lays out one picture in the images folder with a scale suffix, one at the top of the bundle,
  // and one that is no picture. The cache is cleared last, so that nothing remembered from earlier
  // lookups answers for these files.
  void SetUp() override {
    base::files::writeAtomically(bundle / "images" / "dot@2x.png", bands(4, 4)->pngData());
    base::files::writeAtomically(bundle / "plain.jpg", bands(8, 6)->jpegData(1.0));
    base::files::writeAtomically(bundle / "broken.png", "garbage");
    base::Bundle::main().setResourcePath(bundle);
    Image::clearCache();
  }
  // The main bundle and the picture cache outlive the fixture, so both are reset or later tests
  // would see this folder and its pictures.
  void TearDown() override {
    base::Bundle::main().setResourcePath({});
    Image::clearCache();
  }
};

TEST_F(BundleImageTest, NamedPicturesFindTheDoubleScaleAndTheMissingExtension) {
  struct Case {
    std::string name;
    int pixels;
    double scale;
  };
  for (const auto& c : std::vector<Case>{{"dot", 4, 2}, {"dot.png", 4, 2}, {"plain", 8, 1}, {"plain.jpg", 8, 1}}) {
    auto picture = Image::named(c.name);
    ASSERT_FALSE(picture->isEmpty()) << c.name;
    EXPECT_EQ(picture->pixelWidth(), c.pixels) << c.name;
    EXPECT_EQ(picture->scale(), c.scale) << c.name;
    EXPECT_EQ(picture->size().width, c.pixels / c.scale) << c.name;
    EXPECT_EQ(picture->name(), c.name);
  }
  EXPECT_EQ(Image::named("dot"), Image::named("dot")) << "decoded once and shared";
  EXPECT_TRUE(Image::named("broken")->isEmpty());
  // The path would lead back to a file that exists, so an empty result shows that the name was
  // refused and not merely missing.
  EXPECT_TRUE(Image::named("../bundle/plain.jpg")->isEmpty()) << "names never leave the bundle";
}

TEST_F(BundleImageTest, ANameIsLookedUpInTheBundleOnceUntilTheCacheIsCleared) {
  // A miss is remembered too, which is why the file written next stays unseen until the cache is
  // cleared.
  EXPECT_TRUE(Image::named("late")->isEmpty());
  base::files::writeAtomically(bundle / "late@2x.png", bands(4, 4)->pngData());
  EXPECT_TRUE(Image::named("late")->isEmpty()) << "the bundle was looked into once";
  auto kept = Image::named("dot");
  // The cached picture no longer depends on its file, so the name still yields the same object
  // after the removal.
  std::filesystem::remove(bundle / "images" / "dot@2x.png");
  EXPECT_EQ(Image::named("dot"), kept);
  // Clearing forgets hits and misses alike: "late" is now found, and "dot", whose file is gone, is
  // not.
  Image::clearCache();
  EXPECT_EQ(Image::named("late")->pixelWidth(), 4);
  EXPECT_TRUE(Image::named("dot")->isEmpty());
  // Another bundle folder is another bundle.
  const std::filesystem::path other = sandbox.home() / "other";
  base::files::writeAtomically(other / "late.png", bands(8, 6)->pngData());
  // No clearCache() follows: the change of path alone must stop the old 4-pixel "late" from being
  // returned in place of the 8-pixel one.
  base::Bundle::main().setResourcePath(other);
  EXPECT_EQ(Image::named("late")->pixelWidth(), 8);
}

TEST_F(BundleImageTest, ResizableCopyRecordsItsCapsAndKeepsName) {
  auto dot = Image::named("dot");
  // The insets and the resizing mode belong to a new Image. Changing the cached one in place would
  // affect everyone else who asks for "dot".
  auto stretchable = dot->resizableImage({0, 0, 1, 1}, Image::ResizingMode::Stretch);
  EXPECT_TRUE(stretchable->isResizable());
  EXPECT_EQ(stretchable->capInsets(), (ui::EdgeInsets{0, 0, 1, 1}));
  EXPECT_EQ(stretchable->name(), "dot");
  EXPECT_FALSE(dot->isResizable()) << "the shared picture is not changed";
}

// A picture laid out long before it shows: its size at once, its pixels on first reading.
TEST_F(BundleImageTest, ALazyPictureHasItsSizeAtOnceAndDecodesWhenFirstRead) {
  for (const std::string name : {"dot", "plain"}) {
    SCOPED_TRACE(name);
    const auto decodes = ui::codec::mainThreadDecodes();
    // The lazy picture is asked for first, so a decode made by named() cannot be what supplies its
    // size.
    auto lazy = Image::namedLazily(name);
    auto decoded = Image::named(name);
    EXPECT_EQ(ui::codec::mainThreadDecodes(), decodes + 1) << "only named() decoded";
    EXPECT_EQ(lazy->name(), name);
    EXPECT_EQ(lazy->size(), decoded->size());
    EXPECT_EQ(lazy->scale(), decoded->scale());
    EXPECT_NE(lazy, decoded) << "never taken for the decoded picture";

    // This first read decodes the lazy picture on its own account; it does not borrow pixels from
    // the decoded one. The reads after it use the kept pixels, so the total is two decodes.
    EXPECT_EQ(lazy->rgba(), decoded->rgba());
    EXPECT_EQ(lazy->pixel(0, 0), decoded->pixel(0, 0));
    EXPECT_EQ(lazy->rgba(), decoded->rgba());
    EXPECT_EQ(ui::codec::mainThreadDecodes(), decodes + 2) << "decoded once, then kept";
  }
  // By name, a failed lazy lookup gives an empty Image, not the null that
  // withContentsOfFileLazily() returns.
  EXPECT_TRUE(Image::namedLazily("broken")->isEmpty());
  EXPECT_TRUE(Image::namedLazily("no_such_picture_anywhere")->isEmpty());
}

TEST_F(BundleImageTest, ALazyPictureWhoseFileStopsDecodingHasNoPixelsNeverACrash) {
  const std::string png = bands(8, 8)->pngData();
  base::files::writeAtomically(bundle / "cut.png", png);
  base::files::writeAtomically(bundle / "swapped.png", png);
  // Both headers are read here, fixing the size at 8 by 8 before the files change.
  auto cut = Image::namedLazily("cut");
  auto swapped = Image::namedLazily("swapped");
  ASSERT_EQ(cut->pixelWidth(), 8);
  // The files change before anything reads the pixels: one is cut short, the other is a
  // picture of another size.
  base::files::writeAtomically(bundle / "cut.png", png.substr(0, png.size() / 2));
  // This file decodes well, but as 4 by 4. Handing out its pixels under the recorded 8 by 8 would
  // let readers index past the end, so it counts as a failure.
  base::files::writeAtomically(bundle / "swapped.png", bands(4, 4)->pngData());
  for (const auto& picture : {cut, swapped}) {
    // A lazy picture can therefore be non-empty and still have no pixels. Code that walks rgba()
    // must check its length and not rely on isEmpty().
    EXPECT_FALSE(picture->isEmpty()) << "the size its header gave stays";
    EXPECT_TRUE(picture->rgba().empty());
    EXPECT_EQ(picture->pixel(1, 1), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(picture->pngData().empty());
    EXPECT_TRUE(picture->jpegData(0.5).empty());
    EXPECT_TRUE(picture->scaledToSize({2, 2})->isEmpty());
  }
}

}  // namespace
