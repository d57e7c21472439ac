// The circle composer as the share sheet opens it: the link card, the 150-character
// comment, the shared-link post and what its outcome shows. Then the real-name and
// anonymous posts: typing rules and counter, pictures, drafts, leaving, the profile check
// and the multipart post with its outcomes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "CircleFixture.h"
#include "Circle/PublishDrafts.h"
#include "Circle/BoolEstance.h"
#include "Tool/PickerBrowserViewController.h"
#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "media/AssetPickerController.h"
#include "media/Camera.h"
#include "media/CameraPickerController.h"
#include "media/PhotoLibrary.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Device.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "Circle/PublishInforMationViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/ZVNavigationController.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "support/BlankTexts.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace {

using circle_test::repeated;
using testing_support::FakeReply;

constexpr const char* kPostRoute = "index.interface.php?a=dynamic&m=dynamic_add";
constexpr const char* kCheckRoute = "index.interface.php?a=doctor&m=doctor_row";

class ShareComposerTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  testing_support::ManualClockScope clock{1741915800.0};
  testing_support::AppHarness harness;
  std::shared_ptr<ui::NavigationController> navigation;
  std::shared_ptr<PublishInforMationViewController> screen;

  ShareComposerTest() { sandbox.setSettings({{"APIBaseURL", server.baseURL()}}); }
  ~ShareComposerTest() override { net::HttpClient::shared().cancelAll(); }

  void open(const std::string& shareId = "1001") {
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", "10086"}, {"isdoctor", 1}, {"isjob", "1"}}));
    screen = AllocDeallocViewController::create<PublishInforMationViewController>();
    screen->setShareUrl("http://127.0.0.1:9/a.html");
    screen->setShareTitle("2型糖尿病血糖管理专家共识发布");
    screen->setShareId(shareId);
    screen->setShareImageUrl("");
    screen->setIsShare(true);
    screen->setIsRelaNmae(true);
    // The profile check before every post lets this doctor share.
    server.on(kCheckRoute, FakeReply::json({{"code", 0}, {"data", {{"is_doctor", "1"}}}}));
    navigation = ZVNavigationController::create(ui::ViewController::create());
    harness.host(navigation);
    navigation->pushViewController(screen, false);
    base::RunLoop::main().runPending();
  }
  // Waits for the requests, the pictures' encoding and the draft files, and for what these
  // start in turn (a draft read back asks the service; a post leaves once its mark is kept).
  void land() {
    const auto busy = [] {
      return net::HttpClient::shared().runningCount() > 0 || ApiSessionManager::uploadsBeingEncoded() > 0;
    };
    do {
      EXPECT_TRUE(harness.runUntil([&] { return !busy(); }));
      PublishDrafts::settle();
      base::RunLoop::main().runPending();
    } while (busy());
  }
  std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& message : ui::Application::shared().takeBriefMessages()) texts.push_back(message.text);
    return texts;
  }
};

TEST_F(ShareComposerTest, TheCardShowsTheItemAndTheCommentStopsAt150Characters) {
  open();
  EXPECT_EQ(screen->navigationItem()->title(), "实名动态");
  EXPECT_TRUE(harness.shows("2型糖尿病血糖管理专家共识发布"));
  EXPECT_TRUE(harness.findPicture("default_share_icon"));
  auto text = harness.find<PlaceholderTextView>();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->placeholder(), "跟小伙伴说点什么吧~");

  messages();
  ASSERT_TRUE(harness.fillField(0, std::string(150, 'a')));
  EXPECT_EQ(text->text().size(), 150u);
  ASSERT_TRUE(harness.type("b"));
  EXPECT_EQ(text->text(), std::string(150, 'a'));
  ASSERT_TRUE(harness.fillField(0, std::string(160, 'c')));
  EXPECT_EQ(text->text(), std::string(150, 'c'));
  harness.advance(1);
  EXPECT_EQ(messages(), std::vector<std::string>{"请输入0~150字"}) << "the notice shows once";
}

TEST_F(ShareComposerTest, TheShareGoesOutAsARealNamePostWithTheLink) {
  for (const std::string shareId : {"1001", ""}) {
    SCOPED_TRACE(shareId);
    open(shareId);
    server.on(kPostRoute, FakeReply::json({{"code", 0}}));
    ASSERT_TRUE(harness.fillField(0, "值得一看"));
    ASSERT_TRUE(harness.tap("发表"));
    EXPECT_TRUE(harness.runUntil([&] { return harness.shows("发表中..."); }));
    land();
    ASSERT_FALSE(server.requestsTo(kPostRoute).empty());
    const auto sent = server.requestsTo(kPostRoute).back();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/app/1.1/index.interface.php");
    std::vector<std::string> names;
    for (const auto& [name, value] : sent.form) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "m", "userid", "bind", "type", "sign", "content", "image", "source",
                                               "share_source", "share_link", "share_img", "share_title"}));
    EXPECT_TRUE(sent.header("Content-Type").starts_with("multipart/form-data"));
    EXPECT_EQ(sent.param("userid"), "10086");
    EXPECT_EQ(sent.param("bind"), "100861");
    EXPECT_EQ(sent.param("type"), "1");
    EXPECT_EQ(sent.param("sign"), Md5::getMd5_32Bit_String("100861" + ApiSign::apiKey()));
    EXPECT_EQ(sent.param("content"), "值得一看");
    EXPECT_EQ(sent.param("source"), "3");
    EXPECT_EQ(sent.param("share_source"), shareId.empty() ? "2" : "1");
    EXPECT_EQ(sent.param("share_link"), "http://127.0.0.1:9/a.html");
    EXPECT_EQ(sent.param("share_title"), "2型糖尿病血糖管理专家共识发布");
    harness.advance(1);
    EXPECT_EQ(messages(), (std::vector<std::string>{"分享成功"}));
    EXPECT_FALSE(harness.shows("发表中..."));
    EXPECT_NE(navigation->topViewController(), screen) << "the composer closes";
  }
}

TEST_F(ShareComposerTest, AFailedShareKeepsTheComposerOpen) {
  open();
  server.on(kPostRoute, FakeReply::json({{"code", 2}}));
  ASSERT_TRUE(harness.tap("发表"));
  land();
  land();
  harness.advance(1);
  EXPECT_EQ(messages(), (std::vector<std::string>{"分享失败"}));
  EXPECT_FALSE(harness.shows("发表中..."));
  EXPECT_EQ(navigation->topViewController(), screen);
  EXPECT_EQ(server.requestsTo(kPostRoute).back().param("content"), "") << "an empty comment goes out";
}

// ---- Real-name and anonymous posts ----

std::shared_ptr<const ui::Image> picture(int width, int height, std::uint8_t red) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {red, 0x40, 0x80, 0xFF});
  return ui::Image::withPixels(width, height, std::move(rgba));
}

enum class Mode { RealName, Anonymous, Share };

class ComposerTest : public ShareComposerTest {
 protected:
  ComposerTest() {
    media::PhotoLibrary::shared()->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
    media::Camera::setAuthorizationStatus(media::AuthorizationStatus::Authorized);
    media::Camera::setAvailable(true);
    BoolEstance::sharedInstance()->setIsSend(false);
    BoolEstance::sharedInstance()->setIsNISend(false);
    BoolEstance::sharedInstance()->setIsPUb(false);
  }
  ~ComposerTest() override { ui::Device::current().reset(); }

  // `isdoctor` 20 is a doctor, 14 a student.
  void openAs(Mode mode, int isdoctor = 20) {
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", "10086"}, {"isdoctor", isdoctor}, {"isjob", "1"}}));
    screen = AllocDeallocViewController::create<PublishInforMationViewController>();
    screen->setIsRelaNmae(mode != Mode::Anonymous);
    if (mode == Mode::Share) {
      screen->setIsShare(true);
      screen->setShareUrl("http://127.0.0.1:9/a.html");
      screen->setShareTitle("共识");
    }
    navigation = ZVNavigationController::create(ui::ViewController::create());
    harness.host(navigation);
    navigation->pushViewController(screen, false);
    base::RunLoop::main().runPending();
    settle();
  }
  // Lets transitions end and waits for the draft files and what they bring.
  void settle() {
    harness.advance(1);
    land();
  }
  std::shared_ptr<PlaceholderTextView> text() { return harness.find<PlaceholderTextView>(); }
  std::string counter() {
    auto label = std::dynamic_pointer_cast<ui::Label>(harness.find("/140"));
    for (const auto& view : screen->view()->subviews())
      if (auto found = std::dynamic_pointer_cast<ui::Label>(view); found && found->text().find("/140") != std::string::npos)
        return found->text();
    return label ? label->text() : "";
  }
  // The picture area and its buttons, pictures first, then the add button when there is one.
  std::shared_ptr<ui::View> area() {
    for (const auto& view : screen->view()->subviews())
      if (view->frame().minY() == 160) return view;
    return nullptr;
  }
  std::vector<std::shared_ptr<ui::Button>> buttons() {
    std::vector<std::shared_ptr<ui::Button>> found;
    if (auto shown = area())
      for (const auto& view : shown->subviews())
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) found.push_back(button);
    return found;
  }
  // Picks `count` pictures from the album (offering as many), answering the sheet.
  std::shared_ptr<media::AssetPickerController> album(int count) {
    std::vector<std::shared_ptr<const ui::Image>> offered;
    for (int i = 0; i < count; ++i) offered.push_back(picture(40 + i, 30, static_cast<std::uint8_t>(20 + i)));
    media::PhotoLibrary::shared()->setPictures(offered);
    EXPECT_TRUE(harness.tap(harness.findPicture("addFried"))) << harness.lastError();
    EXPECT_TRUE(harness.pressAlertButton("相册")) << harness.lastError();
    harness.advance(1);
    auto picker = std::dynamic_pointer_cast<media::AssetPickerController>(screen->presentedViewController());
    if (!picker) return nullptr;
    for (int i = 0; i < count; ++i) picker->toggle(static_cast<std::size_t>(i));
    picker->done();
    settle();
    harness.advance(1);
    return picker;
  }
  void answerCheck(const std::string& isDoctor) {
    server.on(kCheckRoute, FakeReply::json({{"code", 0}, {"data", {{"nickname", "王示例"}, {"is_doctor", isDoctor}}}}));
  }
  bool draftExists(const char* name) { return base::files::exists(base::paths::documents() / name); }
  void keepDraft(const std::string& text, int pictures = 0) {
    if (pictures > 0) album(pictures);
    ASSERT_TRUE(harness.fillField(0, text));
    ASSERT_TRUE(harness.back());
    ASSERT_TRUE(harness.pressAlertButton("保存")) << harness.lastError();
    settle();
  }
};

TEST_F(ComposerTest, EachModeShowsItsTitleHintAndArea) {
  struct Case {
    Mode mode;
    const char* title;
    const char* hint;
    bool counter;
    bool pictures;
  } cases[] = {{Mode::RealName, "实名动态", "来说点医疗相关的吧~", false, true},
               {Mode::Anonymous, "匿名动态", "来匿名八卦吐槽下吧~", true, true},
               {Mode::Share, "实名动态", "跟小伙伴说点什么吧~", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title + std::string(c.hint));
    openAs(c.mode);
    EXPECT_EQ(screen->navigationItem()->title(), c.title);
    EXPECT_EQ(text()->placeholder(), c.hint);
    EXPECT_EQ(counter(), c.counter ? "0/140" : "");
    EXPECT_EQ(harness.findPicture("addFried") != nullptr, c.pictures);
    EXPECT_EQ(harness.findPicture("default_share_icon") != nullptr, !c.pictures);
    EXPECT_TRUE(harness.findTag(PublishInforMationViewController::kSendTag));
  }
}

TEST_F(ComposerTest, ReturnCutsAnOverlongTextAndClosesTheKeyboard) {
  // Older systems leave the typed text whole and alert: Return cuts it.
  ui::Device::current().setSystemVersion("7.1");
  struct Case {
    Mode mode;
    int typed;
    std::size_t kept;
    const char* notice;
  } cases[] = {{Mode::RealName, 2001, 2000, "请输入0~2000字"}, {Mode::Anonymous, 141, 140, "请输入0~140字"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice);
    openAs(c.mode);
    messages();
    ASSERT_TRUE(harness.fillField(0, repeated("字", c.typed)));
    ASSERT_EQ(harness.alerts().size(), 1u);
    EXPECT_EQ(harness.alerts().front()->message(), c.notice);
    EXPECT_EQ(harness.alerts().front()->tag(), PublishInforMationViewController::kLimitTag);
    ASSERT_TRUE(harness.pressAlertButton("我知道了"));
    EXPECT_EQ(base::text::utf16Length(text()->text()), static_cast<std::size_t>(c.typed)) << "not cut while typing";
    ASSERT_TRUE(ui::automation::pressReturn().ok);
    EXPECT_EQ(base::text::utf16Length(text()->text()), c.kept);
    EXPECT_FALSE(text()->isFirstResponder());
    harness.advance(1);
    EXPECT_EQ(messages(), std::vector<std::string>{c.notice});
    if (c.mode == Mode::Anonymous) {
      EXPECT_EQ(counter(), "140/140");
    }
  }
}

TEST_F(ComposerTest, TypingCutsAtTheLimitWithOneNoticeAndRefusesABlank) {
  openAs(Mode::Anonymous);
  messages();
  ASSERT_TRUE(harness.fillField(0, "今晚值班"));
  EXPECT_EQ(counter(), "4/140");
  EXPECT_FALSE(harness.type(" ")) << "one blank is refused";
  EXPECT_EQ(text()->text(), "今晚值班");
  ASSERT_TRUE(harness.fillField(0, "今晚 值班"));
  EXPECT_EQ(text()->text(), "今晚 值班") << "a text holding blanks is accepted";
  ASSERT_TRUE(harness.fillField(0, repeated("字", 140)));
  EXPECT_EQ(counter(), "140/140");
  ASSERT_TRUE(harness.fillField(0, repeated("字", 139)));
  EXPECT_EQ(counter(), "139/140");
  ASSERT_TRUE(harness.fillField(0, repeated("字", 139) + "😀"));
  EXPECT_EQ(text()->text(), repeated("字", 139)) << "cut at a whole character";
  harness.advance(1);
  EXPECT_EQ(messages(), std::vector<std::string>{"请输入0~140字"}) << "the typing notice shows once";
  ASSERT_TRUE(ui::automation::pressReturn().ok);
  harness.advance(1);
  EXPECT_TRUE(messages().empty()) << "Return within the limit says nothing";

  openAs(Mode::RealName);
  ASSERT_TRUE(harness.fillField(0, repeated("a", 2001)));
  EXPECT_EQ(text()->text(), repeated("a", 2000));
  harness.advance(1);
  EXPECT_EQ(messages(), std::vector<std::string>{"请输入0~2000字"});
}

TEST_F(ComposerTest, ThePictureAreaGrowsWithItsPicturesAndTheAddButtonGoesAtNine) {
  struct Case {
    int count;
    double height;
    bool add;
  } cases[] = {{0, 80, true}, {2, 80, true}, {3, 150, true}, {5, 150, true}, {6, 220, true}, {9, 220, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    openAs(Mode::RealName);
    std::vector<std::shared_ptr<const ui::Image>> pictures;
    for (int i = 0; i < c.count; ++i) pictures.push_back(picture(10, 10, 1));
    screen->reloadScrollView(pictures);
    ASSERT_TRUE(area());
    EXPECT_EQ(area()->frame().height(), c.height);
    EXPECT_EQ(area()->frame().minY(), 160);
    EXPECT_EQ(harness.findPicture("addFried") != nullptr, c.add);
    const auto shown = buttons();
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(c.count + (c.add ? 1 : 0)));
    const auto& last = shown.back();
    const int at = static_cast<int>(shown.size()) - 1;
    EXPECT_EQ(last->frame(), ui::Rect(14 + (at % 3) * 70, 10 + (at / 3) * 70, 60, 60));
    // A screen reader names each picked picture; the add tile has its picture's name.
    for (int i = 0; i < c.count; ++i)
      EXPECT_EQ(shown[static_cast<std::size_t>(i)]->accessibilityLabel(), "图片" + std::to_string(i + 1));
    if (c.add) {
      EXPECT_EQ(last->accessibilityLabel(), "");
    }
  }
}

TEST_F(ComposerTest, ThePickersOfferWhatIsLeftOfNineAndTenPicturesKeepNine) {
  openAs(Mode::RealName);
  auto first = album(3);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->maximumNumberOfSelection(), 9);
  EXPECT_EQ(buttons().size(), 4u);
  auto second = album(2);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->maximumNumberOfSelection(), 6);

  ASSERT_TRUE(harness.tap(harness.findPicture("addFried")));
  ASSERT_TRUE(harness.pressAlertButton("拍照"));
  harness.advance(1);
  auto camera = std::dynamic_pointer_cast<media::CameraPickerController>(screen->presentedViewController());
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->maximumNumberOfPhotos(), 4);
  ASSERT_TRUE(camera->takePhoto(0));
  EXPECT_TRUE(harness.runUntil([&] { return buttons().size() == 7; }));
  ASSERT_TRUE(camera->takePhoto(1));
  EXPECT_TRUE(harness.runUntil([&] { return buttons().size() == 8; }));
  camera->done();
  settle();
  harness.advance(1);
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_EQ(buttons().size(), 8u) << "seven pictures and the add button";

  messages();
  std::vector<std::shared_ptr<const ui::Image>> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(picture(10, 10, static_cast<std::uint8_t>(i)));
  screen->reloadScrollView(ten);
  harness.advance(1);
  EXPECT_EQ(messages(), std::vector<std::string>{"图片不能超过9张"});
  EXPECT_EQ(buttons().size(), 9u);
  EXPECT_FALSE(harness.findPicture("addFried"));
}

TEST_F(ComposerTest, WithoutAccessTheExplanationOpensInsteadOfAPicker) {
  for (const char* source : {"拍照", "相册"}) {
    SCOPED_TRACE(source);
    openAs(Mode::RealName);
    media::Camera::setAuthorizationStatus(media::AuthorizationStatus::Denied);
    media::PhotoLibrary::shared()->setAuthorizationStatus(media::AuthorizationStatus::Denied);
    ASSERT_TRUE(harness.tap(harness.findPicture("addFried")));
    ASSERT_TRUE(harness.pressAlertButton(source));
    harness.advance(1);
    auto shown = screen->presentedViewController();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(std::dynamic_pointer_cast<media::CameraPickerController>(shown));
    EXPECT_FALSE(std::dynamic_pointer_cast<media::AssetPickerController>(shown));
    screen->dismissViewControllerAnimated(false);
    media::Camera::setAuthorizationStatus(media::AuthorizationStatus::Authorized);
    media::PhotoLibrary::shared()->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  }
}

TEST_F(ComposerTest, TheBrowserDeletesAPictureAndTheLastOneTakesOnlyThePictureDraft) {
  openAs(Mode::RealName);
  keepDraft("病例讨论", 2);
  ASSERT_TRUE(draftExists("aa.txt"));
  ASSERT_TRUE(draftExists("a.txt"));
  openAs(Mode::RealName);
  EXPECT_EQ(text()->text(), "病例讨论");
  ASSERT_EQ(buttons().size(), 3u) << "the draft's two pictures and the add button";
  ASSERT_TRUE(harness.tap(buttons().front())) << harness.lastError();
  harness.advance(1);
  auto browser = std::dynamic_pointer_cast<PickerBrowserViewController>(harness.topViewController());
  ASSERT_TRUE(browser);
  EXPECT_TRUE(browser->editing());
  for (int left = 1; left >= 0; --left) {
    browser->deletePhoto();
    ASSERT_TRUE(harness.pressAlertButton("确定")) << harness.lastError();
    harness.advance(1);
    settle();
    EXPECT_EQ(buttons().size(), static_cast<std::size_t>(left + 1));
  }
  EXPECT_FALSE(draftExists("a.txt"));
  EXPECT_TRUE(draftExists("aa.txt")) << "the text's draft stays";
}

TEST_F(ComposerTest, DraftsAreKeptRestoredAndDroppedPerKind) {
  openAs(Mode::Anonymous);
  keepDraft("今晚值班，祝大家平安。", 1);
  EXPECT_TRUE(draftExists("bb.txt"));
  EXPECT_TRUE(draftExists("b.txt"));
  EXPECT_FALSE(draftExists("aa.txt"));

  openAs(Mode::RealName);
  EXPECT_EQ(text()->text(), "") << "another kind's draft stays apart";
  openAs(Mode::Anonymous);
  EXPECT_EQ(text()->text(), "今晚值班，祝大家平安。");
  EXPECT_EQ(counter(), "11/140");
  EXPECT_EQ(buttons().size(), 2u);

  ASSERT_TRUE(harness.back());
  ASSERT_TRUE(harness.alerts().size() == 1u);
  EXPECT_EQ(harness.alerts().front()->title(), "提示");
  EXPECT_EQ(harness.alerts().front()->message(), "是否要保存发表的内容？");
  ASSERT_TRUE(harness.pressAlertButton("放弃"));
  settle();
  EXPECT_NE(navigation->topViewController(), screen);
  EXPECT_FALSE(draftExists("bb.txt"));
  EXPECT_FALSE(draftExists("b.txt"));

  // A draft longer than its kind's limit comes back cut.
  ASSERT_TRUE(base::files::writeAtomically(base::paths::documents() / "bb.txt", repeated("长", 300)));
  openAs(Mode::Anonymous);
  EXPECT_EQ(text()->text(), repeated("长", 140));
}

// A draft the device will not take is told in words that fit what its write met (no room, a
// storage that takes no write, a fault that may pass; a folder at its name stays until someone
// moves it), whichever of its writes met it (the record of the draft on its way, its pictures,
// its text), and the composer stays with what was typed until a later "保存" keeps it.
TEST_F(ComposerTest, ADraftTheDeviceRefusesIsToldByItsWritesErrorAndTheTextStays) {
  using base::files::FileCall;
  const auto file = base::paths::documents() / "bb.txt";
  const struct {
    int errnum;
    FileCall call;
    const char* told;
  } errors[] = {{ENOSPC, FileCall::Write, "手机存储空间已满,草稿未能保存"},
                {EROFS, FileCall::Open, "手机存储无法写入,草稿无法保存"},
                {EIO, FileCall::Sync, "手机存储暂时无法写入,草稿未能保存"}};
  struct Refusal {
    std::string what;
    std::vector<base::files::FileCallFault> faults;
    const char* told;
  };
  std::vector<Refusal> refusals;
  for (const char* name : {"bb.saving.plist", "b.txt", "bb.txt"})
    for (const auto& error : errors)
      refusals.push_back({std::string(name) + ": " + std::strerror(error.errnum), {{error.errnum, error.call, name}},
                          error.told});
  refusals.push_back({"a folder at its name", {}, "手机存储无法写入,草稿无法保存"});
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    if (refusal.faults.empty()) std::filesystem::create_directories(file / "in-the-way");
    openAs(Mode::Anonymous);
    {
      base::files::FailingFileCalls device(refusal.faults);
      keepDraft("今晚值班，祝大家平安。");
    }
    ASSERT_EQ(harness.alerts().size(), 1u);
    EXPECT_EQ(harness.alerts().front()->message(), refusal.told);
    EXPECT_EQ(navigation->topViewController(), screen) << "the composer stays open";
    EXPECT_EQ(text()->text(), "今晚值班，祝大家平安。");
    ASSERT_TRUE(harness.pressAlertButton("确定"));

    std::filesystem::remove_all(file);
    ASSERT_TRUE(harness.back());
    ASSERT_TRUE(harness.pressAlertButton("保存")) << harness.lastError();
    settle();
    EXPECT_TRUE(harness.alerts().empty());
    EXPECT_NE(navigation->topViewController(), screen);
    EXPECT_EQ(base::files::read(file), "今晚值班，祝大家平安。");
    ASSERT_TRUE(base::files::remove(file));
  }
}

TEST_F(ComposerTest, AShareNeitherReadsNorKeepsNorDeletesADraft) {
  openAs(Mode::RealName);
  keepDraft("实名草稿", 1);
  openAs(Mode::Share);
  EXPECT_EQ(text()->text(), "");
  ASSERT_TRUE(harness.back());
  ASSERT_EQ(harness.alerts().size(), 1u);
  EXPECT_EQ(harness.alerts().front()->message(), "取消此次分享？");
  ASSERT_TRUE(harness.pressAlertButton("否"));
  EXPECT_EQ(navigation->topViewController(), screen);

  answerCheck("1");
  server.on(kPostRoute, FakeReply::json({{"code", 0}}));
  ASSERT_TRUE(harness.tap("发表"));
  land();
  settle();
  ASSERT_FALSE(server.requestsTo(kPostRoute).empty());
  const auto sent = server.requestsTo(kPostRoute).back();
  EXPECT_TRUE(sent.parts.empty()) << "the draft's pictures stay home";
  EXPECT_EQ(sent.param("content"), "");
  EXPECT_NE(navigation->topViewController(), screen);
  EXPECT_TRUE(draftExists("aa.txt"));
  EXPECT_TRUE(draftExists("a.txt"));
}

TEST_F(ComposerTest, LeavingClosesAtOnceWhenThereIsNothingToKeep) {
  openAs(Mode::RealName);
  ASSERT_TRUE(harness.back());
  EXPECT_TRUE(harness.alerts().empty());
  EXPECT_NE(navigation->topViewController(), screen);
  EXPECT_FALSE(draftExists("aa.txt"));
}

TEST_F(ComposerTest, TheProfileCheckAsksForTheDoctorAndARefusalIsSilent) {
  openAs(Mode::RealName);
  ASSERT_TRUE(harness.fillField(0, "病例讨论"));
  for (const auto& reply : {FakeReply::json({{"code", 1}, {"msg", "没有此人"}}), FakeReply::text("", "text/html", 500),
                            FakeReply::text("<html>", "text/html")}) {
    server.on(kCheckRoute, reply);
    messages();
    ASSERT_TRUE(harness.tap("发表"));
    land();
    harness.advance(1);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(harness.alerts().empty());
    EXPECT_TRUE(server.requestsTo(kPostRoute).empty());
  }
  const auto check = server.requestsTo(kCheckRoute).back();
  std::vector<std::string> names;
  for (const auto& [name, value] : check.form) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"sign", "a", "m", "bind", "userid", "touserid"}));
  EXPECT_EQ(check.param("sign"), Md5::getMd5_32Bit_String("10086" + ApiSign::apiKey()));
  EXPECT_EQ(check.param("bind"), "10086");
  EXPECT_EQ(check.param("userid"), "10086");
  EXPECT_EQ(check.param("touserid"), "10086");
}

TEST_F(ComposerTest, AnIncompleteProfileStopsRealNamePostsAndSharesButNotAnonymousOnes) {
  struct Case {
    Mode mode;
    int isdoctor;
    base::Value data;
    const char* alert;  // "" for a post that goes out
  } cases[] = {
      {Mode::RealName, 20, {{"is_doctor", "0"}}, "需要完善姓名、职称、医院、科室等信息，才能发表实名动态"},
      {Mode::RealName, 14, {{"nickname", "学生"}}, "需要完善姓名、学校、专业等信息，才能发表实名动态"},
      {Mode::Share, 20, {{"is_doctor", "0"}}, "需要完善姓名、职称、医院、科室等信息，才能发表实名动态"},
      {Mode::Anonymous, 20, {{"is_doctor", "0"}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alert);
    const std::size_t before = server.requestsTo(kPostRoute).size();
    openAs(c.mode, c.isdoctor);
    server.on(kCheckRoute, FakeReply::json({{"code", 0}, {"data", c.data}}));
    server.on(kPostRoute, FakeReply::json({{"code", 0}}));
    ASSERT_TRUE(harness.fillField(0, "病例讨论"));
    ASSERT_TRUE(harness.tap("发表"));
    land();
    if (*c.alert) {
      ASSERT_EQ(harness.alerts().size(), 1u);
      EXPECT_EQ(harness.alerts().front()->message(), c.alert);
      EXPECT_EQ(harness.alerts().front()->tag(), PublishInforMationViewController::kProfileTag);
      EXPECT_EQ(server.requestsTo(kPostRoute).size(), before);
      ASSERT_TRUE(harness.pressAlertButton("取消"));
    } else {
      EXPECT_EQ(server.requestsTo(kPostRoute).size(), before + 1);
    }
  }
  // A check without `data` finds no complete profile either; "去完善" opens the profile editor.
  openAs(Mode::RealName);
  server.on(kCheckRoute, FakeReply::json({{"code", 0}}));
  ASSERT_TRUE(harness.fillField(0, "病例讨论"));
  ASSERT_TRUE(harness.tap("发表"));
  land();
  ASSERT_EQ(harness.alerts().size(), 1u);
  ASSERT_TRUE(harness.pressAlertButton("去完善"));
  harness.advance(1);
  EXPECT_NE(navigation->topViewController(), screen);
  EXPECT_EQ(navigation->viewControllers().size(), 3u);
}

TEST_F(ComposerTest, TheFieldsOfEachKindAndThePicturesInOrder) {
  struct Case {
    Mode mode;
    std::vector<std::string> fields;
    const char* bind;
    const char* type;
    std::size_t pictures;
  } cases[] = {
      {Mode::RealName, {"a", "m", "userid", "bind", "type", "sign", "content", "image"}, "100861", "1", 2},
      {Mode::Anonymous, {"a", "m", "userid", "bind", "type", "sign", "content"}, "100862", "2", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bind);
    openAs(c.mode);
    answerCheck("1");
    server.on(kPostRoute, FakeReply::json({{"code", 0}}));
    album(static_cast<int>(c.pictures));
    ASSERT_TRUE(harness.fillField(0, "病例讨论"));
    ASSERT_TRUE(harness.tap("发表"));
    EXPECT_TRUE(harness.runUntil([&] { return harness.shows("发表中..."); }));
    land();
    ASSERT_FALSE(server.requestsTo(kPostRoute).empty());
    const auto sent = server.requestsTo(kPostRoute).back();
    EXPECT_EQ(sent.path, "/app/1.1/index.interface.php");
    std::vector<std::string> names;
    for (const auto& [name, value] : sent.form) names.push_back(name);
    EXPECT_EQ(names, c.fields);
    EXPECT_EQ(sent.param("bind"), c.bind);
    EXPECT_EQ(sent.param("type"), c.type);
    EXPECT_EQ(sent.param("sign"), Md5::getMd5_32Bit_String(c.bind + ApiSign::apiKey()));
    EXPECT_EQ(sent.param("content"), "病例讨论");
    ASSERT_EQ(sent.parts.size(), c.pictures);
    for (std::size_t i = 0; i < c.pictures; ++i) {
      EXPECT_EQ(sent.parts[i].name, "Filedata" + std::to_string(i + 1));
      EXPECT_EQ(sent.parts[i].fileName, sent.parts[i].name);
      EXPECT_EQ(sent.parts[i].contentType, "image/jpg");
      auto decoded = ui::Image::withData(sent.parts[i].bytes);
      ASSERT_TRUE(decoded);
      EXPECT_EQ(decoded->pixelWidth(), static_cast<int>(40 + i)) << "in the order picked";
    }
  }
}

TEST_F(ComposerTest, OnlyAnAcceptedPostClosesSetsTheFlagsAndDropsTheDraft) {
  struct Case {
    Mode mode;
    FakeReply reply;
    const char* message;  // "" for an accepted post
    // No answer that says (none, or one without `code`): told that it may be held, never failed.
    const char* unknown = "";
  } cases[] = {
      {Mode::RealName, FakeReply::json({{"code", 0}}), ""},
      {Mode::Anonymous, FakeReply::json({{"code", 0}}), ""},
      {Mode::RealName, FakeReply::json({{"code", 2}, {"msg", "今日发表次数已满"}}), "今日发表次数已满"},
      {Mode::RealName, FakeReply::json({{"code", 2}}), "发表失败"},
      {Mode::Anonymous, FakeReply::json({{"msg", "ok"}}), "-",
       "没有收到回复，动态可能已经发表，请稍后到“我发布的匿名动态”中查看"},
      {Mode::RealName, FakeReply::text("<html>", "text/html"), "-",
       "没有收到回复，动态可能已经发表，请稍后到“我发布的实名动态”中查看"},
      {Mode::Anonymous, FakeReply::text("", "text/html", 500), "-",
       "没有收到回复，动态可能已经发表，请稍后到“我发布的匿名动态”中查看"},
      {Mode::Share, FakeReply::text("", "text/html", 500), "-",
       "没有收到回复，分享可能已经成功，请稍后到“我发布的实名动态”中查看"},
  };
  // The service holds none of the posts whose answers said nothing: their drafts come back as before.
  server.on("index.interface.php?a=dynamic&m=my_dynamic",
            FakeReply::json({{"code", 0}, {"list", base::Value::array()}}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    auto flags = BoolEstance::sharedInstance();
    flags->setIsSend(false);
    flags->setIsNISend(false);
    flags->setIsPUb(false);
    flags->setIsRelaNamePublic(c.mode == Mode::Anonymous);
    openAs(c.mode);
    if (c.mode != Mode::Share) keepDraft("草稿");
    if (c.mode != Mode::Share) openAs(c.mode);
    answerCheck("1");
    server.on(kPostRoute, c.reply);
    ASSERT_TRUE(harness.fillField(0, "病例讨论"));
    messages();
    ASSERT_TRUE(harness.tap("发表"));
    land();
    settle();
    harness.advance(1);
    EXPECT_FALSE(harness.shows("发表中..."));
    const bool accepted = !*c.message;
    EXPECT_EQ(navigation->topViewController() != screen, accepted);
    EXPECT_EQ(flags->isPUb(), accepted);
    EXPECT_EQ(flags->isSend(), accepted && c.mode == Mode::RealName);
    EXPECT_EQ(flags->isNISend(), accepted && c.mode == Mode::Anonymous);
    if (accepted) {
      EXPECT_EQ(flags->isRelaNamePublic(), c.mode == Mode::RealName);
    }
    if (c.mode != Mode::Share) {
      EXPECT_EQ(draftExists(c.mode == Mode::RealName ? "aa.txt" : "bb.txt"), !accepted);
    }
    if (accepted) {
      EXPECT_TRUE(messages().empty());
      continue;
    }
    if (*c.unknown) {
      EXPECT_TRUE(messages().empty());
      const auto alerts = harness.alerts();
      ASSERT_EQ(alerts.size(), 1u);
      EXPECT_EQ(alerts.back()->message(), c.unknown);
      ASSERT_TRUE(harness.pressAlertButton("确定"));
    } else {
      EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    }
    EXPECT_EQ(text()->text(), "病例讨论") << "the text stays";
    if (c.mode == Mode::Share) continue;
    // Still unsent: leaving asks again.
    ASSERT_TRUE(harness.back());
    EXPECT_EQ(harness.alerts().size(), 1u);
    ASSERT_TRUE(harness.pressAlertButton("保存"));
    settle();
  }
}

TEST_F(ComposerTest, ABlankPostIsRefusedBeforeSending) {
  for (const Mode mode : {Mode::RealName, Mode::Anonymous}) {
    openAs(mode);
    answerCheck("1");
    for (const std::string& blank : testing_support::blankTexts({"\n\n"})) {
      SCOPED_TRACE(blank);
      ASSERT_TRUE(harness.fillField(0, blank));
      messages();
      ASSERT_TRUE(harness.tap("发表"));
      land();
      harness.advance(1);
      EXPECT_EQ(messages(), std::vector<std::string>{"发表内容不能够为空"});
      EXPECT_TRUE(server.requestsTo(kPostRoute).empty());
    }
  }
}

TEST_F(ComposerTest, ASecondTapWhileTheCheckOrTheSendRunsIsIgnored) {
  openAs(Mode::RealName);
  auto check = FakeReply::json({{"code", 0}, {"data", {{"is_doctor", "1"}}}});
  check.delay = 0.3;
  server.on(kCheckRoute, check);
  auto post = FakeReply::json({{"code", 2}, {"msg", "稍后再试"}});
  post.delay = 0.3;
  server.on(kPostRoute, post);
  ASSERT_TRUE(harness.fillField(0, "病例讨论"));
  ASSERT_TRUE(harness.tap("发表"));
  ASSERT_TRUE(harness.tap("发表"));
  ASSERT_TRUE(harness.runUntil([&] { return harness.shows("发表中..."); }));
  screen->RightDown();
  land();
  EXPECT_EQ(server.requestsTo(kCheckRoute).size(), 1u);
  EXPECT_EQ(server.requestsTo(kPostRoute).size(), 1u);
  ASSERT_TRUE(harness.tap("发表"));
  land();
  EXPECT_EQ(server.requestsTo(kCheckRoute).size(), 2u) << "after the answer, a tap asks again";
}

// ---- A post whose answer never came ----

class SentPostTest : public ComposerTest {
 protected:
  static constexpr const char* kOwnRoute = "index.interface.php?a=dynamic&m=my_dynamic";
  static constexpr const char* kDraft = "今晚值班，祝大家平安。";

  struct Own {
    std::string id, text;
    std::size_t pictures = 0;
  };
  // The doctor's own posts of a kind as the service lists them, newest first.
  void listOwnPosts(const std::vector<Own>& posts) {
    base::Value list = base::Value::array();
    for (const auto& post : posts) {
      base::Value imgs = base::Value::array();
      for (std::size_t i = 0; i < post.pictures; ++i) imgs.push_back("http://127.0.0.1:9/p" + std::to_string(i) + ".jpg");
      list.push_back({{"id", post.id}, {"userid", "10086"}, {"content", post.text}, {"imgs", imgs}, {"minimgs", imgs}});
    }
    server.on(kOwnRoute, FakeReply::json({{"code", 0}, {"list", list}}));
  }
  // As they stand before the send ("30" on top), then with `text` with `pictures` pictures on top
  // when `held`.
  void listOwn(bool held, const std::string& text = kDraft, std::size_t pictures = 1) {
    std::vector<Own> posts;
    if (held) posts.push_back({"31", text, pictures});
    posts.push_back({"30", "上周的病例", 0});
    listOwnPosts(posts);
  }
  // The doctor sends what the composer holds; the service takes it, and the process ends before
  // its answer comes: nothing of this run runs on.
  void sendOpenAndEnd() {
    answerCheck("1");
    auto gate = std::make_shared<testing_support::ReplyGate>();
    server.on(kPostRoute, FakeReply::json({{"code", 0}}).heldBy(gate));
    tapAndEndAt(kPostRoute, gate);
  }
  // "发表", and the process ends once a request to `route` (held by `gate`) is on its way.
  void tapAndEndAt(const char* route, const std::shared_ptr<testing_support::ReplyGate>& gate) {
    const std::size_t before = server.requestsTo(route).size();
    ASSERT_TRUE(harness.tap("发表"));
    ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(route).size() == before + 1; }));
    net::HttpClient::shared().cancelAll();
    gate->open();
    screen.reset();
    navigation.reset();
    harness.advance(1);
    messages();
  }
  // The same for the draft he kept (with one picture), changed to `sent` when given, his own
  // posts listed as before it (listOwn) unless the test listed them.
  void sendAndEnd(Mode mode, const std::string& sent = {}) {
    openAs(mode);
    keepDraft(kDraft, 1);
    openAs(mode);
    ASSERT_EQ(text()->text(), kDraft);
    if (!sent.empty()) {
      ASSERT_TRUE(harness.fillField(0, sent));
    }
    sendOpenAndEnd();
  }
  const char* textFile(Mode mode) const { return mode == Mode::RealName ? "aa.txt" : "bb.txt"; }
  const char* markFile(Mode mode) const { return mode == Mode::RealName ? "aa.sent.plist" : "bb.sent.plist"; }
  std::string alerted() const {
    const auto alerts = harness.alerts();
    return alerts.empty() ? std::string() : alerts.back()->message();
  }
  // The widths of the pictures the composer shows.
  std::vector<int> shownWidths() {
    std::vector<int> widths;
    for (const auto& button : buttons())
      if (auto image = button->currentImage(); image && button->accessibilityLabel().rfind("图片", 0) == 0)
        widths.push_back(image->pixelWidth());
    return widths;
  }
  static std::string mayBePublished(Mode mode) {
    return std::string("这条动态上次发表时没有收到回复，可能已经发表，请先到“") +
           (mode == Mode::RealName ? "我发布的实名动态" : "我发布的匿名动态") + "”中查看，以免重复发表";
  }
};

// The service took the post: the next start does not offer its draft again, nor send it twice,
// and says it was published; so too where the draft kept before it was changed as it went.
TEST_F(SentPostTest, APostTheServiceTookBeforeTheProcessEndedIsNotOfferedAgain) {
  const struct {
    Mode mode;
    std::string sent;
  } cases[] = {{Mode::RealName, ""}, {Mode::Anonymous, ""}, {Mode::RealName, "今晚值班，祝大家平安！"}};
  for (const auto& c : cases) {
    const Mode mode = c.mode;
    SCOPED_TRACE((mode == Mode::RealName ? "real-name " : "anonymous ") + c.sent);
    listOwn(false);
    sendAndEnd(mode, c.sent);
    const std::size_t posts = server.requestsTo(kPostRoute).size();
    listOwn(true, c.sent.empty() ? kDraft : c.sent);
    openAs(mode);
    EXPECT_EQ(text()->text(), "");
    EXPECT_EQ(buttons().size(), 1u) << "no picture, only the add button";
    EXPECT_EQ(alerted(), "");
    EXPECT_EQ(messages(), std::vector<std::string>{"上次发表的动态已发表成功"});
    EXPECT_FALSE(draftExists(textFile(mode)));
    EXPECT_FALSE(draftExists(markFile(mode)));
    ASSERT_FALSE(server.requestsTo(kOwnRoute).empty()) << "his own posts are read back";
    const auto asked = server.requestsTo(kOwnRoute).back();
    EXPECT_EQ(asked.param("type"), mode == Mode::RealName ? "1" : "2");
    EXPECT_EQ(asked.param("userid"), "10086");
    EXPECT_EQ(server.requestsTo(kPostRoute).size(), posts);
  }
}

// The doctor's own posts show the service did not take it: the draft is offered as before; and
// a draft whose send never left, unasked.
TEST_F(SentPostTest, APostTheServiceDidNotTakeIsOfferedAsBefore) {
  listOwn(false);
  sendAndEnd(Mode::Anonymous);
  openAs(Mode::Anonymous);
  EXPECT_EQ(text()->text(), kDraft);
  EXPECT_EQ(buttons().size(), 2u);
  EXPECT_EQ(alerted(), "");
  EXPECT_FALSE(draftExists("bb.sent.plist")) << "nothing is on its way any more";
  const std::size_t asked = server.requestsTo(kOwnRoute).size();
  openAs(Mode::Anonymous);
  EXPECT_EQ(text()->text(), kDraft);
  EXPECT_EQ(server.requestsTo(kOwnRoute).size(), asked) << "an unsent draft asks nothing";
}

// A post with the same words and pictures that was there before the send (the doctor posts the
// same each duty night) is not this send: the draft is offered as before, after a kill or a cut
// alike, and goes out again when he sends it.
TEST_F(SentPostTest, AnEarlierPostWithTheSameWordsIsNotThisSend) {
  for (const Mode mode : {Mode::RealName, Mode::Anonymous}) {
    SCOPED_TRACE(mode == Mode::RealName ? "real-name" : "anonymous");
    listOwnPosts({{"31", kDraft, 1}, {"30", "上周的病例", 0}});
    sendAndEnd(mode);
    openAs(mode);
    EXPECT_EQ(text()->text(), kDraft);
    EXPECT_EQ(buttons().size(), 2u) << "its picture and the add button";
    EXPECT_EQ(alerted(), "");
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(draftExists(textFile(mode)));
    EXPECT_FALSE(draftExists(markFile(mode)));
    const std::size_t posts = server.requestsTo(kPostRoute).size();
    answerCheck("1");
    server.on(kPostRoute, FakeReply::json({{"code", 0}}));
    ASSERT_TRUE(harness.tap("发表"));
    settle();
    EXPECT_EQ(server.requestsTo(kPostRoute).size(), posts + 1);
    EXPECT_NE(navigation->topViewController(), screen);
  }
}

// Sent with no draft kept, and the process ended before the service took it: what he sent (its
// text and its pictures) is his still, offered at the next start as a draft would be, with words
// where nobody can tell whether the service holds it; the service holding it, it goes in words.
TEST_F(SentPostTest, ASendCutShortWithNoDraftIsOfferedAgain) {
  const struct {
    const char* name;
    Mode mode;
    std::optional<FakeReply> own;  // his own posts at the next start; as before the send when none
    const char* alert;
  } cases[] = {
      {"not taken", Mode::RealName, std::nullopt, ""},
      {"nobody can tell", Mode::Anonymous, FakeReply::text("", "text/html", 500), "may"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    listOwn(false);
    openAs(c.mode);
    album(2);
    ASSERT_TRUE(harness.fillField(0, "病例讨论：胸痛待查"));
    sendOpenAndEnd();
    ASSERT_FALSE(draftExists(textFile(c.mode))) << "no draft was kept";
    if (c.own) server.on(kOwnRoute, *c.own);
    openAs(c.mode);
    EXPECT_EQ(text()->text(), "病例讨论：胸痛待查");
    EXPECT_EQ(shownWidths(), (std::vector<int>{40, 41}));
    EXPECT_EQ(alerted(), *c.alert ? mayBePublished(c.mode) : std::string());
    if (*c.alert) {
      ASSERT_TRUE(harness.pressAlertButton("确定"));
    }
    EXPECT_TRUE(draftExists(markFile(c.mode))) << "the one copy of what he sent";
    // Offered again, as a draft would be, until he keeps it, drops it or sends it.
    screen.reset();
    navigation.reset();
    listOwn(false);
    openAs(c.mode);
    EXPECT_EQ(text()->text(), "病例讨论：胸痛待查");
    if (!alerted().empty()) {
      ASSERT_TRUE(harness.pressAlertButton("确定"));
    }
    ASSERT_TRUE(harness.back());
    ASSERT_TRUE(harness.pressAlertButton("放弃"));
    settle();
    EXPECT_FALSE(draftExists(markFile(c.mode)));
  }
  // Taken meanwhile: nothing is offered, and he hears it was published.
  listOwn(false);
  openAs(Mode::RealName);
  ASSERT_TRUE(harness.fillField(0, "病例讨论：胸痛待查"));
  sendOpenAndEnd();
  listOwn(true, "病例讨论：胸痛待查", 0);
  openAs(Mode::RealName);
  EXPECT_EQ(text()->text(), "");
  EXPECT_EQ(messages(), std::vector<std::string>{"上次发表的动态已发表成功"});
  EXPECT_FALSE(draftExists("aa.sent.plist"));
}

// A draft kept before the send gives way to what was sent, with its pictures, where the two
// differ; one kept after a send of other words is the doctor's newer text, and the mark of that
// send goes.
TEST_F(SentPostTest, WhatWasSentIsOfferedOverADraftKeptBeforeIt) {
  listOwn(false);
  openAs(Mode::Anonymous);
  keepDraft(kDraft, 1);
  openAs(Mode::Anonymous);
  album(1);
  ASSERT_TRUE(harness.fillField(0, "今晚值班，祝大家平安！"));
  sendOpenAndEnd();
  openAs(Mode::Anonymous);
  EXPECT_EQ(text()->text(), "今晚值班，祝大家平安！");
  EXPECT_EQ(shownWidths(), (std::vector<int>{40, 40}));
  EXPECT_EQ(alerted(), "");
  EXPECT_TRUE(draftExists("bb.sent.plist"));

  // Kept: it is the draft; sent after a refusal and changed, the draft kept is the newer text.
  ASSERT_TRUE(harness.back());
  ASSERT_TRUE(harness.pressAlertButton("保存"));
  settle();
  openAs(Mode::Anonymous);
  EXPECT_EQ(text()->text(), "今晚值班，祝大家平安！");
  EXPECT_FALSE(draftExists("bb.sent.plist")) << "the draft holds it now";
  answerCheck("1");
  server.on(kPostRoute, FakeReply::text("", "text/html", 502));
  ASSERT_TRUE(harness.tap("发表"));
  settle();
  ASSERT_TRUE(draftExists("bb.sent.plist"));
  ASSERT_TRUE(harness.pressAlertButton("确定"));
  ASSERT_TRUE(harness.fillField(0, "明晚值班"));
  ASSERT_TRUE(harness.back());
  ASSERT_TRUE(harness.pressAlertButton("保存"));
  settle();
  EXPECT_FALSE(draftExists("bb.sent.plist")) << "the draft kept after it holds other words";
  openAs(Mode::Anonymous);
  EXPECT_EQ(text()->text(), "明晚值班");
}

// Nobody can tell (the service's list cannot be read, or no longer shows the post that was newest
// as the mark was written while one with its words stands): the draft is offered with words.
// Sent again once the service holds it, it goes no second time, and he hears it was published.
TEST_F(SentPostTest, WhenItMayBePublishedTheDraftSaysSoAndIsNotSentTwice) {
  const struct {
    const char* name;
    FakeReply own;
  } cases[] = {
      {"the list fails", FakeReply::text("", "text/html", 500)},
      {"the list is refused", FakeReply::json({{"code", 3}, {"msg", "请稍后"}})},
      {"the newest as it went is gone",
       FakeReply::json({{"code", 0},
                        {"list", base::Value::array({base::Value{{"id", "29"},
                                                                 {"userid", "10086"},
                                                                 {"content", kDraft},
                                                                 {"imgs", base::Value::array({"http://127.0.0.1:9/p.jpg"})}}})}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    listOwn(false);
    sendAndEnd(Mode::RealName);
    server.on(kOwnRoute, c.own);
    openAs(Mode::RealName);
    EXPECT_EQ(text()->text(), kDraft);
    EXPECT_EQ(alerted(), mayBePublished(Mode::RealName));
    ASSERT_TRUE(harness.pressAlertButton("确定"));
    EXPECT_TRUE(draftExists("aa.sent.plist"));

    const std::size_t posts = server.requestsTo(kPostRoute).size();
    listOwn(true);
    answerCheck("1");
    messages();
    ASSERT_TRUE(harness.tap("发表"));
    settle();
    EXPECT_EQ(server.requestsTo(kPostRoute).size(), posts) << "the service holds it already";
    EXPECT_NE(navigation->topViewController(), screen) << "it closes as after a post";
    EXPECT_EQ(messages(), std::vector<std::string>{"上次发表的动态已发表成功"});
    EXPECT_TRUE(BoolEstance::sharedInstance()->isSend());
    EXPECT_FALSE(draftExists("aa.txt"));
    EXPECT_FALSE(draftExists("aa.sent.plist"));
    BoolEstance::sharedInstance()->setIsSend(false);
  }
}

// The answer is lost on the way: sent again, the post the service holds goes no second time; a
// refusal leaves nothing on its way, and a post sent again after it goes out again, whatever
// his list holds.
TEST_F(SentPostTest, APostSentAgainAfterALostAnswerIsNotHeldTwice) {
  listOwn(false);
  openAs(Mode::Anonymous);
  answerCheck("1");
  server.on(kPostRoute, FakeReply::json({{"code", 2}, {"msg", "今日发表次数已满"}}));
  ASSERT_TRUE(harness.fillField(0, "病例讨论"));
  ASSERT_TRUE(harness.tap("发表"));
  settle();
  // Refused: not on its way, but his still, as unsent, for a resend.
  const auto kept = base::files::read(base::paths::documents() / "bb.sent.plist");
  ASSERT_TRUE(kept);
  const auto mark = PublishDrafts::markFrom(*kept);
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->sent.stage, KeptSends::Stage::Kept);
  // A post with its words stands above the newest as it went: after a refusal it is not looked for.
  listOwn(true, "病例讨论", 0);
  server.on(kPostRoute, FakeReply::text("", "text/html", 502));
  ASSERT_TRUE(harness.tap("发表"));
  settle();
  EXPECT_EQ(server.requestsTo(kPostRoute).size(), 2u);
  EXPECT_TRUE(draftExists("bb.sent.plist"));
  EXPECT_EQ(text()->text(), "病例讨论");
  EXPECT_EQ(alerted(), "没有收到回复，动态可能已经发表，请稍后到“我发布的匿名动态”中查看") << "no answer is no refusal";
  ASSERT_TRUE(harness.pressAlertButton("确定"));

  listOwnPosts({{"32", "病例讨论", 0}, {"31", "病例讨论", 0}, {"30", "上周的病例", 0}});
  server.on(kPostRoute, FakeReply::json({{"code", 0}}));
  messages();
  ASSERT_TRUE(harness.tap("发表"));
  settle();
  EXPECT_EQ(server.requestsTo(kPostRoute).size(), 2u);
  EXPECT_NE(navigation->topViewController(), screen);
  EXPECT_EQ(messages(), std::vector<std::string>{"上次发表的动态已发表成功"});
  EXPECT_TRUE(BoolEstance::sharedInstance()->isNISend());
  EXPECT_FALSE(draftExists("bb.sent.plist"));
}

// A send told failed ("发表失败") is sent again when he asks: an earlier post with its words is not
// it, and the resend goes out and closes the composer as a post does. One with no answer is told
// so, and goes again once he says so.
TEST_F(SentPostTest, AResendAfterAFailureToldIsSent) {
  const struct {
    const char* name;
    FakeReply first;
    bool unknown;
  } cases[] = {
      {"no answer", FakeReply::text("", "text/html", 502), true},
      {"a refusal", FakeReply::json({{"code", 2}}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    listOwnPosts({{"31", kDraft, 0}, {"30", "上周的病例", 0}});
    openAs(Mode::RealName);
    answerCheck("1");
    ASSERT_TRUE(harness.fillField(0, kDraft));
    server.on(kPostRoute, c.first);
    ASSERT_TRUE(harness.tap("发表"));
    settle();
    if (c.unknown) {
      EXPECT_TRUE(messages().empty());
      ASSERT_TRUE(harness.pressAlertButton("确定"));
    } else {
      EXPECT_EQ(messages(), std::vector<std::string>{"发表失败"});
    }
    const std::size_t posts = server.requestsTo(kPostRoute).size();
    server.on(kPostRoute, FakeReply::json({{"code", 0}}));
    ASSERT_TRUE(harness.tap("发表"));
    settle();
    if (c.unknown) {
      ASSERT_TRUE(harness.pressAlertButton("发表"));
      settle();
    }
    EXPECT_EQ(server.requestsTo(kPostRoute).size(), posts + 1) << "the resend goes out";
    EXPECT_NE(navigation->topViewController(), screen);
    EXPECT_FALSE(draftExists("aa.sent.plist"));
    BoolEstance::sharedInstance()->setIsSend(false);
  }
}

// What he sends is his from the tap: the process ended while a read before the post's request
// was on its way (the check of his profile, the read of his own posts) leaves his unsent post,
// offered again at the next start as unsent, with nothing asked of the service.
TEST_F(SentPostTest, APostEndedDuringAReadBeforeItsRequestIsOfferedAgain) {
  for (const char* read : {kCheckRoute, kOwnRoute}) {
    SCOPED_TRACE(read);
    listOwn(false);
    openAs(Mode::RealName);
    answerCheck("1");
    ASSERT_TRUE(harness.fillField(0, "病例讨论：胸痛待查"));
    auto gate = std::make_shared<testing_support::ReplyGate>();
    if (std::string(read) == kCheckRoute)
      server.on(kCheckRoute,
                FakeReply::json({{"code", 0}, {"data", {{"nickname", "王示例"}, {"is_doctor", "1"}}}}).heldBy(gate));
    else
      server.on(kOwnRoute, FakeReply::json({{"code", 0}, {"list", base::Value::array()}}).heldBy(gate));
    tapAndEndAt(read, gate);

    listOwn(false);
    const std::size_t asked = server.requestsTo(kOwnRoute).size();
    openAs(Mode::RealName);
    EXPECT_EQ(text()->text(), "病例讨论：胸痛待查");
    EXPECT_EQ(alerted(), "");
    EXPECT_TRUE(server.requestsTo(kPostRoute).empty()) << "nothing went out";
    EXPECT_EQ(server.requestsTo(kOwnRoute).size(), asked) << "an unsent post asks nothing";
    ASSERT_TRUE(harness.back());
    ASSERT_TRUE(harness.pressAlertButton("放弃"));
    settle();
    EXPECT_FALSE(draftExists("aa.sent.plist")) << "dropped, it goes";
  }
}

// A post whose answer comes after the client's time-out is not told failed: the service may hold
// it (and here does, a moment later). Sent again, it is asked about while his posts do not show
// it yet, and once they do it goes no second time.
TEST_F(SentPostTest, APostAnsweredAfterTheTimeOutIsNotToldFailedAndIsHeldOnce) {
  listOwn(false);
  openAs(Mode::RealName);
  answerCheck("1");
  ASSERT_TRUE(harness.fillField(0, kDraft));
  auto gate = std::make_shared<testing_support::ReplyGate>();
  server.on(kPostRoute, FakeReply::json({{"code", 0}}).heldBy(gate));
  ASSERT_TRUE(harness.tap("发表"));
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kPostRoute).size() == 1; }));
  harness.advance(ApiSessionManager::kTimeout + 1);
  ASSERT_TRUE(harness.runUntil([] { return net::HttpClient::shared().runningCount() == 0; }));
  settle();
  const std::vector<std::string> told = messages();
  EXPECT_EQ(std::find(told.begin(), told.end(), "发表失败"), told.end()) << "no answer is no refusal";
  EXPECT_EQ(alerted(), "没有收到回复，动态可能已经发表，请稍后到“我发布的实名动态”中查看");
  ASSERT_TRUE(harness.pressAlertButton("确定"));
  EXPECT_TRUE(draftExists("aa.sent.plist"));
  gate->open();

  // His posts do not show it yet: he is asked, and "取消" sends nothing.
  ASSERT_TRUE(harness.tap("发表"));
  settle();
  EXPECT_EQ(alerted(), "这条动态上次发表时没有收到回复，可能已经发表，确定要再次发表吗？");
  ASSERT_TRUE(harness.pressAlertButton("取消"));
  settle();
  EXPECT_EQ(server.requestsTo(kPostRoute).size(), 1u);

  listOwn(true, kDraft, 0);
  messages();
  ASSERT_TRUE(harness.tap("发表"));
  settle();
  EXPECT_EQ(server.requestsTo(kPostRoute).size(), 1u) << "the service holds it once";
  EXPECT_EQ(messages(), std::vector<std::string>{"上次发表的动态已发表成功"});
  EXPECT_NE(navigation->topViewController(), screen);
  EXPECT_FALSE(draftExists("aa.sent.plist"));
  BoolEstance::sharedInstance()->setIsSend(false);
}

// The mark stands before the post leaves, with the newest of his posts read before it; a device
// that will not keep it sends nothing, in words that fit what it met.
TEST_F(SentPostTest, TheMarkIsKeptBeforeThePostLeaves) {
  listOwn(false);
  openAs(Mode::RealName);
  answerCheck("1");
  ASSERT_TRUE(harness.fillField(0, "病例讨论"));
  const struct {
    int error;
    const char* words;
  } refusals[] = {{ENOSPC, "手机存储空间不足，动态未能发表"},
                  {EROFS, "手机存储无法写入，动态未能发表"},
                  {EIO, "手机存储暂时无法写入，请稍后重新发表"}};
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.words);
    messages();
    {
      base::files::FailingFileCalls device({{refusal.error, base::files::FileCall::Open, "aa.sent.plist"}});
      ASSERT_TRUE(harness.tap("发表"));
      settle();
    }
    EXPECT_TRUE(server.requestsTo(kPostRoute).empty());
    EXPECT_EQ(messages(), std::vector<std::string>{refusal.words});
    EXPECT_FALSE(harness.shows("发表中..."));
    EXPECT_EQ(navigation->topViewController(), screen);
  }
  auto gate = std::make_shared<testing_support::ReplyGate>();
  server.on(kPostRoute, FakeReply::json({{"code", 0}}).heldBy(gate));
  ASSERT_TRUE(harness.tap("发表"));
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kPostRoute).size() == 1; }));
  const auto mark = base::files::read(base::paths::documents() / "aa.sent.plist");
  ASSERT_TRUE(mark);
  EXPECT_EQ(PublishDrafts::markFrom(*mark), (PublishDrafts::Mark{{"病例讨论", 0, "30"}, std::vector<std::string>{}}));
  gate->open();
  settle();
  EXPECT_FALSE(draftExists("aa.sent.plist")) << "the answer settles it";
}

}  // namespace
