/*
 * Checks codes in both directions: pictures are made by QRCodeEncoder or drawn module by module by
 * `ean13` and `code39`, then read by BarcodeReader, directly or through a running CodeScanner. The
 * two drawing helpers build a row of dark and light modules, stretch it to a picture and leave the
 * reading to the code under test. Scanners take what the static CodeScanner::present shows them
 * and pass it to their delegate when the main loop runs, so those tests present first, run pending
 * work and then look at `Seen`. The fixture's Sandbox surrounds each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/RunLoop.h"
#include "media/BarcodeReader.h"
#include "media/Camera.h"
#include "media/CodeScanner.h"
#include "media/CodeScannerDelegate.h"
#include "media/QRCodeEncoder.h"
#include "support/Sandbox.h"
#include "ui/Image.h"

using media::BarcodeReader;
using media::CodeScanner;
using media::GrayImage;
using media::QRCodeEncoder;
using media::Symbol;
using media::Symbology;

namespace {

struct CodeTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

// Draws an EAN-13 barcode: bars two pixels a module, ten modules of quiet zone.
GrayImage ean13(const std::string& digits) {
  // Left-hand patterns by digit. The right-hand pattern is the complement and the G pattern is
  // that one reversed, so a single table is enough: 0 is 0001101 on the left, 1110010 on the right
  // and 0100111 as G.
  static const char* kL[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                             "0110001", "0101111", "0111011", "0110111", "0001011"};
  // The first digit has no bars of its own: it is told by which of the next six digits use G. For
  // 6901234567892 the row is LGGGLL, so 9, 3 and 4 are drawn as L and 0, 1 and 2 as G.
  static const char* kParity[] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                  "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
  auto r = [](int d) {
    std::string code = kL[d];
    for (char& c : code) c = c == '0' ? '1' : '0';
    return code;
  };
  auto g = [&](int d) {
    std::string code = r(d);
    return std::string(code.rbegin(), code.rend());
  };
  // Guard bars, six digits of 7 modules, the middle guard, six more digits and the closing guard:
  // 3 + 42 + 5 + 42 + 3 = 95 modules. The thirteenth digit is drawn as given, so the caller must
  // supply a correct check digit.
  std::string modules = "101";
  const int first = digits[0] - '0';
  for (int i = 1; i <= 6; ++i) modules += kParity[first][i - 1] == 'L' ? kL[digits[i] - '0'] : g(digits[i] - '0');
  modules += "01010";
  for (int i = 7; i <= 12; ++i) modules += r(digits[i] - '0');
  modules += "101";
  const int quiet = 10, scale = 2, height = 60;
  // 95 modules and two quiet zones of 10, at two pixels each, make 230 pixels. Only dark modules
  // are painted below; the rest keeps the picture's initial fill.
  GrayImage image(static_cast<int>(modules.size() + 2 * quiet) * scale, height);
  for (std::size_t m = 0; m < modules.size(); ++m)
    if (modules[m] == '1')
      for (int y = 0; y < height; ++y)
        for (int s = 0; s < scale; ++s) image.at(static_cast<int>((m + quiet) * scale + s), y) = 0;
  return image;
}

// Draws a Code 39 barcode of `text` between its start and stop characters: narrow elements
// two pixels, wide ones three times that, a narrow gap between characters.
GrayImage code39(const std::string& text) {
  // Each character: its five bars and four spaces, 1 for wide.
  auto pattern = [](char c) -> std::pair<std::string, std::string> {
    // The place of a character in its group picks the bars and the group picks the spaces. "C" is
    // at index 2 of the second group, so its bars are 11000 and its spaces 0010.
    static const char* kBars[] = {"10001", "01001", "11000", "00101", "10100",
                                  "01100", "00011", "10010", "01010", "00110"};
    static const std::pair<const char*, const char*> kGroups[] = {
        {"1234567890", "0100"}, {"ABCDEFGHIJ", "0010"}, {"KLMNOPQRST", "0001"}, {"UVWXYZ-. *", "1000"}};
    for (const auto& [members, spaces] : kGroups)
      if (const char* at = std::strchr(members, c); at && c)
        return {kBars[at - members], spaces};
    // These four have narrow bars throughout and three wide spaces, so they do not fit the scheme
    // above.
    static const std::pair<char, const char*> kSpecial[] = {{'$', "1110"}, {'/', "1101"}, {'+', "1011"}, {'%', "0111"}};
    for (const auto& [special, spaces] : kSpecial)
      if (special == c) return {"00000", spaces};
    // A character outside the tables has no pattern, so `text` must be made of those in them;
    // lower case letters are not.
    return {"", ""};
  };
  std::vector<bool> modules;  // true: dark
  const std::string framed = "*" + text + "*";
  for (std::size_t i = 0; i < framed.size(); ++i) {
    const auto [bars, spaces] = pattern(framed[i]);
    // Bars and spaces alternate, beginning and ending with a bar: element 3 is the space at index
    // 1. Three wide elements and six narrow ones make 15 modules a character.
    for (int e = 0; e < 9; ++e) {
      const bool bar = e % 2 == 0;
      const bool wide = (bar ? bars[static_cast<std::size_t>(e / 2)] : spaces[static_cast<std::size_t>(e / 2)]) == '1';
      modules.insert(modules.end(), wide ? 3 : 1, bar);
    }
    // Without this light module the last bar of one character would run into the first bar of the
    // next. None follows the final character.
    if (i + 1 < framed.size()) modules.push_back(false);
  }
  const int quiet = 20, scale = 2, height = 60;
  // "CODE39W" with its two asterisks is 9 characters: 9 * 15 + 8 gaps = 143 modules, and with the
  // quiet zones 183, or 366 pixels.
  GrayImage image(static_cast<int>(modules.size() + 2 * quiet) * scale, height);
  for (std::size_t m = 0; m < modules.size(); ++m)
    if (modules[m])
      for (int y = 0; y < height; ++y)
        for (int s = 0; s < scale; ++s) image.at(static_cast<int>((m + quiet) * scale + s), y) = 0;
  return image;
}

TEST_F(CodeTest, QRPictureMadeByTheEncoderReadsBackToTheSameText) {
  // Short ASCII, an address with characters that are easily escaped by mistake, multi-byte text,
  // and a length that needs a much larger code.
  const std::string texts[] = {"hello", "http://127.0.0.1:8080/app/1.1/doctor?id=42&x=%20y", "扫一扫：医生名片",
                               std::string(500, 'a')};
  for (const auto& text : texts) {
    GrayImage picture = QRCodeEncoder::encode(text, 4);
    ASSERT_TRUE(picture.isValid()) << text;
    EXPECT_EQ(picture.width, picture.height);
    EXPECT_EQ(picture.at(0, 0), 0xFF) << "quiet zone is white";
    // The whole list is compared, so reading the same code twice would fail too.
    EXPECT_EQ(BarcodeReader::decode(picture), (std::vector<Symbol>{{Symbology::QRCode, text}})) << text;
  }
}

TEST_F(CodeTest, EncoderScalesModulesAndRefusesWhatNoCodeHolds) {
  // At one pixel a module the width is the number of modules plus a quiet zone on both sides,
  // which makes the pixel positions below module positions.
  GrayImage small = QRCodeEncoder::encode("1", 1);
  ASSERT_TRUE(small.isValid());
  EXPECT_EQ(small.width, 21 + 2 * QRCodeEncoder::kQuietZone) << "version 1 is 21 modules";
  EXPECT_EQ(QRCodeEncoder::encode("1", 3).width, 3 * small.width);
  EXPECT_EQ(small.at(QRCodeEncoder::kQuietZone, QRCodeEncoder::kQuietZone), 0) << "finder pattern corner is dark";
  EXPECT_FALSE(QRCodeEncoder::encode("", 4).isValid());
  EXPECT_FALSE(QRCodeEncoder::encode("x", 0).isValid());
  // The largest QR code holds 2953 bytes at level L and 1273 at level H. So 3000 is too much for
  // any level, while 2400 is refused because of the level asked for.
  EXPECT_FALSE(QRCodeEncoder::encode(std::string(3000, 'x'), 1).isValid());
  EXPECT_FALSE(QRCodeEncoder::encode(std::string(2400, 'x'), 1, QRCodeEncoder::Level::H).isValid())
      << "level H holds far less than level L";
}

TEST_F(CodeTest, PicturesWithoutACodeOrThatAreNotPicturesReadAsNothing) {
  EXPECT_TRUE(BarcodeReader::decode(GrayImage(200, 200, 0xFF)).empty()) << "blank";
  GrayImage noise(200, 200);
  // A fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (auto& p : noise.pixels) p = static_cast<std::uint8_t>(random());
  EXPECT_TRUE(BarcodeReader::decode(noise).empty()) << "noise";
  GrayImage lying = QRCodeEncoder::encode("x", 4);
  // The pixel buffer stays as it was, so width times height is now larger than the buffer; the
  // reader has to compare the two before it indexes by them.
  lying.width += 1;
  EXPECT_TRUE(BarcodeReader::decode(lying).empty()) << "sizes that disagree with the pixels";
  EXPECT_TRUE(BarcodeReader::decode(GrayImage()).empty());
}

TEST_F(CodeTest, LinearBarcodesReadAndKindsCanBeLeftOut) {
  GrayImage bars = ean13("6901234567892");
  EXPECT_EQ(BarcodeReader::decode(bars), (std::vector<Symbol>{{Symbology::EAN13, "6901234567892"}}));
  EXPECT_TRUE(BarcodeReader::decode(bars, {Symbology::QRCode, Symbology::Code128}).empty());
  EXPECT_TRUE(BarcodeReader::decode(QRCodeEncoder::encode("x", 4), {Symbology::EAN13}).empty());
  // An empty list of kinds means none, not all.
  EXPECT_TRUE(BarcodeReader::decode(bars, {}).empty());
}

// "CODE39" sums to 75, 75 mod 43 = 32: "W"; "12345" to 15: "F"; "$/+" to 120, mod 43 34: "Y".
TEST_F(CodeTest, TheMod43CheckCharacterIsTheLastOneWhenItChecksTheOthers) {
  // "00" passes because a sum of 0 stands for the character "0". "CODE39X" has the wrong check,
  // lower case letters have no value in the sum, and "W" alone has nothing before it that sums to
  // 32.
  const struct {
    std::string code;
    std::optional<std::string> data;
  } cases[] = {{"CODE39W", "CODE39"}, {"12345F", "12345"}, {"$/+Y", "$/+"}, {"00", "0"},
               {"CODE39X", std::nullopt}, {"code39W", std::nullopt}, {"W", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(media::withoutMod43Check(c.code), c.data) << c.code;
}

TEST_F(CodeTest, Code39IsReadWithOrWithoutItsMod43CheckAsTheKindsAsked) {
  using Kinds = std::vector<Symbology>;
  // The same bars can be read in two ways. When both kinds are asked for, a matching check wins
  // and gives one symbol without the check character; when it does not match, the plain reading
  // keeps the whole text. Asked for the checked kind alone, a wrong check gives nothing.
  const struct {
    const char* drawn;
    Kinds kinds;
    std::vector<Symbol> read;
  } cases[] = {
      {"CODE39W", {Symbology::Code39Mod43}, {{Symbology::Code39Mod43, "CODE39"}}},
      {"CODE39W", {Symbology::Code39}, {{Symbology::Code39, "CODE39W"}}},
      {"CODE39W", {Symbology::Code39, Symbology::Code39Mod43}, {{Symbology::Code39Mod43, "CODE39"}}},
      {"12345F", media::allSymbologies(), {{Symbology::Code39Mod43, "12345"}}},
      {"CODE39X", {Symbology::Code39Mod43}, {}},
      {"CODE39X", {Symbology::Code39, Symbology::Code39Mod43}, {{Symbology::Code39, "CODE39X"}}},
      {"CODE39W", {Symbology::QRCode, Symbology::EAN13}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.drawn) + " as " + std::to_string(c.kinds.size()) + " kinds");
    EXPECT_EQ(BarcodeReader::decode(code39(c.drawn), c.kinds), c.read);
  }
  EXPECT_EQ(media::toString(Symbology::Code39Mod43), "Code 39 mod 43");
}

TEST_F(CodeTest, QRPicturesSurviveThePictureFormatsAndPicturesThatAreNotPicturesReadAsNothing) {
  auto picture = QRCodeEncoder::encodeImage("http://127.0.0.1:8080/card?did=7", 200, 2);
  ASSERT_FALSE(picture->isEmpty());
  // The side is in points, not pixels: at scale 2 there are twice as many pixels across.
  EXPECT_LE(picture->size().width, 200);
  EXPECT_GT(picture->size().width, 150) << "modules stay whole pixels, so a little under the side";
  EXPECT_EQ(picture->scale(), 2);
  const std::vector<Symbol> expected{{Symbology::QRCode, "http://127.0.0.1:8080/card?did=7"}};
  EXPECT_EQ(BarcodeReader::decode(*picture), expected);
  EXPECT_EQ(BarcodeReader::decode(*ui::Image::withData(picture->pngData())), expected);
  // JPEG blurs the edges between modules, so unlike the PNG this copy no longer has the exact
  // pixels that were encoded.
  EXPECT_EQ(BarcodeReader::decode(*ui::Image::withData(picture->jpegData(0.7))), expected);

  // A transparent picture reads as white paper, so dark modules drawn with alpha still read.
  GrayImage gray = QRCodeEncoder::encode("alpha", 4);
  std::vector<std::uint8_t> rgba;
  // The colour is black everywhere and the modules live in the alpha: dark 0 becomes 255, opaque,
  // and white 255 becomes 0. A reader that ignored alpha would see a solid black square.
  for (auto p : gray.pixels) rgba.insert(rgba.end(), {0, 0, 0, static_cast<std::uint8_t>(255 - p)});
  auto transparent = ui::Image::withPixels(gray.width, gray.height, std::move(rgba));
  EXPECT_EQ(BarcodeReader::decode(*transparent), (std::vector<Symbol>{{Symbology::QRCode, "alpha"}}));

  // Data that cannot be read still gives a picture object, which is dereferenced here, and not
  // null.
  EXPECT_TRUE(BarcodeReader::decode(*ui::Image::withData("GIF89a not a picture we read")).empty());
  EXPECT_TRUE(BarcodeReader::decode(*ui::Image::empty()).empty());
  EXPECT_TRUE(QRCodeEncoder::encodeImage("", 100)->isEmpty());
  EXPECT_TRUE(QRCodeEncoder::encodeImage("x", 0)->isEmpty());
}

// Joins the lists from separate calls into one, so the tests check the order and number of codes,
// not how they were grouped.
struct Seen : media::CodeScannerDelegate {
  std::vector<Symbol> codes;
  void scannerDidOutputCodes(CodeScanner&, const std::vector<Symbol>& c) override {
    codes.insert(codes.end(), c.begin(), c.end());
  }
};

TEST_F(CodeTest, RunningScannerReportsFedCodesOfItsKindsOnTheMainQueue) {
  media::Camera::setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  auto scanner = CodeScanner::create();
  auto seen = std::make_shared<Seen>();
  scanner->setDelegate(seen);
  scanner->setTypes({Symbology::QRCode, Symbology::EAN13});
  // Nothing is kept for later: this code is absent from the list checked after the scanner has
  // started.
  EXPECT_FALSE(CodeScanner::present(Symbology::QRCode, "before start")) << "no scanner runs to see it";
  EXPECT_FALSE(CodeScanner::anyRunning());
  scanner->startRunning();
  EXPECT_TRUE(CodeScanner::anyRunning());
  EXPECT_TRUE(CodeScanner::present(Symbology::QRCode, "http://example.test/card"));
  // Of the five things presented while the scanner runs, this one is left out for its kind and the
  // blank 50 by 50 picture for having no code, so three are reported.
  CodeScanner::present(Symbology::Code128, "not asked for");
  CodeScanner::present(QRCodeEncoder::encode("from a picture", 4));
  CodeScanner::present(*QRCodeEncoder::encodeImage("from a ui picture", 120));
  CodeScanner::present(GrayImage(50, 50));
  // Presenting does not call the delegate directly; delivery waits for the main loop.
  EXPECT_TRUE(seen->codes.empty());
  base::RunLoop::main().runPending();
  EXPECT_EQ(seen->codes, (std::vector<Symbol>{{Symbology::QRCode, "http://example.test/card"},
                                              {Symbology::QRCode, "from a picture"},
                                              {Symbology::QRCode, "from a ui picture"}}));
  scanner->stopRunning();
  EXPECT_FALSE(CodeScanner::anyRunning());
  CodeScanner::present(Symbology::QRCode, "after stop");
  base::RunLoop::main().runPending();
  EXPECT_EQ(seen->codes.size(), 3u);
}

// One picture goes to two running scanners, each with its own kinds. Their kinds are not pooled: a
// single decode with both would give the checked reading alone, whereas here the plain scanner
// still gets "CODE39W".
TEST_F(CodeTest, EachScannerReadsAPictureForItsOwnKinds) {
  media::Camera::setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  const struct {
    Symbology kind;
    Symbol seen;
  } cases[] = {{Symbology::Code39, {Symbology::Code39, "CODE39W"}},
               {Symbology::Code39Mod43, {Symbology::Code39Mod43, "CODE39"}}};
  // Keeps the scanners and their delegates alive until the picture has been delivered.
  std::vector<std::shared_ptr<CodeScanner>> scanners;
  std::vector<std::shared_ptr<Seen>> seen;
  for (const auto& c : cases) {
    scanners.push_back(CodeScanner::create());
    seen.push_back(std::make_shared<Seen>());
    scanners.back()->setDelegate(seen.back());
    scanners.back()->setTypes({c.kind});
    scanners.back()->startRunning();
  }
  CodeScanner::present(code39("CODE39W"));
  base::RunLoop::main().runPending();
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(seen[i]->codes, std::vector<Symbol>{cases[i].seen}) << media::toString(cases[i].kind);
  for (const auto& scanner : scanners) scanner->stopRunning();
}

TEST_F(CodeTest, ScannerSeesNothingWithoutCameraOrPermission) {
  auto seen = std::make_shared<Seen>();
  // Sets the answer the user will give; the status turns to Denied once startRunning has asked and
  // the main loop has run.
  media::Camera::setAccessAnswer(false);
  auto refused = CodeScanner::create();
  refused->setDelegate(seen);
  refused->setTypes({Symbology::QRCode});
  refused->startRunning();
  base::RunLoop::main().runPending();
  EXPECT_EQ(media::Camera::authorizationStatus(), media::AuthorizationStatus::Denied) << "starting asked the user";
  // A refusal does not stop the scanner: it counts as running but reports no codes. Without a
  // camera, below, it does not start at all.
  EXPECT_TRUE(refused->isRunning());
  CodeScanner::present(Symbology::QRCode, "x");
  base::RunLoop::main().runPending();
  EXPECT_TRUE(seen->codes.empty());

  media::Camera::setAvailable(false);
  auto noCamera = CodeScanner::create();
  EXPECT_TRUE(noCamera->availableTypes().empty());
  noCamera->setTypes({Symbology::QRCode});
  // No kinds are available without a camera, so setTypes keeps none of those asked for.
  EXPECT_TRUE(noCamera->types().empty());
  noCamera->startRunning();
  EXPECT_FALSE(noCamera->isRunning());
}

}  // namespace
