/*
 * Drives picture decoding through ImageRequests and through ImageView, which share the fixture's
 * pipeline. A request hands bytes to the pipeline, the result comes back on the main thread, and
 * waitFor() or drain() lets that happen while the assertions check what arrived. The counts of
 * decodes in flight and of main-thread decodes show work that the callbacks alone would not
 * reveal. Cancelling, destroying or replacing whoever waits must silence its callbacks.
 */
#include "ui/ImageRequests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PipelineFixture.h"
#include "base/RunLoop.h"
#include "support/Sandbox.h"
#include "ui/Image.h"
#include "ui/ImageCodec.h"
#include "ui/ImagePipeline.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"

namespace {

using ui::Image;
using ui::ImagePipeline;
using ui::ImageRequests;
namespace codec = ui::codec;
using pipeline_test::jpeg;
using pipeline_test::Outcome;

using ImageRequestsTest = pipeline_test::PipelineFixture;

// A picture kept in a record has no address: it is known by its bytes, so the same bytes
// come from the cache at once under any label and other bytes never pass for them.
TEST_F(ImageRequestsTest, StoredBytesArriveOffTheMainThreadAtTheirShownSizeKnownByTheirContents) {
  // Taken before any request, so the equal count at the end proves that neither decode ran on the
  // main thread.
  const auto onMainThread = codec::mainThreadDecodes();
  ImageRequests requests;
  auto first = std::make_shared<Outcome>();
  // The wanted 70 points are 140 pixels at two pixels a point. The shorter side is brought to 140
  // and the other follows: 1600 * 140 / 1200 = 186.7, hence 187 by 140 below.
  requests.decodeData("an avatar", jpeg(1600, 1200, 200), {70, 70}, record(first));
  EXPECT_EQ(first->calls, 0) << "never at once the first time";
  EXPECT_TRUE(requests.isPending());
  ASSERT_TRUE(waitFor([&] { return first->calls == 1; }));
  EXPECT_TRUE(first->onMainThread);
  ASSERT_TRUE(first->image);
  EXPECT_EQ(first->image->pixelWidth(), 187);
  EXPECT_EQ(first->image->pixelHeight(), 140);
  EXPECT_FALSE(requests.isPending());

  auto again = std::make_shared<Outcome>();
  // The label differs on purpose. The callback runs inside this call, so no wait stands between it
  // and the checks.
  requests.decodeData("the same avatar elsewhere", jpeg(1600, 1200, 200), {70, 70}, record(again));
  EXPECT_EQ(again->calls, 1) << "the same bytes at the same size: from the cache";
  EXPECT_EQ(again->image, first->image);

  auto other = std::make_shared<Outcome>();
  // Same label and dimensions as the first request, but grey 20 in place of 200, so a cache that
  // went by label or size would hand back the wrong picture.
  requests.decodeData("an avatar", jpeg(1600, 1200, 20), {70, 70}, record(other));
  EXPECT_EQ(other->calls, 0) << "other bytes under the same label are another picture";
  ASSERT_TRUE(waitFor([&] { return other->calls == 1; }));
  ASSERT_TRUE(other->image);
  // The pixel lies near the middle of the 187 by 140 result. The tolerance of 4 allows for the
  // loss in JPEG and scaling while still telling 20 from 200.
  EXPECT_NEAR(other->image->pixel(90, 70)[0], 20, 4);
  EXPECT_EQ(codec::mainThreadDecodes(), onMainThread);
}

TEST_F(ImageRequestsTest, WhenDoneWaitsForEveryDecodeOfTheSet) {
  ImageRequests requests;
  int done = 0;
  // With no decode pending there is nothing to wait for, so the callback runs before whenDone()
  // returns.
  requests.whenDone([&] { ++done; });
  EXPECT_EQ(done, 1) << "nothing under way: at once";

  auto a = std::make_shared<Outcome>();
  auto b = std::make_shared<Outcome>();
  std::vector<int> order;
  // The empty size asks for no particular shown size. The callback notes its turn in order, so the
  // sequence of callbacks can be checked and not just their number.
  requests.decodeData("a", jpeg(300, 200, 10), {}, [&, a](std::shared_ptr<const Image> image) {
    record(a)(std::move(image));
    order.push_back(1);
  });
  // Bytes that cannot be decoded still call back, with a null image. Without that call, whenDone()
  // would wait for this request for ever.
  requests.decodeData("b", "no picture at all", {}, [&, b](std::shared_ptr<const Image> image) {
    record(b)(std::move(image));
    order.push_back(2);
  });
  // Registered while both decodes are pending, so it must not run yet; done stays at 1 from the
  // first, immediate call.
  requests.whenDone([&] {
    ++done;
    order.push_back(3);
  });
  EXPECT_EQ(done, 1);
  ::testing::internal::CaptureStderr();
  // The result is kept and asserted only after the capture has ended, because a failing ASSERT
  // returns from the test and would leave stderr captured. The capture swallows what the broken
  // bytes log.
  const bool finished = waitFor([&] { return done == 2; });
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(finished);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3})) << "after both, the failed one too";
  EXPECT_TRUE(a->image);
  EXPECT_FALSE(b->image);

  // Cancelled, neither the decode nor the wait for it comes back.
  auto cancelled = std::make_shared<Outcome>();
  requests.decodeData("c", jpeg(300, 200, 30), {}, record(cancelled));
  // Queued behind the decode of c, so cancelAll() has both a decode callback and a completion
  // callback to drop.
  requests.whenDone([&] { ++done; });
  requests.cancelAll();
  EXPECT_FALSE(requests.isPending());
  // Gives a late result the chance to arrive; without it the zero calls below would only show that
  // nothing had come yet.
  drain();
  EXPECT_EQ(cancelled->calls, 0);
  EXPECT_EQ(done, 2);
}

TEST_F(ImageRequestsTest, ASetThatGoesAwayDropsWhatItWaitedFor) {
  // Held by pointer so that the set can be destroyed at a chosen moment, while its decode is still
  // in flight.
  auto requests = std::make_unique<ImageRequests>();
  auto gone = std::make_shared<Outcome>();
  bool doneRan = false;
  requests->decodeData("gone", jpeg(1200, 900, 90), {}, record(gone));
  requests->whenDone([&] { doneRan = true; });
  EXPECT_EQ(pipeline->decodesInFlight(), 1u);
  // Destroying the set withdraws its interest. As it was the only one waiting, the pipeline's
  // count falls from 1 to 0 in this call.
  requests.reset();
  EXPECT_EQ(pipeline->decodesInFlight(), 0u) << "nobody else waited: dropped";
  drain();
  EXPECT_EQ(gone->calls, 0);
  EXPECT_FALSE(doneRan);

  // Moved, the set keeps its decodes; the one it replaces lets its own go.
  ImageRequests kept;
  auto moved = std::make_shared<Outcome>();
  auto replaced = std::make_shared<Outcome>();
  {
    // The inner scope destroys the moved-from set while the decode is pending, which shows that
    // its destructor no longer cancels what it gave away.
    ImageRequests first;
    first.decodeData("moved", jpeg(400, 300, 50), {}, record(moved));
    kept.decodeData("replaced", jpeg(400, 300, 150), {}, record(replaced));
    // Move assignment does two things: it drops the request for "replaced" that kept held, and
    // takes over the one for "moved".
    kept = std::move(first);
  }
  ASSERT_TRUE(waitFor([&] { return moved->calls == 1; }));
  // The wait above ends with the moved picture, so the replaced one gets its own chance to turn up
  // wrongly.
  drain();
  EXPECT_EQ(replaced->calls, 0);
}

// The placeholder is compared by pointer, so a view showing it can be told from a view showing a
// decoded picture whatever the pixels are.
struct ImageViewDataTest : pipeline_test::PipelineFixture {
  std::shared_ptr<const Image> placeholder = Image::withPixels(1, 1, {9, 9, 9, 255});
};

// A view shows its placeholder at once and the picture decoded for its own size later;
// bytes that are no picture leave the placeholder with one log line.
TEST_F(ImageViewDataTest, AViewShowsItsPlaceholderThenThePictureForItsSize) {
  const auto onMainThread = codec::mainThreadDecodes();
  // The view's size sets the decode size: 80 points at two pixels a point give the 160 pixels
  // expected below.
  auto view = ui::ImageView::create(ui::Rect{0, 0, 80, 80});
  view->setImageData("the avatar", jpeg(1000, 1000, 120), placeholder);
  EXPECT_EQ(view->image(), placeholder);
  ASSERT_TRUE(waitFor([&] { return view->image() != placeholder; }));
  EXPECT_EQ(view->image()->pixelWidth(), 160);
  EXPECT_EQ(codec::mainThreadDecodes(), onMainThread);

  auto broken = ui::ImageView::create(ui::Rect{0, 0, 80, 80});
  ::testing::internal::CaptureStderr();
  broken->setImageData("the broken avatar", "not a picture", placeholder);
  drain();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(broken->image(), placeholder);
  // One newline means one logged line, and the label must be in it, since the label is what tells
  // a reader which picture failed.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("the broken avatar"), std::string::npos) << log;

  // Asked again (a screen refreshing), the same bytes fail at once: no decode, no new line.
  auto again = ui::ImageView::create(ui::Rect{0, 0, 80, 80});
  ::testing::internal::CaptureStderr();
  again->setImageData("the broken avatar", "not a picture", placeholder);
  // The failure is remembered for these bytes, so a second view starts no decode at all.
  EXPECT_EQ(pipeline->decodesInFlight(), 0u);
  drain();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(again->image(), placeholder);

  // Without a placeholder the view keeps what it shows until the picture comes.
  broken->setImageData("the avatar", jpeg(1000, 1000, 120));
  // This view has the same size as the first and was given the same bytes, so it receives the very
  // same Image object without a wait.
  EXPECT_EQ(broken->image(), view->image()) << "decoded before: at once";
}

TEST_F(ImageViewDataTest, APictureSetMeanwhileOrAViewGoneDropsTheDecode) {
  auto view = ui::ImageView::create(ui::Rect{0, 0, 40, 40});
  view->setImageData("stale", jpeg(900, 600, 10), placeholder);
  // Two by two pixels of four bytes each need exactly these 16 bytes.
  auto chosen = Image::withPixels(2, 2, std::vector<std::uint8_t>(16, 200));
  // Setting a picture directly also gives up the pending decode, otherwise the stale result would
  // later overwrite the chosen one.
  view->setImage(chosen);
  EXPECT_EQ(pipeline->decodesInFlight(), 0u);
  drain();
  EXPECT_EQ(view->image(), chosen) << "the picture set later stays";

  auto leaving = ui::ImageView::create(ui::Rect{0, 0, 40, 40});
  // A weak pointer, so that watching does not itself keep the view alive. It expires only if the
  // pending decode holds no owning reference to the view.
  std::weak_ptr<ui::ImageView> watch = leaving;
  leaving->setImageData("leaving", jpeg(900, 600, 70), placeholder);
  leaving.reset();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(pipeline->decodesInFlight(), 0u) << "nobody waits for it any more";
  drain();
}

}  // namespace
