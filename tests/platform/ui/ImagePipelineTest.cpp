#include "ui/ImagePipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PipelineFixture.h"
#include "base/Files.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "net/ImageLoader.h"
#include "support/FakeApiServer.h"
#include "support/Sandbox.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/ImageCodec.h"
#include "ui/RemoteImage.h"
#include "ui/Screen.h"

namespace {

using pipeline_test::jpeg;
using pipeline_test::Outcome;
using testing_support::FakeReply;
using ui::Image;
using ui::ImagePipeline;
namespace codec = ui::codec;

std::string png(int width, int height) {
  return codec::encodePng({width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 120)});
}

struct ImagePipelineTest : pipeline_test::PipelineFixture {
  ~ImagePipelineTest() override {
    net::ImageLoader::shared()->cancelAll();
    net::HttpClient::shared().cancelAll();
  }
};

// The main way: a picture by address for a view of 70 points on a screen of two pixels a
// point arrives on the main run loop as about 140 pixels, decoded off the main thread.
TEST_F(ImagePipelineTest, ARemotePictureArrivesOnTheMainRunLoopAtTheSizeItIsShownAt) {
  testing_support::FakeApiServer server;
  server.on("photo.jpg", FakeReply::text(jpeg(1600, 1200), "image/jpeg"));
  const auto onMainThread = codec::mainThreadDecodes();
  auto outcome = std::make_shared<Outcome>();
  ui::RemoteImage::load(server.url("photo.jpg"), ui::Size{70, 70}, record(outcome));
  EXPECT_EQ(outcome->calls, 0) << "never at once from the network";
  ASSERT_TRUE(waitFor([&] { return outcome->calls == 1; }));
  EXPECT_TRUE(outcome->onMainThread);
  ASSERT_TRUE(outcome->image);
  EXPECT_EQ(outcome->image->pixelHeight(), 140);
  EXPECT_EQ(outcome->image->pixelWidth(), 187);
  EXPECT_NEAR(outcome->image->pixel(93, 70)[0], 200, 4);
  EXPECT_EQ(codec::mainThreadDecodes(), onMainThread);

  // Asked again, the decoded picture comes from the cache at once: no fetch, no decode.
  auto again = std::make_shared<Outcome>();
  EXPECT_EQ(ui::RemoteImage::load(server.url("photo.jpg"), ui::Size{70, 70}, record(again)), 0u);
  EXPECT_EQ(again->calls, 1);
  EXPECT_EQ(again->image, outcome->image);
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(ui::RemoteImage::cachedImage(server.url("photo.jpg"), ui::Size{70, 70}), outcome->image);
  EXPECT_FALSE(ui::RemoteImage::cachedImage(server.url("photo.jpg"))) << "the full size was never decoded";

  // Another size of the same picture is a decode of its own, from the loader's bytes.
  auto page = std::make_shared<Outcome>();
  ui::RemoteImage::load(server.url("photo.jpg"), ui::Size{375, 0}, record(page));
  ASSERT_TRUE(waitFor([&] { return page->calls == 1; }));
  ASSERT_TRUE(page->image);
  EXPECT_EQ(page->image->pixelWidth(), 750);
  EXPECT_EQ(page->image->pixelHeight(), 563);
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(codec::mainThreadDecodes(), onMainThread);
}

TEST_F(ImagePipelineTest, PicturesShownAtASizeComeOutCoveringIt) {
  struct Case {
    const char* name;
    std::string bytes;
    ui::Size shownAt;
    int width, height;
  } cases[] = {
      {"a wide JPEG in a square", jpeg(1600, 1200), {70, 70}, 187, 140},
      {"a tall PNG in a square", png(300, 900), {35, 35}, 70, 210},
      {"smaller than the view: as it is", jpeg(100, 80), {70, 70}, 100, 80},
      {"width only", png(1000, 500), {100, 0}, 200, 100},
      {"no size, within the screen: as it is", jpeg(640, 480), {}, 640, 480},
      // The screen is 750 × 1334 pixels: a picture asked for before its view has a frame
      // is never decoded larger.
      {"no size, a wide JPEG over the screen", jpeg(3000, 2000), {}, 750, 500},
      {"no size, a tall PNG over the screen", png(1000, 2668), {}, 500, 1334},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto outcome = std::make_shared<Outcome>();
    pipeline->decode(c.name, c.bytes, c.shownAt, record(outcome));
    ASSERT_TRUE(waitFor([&] { return outcome->calls == 1; }));
    ASSERT_TRUE(outcome->image);
    EXPECT_EQ(outcome->image->pixelWidth(), c.width);
    EXPECT_EQ(outcome->image->pixelHeight(), c.height);
  }
}

TEST_F(ImagePipelineTest, OneDecodeServesEveryoneWaitingForTheSamePictureAndSize) {
  const std::string bytes = jpeg(800, 600);
  auto first = std::make_shared<Outcome>();
  auto second = std::make_shared<Outcome>();
  pipeline->decode("shared", bytes, {50, 50}, record(first));
  pipeline->decode("shared", bytes, {50, 50}, record(second));
  EXPECT_EQ(pipeline->decodesInFlight(), 1u);
  ASSERT_TRUE(waitFor([&] { return first->calls == 1 && second->calls == 1; }));
  EXPECT_EQ(first->image, second->image);
}

TEST_F(ImagePipelineTest, TheCacheEvictsTheOldestFirstWithinItsBudget) {
  // Each picture is 100 × 100 pixels: 40,000 bytes. The budget holds two.
  pipeline->setBudget(90'000);
  auto decoded = [&](const std::string& source) {
    auto outcome = std::make_shared<Outcome>();
    pipeline->decode(source, png(100, 100), {}, record(outcome));
    EXPECT_TRUE(waitFor([&] { return outcome->calls == 1; }));
    return outcome->image;
  };
  decoded("a");
  decoded("b");
  EXPECT_EQ(pipeline->memoryUsage(), 80'000u);
  EXPECT_TRUE(pipeline->cached("a")) << "a is now used after b";
  decoded("c");
  EXPECT_TRUE(pipeline->cached("a"));
  EXPECT_FALSE(pipeline->cached("b")) << "the least recently used went first";
  EXPECT_TRUE(pipeline->cached("c"));
  EXPECT_EQ(pipeline->memoryUsage(), 80'000u);

  pipeline->setBudget(50'000);
  EXPECT_EQ(pipeline->memoryUsage(), 40'000u);
  EXPECT_TRUE(pipeline->cached("c"));
  // A picture larger than the whole budget is handed over but not kept.
  auto large = std::make_shared<Outcome>();
  pipeline->decode("large", png(200, 200), {}, record(large));
  ASSERT_TRUE(waitFor([&] { return large->calls == 1; }));
  EXPECT_TRUE(large->image);
  EXPECT_FALSE(pipeline->cached("large"));
  EXPECT_TRUE(pipeline->cached("c"));
}

// A memory warning empties the cache and loses nothing else: a decode under way still
// arrives.
TEST_F(ImagePipelineTest, AMemoryWarningEmptiesTheCacheButNotTheDecodesUnderWay) {
  auto kept = std::make_shared<Outcome>();
  pipeline->decode("kept", png(64, 64), {}, record(kept));
  ASSERT_TRUE(waitFor([&] { return kept->calls == 1; }));
  ASSERT_TRUE(pipeline->cached("kept"));

  auto underWay = std::make_shared<Outcome>();
  pipeline->decode("under way", jpeg(2000, 1500), {}, record(underWay));
  ui::Application::shared().receiveMemoryWarning();
  // The usage first: asking for a picture hands over the decodes already finished, and the
  // one under way may have finished by now.
  EXPECT_EQ(pipeline->memoryUsage(), 0u);
  EXPECT_FALSE(pipeline->cached("kept"));
  ASSERT_TRUE(waitFor([&] { return underWay->calls == 1; }));
  ASSERT_TRUE(underWay->image);
  EXPECT_EQ(underWay->image->pixelWidth(), 750) << "no larger than the screen";
  EXPECT_TRUE(pipeline->cached("under way"));
}

// Forgetting all (a session's end) empties the cache and keeps nothing a decode under way brings:
// it still reaches whoever waits for it, and the next ask decodes anew.
TEST_F(ImagePipelineTest, ForgettingAllKeepsNothingOfTheDecodesUnderWay) {
  auto kept = std::make_shared<Outcome>();
  pipeline->decode("kept", png(64, 64), {}, record(kept));
  ASSERT_TRUE(waitFor([&] { return kept->calls == 1; }));
  ASSERT_TRUE(pipeline->cached("kept"));

  auto underWay = std::make_shared<Outcome>();
  pipeline->decode("under way", jpeg(2000, 1500), {}, record(underWay));
  pipeline->forgetAll();
  ASSERT_TRUE(waitFor([&] { return underWay->calls == 1; }));
  ASSERT_TRUE(underWay->image);
  EXPECT_FALSE(pipeline->cached("kept"));
  EXPECT_FALSE(pipeline->cached("under way"));
  EXPECT_EQ(pipeline->memoryUsage(), 0u);

  auto again = std::make_shared<Outcome>();
  pipeline->decode("under way", jpeg(2000, 1500), {}, record(again));
  EXPECT_EQ(again->calls, 0) << "decoded anew, not handed over from the cache";
  ASSERT_TRUE(waitFor([&] { return again->calls == 1; }));
  EXPECT_TRUE(pipeline->cached("under way"));
}

TEST_F(ImagePipelineTest, ADecodeWhoseViewWentAwayIsDropped) {
  auto gone = std::make_shared<Outcome>();
  auto stays = std::make_shared<Outcome>();
  const std::string bytes = jpeg(1200, 900);
  auto ticket = pipeline->decode("gone", bytes, {}, record(gone));
  pipeline->decode("stays", bytes, {}, record(stays));
  pipeline->cancel(ticket);
  ASSERT_TRUE(waitFor([&] { return stays->calls == 1; }));
  drain();
  EXPECT_EQ(gone->calls, 0);
  EXPECT_FALSE(pipeline->cached("gone")) << "dropped, not kept";
  EXPECT_EQ(pipeline->decodesInFlight(), 0u);

  // One of two waiters leaving keeps the decode for the other.
  auto left = std::make_shared<Outcome>();
  auto waits = std::make_shared<Outcome>();
  auto leaving = pipeline->decode("two", bytes, {20, 20}, record(left));
  pipeline->decode("two", bytes, {20, 20}, record(waits));
  pipeline->cancel(leaving);
  ASSERT_TRUE(waitFor([&] { return waits->calls == 1; }));
  EXPECT_TRUE(waits->image);
  EXPECT_EQ(left->calls, 0);
}

// Bytes that are no picture end as the view's placeholder (a null picture) with one log
// line, and the loader does not keep them to fail again.
TEST_F(ImagePipelineTest, BytesThatAreNoPictureGiveNothingWithOneLogLine) {
  testing_support::FakeApiServer server;
  server.on("login.jpg", FakeReply::text("<html>please log in</html>", "image/jpeg"));
  auto outcome = std::make_shared<Outcome>();
  ::testing::internal::CaptureStderr();
  ui::RemoteImage::load(server.url("login.jpg"), ui::Size{70, 70}, record(outcome));
  const bool answered = waitFor([&] { return outcome->calls == 1; });
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(answered);
  EXPECT_FALSE(outcome->image);
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("login.jpg"), std::string::npos) << log;
  EXPECT_FALSE(net::ImageLoader::shared()->cachedPicture(server.url("login.jpg")));
}

TEST_F(ImagePipelineTest, AFileIsReadAndDecodedOffTheMainThread) {
  const auto file = sandbox.home() / "tmp" / "picture.png";
  ASSERT_TRUE(base::files::writeAtomically(file, png(300, 200)));
  const auto onMainThread = codec::mainThreadDecodes();
  auto outcome = std::make_shared<Outcome>();
  pipeline->decodeFile(file, {50, 50}, record(outcome));
  ASSERT_TRUE(waitFor([&] { return outcome->calls == 1; }));
  ASSERT_TRUE(outcome->image);
  EXPECT_EQ(outcome->image->pixelHeight(), 100);
  EXPECT_EQ(outcome->image->pixelWidth(), 150);
  EXPECT_EQ(codec::mainThreadDecodes(), onMainThread);

  auto missing = std::make_shared<Outcome>();
  ::testing::internal::CaptureStderr();
  pipeline->decodeFile(sandbox.home() / "tmp" / "none.png", {}, record(missing));
  const bool answered = waitFor([&] { return missing->calls == 1; });
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(answered);
  EXPECT_FALSE(missing->image);
}

}  // namespace
