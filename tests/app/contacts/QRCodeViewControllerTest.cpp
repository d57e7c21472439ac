/*
 * Drives the QR code scanner screen against a fake server and a fake camera, and checks where each
 * kind of scanned text leads. A test sets the server's reply, calls open() to push a new scanner,
 * then scan() to feed it a code and let the work it starts finish. Text that is no web address
 * goes straight to the text result; an address is first sent to the scan route when a doctor is
 * signed in, and the reply decides between web page, friend request and alert. The later tests
 * cover camera permission, the scan window, the moving line and the release of camera and timer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Contacts/InputAuthViewController.h"
#include "Contacts/QRCodeResultHtmlViewController.h"
#include "Contacts/QRCodeResultTextViewController.h"
#include "Contacts/QRCodeViewController.h"
#include "ContactsScreenFixture.h"
#include "Tool/ApiSign.h"
#include "base/RunLoop.h"
#include "media/Camera.h"
#include "media/CodeScanner.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/TextView.h"
#include "ui/WebView.h"

namespace contacts_test {
namespace {

constexpr const char* kScanRoute = "index.interface.php?a=chat&m=qrcodeScan";
constexpr const char* kCardAddress = "http://127.0.0.1/doctor?did=10007";
// alert() joins two texts with a bar. This one is expected with nothing after the bar, so the
// comparisons below add a bare "|".
constexpr const char* kCameraRefused = "请在iPhone的'设置-隐私-相机'选项中,允许Calyra访问你的相机";

class QRCodeTest : public ContactsScreenTest {
 protected:
  std::shared_ptr<QRCodeViewController> scanner;

  // The default reply is a success with isqovn 0, so a scanned address ends on the web page unless
  // the test calls answer() first.
  QRCodeTest() {
    answer({{"code", 0}, {"msg", ""}, {"isqovn", 0}});
    server.on("index.interface.php?a=chat&m=getRelation",
              testing_support::FakeReply::json({{"code", 0}, {"msg", ""}, {"data", base::Value::array()}}));
  }

  // A later call replaces the reply for the route, which lets a test change the server's mind
  // between two scans.
  void answer(const base::Value& reply) { server.on(kScanRoute, testing_support::FakeReply::json(reply)); }
  // `scanner` then points to the newest screen. Earlier ones stay on the navigation stack unless
  // the test goes back, so a loop can build up several.
  void open() {
    scanner = AllocDeallocViewController::create<QRCodeViewController>();
    push(scanner);
  }
  // The camera sees `text` as a QR code.
  void scan(const std::string& text) {
    // The code goes in through the fake camera, not through `scanner`, so a scanner whose camera
    // is stopped or refused does not react to it.
    media::CodeScanner::present(media::Symbology::QRCode, text);
    settle();
  }
  // Covers the whole test, not the latest scan: in loops take back(), and compare the size only
  // after a single scan.
  std::vector<testing_support::RecordedRequest> scans() const { return server.requestsTo(kScanRoute); }
  // The picture is used without a check, so a scanner must be on the screen.
  double lineHeight() const { return harness->findPicture("qrcode_scan_line")->frame().height(); }
};

// What is no web address ("http" is matched exactly at the start) is shown as text, whatever
// its length or bytes, and goes back to the root, past the stopped scanner.
TEST_F(QRCodeTest, TextOpensTheResultScreenWhoseBackGoesToTheRoot) {
  struct Case {
    std::string name;
    std::string scanned;
    std::string shown;
  };
  const std::string longText(10 * 1024, 'x');
  // In the control character case the length 10 counts nine characters and the literal's closing
  // zero byte, so a zero byte has to come through as well. In the last case three invalid bytes
  // become three replacement characters, EF BF BD each.
  const std::vector<Case> cases = {
      {"plain", "你好，医生", "你好，医生"},
      {"upper-case scheme", "HTTP://127.0.0.1/doctor?did=10007", "HTTP://127.0.0.1/doctor?did=10007"},
      {"other scheme", "weixin://dl/chat", "weixin://dl/chat"},
      {"10 KB", longText, longText},
      {"control characters", std::string("a\x01\x02\tb\r\nc\x7f", 10), std::string("a\x01\x02\tb\r\nc\x7f", 10)},
      {"invalid UTF-8", "ab\xff\xfe\xc3", "ab\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    scan(c.scanned);
    auto result = std::dynamic_pointer_cast<QRCodeResultTextViewController>(top());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->title(), "扫描结果");
    auto text = harness->find<ui::TextView>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), c.shown);
    ASSERT_TRUE(harness->back()) << harness->lastError();
    settle();
    // The stack held root, scanner and result; one step back must leave the root alone.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
  }
  // Checked after the loop, so it holds for all the texts: none of them may reach the scan route.
  EXPECT_TRUE(scans().empty());
}

TEST_F(QRCodeTest, SecureAddressesCountAsAddresses) {
  for (const std::string address : {"http://a.example/card", "https://a.example/card"}) {
    SCOPED_TRACE(address);
    open();
    scan(address);
    // Without this stop, back() on an empty list would be undefined behaviour.
    ASSERT_FALSE(scans().empty());
    EXPECT_EQ(scans().back().param("url"), address);
    auto page = std::dynamic_pointer_cast<QRCodeResultHtmlViewController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url(), address);
  }
}

TEST_F(QRCodeTest, AVisitorsAddressOpensAsAPageWithNoRequest) {
  // An empty pid is what makes the user a visitor here; the other scan tests expect the pid 10086.
  signIn({{"pid", ""}});
  open();
  scan(kCardAddress);
  auto page = std::dynamic_pointer_cast<QRCodeResultHtmlViewController>(top());
  ASSERT_TRUE(page);
  ASSERT_TRUE(page->webView()->request());
  EXPECT_EQ(page->webView()->request()->url, kCardAddress);
  // Counts requests to all routes, so a lookup sent elsewhere would fail the test too.
  EXPECT_EQ(server.requestCount(), 0u);
}

// The address travels exactly as scanned, "?", "&", "#", spaces and line breaks included,
// and the sign covers the time stamp, then the doctor's pid with the address after it.
TEST_F(QRCodeTest, TheRequestBindsTheDoctorToTheWholeAddress) {
  const std::string address = "http://127.0.0.1/doctor?did=10007&from=a b#top\nnext\tline";
  open();
  scan(address);
  ASSERT_EQ(scans().size(), 1u);
  const auto request = scans().front();
  EXPECT_EQ(request.method, "GET");
  const std::string timestamp = "1741915800";
  EXPECT_EQ(request.param("timestamp"), timestamp);
  EXPECT_EQ(request.param("bind"), "10086" + address);
  EXPECT_EQ(request.param("did"), "10086");
  EXPECT_EQ(request.param("url"), address);
  EXPECT_EQ(request.param("sign"), ApiSign::of({timestamp, "10086" + address}));
  // Comparing the whole list of names fixes their order and also catches an added or missing
  // parameter. The first two, a and m, are part of the route itself.
  std::vector<std::string> keys;
  for (const auto& [key, value] : request.query) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "m", "sign", "timestamp", "bind", "did", "url"}));
}

// The sign must cover the text that is sent, not the raw scan: the byte FF becomes EF BF BD first,
// and the sign is then taken over "10086" and the repaired address. Signing before the repair
// would give a sign that does not match the url parameter.
TEST_F(QRCodeTest, UnusualAddressesAreSentEncodedAndSignedAsSent) {
  struct Case {
    std::string name;
    std::string scanned;
    std::string sent;
  };
  const std::string longAddress = "http://a.example/?q=" + std::string(2900, 'x');
  // Here the length 23 is exactly the number of characters, 17 up to the slash and 6 after it, so
  // no zero byte is included. The long address has 20 + 2900 = 2920 characters.
  const std::vector<Case> cases = {
      {"control characters", std::string("http://a.example/\x01\x02?x=\x7f", 23),
       std::string("http://a.example/\x01\x02?x=\x7f", 23)},
      {"invalid UTF-8", "http://a.example/\xff", "http://a.example/\xEF\xBF\xBD"},
      {"about as long as a code holds", longAddress, longAddress},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    scan(c.scanned);
    ASSERT_FALSE(scans().empty());
    const auto request = scans().back();
    EXPECT_EQ(request.param("url"), c.sent);
    EXPECT_EQ(request.param("sign"), ApiSign::of({request.param("timestamp"), "10086" + c.sent}));
    EXPECT_TRUE(std::dynamic_pointer_cast<QRCodeResultHtmlViewController>(top()));
  }
}

// A doctor's code opens the friend request to the doctor the reply names; a reply that
// names nobody usable opens the address as a page.
TEST_F(QRCodeTest, ADoctorsCodeOpensTheRequestForTheRepliedDoctor) {
  struct Case {
    std::string name;
    base::Value reply;
    std::string requestTo;  // "" for the web page
  };
  // The friend request needs both a set flag and a usable did. The flag counts as 1 or "1", the
  // did as text or number; the last row has a good did but flag 0, and so still opens the page.
  const std::vector<Case> cases = {
      {"did as text", {{"code", 0}, {"isqovn", 1}, {"did", "10007"}}, "10007"},
      {"flag as text, did as number", {{"code", 0}, {"isqovn", "1"}, {"did", 10007}}, "10007"},
      {"no did", {{"code", 0}, {"isqovn", 1}}, ""},
      {"empty did", {{"code", 0}, {"isqovn", 1}, {"did", ""}}, ""},
      {"blank did", {{"code", 0}, {"isqovn", 1}, {"did", "  "}}, ""},
      {"null did", {{"code", 0}, {"isqovn", 1}, {"did", nullptr}}, ""},
      {"did no text", {{"code", 0}, {"isqovn", 1}, {"did", {{"id", "10007"}}}}, ""},
      {"not a doctor's", {{"code", 0}, {"isqovn", 0}, {"did", "10007"}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answer(c.reply);
    open();
    scan(kCardAddress);
    if (c.requestTo.empty()) {
      auto page = std::dynamic_pointer_cast<QRCodeResultHtmlViewController>(top());
      ASSERT_TRUE(page);
      EXPECT_EQ(page->url(), kCardAddress);
      // The steps below belong to the friend request, which these replies must not open.
      continue;
    }
    auto request = std::dynamic_pointer_cast<InputAuthViewController>(top());
    ASSERT_TRUE(request);
    EXPECT_EQ(request->toPid(), c.requestTo);
    EXPECT_TRUE(harness->shows("验证消息"));
    ASSERT_TRUE(harness->back()) << harness->lastError();
    settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "back to the root, past the scanner";
  }
}

TEST_F(QRCodeTest, ARefusalOrAFailureLeavesTheStoppedScannerWithAnAlert) {
  answer({{"code", 2}, {"msg", "二维码已失效"}});
  open();
  scan(kCardAddress);
  EXPECT_EQ(top(), scanner);
  EXPECT_EQ(alert(), "提示|二维码已失效");
  EXPECT_FALSE(scanner->output()->isRunning());
  // The alert has to go before the next part, because a network failure adds no alert while
  // another one stands.
  ASSERT_TRUE(harness->pressAlertButton("确定"));

  // An empty body with status 500 stands for a failed connection: there is no msg to show, so the
  // fixed network text is expected.
  server.on(kScanRoute, testing_support::FakeReply::text("", "text/html", 500));
  open();
  scan(kCardAddress);
  EXPECT_EQ(top(), scanner);
  EXPECT_EQ(alert(), "提示|网络连接异常");
  // With an alert standing, a second failure adds none.
  open();
  scan(kCardAddress);
  EXPECT_EQ(harness->alerts().size(), 1u);
}

// The second code arrives before the first has been worked off, and checkQrStr is then called
// directly with an address, going round the camera. Three controllers, root, scanner and one
// result, show that neither opened a second screen; the empty request list shows that the address
// was dropped before any lookup.
TEST_F(QRCodeTest, OnlyTheFirstCodeCounts) {
  open();
  media::CodeScanner::present(media::Symbology::QRCode, "第一个");
  media::CodeScanner::present(media::Symbology::QRCode, "第二个");
  settle();
  scanner->checkQrStr(kCardAddress);
  settle();
  EXPECT_EQ(navigation->viewControllers().size(), 3u);
  auto result = std::dynamic_pointer_cast<QRCodeResultTextViewController>(top());
  ASSERT_TRUE(result);
  EXPECT_EQ(result->result(), "第一个");
  EXPECT_TRUE(scans().empty());
}

TEST_F(QRCodeTest, APageThatFailsToLoadShowsThePlaceholder) {
  auto page = AllocDeallocViewController::create<QRCodeResultHtmlViewController>();
  page->setUrl("http://127.0.0.1:9/doctor?did=1");
  push(page);
  // Loading fails some time after the push, so the test waits for the view tagged 501 to appear
  // instead of looking at once.
  ASSERT_TRUE(harness->runUntil([&] { return page->view()->viewWithTag(501) != nullptr; }));
  EXPECT_TRUE(page->title().empty());
}

TEST_F(QRCodeTest, ARefusedCameraIsNamedEachTimeTheScannerShows) {
  using media::AuthorizationStatus;
  struct Case {
    AuthorizationStatus status;
    bool alerted;
  };
  // The two refused states come with an alert, the other two without; a status not yet determined
  // must not be reported as a refusal.
  for (const auto& c : {Case{AuthorizationStatus::Denied, true}, Case{AuthorizationStatus::Restricted, true},
                        Case{AuthorizationStatus::NotDetermined, false},
                        Case{AuthorizationStatus::Authorized, false}}) {
    SCOPED_TRACE(static_cast<int>(c.status));
    media::Camera::setAuthorizationStatus(c.status);
    open();
    EXPECT_EQ(alert(), c.alerted ? std::string(kCameraRefused) + "|" : "");
    if (!c.alerted) continue;
    ASSERT_EQ(harness->alerts().back()->numberOfButtons(), 1);
    EXPECT_EQ(harness->alerts().back()->buttonTitleAtIndex(0), "好");
    // A refused camera reads nothing.
    scan("你好");
    EXPECT_EQ(top(), scanner);
    ASSERT_TRUE(harness->pressAlertButton("好"));
    // Covering the scanner with an empty screen and taking that away makes the same scanner appear
    // a second time, which must bring the alert back.
    navigation->pushViewController(ui::ViewController::create(), false);
    navigation->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(alert(), std::string(kCameraRefused) + "|");
    // Clears the alert so that the next status starts with none standing; otherwise the comparison
    // with "" could see this one.
    ASSERT_TRUE(harness->pressAlertButton("好"));
  }
}

// The window is centred on the screen; the camera is handed its place in the camera's
// turned coordinates: each offset over the side it runs along.
TEST_F(QRCodeTest, TheRegionOfInterestIsTheWindowInTheCamerasTurnedPicture) {
  struct Case {
    double width, height;
  };
  // For 375 x 667 the window starts at x = 47.5, y = 193.5 and the frame height is 647. The
  // expected region is then about x 0.299, y 0.127, width 0.433, height 0.747: the screen's y and
  // height sides feed x and width.
  for (const auto& c : {Case{375, 667}, Case{320, 568}}) {
    SCOPED_TRACE(c.width);
    ui::Screen::main().setSize({c.width, c.height});
    open();
    const double x = (c.width - 280) / 2, y = (c.height - 280) / 2, frameHeight = c.height - 20;
    const auto rect = scanner->output()->rectOfInterest();
    EXPECT_DOUBLE_EQ(rect.x, y / frameHeight);
    EXPECT_DOUBLE_EQ(rect.y, x / c.width);
    EXPECT_DOUBLE_EQ(rect.width, 280 / frameHeight);
    EXPECT_DOUBLE_EQ(rect.height, 280 / c.width);
    EXPECT_EQ(harness->findPicture("qrcode_scan_range")->frame(), (ui::Rect{x, y, 280, 280}));
  }
  // The static function takes window and frame as arguments, so the 320 x 568 left by the loop
  // plays no part. The frame's top of 20 does not enter the result: 193.5 is divided by 647 as it
  // stands.
  const auto rect = QRCodeViewController::getScanCrop({47.5, 193.5, 280, 280}, {0, 20, 375, 647});
  EXPECT_DOUBLE_EQ(rect.x, 193.5 / 647);
  EXPECT_DOUBLE_EQ(rect.y, 47.5 / 375);
}

TEST_F(QRCodeTest, TheCodeKindsAreAskedInOrderWhenTheCameraOffersThem) {
  using media::Symbology;
  open();
  EXPECT_EQ(scanner->output()->types(),
            (std::vector<Symbology>{Symbology::QRCode, Symbology::Code39, Symbology::Code128, Symbology::Code39Mod43,
                                    Symbology::EAN13, Symbology::EAN8, Symbology::Code93}));
  EXPECT_TRUE(scanner->output()->isRunning());
  // Set before open(), since the new scanner is the one that must find no camera; it then asks for
  // no kinds and does not start.
  media::Camera::setAvailable(false);
  open();
  EXPECT_TRUE(scanner->output()->types().empty());
  EXPECT_FALSE(scanner->output()->isRunning());
}

TEST_F(QRCodeTest, TheLineGrowsToTheWindowAndStartsAgain) {
  open();
  const double start = lineHeight();
  harness->advance(0.05);
  // Five units in 0.05 seconds, which is one unit per 0.01 second step.
  EXPECT_EQ(lineHeight(), start + 5);
  harness->advance(2.7);
  EXPECT_LE(lineHeight(), 280);
  // From 10 to 280 takes 270 steps, so 300 are enough to meet the full height wherever the line
  // stands now. The bound ends the loop if the line misses 280.
  for (int tick = 0; tick < 300 && lineHeight() != 280; ++tick) harness->advance(0.01);
  ASSERT_EQ(lineHeight(), 280);
  harness->advance(0.01);
  EXPECT_EQ(lineHeight(), 10);
}

// Neither closing the scanner nor reading a code leaves the camera or the timer running.
TEST_F(QRCodeTest, ClosingOrReadingStopsTheCameraAndTheTimer) {
  for (const bool reading : {false, true}) {
    SCOPED_TRACE(reading);
    open();
    // Timer and camera are held here on their own, so their state can still be read once the
    // screen has been left.
    const auto timer = scanner->timer();
    const auto camera = scanner->output();
    ASSERT_TRUE(timer && timer->isValid());
    ASSERT_TRUE(camera->isRunning());
    if (reading) {
      scan("你好");
    } else {
      ASSERT_TRUE(harness->back()) << harness->lastError();
      settle();
    }
    EXPECT_FALSE(timer->isValid());
    EXPECT_FALSE(camera->isRunning());
  }
  // Gone with its screen: nothing of the scanner runs on.
  std::weak_ptr<QRCodeViewController> gone = scanner;
  // The fixture's own pointer has to go first, and the pop then drops the navigation's hold. If
  // the scanner were still alive after that, something else, such as a timer callback, would be
  // keeping it.
  scanner.reset();
  navigation->popToRootViewControllerAnimated(false);
  settle();
  EXPECT_TRUE(gone.expired());
}

}  // namespace
}  // namespace contacts_test
