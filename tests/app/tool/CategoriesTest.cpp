/*
 * Tests the helper functions for text, colours, view frames, pictures and file sizes, mostly by
 * comparing each result with a value worked out by hand. Many cases pin down how a helper reports
 * bad input, since these differ: an empty optional, an empty text, zero, opaque black or an empty
 * picture. Tests that need files write them under the sandbox's home, and the fixture puts the
 * process-wide settings back after each test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <filesystem>

#include "Tool/NSMutableStringExtension.h"
#include "Tool/NSStringExtension.h"
#include "Tool/NSStringValid.h"
#include "Tool/NSStringZV.h"
#include "Tool/UIColorExtension.h"
#include "Tool/UIColorHelper.h"
#include "Tool/UIImageSmall.h"
#include "Tool/UIImageZV.h"
#include "Tool/UIViewExtension.h"
#include "Tool/UIViewZV.h"
#include "base/Date.h"
#include "base/DateFormatter.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "media/BarcodeReader.h"
#include "support/Sandbox.h"
#include "ui/Device.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace fs = std::filesystem;
using ui::Color;

namespace {

struct CategoriesTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  // The system version, the resource path and the image cache outlive a test, so they are reset
  // here. The body runs before the sandbox member is destroyed, so the bundle no longer points
  // into its folder by then.
  ~CategoriesTest() override {
    ui::Device::current().reset();
    base::Bundle::main().setResourcePath({});
    ui::Image::clearCache();
  }
};

void expectColor(const std::optional<Color>& color, double red, double green, double blue, double alpha,
                 const std::string& what) {
  // Stops the helper before an empty optional is read. An ASSERT leaves only this function, so the
  // calling loop goes on to its next case.
  ASSERT_TRUE(color) << what;
  EXPECT_NEAR(color->red, red, 1e-9) << what;
  EXPECT_NEAR(color->green, green, 1e-9) << what;
  EXPECT_NEAR(color->blue, blue, 1e-9) << what;
  EXPECT_NEAR(color->alpha, alpha, 1e-9) << what;
}

// Pixels of one colour per band, `bands` bands side by side.
std::shared_ptr<const ui::Image> bands(int width, int height, const std::vector<std::array<std::uint8_t, 4>>& colors) {
  std::vector<std::uint8_t> rgba;
  // The width has to be a multiple of the number of colours: 10 pixels for 3 colours would give
  // bands of 3, and x = 9 would ask for a fourth colour.
  const int bandWidth = width / static_cast<int>(colors.size());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto& c = colors[static_cast<std::size_t>(x / bandWidth)];
      rgba.insert(rgba.end(), c.begin(), c.end());
    }
  return ui::Image::withPixels(width, height, std::move(rgba));
}

TEST_F(CategoriesTest, HexTextGivesColoursWithAlphaFirst) {
  // Three or four digits are doubled, so in "#8F00" alpha is 0x88 and red 0xFF. With eight digits
  // the first pair is alpha. A "#" is dropped wherever it stands, and without alpha digits the
  // colour is opaque.
  struct Case {
    const char* text;
    double red, green, blue, alpha;
  } cases[] = {
      {"#0dc3ce", 13 / 255.0, 195 / 255.0, 206 / 255.0, 1},
      {"0DC3CE", 13 / 255.0, 195 / 255.0, 206 / 255.0, 1},
      {"#0d#c3ce", 13 / 255.0, 195 / 255.0, 206 / 255.0, 1},
      {"#FFF", 1, 1, 1, 1},
      {"#8F00", 1, 0, 0, 0x88 / 255.0},
      {"#80FF0000", 1, 0, 0, 128 / 255.0},
  };
  for (const auto& c : cases)
    expectColor(UIColorExtension::colorWithHexString(c.text), c.red, c.green, c.blue, c.alpha, c.text);
  // Only 3, 4, 6 or 8 digits make a colour; 5, 0 and 7 give an empty result.
  for (const char* wrong : {"12345", "", "#", "#0dc3ce0"})
    EXPECT_FALSE(UIColorExtension::colorWithHexString(wrong)) << wrong;

  // The numbers are start, length and component: two characters from position 2 are "CD", 205 of
  // 255.
  EXPECT_DOUBLE_EQ(UIColorExtension::colorComponentFrom("ABCDEF", 2, 2, 1), 0xCD / 255.0);
  EXPECT_DOUBLE_EQ(UIColorExtension::colorComponentFrom("ABCDEF", 2, 1, 2), 0xCC / 255.0) << "one digit doubled";
  EXPECT_EQ(UIColorExtension::colorComponentFrom("ABCDEF", 2, 2, 4), 0) << "only components 0 to 3";

  // Components are cut, not rounded: 0.5 * 255 = 127.5 gives 127. Alpha stays a fraction with six
  // decimals.
  EXPECT_EQ(UIColorExtension::stringWithColor(Color::rgba(1, 0.5, 0, 0.25)), "[255,127,0,0.250000]");
  EXPECT_EQ(UIColorExtension::stringWithColor(std::nullopt), "");
}

TEST_F(CategoriesTest, RgbaTextPutsAlphaLastAndReadsAnythingElseAsOpaqueBlack) {
  expectColor(UIColorHelper::colorWithRGBA("#F00"), 1, 0, 0, 1, "#F00");
  // A single alpha digit is doubled as well: 0x88 / 255 = 136 / 255 = 8 / 15.
  expectColor(UIColorHelper::colorWithRGBA("#0F08"), 0, 1, 0, 8 / 15.0, "#0F08");
  expectColor(UIColorHelper::colorWithRGBA("#0dc3ce"), 13 / 255.0, 195 / 255.0, 206 / 255.0, 1, "#0dc3ce");
  expectColor(UIColorHelper::colorWithRGBA("#0dc3ce80"), 13 / 255.0, 195 / 255.0, 206 / 255.0, 128 / 255.0, "8");
  // Unlike colorWithHexString, this reader needs the leading "#" and answers bad text with opaque
  // black, so a caller can't tell an error from a real black.
  for (const char* wrong : {"0dc3ce", "#GGG", "#12345", ""})
    expectColor(UIColorHelper::colorWithRGBA(wrong), 0, 0, 0, 1, wrong);
  // The alpha argument wins over the one in the text: exactly 0.5, not 0x80 / 255, which is about
  // 0.502.
  expectColor(UIColorHelper::colorFromRGB("#0dc3ce80", 0.5), 13 / 255.0, 195 / 255.0, 206 / 255.0, 0.5, "alpha");
}

TEST_F(CategoriesTest, TextIsMeasuredAsALabelWouldShowIt) {
  EXPECT_EQ(NSStringExtension::heightForString("", {300, 1000}, ui::Font::systemFont(14)), ui::Rect());
  auto line = NSStringExtension::heightForString("abc", {300, 1000}, ui::Font::systemFont(14));
  // At 14 points each ASCII letter is 7 wide, so three take 21; a line is 1.2 times the font size
  // high, 16.8.
  EXPECT_EQ(line, ui::Rect(0, 0, 21, 14 * 1.2)) << "half an em per ASCII letter, one line";

  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "医";
  // A Chinese character is a full em wide: at 10 points ten fit into 100, so forty need four lines
  // of 12.
  auto wrapped = NSStringExtension::heightForString(forty, {100, 1000}, ui::Font::systemFont(10));
  EXPECT_DOUBLE_EQ(wrapped.height(), 4 * 12.0) << "ten characters a line";
  auto twoLines = NSStringExtension::heightForString(forty, {100, 1000}, ui::Font::systemFont(10), 2);
  EXPECT_DOUBLE_EQ(twoLines.height(), 2 * 12.0);
  // Only whole lines count: 30 has room for two lines of 12, while a third would need 36.
  EXPECT_DOUBLE_EQ(NSStringExtension::heightForString(forty, {100, 30}, ui::Font::systemFont(10)).height(), 24.0)
      << "the height limits the lines";

  EXPECT_GT(NSStringExtension::heightForString("abc", 14, 300), 14 * 1.2) << "measured with a line end after it";
}

TEST_F(CategoriesTest, BlankTextsAndEmoji) {
  EXPECT_TRUE(NSStringZV::empty(""));
  // The ideographic space U+3000 counts as blank too, not just the ASCII white space.
  EXPECT_TRUE(NSStringZV::empty(" \n\t\u3000"));
  EXPECT_FALSE(NSStringZV::empty("a"));
  EXPECT_FALSE(NSStringZV::empty(" 医 "));

  // The sign U+00A9 counts as emoji alone but not with a combining accent after it, and a digit
  // counts when U+20E3 follows. U+1F780 shows that not everything in the higher planes is taken
  // for emoji.
  struct Case {
    const char* text;
    bool emoji;
  } cases[] = {
      {"\u00A9", true},           {"\u00A9\u0301", false}, {"1\u20E3", true},  {"医生你好", false},
      {"ok \U0001F600", true},    {"\u263A", true},        {"\u2B50", true},   {"abc", false},
      {"\U0001F780", false},      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NSStringZV::stringContainsEmoji(c.text), c.emoji) << c.text;

  // Every character has to be Chinese: one Latin letter or space is enough to fail, and an empty
  // text fails as well.
  EXPECT_TRUE(NSStringValid::isChinese("医生"));
  EXPECT_FALSE(NSStringValid::isChinese("医生a"));
  EXPECT_FALSE(NSStringValid::isChinese("医 生"));
  EXPECT_FALSE(NSStringValid::isChinese(""));
}

TEST_F(CategoriesTest, ATextBecomesAQrCodeThatReadsBack) {
  auto code = NSStringZV::createQRCode("https://example.org/card?id=10086");
  ASSERT_FALSE(code->isEmpty());
  EXPECT_EQ(code->pixelWidth(), code->pixelHeight());
  // Enlarged eight times so that each module of the code covers several pixels before the reader
  // looks for it.
  auto large = code->scaledToSize({code->size().width * 8, code->size().height * 8});
  auto symbols = media::BarcodeReader::decode(*large);
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_EQ(symbols[0].text, "https://example.org/card?id=10086");
  // An empty text gives an empty picture, not a null pointer, so the result can be used without a
  // null check.
  EXPECT_TRUE(NSStringZV::createQRCode("")->isEmpty());
}

TEST_F(CategoriesTest, BytesInGb18030AndCutsThatKeepWholeCharacters) {
  // In GB18030 the Chinese character takes two bytes and the letter one, hence 3; UTF-8 would
  // count 4.
  EXPECT_EQ(NSStringExtension::byteCount("医a"), 3u);
  EXPECT_EQ(NSStringExtension::substringWithMaxByteCount("abcdefghij", 5), "abcde");
  // Three bytes hold one character of two; the second would end at byte 4, so it is left out
  // rather than split.
  EXPECT_EQ(NSStringExtension::substringWithMaxByteCount("医生们", 3), "医");
  EXPECT_EQ(NSStringExtension::substringWithMaxByteCount("医生们", 100), "医生们");
  // When not even the first character fits, the result is an empty optional, not an empty text.
  EXPECT_EQ(NSStringExtension::substringWithMaxByteCount("医生们", 1), std::nullopt);
}

TEST_F(CategoriesTest, DigestsBase64JsonAndTrimming) {
  EXPECT_EQ(NSStringExtension::stringDecodingByMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // The short form is the middle of the full digest: the 16 digits left after dropping 8 at either
  // end.
  EXPECT_EQ(NSStringExtension::md5StringFor16("abc"), "3cd24fb0d6963f7d");

  EXPECT_EQ(NSStringExtension::base64Encode(""), "");
  EXPECT_EQ(NSStringExtension::base64Encode("医"), "5Yy7");
  EXPECT_EQ(NSStringExtension::base64Decode("5Yy7"), "医");
  EXPECT_EQ(NSStringExtension::base64Decode("5Y\ny7 "), "医") << "characters outside the alphabet are skipped";
  EXPECT_EQ(NSStringExtension::base64Decode("YWJj=ZGVm"), "abc") << "\"=\" ends the input";
  EXPECT_EQ(NSStringExtension::base64Decode("/w=="), std::nullopt) << "0xFF is no UTF-8 text";

  EXPECT_EQ(NSStringExtension::objectFromJSONString(R"({"a":[1]})"), base::parseJson(R"({"a":[1]})"));
  // Text that is no JSON gives a null value instead of throwing.
  EXPECT_TRUE(NSStringExtension::objectFromJSONString("{nope").is_null());

  EXPECT_EQ(NSStringExtension::trim(" \n医生 \t"), "医生");
  // Invisible characters are trimmed as well: a direction mark, a Hangul filler, a soft hyphen and
  // a zero-width space.
  EXPECT_EQ(NSStringExtension::trim("\u200E\u3164医生\u00AD\u200B"), "医生");
  // trimString returns an empty optional when nothing is left after trimming, so blank input can
  // be told apart.
  EXPECT_EQ(NSStringExtension::trimString(" \n "), std::nullopt);
  EXPECT_EQ(NSStringExtension::trimString(" a "), "a");
  EXPECT_TRUE(NSStringExtension::contains("医生们", "生"));
  // The empty text counts as not contained, unlike std::string::find, which finds it at position
  // 0.
  EXPECT_FALSE(NSStringExtension::contains("医生们", ""));
  EXPECT_EQ(NSStringExtension::tokenString("<ab12 cd34 ef56>"), "ab12cd34ef56");

  std::string lines;
  NSMutableStringExtension::appendLine(lines, "第一");
  // An empty line still adds its line end, which is why the result closes with two.
  NSMutableStringExtension::appendLine(lines, "");
  EXPECT_EQ(lines, "第一\n\n");
}

TEST_F(CategoriesTest, PatternsCaptureCaseInsensitivelyAndABadPatternGivesNothing) {
  const std::string text = "Tel: 138, TEL: 139, tel:140";
  // The last argument is the capture group. The space in the pattern is optional, so "tel:140"
  // matches too.
  EXPECT_EQ(NSStringExtension::itemsForPattern(text, "tel: ?(\\d+)", 1),
            (std::vector<std::string>{"138", "139", "140"}));
  // Without a group number the whole match comes back, in the spelling it has in the text.
  EXPECT_EQ(NSStringExtension::itemsForPattern(text, "tel"), (std::vector<std::string>{"Tel", "TEL", "tel"}));
  EXPECT_EQ(NSStringExtension::itemForPattern(text, "tel: (\\d+)", 1), "138");
  EXPECT_EQ(NSStringExtension::itemForPatter(text, "fax"), "") << "no match";
  // A pattern that does not compile gives an empty optional; a valid one without a match gives an
  // empty text.
  EXPECT_EQ(NSStringExtension::itemForPatter(text, "(unclosed"), std::nullopt);
  EXPECT_EQ(NSStringExtension::itemsForPattern(text, "[z-a]"), std::nullopt);
}

TEST_F(CategoriesTest, DateTextsReadInTheDeviceTimeZone) {
  const std::string format = "yyyy-MM-dd HH:mm:ss";
  // The text is made with the same format and time zone that the helper reads with, so the
  // expected number holds wherever the test runs.
  auto text = base::DateFormatter(format).stringFromDate(base::Date(1431401343));
  EXPECT_EQ(NSStringExtension::timeIntervalFromString(text, format), 1431401343);
  EXPECT_EQ(NSStringExtension::timeIntervalFromString("12 May", format), 0);

  std::time_t now = static_cast<std::time_t>(base::Date::now().timeIntervalSince1970());
  std::tm local{};
  localtime_r(&now, &local);
  // The local variant adds the zone's offset from UTC in seconds, 28800 at UTC+8. It is the offset
  // in force now, not the one on the date in the text, so the test takes it from the current time.
  EXPECT_EQ(NSStringExtension::localTimeIntervalFromString(text, format), 1431401343.0 + local.tm_gmtoff);
}

TEST_F(CategoriesTest, FileAndFolderSizes) {
  auto folder = sandbox.home() / "sizes";
  fs::create_directories(folder / "inner");
  ASSERT_TRUE(base::files::writeAtomically(folder / "ten.bin", "0123456789"));
  ASSERT_TRUE(base::files::writeAtomically(folder / "inner" / "five.bin", "01234"));
  EXPECT_EQ(NSStringExtension::fileSizeAtPath1(folder / "ten.bin"), 10);
  EXPECT_EQ(NSStringExtension::fileSizeAtPath2(folder / "ten.bin"), 10);
  EXPECT_EQ(NSStringExtension::fileSizeAtPath1(folder / "missing"), 0);
  EXPECT_EQ(NSStringExtension::fileSizeAtPath2(folder / "missing"), 0);

  struct stat info {};
  ASSERT_EQ(::lstat((folder / "inner").c_str(), &info), 0);
  // A subfolder's own entry counts towards the total, and its size depends on the file system, so
  // it is measured instead of written as a number. The 15 is 10 + 5 bytes of files; the outermost
  // folder is not counted.
  const std::int64_t innerFolder = info.st_size;
  EXPECT_EQ(NSStringExtension::folderSizeAtPath1(folder), 15 + innerFolder);
  EXPECT_EQ(NSStringExtension::folderSizeAtPath2(folder), 15 + innerFolder);
  EXPECT_EQ(NSStringExtension::folderSizeAtPath3(folder), 15 + innerFolder);

  // A link counts its own size (its target's path), and a dangling one does not exist for the first measure.
  fs::create_symlink("ten.bin", folder / "link");
  fs::create_symlink("gone.bin", folder / "dangling");
  // A link's size is the length of its target's name: "ten.bin" has 7 characters, "gone.bin" has
  // 8.
  EXPECT_EQ(NSStringExtension::fileSizeAtPath2(folder / "link"), 7);
  EXPECT_EQ(NSStringExtension::fileSizeAtPath1(folder / "dangling"), 0);
  EXPECT_EQ(NSStringExtension::fileSizeAtPath2(folder / "dangling"), 8);
  // The first folder measure skips the dangling link as its file measure does, so it adds 7 where
  // the second adds 7 + 8. Both links lie outside the inner folder, so its measured size still
  // holds.
  EXPECT_EQ(NSStringExtension::folderSizeAtPath1(folder), 15 + innerFolder + 7);
  EXPECT_EQ(NSStringExtension::folderSizeAtPath2(folder), 15 + innerFolder + 7 + 8);
  EXPECT_EQ(NSStringExtension::_folderSizeAtPath(folder.c_str()), 15 + innerFolder + 7 + 8);
  EXPECT_EQ(NSStringExtension::folderSizeAtPath3(sandbox.home() / "nowhere"), 0);
  EXPECT_EQ(NSStringExtension::folderSizeAtPath1(sandbox.home() / "nowhere"), 0);
}

TEST_F(CategoriesTest, WordChangeColoursTheLeadingCharacters) {
  ui::Label label;
  NSStringExtension::wordChange(label, "医生你好", 3, 2, Color::blackColor(), Color::redColor());
  ASSERT_TRUE(label.attributedText());
  EXPECT_EQ(label.text(), "医生你好");
  // Index 1 is the last red character; index 2 carries no colour of its own.
  EXPECT_EQ(label.attributedText()->attributesAt(1).foregroundColor, Color::redColor());
  EXPECT_EQ(label.attributedText()->attributesAt(2).foregroundColor, std::nullopt);
}

TEST_F(CategoriesTest, FrameAccessorsChangeOnePartAndKeepTheRest) {
  auto view = ui::View::create({10, 20, 30, 40});
  EXPECT_EQ(UIViewExtension::x(*view), 10);
  EXPECT_EQ(UIViewExtension::y(*view), 20);
  EXPECT_EQ(UIViewZV::width(*view), 30);
  EXPECT_EQ(UIViewZV::height(*view), 40);
  // The centre is the origin plus half the size: 10 + 30 / 2 = 25 and 20 + 40 / 2 = 40.
  EXPECT_EQ(UIViewExtension::centerX(*view), 25);
  EXPECT_EQ(UIViewExtension::centerY(*view), 40);
  EXPECT_EQ(UIViewZV::size(*view), (ui::Size{30, 40}));

  // The setters below build on one another, so each expected frame includes the changes made
  // before it.
  UIViewExtension::setX(*view, 5);
  EXPECT_EQ(view->frame(), ui::Rect(5, 20, 30, 40));
  UIViewZV::setY(*view, 0);
  UIViewZV::setWidth(*view, 50);
  EXPECT_EQ(view->frame(), ui::Rect(5, 0, 50, 40));
  UIViewExtension::setHeight(*view, 10);
  UIViewExtension::setSize(*view, {20, 20});
  EXPECT_EQ(view->frame(), ui::Rect(5, 0, 20, 20));
  UIViewZV::setCenterX(*view, 100);
  UIViewExtension::setCenterY(*view, 50);
  // Setting a centre moves the origin and keeps the size: 100 - 20 / 2 = 90 and 50 - 20 / 2 = 40.
  EXPECT_EQ(view->frame(), ui::Rect(90, 40, 20, 20));
}

TEST_F(CategoriesTest, PicturesByNameTakeTheOlderVariantOnlyOnOlderSystems) {
  auto bundle = sandbox.home() / "bundle";
  fs::create_directories(bundle);
  auto write = [&](const std::string& name, int width) {
    ASSERT_TRUE(base::files::writeAtomically(bundle / name, bands(width, 20, {{1, 2, 3, 255}})->pngData()));
  };
  // Each file has a width of its own, so the width of a loaded picture tells which file it came
  // from.
  write("tab_home.png", 10);
  write("tab_home_os7.png", 30);
  write("back.png", 40);
  base::Bundle::main().setResourcePath(bundle);
  // Clears pictures loaded by name earlier, which could otherwise come back in place of the files
  // just written.
  ui::Image::clearCache();

  EXPECT_EQ(UIImageZV::imageWithName("tab_home")->pixelWidth(), 10);
  ui::Device::current().setSystemVersion("7.1");
  EXPECT_EQ(UIImageZV::imageWithName("tab_home")->pixelWidth(), 30);
  EXPECT_EQ(UIImageZV::imageWithName("back")->pixelWidth(), 40) << "no variant: the picture itself";

  // The caps are fractions of the picture's size: 40 * 0.25 = 10 from the left and 20 * 0.5 = 10
  // from the top.
  auto stretchable = UIImageZV::resizableImageWithName("back", 0.25, 0.5);
  EXPECT_TRUE(stretchable->isResizable());
  EXPECT_EQ(stretchable->capInsets().left, 10);
  EXPECT_EQ(stretchable->capInsets().top, 10);
  // Without fractions the caps are half the size. Version 7.1 is still set, so the 30-wide variant
  // is loaded and the left cap is 15.
  auto halves = UIImageZV::resizableImageWithName("tab_home");
  EXPECT_EQ(halves->capInsets().left, 15) << "30 points wide on this system";
}

TEST_F(CategoriesTest, ScalingCoversTheTargetAndCropsTheMiddle) {
  const std::array<std::uint8_t, 4> a{255, 0, 0, 255}, b{0, 255, 0, 255}, c{0, 0, 255, 255}, d{9, 9, 9, 255};
  // Four bands of 50 pixels. Covering 100 x 100 needs the larger of the scales 0.5 and 1, so the
  // picture keeps its size and only x 50 to 149 shows: the second and third bands.
  auto wide = bands(200, 100, {a, b, c, d});
  auto square = UIImageSmall::imageByScalingAndCroppingForSize(wide, {100, 100});
  ASSERT_EQ(square->pixelWidth(), 100);
  ASSERT_EQ(square->pixelHeight(), 100);
  EXPECT_EQ(square->pixel(0, 50), b) << "drawn at x -50: the outer quarters are cut off";
  EXPECT_EQ(square->pixel(99, 50), c);
  EXPECT_TRUE(UIImageSmall::imageByScalingAndCroppingForSize(nullptr, {10, 10})->isEmpty());

  media::PhotoLibrary::Picture asset{"Photo 1", bands(400, 200, {a})};
  // The limit applies to the longer side: 400 x 200 becomes 100 x 50, keeping its proportions.
  auto thumbnail = UIImageSmall::thumbnailForAsset(asset, 100);
  ASSERT_TRUE(thumbnail);
  EXPECT_EQ(thumbnail->pixelWidth(), 100);
  EXPECT_EQ(thumbnail->pixelHeight(), 50);
  EXPECT_EQ(UIImageSmall::thumbnailForAsset(asset, 1000)->pixelWidth(), 400) << "never enlarged";
  // An asset without a picture gives a null pointer, whereas the cropping function above answers
  // null with an empty picture.
  EXPECT_EQ(UIImageSmall::thumbnailForAsset({"none", nullptr}, 100), nullptr);
}

}  // namespace
