#include <gtest/gtest.h>

#include <random>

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
  static const char* kL[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                             "0110001", "0101111", "0111011", "0110111", "0001011"};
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
  std::string modules = "101";
  const int first = digits[0] - '0';
  for (int i = 1; i <= 6; ++i) modules += kParity[first][i - 1] == 'L' ? kL[digits[i] - '0'] : g(digits[i] - '0');
  modules += "01010";
  for (int i = 7; i <= 12; ++i) modules += r(digits[i] - '0');
  modules += "101";
  const int quiet = 10, scale = 2, height = 60;
  GrayImage image(static_cast<int>(modules.size() + 2 * quiet) * scale, height);
  for (std::size_t m = 0; m < modules.size(); ++m)
    if (modules[m] == '1')
      for (int y = 0; y < height; ++y)
        for (int s = 0; s < scale; ++s) image.at(static_cast<int>((m + quiet) * scale + s), y) = 0;
  return image;
}

TEST_F(CodeTest, QRPictureMadeByTheEncoderReadsBackToTheSameText) {
  const std::string texts[] = {"hello", "http://127.0.0.1:8080/app/1.1/doctor?id=42&x=%20y", "扫一扫：医生名片",
                               std::string(500, 'a')};
  for (const auto& text : texts) {
    GrayImage picture = QRCodeEncoder::encode(text, 4);
    ASSERT_TRUE(picture.isValid()) << text;
    EXPECT_EQ(picture.width, picture.height);
    EXPECT_EQ(picture.at(0, 0), 0xFF) << "quiet zone is white";
    EXPECT_EQ(BarcodeReader::decode(picture), (std::vector<Symbol>{{Symbology::QRCode, text}})) << text;
  }
}

TEST_F(CodeTest, EncoderScalesModulesAndRefusesWhatNoCodeHolds) {
  GrayImage small = QRCodeEncoder::encode("1", 1);
  ASSERT_TRUE(small.isValid());
  EXPECT_EQ(small.width, 21 + 2 * QRCodeEncoder::kQuietZone) << "version 1 is 21 modules";
  EXPECT_EQ(QRCodeEncoder::encode("1", 3).width, 3 * small.width);
  EXPECT_EQ(small.at(QRCodeEncoder::kQuietZone, QRCodeEncoder::kQuietZone), 0) << "finder pattern corner is dark";
  EXPECT_FALSE(QRCodeEncoder::encode("", 4).isValid());
  EXPECT_FALSE(QRCodeEncoder::encode("x", 0).isValid());
  EXPECT_FALSE(QRCodeEncoder::encode(std::string(3000, 'x'), 1).isValid());
  EXPECT_FALSE(QRCodeEncoder::encode(std::string(2400, 'x'), 1, QRCodeEncoder::Level::H).isValid())
      << "level H holds far less than level L";
}

TEST_F(CodeTest, PicturesWithoutACodeOrThatAreNotPicturesReadAsNothing) {
  EXPECT_TRUE(BarcodeReader::decode(GrayImage(200, 200, 0xFF)).empty()) << "blank";
  GrayImage noise(200, 200);
  std::mt19937 random(7);
  for (auto& p : noise.pixels) p = static_cast<std::uint8_t>(random());
  EXPECT_TRUE(BarcodeReader::decode(noise).empty()) << "noise";
  GrayImage lying = QRCodeEncoder::encode("x", 4);
  lying.width += 1;
  EXPECT_TRUE(BarcodeReader::decode(lying).empty()) << "sizes that disagree with the pixels";
  EXPECT_TRUE(BarcodeReader::decode(GrayImage()).empty());
}

TEST_F(CodeTest, LinearBarcodesReadAndKindsCanBeLeftOut) {
  GrayImage bars = ean13("6901234567892");
  EXPECT_EQ(BarcodeReader::decode(bars), (std::vector<Symbol>{{Symbology::EAN13, "6901234567892"}}));
  EXPECT_TRUE(BarcodeReader::decode(bars, {Symbology::QRCode, Symbology::Code128}).empty());
  EXPECT_TRUE(BarcodeReader::decode(QRCodeEncoder::encode("x", 4), {Symbology::EAN13}).empty());
  EXPECT_TRUE(BarcodeReader::decode(bars, {}).empty());
}

TEST_F(CodeTest, QRPicturesSurviveThePictureFormatsAndPicturesThatAreNotPicturesReadAsNothing) {
  auto picture = QRCodeEncoder::encodeImage("http://127.0.0.1:8080/card?did=7", 200, 2);
  ASSERT_FALSE(picture->isEmpty());
  EXPECT_LE(picture->size().width, 200);
  EXPECT_GT(picture->size().width, 150) << "modules stay whole pixels, so a little under the side";
  EXPECT_EQ(picture->scale(), 2);
  const std::vector<Symbol> expected{{Symbology::QRCode, "http://127.0.0.1:8080/card?did=7"}};
  EXPECT_EQ(BarcodeReader::decode(*picture), expected);
  EXPECT_EQ(BarcodeReader::decode(*ui::Image::withData(picture->pngData())), expected);
  EXPECT_EQ(BarcodeReader::decode(*ui::Image::withData(picture->jpegData(0.7))), expected);

  // A transparent picture reads as white paper, so dark modules drawn with alpha still read.
  GrayImage gray = QRCodeEncoder::encode("alpha", 4);
  std::vector<std::uint8_t> rgba;
  for (auto p : gray.pixels) rgba.insert(rgba.end(), {0, 0, 0, static_cast<std::uint8_t>(255 - p)});
  auto transparent = ui::Image::withPixels(gray.width, gray.height, std::move(rgba));
  EXPECT_EQ(BarcodeReader::decode(*transparent), (std::vector<Symbol>{{Symbology::QRCode, "alpha"}}));

  EXPECT_TRUE(BarcodeReader::decode(*ui::Image::withData("GIF89a not a picture we read")).empty());
  EXPECT_TRUE(BarcodeReader::decode(*ui::Image::empty()).empty());
  EXPECT_TRUE(QRCodeEncoder::encodeImage("", 100)->isEmpty());
  EXPECT_TRUE(QRCodeEncoder::encodeImage("x", 0)->isEmpty());
}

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
  EXPECT_FALSE(CodeScanner::present(Symbology::QRCode, "before start")) << "no scanner runs to see it";
  scanner->startRunning();
  EXPECT_TRUE(CodeScanner::present(Symbology::QRCode, "http://example.test/card"));
  CodeScanner::present(Symbology::Code128, "not asked for");
  CodeScanner::present(QRCodeEncoder::encode("from a picture", 4));
  CodeScanner::present(*QRCodeEncoder::encodeImage("from a ui picture", 120));
  CodeScanner::present(GrayImage(50, 50));
  EXPECT_TRUE(seen->codes.empty());
  base::RunLoop::main().runPending();
  EXPECT_EQ(seen->codes, (std::vector<Symbol>{{Symbology::QRCode, "http://example.test/card"},
                                              {Symbology::QRCode, "from a picture"},
                                              {Symbology::QRCode, "from a ui picture"}}));
  scanner->stopRunning();
  CodeScanner::present(Symbology::QRCode, "after stop");
  base::RunLoop::main().runPending();
  EXPECT_EQ(seen->codes.size(), 3u);
}

TEST_F(CodeTest, ScannerSeesNothingWithoutCameraOrPermission) {
  auto seen = std::make_shared<Seen>();
  media::Camera::setAccessAnswer(false);
  auto refused = CodeScanner::create();
  refused->setDelegate(seen);
  refused->setTypes({Symbology::QRCode});
  refused->startRunning();
  base::RunLoop::main().runPending();
  EXPECT_EQ(media::Camera::authorizationStatus(), media::AuthorizationStatus::Denied) << "starting asked the user";
  EXPECT_TRUE(refused->isRunning());
  CodeScanner::present(Symbology::QRCode, "x");
  base::RunLoop::main().runPending();
  EXPECT_TRUE(seen->codes.empty());

  media::Camera::setAvailable(false);
  auto noCamera = CodeScanner::create();
  EXPECT_TRUE(noCamera->availableTypes().empty());
  noCamera->setTypes({Symbology::QRCode});
  EXPECT_TRUE(noCamera->types().empty());
  noCamera->startRunning();
  EXPECT_FALSE(noCamera->isRunning());
}

}  // namespace
