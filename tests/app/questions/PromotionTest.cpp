// The grade promotion: the home's carousel of grade badges with its scaling, its bars and
// texts; the application's conditions and state texts, the plain application and the one
// by certificate photo, with the picker's refusals and the upload's answers.

#include <memory>
#include <string>
#include <vector>

#include "Questions/ApplyForPromotionViewController.h"
#include "Questions/PromotionHomeViewController.h"
#include "Questions/PromotionView.h"
#include "QuestionsFixture.h"
#include "Tool/NoPictureViewController.h"
#include "Tool/ScreenMessage.h"
#include "media/Camera.h"
#include "media/ImagePickerController.h"
#include "media/PhotoLibrary.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ProgressView.h"
#include "ui/ScrollView.h"

namespace questions_test {
namespace {

using base::Value;
using testing_support::FakeReply;

constexpr const char* kPaperPhotoRoute = "club/doctorApp.interface.php?command=save_smrenz";
constexpr const char* kApplyRoute = "club/doctorApp.interface.php?command=apply_up";
constexpr const char* kUploadRoute = "club/doctorApp.interface.php?command=imgload";
constexpr const char* kUnderReview = "我们会在2个工作日内完成审核，请耐心等待~";
constexpr const char* kNotEligible = "您还不满足申请条件哦~再努力一下吧!";

// The bronze physician, half way to silver, who may apply by certificate photo.
Value grade(const Value& over = Value::object()) {
  // The record carries its numbers as text. The fields in over replace those of the same name and
  // the rest stay, so a test states just what differs; a list such as jj_where is replaced as a
  // whole.
  Value data = {{"usertype", "1"},
                {"medal_name", "铜牌答主"},
                {"losedate_tp", "15"},
                {"hy", "11"},
                {"jj_where", {"答题数达到30天", "活跃数达到22个"}},
                {"next", "银牌答主"},
                {"note", "1"},
                {"click", "1"},
                {"type", "save_smrenz"},
                {"sq_status", "0"}};
  data.update(over);
  return data;
}

// Whether neither the view nor a view around it is hidden.
bool isShown(const std::shared_ptr<ui::View>& view) {
  // Goes up to the outermost view, since a view that is not hidden itself still can't be seen
  // inside a hidden container. A null view counts as shown, so callers check for null first.
  for (auto v = view; v; v = v->superview())
    if (v->isHidden()) return false;
  return true;
}

// Builds the model with the same from() call on a grade record, so that the application can be
// tested without opening the home.
PromotionInfoModel model(const Value& over = Value::object()) { return PromotionInfoModel::from(grade(over)); }

std::shared_ptr<const ui::Image> picture(int width, int height) {
  // Four bytes a pixel, all of the same value: 80 by 40 needs 12800 bytes.
  return ui::Image::withPixels(width, height,
                               std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 200));
}

class PromotionTest : public QuestionsTest {
 protected:
  std::shared_ptr<PromotionHomeViewController> home;
  std::shared_ptr<ApplyForPromotionViewController> application;

  // The permissions and the camera's presence belong to the whole process, not to a test. One test
  // below denies them, so they are set again before each test.
  void SetUp() override {
    signIn();
    media::PhotoLibrary::shared()->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
    media::Camera::setAuthorizationStatus(media::AuthorizationStatus::Authorized);
    media::Camera::setAvailable(true);
  }

  // Counts the earlier requests first, because some tests open the home several times and each
  // time have to wait for the new one.
  void openHome(const Value& reply) {
    server.on(kPromotionRoute, FakeReply::json(reply));
    const auto before = server.requestsTo(kPromotionRoute).size();
    home = AllocDeallocViewController::create<PromotionHomeViewController>();
    push(home);
    ASSERT_TRUE(waitForRequests(kPromotionRoute, before + 1));
    settle();
  }
  // The application is given its grade and asks for none, so finishing the animation is enough and
  // there is no reply to wait for.
  void openApplication(const PromotionInfoModel& given) {
    application = ApplyForPromotionViewController::create(given);
    push(application);
    finishAnimations();
  }
  std::shared_ptr<ui::ScrollView> carousel() const { return firstIn<ui::ScrollView>(home->view()); }
  std::vector<std::shared_ptr<PromotionView>> badges() const { return allIn<PromotionView>(carousel()); }
  // The tests rely on the order: the bar of the answers comes first and that of the active count
  // second.
  std::vector<std::shared_ptr<ui::ProgressView>> bars() const { return allIn<ui::ProgressView>(home->view()); }
  // The state text, or "" while the button shows.
  std::string stateText() const {
    // The conditions may also run over several lines, so it is the centred alignment that tells
    // the state text from them.
    for (const auto& label : allIn<ui::Label>(application->view()))
      if (label->numberOfLines() == 0 && label->textAlignment() == ui::TextAlignment::Center && isShown(label))
        return label->text();
    return "";
  }
  std::shared_ptr<ui::Button> applyButton() const {
    // A hidden button is reported as none, so the tests need not know whether the screen hides the
    // button or leaves it out.
    auto button = firstIn<ui::Button>(application->view());
    return button && isShown(button) ? button : nullptr;
  }
  // The texts of the conditions' container, the heading first.
  std::vector<std::shared_ptr<ui::Label>> conditions() const {
    // Depends on the container being the first subview of the application's view. If another view
    // were put before it, the counts in the tests would be wrong.
    auto labels = allIn<ui::Label>(application->view()->subviews().front());
    return labels;
  }
  // Runs what the tap has queued and goes no further, so a test can still find the sheet on screen
  // or the request unanswered.
  void tapApply() {
    auto button = applyButton();
    ASSERT_TRUE(button);
    ASSERT_TRUE(harness.tap(button)) << harness.lastError();
    base::RunLoop::main().runPending();
  }
  std::shared_ptr<media::ImagePickerController> picker() const {
    // Null when nothing is presented and also when something other than a picker is, such as the
    // screen for a refused album.
    return std::dynamic_pointer_cast<media::ImagePickerController>(application->presentedViewController());
  }
  // Opens the photo application and picks `image` from the album.
  void pickFromAlbum(const std::shared_ptr<const ui::Image>& image) {
    // The album must hold the picture before the picker opens. It is the only one, so index 0 is
    // the one picked. On return the upload may still be under way; the caller decides how far to
    // wait.
    media::PhotoLibrary::shared()->setPictures({image});
    tapApply();
    ASSERT_TRUE(harness.pressAlertButton("相册")) << harness.lastError();
    finishAnimations();
    ASSERT_TRUE(picker());
    picker()->pick(0);
    base::RunLoop::main().runPending();
  }
};

TEST_F(PromotionTest, TheHomeReadsTheGradeWithTheDoctorsSignAndShowsItOverItsBars) {
  openHome(accepted(grade()));
  EXPECT_EQ(home->title(), "晋级申请");
  auto request = server.requestsTo(kPromotionRoute).front();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(names(request), (std::vector<std::string>{"command", "userid", "sign"}));
  EXPECT_EQ(request.param("userid"), kPid);
  EXPECT_EQ(request.param("sign"), sign({kPid}));
  for (const char* text : {"当前等级", "铜牌答主", "答题数", "15", "活跃数", "11", "申请晋级"})
    EXPECT_TRUE(harness.shows(text)) << text;
  ASSERT_EQ(bars().size(), 2u);
  for (const auto& bar : bars()) {
    // 15 answers of 30 and 11 active of 22 both come to one half.
    EXPECT_DOUBLE_EQ(bar->progress(), 0.5);
    EXPECT_EQ(bar->trackImage()->name(), "questionArea_promotionTrackImage");
    EXPECT_EQ(bar->progressImage()->name(), "questionArea_promotionProgressImage");
    EXPECT_TRUE(bar->progressImage()->isResizable());
    EXPECT_EQ(bar->progressImage()->capInsets().left, 10);
    EXPECT_EQ(bar->trackImage()->capInsets().top, 0);
  }
  EXPECT_FALSE(isLoading(home->view()));
}

TEST_F(PromotionTest, TheBarsFillFromTheCountsLeadingNumbers) {
  const struct {
    const char* answers;
    const char* active;
    double answersFill;
    // The leading number counts: "1e9" is 1 and gives 1/30, "7天" gives 7/22, and a text without a
    // number gives 0. The result is kept between 0 and 1, so -5 stays at 0, and 44 of 22 fills the
    // bar without passing its end.
    double activeFill;
  } cases[] = {{"15", "11", 0.5, 0.5},
               {"abc", "", 0, 0},
               {"30", "22", 1, 1},
               {"-5", "44", 0, 1},
               {"1e9", "7天", 1.0 / 30, 7.0 / 22}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    openHome(accepted(grade({{"losedate_tp", c.answers}, {"hy", c.active}})));
    EXPECT_DOUBLE_EQ(bars()[0]->progress(), c.answersFill);
    EXPECT_DOUBLE_EQ(bars()[1]->progress(), c.activeFill);
    EXPECT_TRUE(harness.shows(c.answers)) << "the count is shown as given";
  }
}

TEST_F(PromotionTest, TheCarouselHoldsTheLadderOfTheAnswersKind) {
  const struct {
    Value usertype;
    // "1" has a ladder of four grades and "2" one of three. Everything else falls to the third
    // ladder, including an empty value and one too large for a signed 64-bit integer, which must
    // not wrap round to 1 or 2.
    std::vector<std::string> badges;
  } cases[] = {
      {"1", {"replyIden", "bronzeIden", "silverIden", "goldIden"}},
      {"2", {"Primarydietitian", "Intermediatedietitian", "Seniornutritionists"}},
      {"", {"primaryPsychologicalConsultant", "IntermediatePsychologicalConsultant", "SeniorPsychologicalConsultant"}},
      {"12345678901234567890",
       {"primaryPsychologicalConsultant", "IntermediatePsychologicalConsultant", "SeniorPsychologicalConsultant"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.usertype.dump());
    openHome(accepted(grade({{"usertype", c.usertype}})));
    auto shown = badges();
    ASSERT_EQ(shown.size(), c.badges.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i]->contentImageView()->image()->name(), c.badges[i]);
      EXPECT_EQ(shown[i]->current(), static_cast<int>(i));
      // The tags begin at 101, so a badge's position is its tag less 101.
      EXPECT_EQ(shown[i]->tag(), 101 + static_cast<int>(i));
      EXPECT_EQ(shown[i]->bounds().size, (ui::Size{112, 98}));
      // The centres lie half a screen apart: 187.5, 375, 562.5 and so on. At an offset of 0 the
      // first badge is thus in the middle of a screen 375 wide.
      EXPECT_EQ(shown[i]->center(), (ui::Point{187.5 * static_cast<double>(i + 1), 80}));
      EXPECT_DOUBLE_EQ(shown[i]->transform().a, 1) << "natural size before any scrolling";
    }
    // Half a screen is left behind the last badge, so that it too can reach the middle: four
    // badges need 187.5 * 5 = 937.5.
    EXPECT_EQ(carousel()->contentSize(), (ui::Size{187.5 * static_cast<double>(c.badges.size() + 1), 160}));
  }
}

TEST_F(PromotionTest, TheBadgeInTheMiddleIsDrawnLargestAndTheOthersByTheirDistance) {
  openHome(accepted(grade()));
  const struct {
    double offset;
    std::vector<double> scales;  // per badge; 1 for one left as it is
  } cases[] = {
      {187, {1.0, 1.4, 1.0, 1.0}}, {374, {1.0, 1.0, 1.4, 1.0}}, {93, {1.2, 1.2, 1.0, 1.0}},
      {0, {1.4, 1.0, 1.0, 1.0}},   {280, {1.0, 1.2, 1.2, 1.0}}, {561, {1.0, 1.0, 1.0, 1.4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    // Badges far from the middle are left untouched by the scrolling, so a scale from the pass
    // before would remain. Resetting them makes the expected 1.0 mean that nothing was done.
    for (const auto& badge : badges()) badge->setTransform(ui::Transform::identity());
    carousel()->setContentOffset({c.offset, 0});
    auto shown = badges();
    for (std::size_t i = 0; i < shown.size(); ++i) {
      // The offsets are whole numbers and the centres are not, so a badge is up to 1.5 points off
      // the middle. At offset 561 that gives about 1.397 in place of 1.4.
      EXPECT_NEAR(shown[i]->transform().a, c.scales[i], 0.005) << i;
      EXPECT_DOUBLE_EQ(shown[i]->transform().a, shown[i]->transform().d) << "equally in both directions";
    }
  }
}

TEST_F(PromotionTest, AGradeThatDidNotComeIsSaid) {
  const struct {
    const char* name;
    FakeReply reply;
    const char* alert;
  } cases[] = {
      {"refused", FakeReply::json({{"code", 5}, {"msg", "暂无等级"}}), "暂无等级"},
      {"data not an object", FakeReply::json(accepted("铜牌答主")), "服务器返回数据异常，请稍后重试"},
      {"conditions not a list", FakeReply::json(accepted(grade({{"jj_where", "答题数达到30天"}}))), nullptr},
      {"failed", FakeReply::text("", "text/html", 500), "网络连接异常"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on(kPromotionRoute, c.reply);
    home = AllocDeallocViewController::create<PromotionHomeViewController>();
    push(home);
    settle();
    EXPECT_FALSE(isLoading(home->view()));
    if (c.alert) {
      EXPECT_EQ(alertMessage(), c.alert);
      EXPECT_TRUE(badges().empty());
      EXPECT_DOUBLE_EQ(bars()[0]->progress(), 0);
      dismissAlert();
    } else {
      EXPECT_TRUE(harness.alerts().empty());
      EXPECT_TRUE(home->model().jj_where.empty());
      EXPECT_EQ(badges().size(), 4u);
    }
  }
  // The grade's failure is said over another alert too.
  ScreenMessage::showMessage("另一个提示");
  // The 500 set by the last case still answers this route, so the new home fails as well. Two
  // alerts must then stand, with the failure as the one read.
  home = AllocDeallocViewController::create<PromotionHomeViewController>();
  push(home);
  settle();
  ASSERT_EQ(harness.alerts().size(), 2u);
  EXPECT_EQ(alertMessage(), "网络连接异常");
}

TEST_F(PromotionTest, TheApplicationListsTheConditionsAndTheRedNote) {
  openApplication(model());
  EXPECT_EQ(application->title(), "晋级申请");
  auto labels = conditions();
  // The heading, two conditions and the note make four; the note comes last.
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels[0]->text(), "晋级条件");
  EXPECT_EQ(labels[1]->text(), "答题数达到30天");
  EXPECT_EQ(labels[2]->text(), "活跃数达到22个");
  EXPECT_EQ(labels[3]->text(), "注:每日有效回复总数 ≥ 10 即可获得1个活跃数");
  EXPECT_EQ(labels[3]->textColor(), ui::Color::redColor());
  EXPECT_EQ(labels[1]->frame().x(), 16);
  EXPECT_EQ(labels[1]->frame().y(), 36);
  // The label's frame is 5 higher than its text. The next condition starts 10 below the text,
  // rounded down: a text height of 17 gives a frame of 22 and a next row at 36 + 17 + 10 = 63.
  const double height = labels[1]->frame().height() - 5;
  EXPECT_DOUBLE_EQ(labels[2]->frame().y(), std::floor(36 + height + 10));
  EXPECT_EQ(labels[1]->font().pointSize, 14);
  EXPECT_EQ(labels[1]->numberOfLines(), 0);

  openApplication(model({{"note", "0"}}));
  EXPECT_EQ(conditions().size(), 3u) << "no note unless asked for";
}

TEST_F(PromotionTest, TheButtonOrTheStateTextTellsWhereTheDoctorStands) {
  const struct {
    const char* name;
    Value over;
    const char* button;
    // A click of 1 shows the button, and the type then picks its title. Otherwise an empty next
    // means the highest grade, which goes before the state: the first such case has a state of 1
    // and is still not under review. After that 1 and 5 are under review, as text or number, while
    // 0 and 6 are not eligible.
    const char* state;
  } cases[] = {
      {"photo application", {{"click", "1"}}, "上传证件", nullptr},
      {"plain application", {{"click", "1"}, {"type", "apply_up"}}, "申请银牌答主", nullptr},
      {"highest physician", {{"click", "0"}, {"next", ""}, {"sq_status", "1"}}, nullptr, "您现在已经是最高级别的医师"},
      {"highest dietitian", {{"click", "0"}, {"next", ""}, {"usertype", "2"}}, nullptr, "您现在已经是最高级别的营养师"},
      {"highest counsellor",
       {{"click", "0"}, {"next", ""}, {"usertype", "9"}},
       nullptr,
       "您现在已经是最高级别的心理咨询师"},
      {"under review 1", {{"click", "0"}, {"sq_status", "1"}}, nullptr, kUnderReview},
      {"under review 5", {{"click", "0"}, {"sq_status", 5}}, nullptr, kUnderReview},
      {"state 6", {{"click", "0"}, {"sq_status", "6"}}, nullptr, kNotEligible},
      {"not eligible", {{"click", "0"}}, nullptr, kNotEligible},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    openApplication(model(c.over));
    // Button and state text exclude each other, so both are checked in either branch.
    if (c.button) {
      ASSERT_TRUE(applyButton());
      EXPECT_EQ(applyButton()->currentTitle(), c.button);
      EXPECT_EQ(stateText(), "");
    } else {
      EXPECT_FALSE(applyButton());
      EXPECT_EQ(stateText(), c.state);
    }
  }
}

TEST_F(PromotionTest, AnApplicationOpenedBeforeTheGradeCameShowsNoConditions) {
  server.on(kPromotionRoute, FakeReply::json(accepted(grade())));
  home = AllocDeallocViewController::create<PromotionHomeViewController>();
  // openHome() is not used because it waits for the grade. Here the button is tapped while the
  // reply is still outstanding.
  push(home);
  ASSERT_TRUE(harness.tap("申请晋级")) << harness.lastError();
  finishAnimations();
  application = std::dynamic_pointer_cast<ApplyForPromotionViewController>(top());
  ASSERT_TRUE(application);
  EXPECT_EQ(conditions().size(), 1u) << "the heading alone";
  // Without a grade there is neither a button nor a claim to the highest grade; the application
  // falls back to the text for those not eligible.
  EXPECT_EQ(stateText(), kNotEligible);
  settle();
  EXPECT_EQ(stateText(), kNotEligible) << "the application works on the grade it was given";
}

TEST_F(PromotionTest, APlainApplicationGoesOnceAndItsAnswerChangesTheState) {
  auto slow = FakeReply::json({{"code", 0}, {"msg", "申请成功"}});
  // The delay keeps the first application unanswered while the second tap is made. tapApply()
  // demands a visible button, so the button stays in view meanwhile and the screen itself has to
  // ignore the tap.
  slow.delay = 0.3;
  server.on(kApplyRoute, slow);
  openApplication(model({{"type", "apply_up"}}));
  tapApply();
  tapApply();
  settle();
  ASSERT_EQ(server.requestsTo(kApplyRoute).size(), 1u) << "one application under way";
  auto request = server.requestsTo(kApplyRoute).front();
  EXPECT_EQ(names(request), (std::vector<std::string>{"command", "userid", "sign"}));
  EXPECT_EQ(request.param("sign"), sign({kPid}));
  // The state text changes on the answer alone; the grade is not read again.
  EXPECT_EQ(stateText(), kUnderReview);
  EXPECT_FALSE(applyButton());
  EXPECT_TRUE(server.requestsTo(kUploadRoute).empty());
}

TEST_F(PromotionTest, ARefusedOrFailedApplicationIsSaidAndMayBeSentAgain) {
  const struct {
    const char* name;
    FakeReply reply;
    const char* alert;
  } cases[] = {
      {"refused", FakeReply::json({{"code", 2}, {"msg", "条件不足"}}), "条件不足"},
      {"no code", FakeReply::json({{"msg", "申请成功"}}), "服务器返回数据异常，请稍后重试"},
      {"failed", FakeReply::text("", "text/html", 500), "网络连接异常"},
  };
  // One and the same screen goes through all three failures. Each has to free it for the next
  // attempt, or the later taps would send nothing and the count at the end would fall short of
  // three.
  openApplication(model({{"type", "apply_up"}}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on(kApplyRoute, c.reply);
    tapApply();
    settle();
    EXPECT_EQ(alertMessage(), c.alert);
    ASSERT_TRUE(applyButton()) << "the button stays";
    dismissAlert();
  }
  EXPECT_EQ(server.requestsTo(kApplyRoute).size(), 3u);
}

TEST_F(PromotionTest, ThePhotoApplicationOffersTheCameraAndTheAlbumNeverThePlainRequest) {
  openApplication(model());
  tapApply();
  ASSERT_EQ(harness.sheets().size(), 1u);
  auto sheet = harness.sheets().front();
  EXPECT_EQ(sheet->title(), "");
  EXPECT_EQ(sheet->buttonTitleAtIndex(0), "拍照");
  EXPECT_EQ(sheet->buttonTitleAtIndex(1), "相册");
  EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), "取消");
  ASSERT_TRUE(harness.pressAlertButton("取消")) << harness.lastError();
  EXPECT_FALSE(application->presentedViewController());

  // A cancelled sheet must leave the button working, so the second tap has to bring up a new one.
  tapApply();
  ASSERT_TRUE(harness.pressAlertButton("拍照")) << harness.lastError();
  finishAnimations();
  ASSERT_TRUE(picker());
  EXPECT_EQ(picker()->sourceType(), media::ImagePickerController::SourceType::Camera);
  // Editing has to be on for the doctor to crop the picture; the upload sends the crop.
  EXPECT_TRUE(picker()->allowsEditing());
  picker()->cancel();
  finishAnimations();
  EXPECT_FALSE(application->presentedViewController());
  // Opening the application, cancelling the sheet and cancelling the picker send nothing to any
  // route.
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(PromotionTest, ARefusedOrMissingCameraOrAlbumPresentsNoPicker) {
  openApplication(model());
  media::Camera::setAuthorizationStatus(media::AuthorizationStatus::Denied);
  tapApply();
  ASSERT_TRUE(harness.pressAlertButton("拍照")) << harness.lastError();
  finishAnimations();
  ASSERT_EQ(harness.alerts().size(), 1u);
  EXPECT_EQ(harness.alerts().front()->title(), "请在iPhone的'设置-隐私-相机'选项中,允许Calyra访问你的相机");
  EXPECT_EQ(harness.alerts().front()->buttonTitleAtIndex(0), "好");
  EXPECT_FALSE(application->presentedViewController()) << "no camera that shows nothing";
  ASSERT_TRUE(harness.pressAlertButton("好")) << harness.lastError();

  // Permission is given again but the device has no camera. This case stays silent, unlike the
  // refused permission above, which is explained in an alert.
  media::Camera::setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  media::Camera::setAvailable(false);
  tapApply();
  ASSERT_TRUE(harness.pressAlertButton("拍照")) << harness.lastError();
  finishAnimations();
  EXPECT_FALSE(application->presentedViewController());
  EXPECT_TRUE(harness.alerts().empty());

  media::PhotoLibrary::shared()->setAuthorizationStatus(media::AuthorizationStatus::Denied);
  tapApply();
  ASSERT_TRUE(harness.pressAlertButton("相册")) << harness.lastError();
  finishAnimations();
  // A refused album does present something: a navigation controller with the explaining screen
  // inside. It is no picker, so picker() stays null.
  auto shown = std::dynamic_pointer_cast<ui::NavigationController>(application->presentedViewController());
  ASSERT_TRUE(shown);
  EXPECT_TRUE(std::dynamic_pointer_cast<NoPictureViewController>(shown->topViewController()));
  EXPECT_FALSE(picker());
}

TEST_F(PromotionTest, TheCroppedPictureIsUploadedAndItsAddressApplied) {
  server.on(kUploadRoute, FakeReply::json({{"code", 0}, {"data", {{{"url", "http://pic/paper1.jpg"}}}}}));
  server.on(kPaperPhotoRoute, FakeReply::json({{"code", 0}, {"msg", "提交成功"}}));
  openApplication(model());
  // The picture is deliberately not square. Sent as taken it would arrive at 80 by 40, so equal
  // sides prove that the crop was used.
  pickFromAlbum(picture(80, 40));
  settle();
  EXPECT_FALSE(picker()) << "the picker goes";
  ASSERT_EQ(server.requestsTo(kUploadRoute).size(), 1u);
  auto upload = server.requestsTo(kUploadRoute).front();
  ASSERT_EQ(upload.parts.size(), 1u);
  auto sent = ui::Image::withData(upload.parts[0].bytes);
  ASSERT_FALSE(sent->isEmpty());
  EXPECT_EQ(sent->pixelWidth(), sent->pixelHeight()) << "the doctor's square crop, not the picture as taken";
  ASSERT_EQ(server.requestsTo(kPaperPhotoRoute).size(), 1u);
  auto request = server.requestsTo(kPaperPhotoRoute).front();
  // The address stands behind the signature and is not part of it; the id alone is signed, as in
  // the plain application.
  EXPECT_EQ(names(request), (std::vector<std::string>{"command", "userid", "sign", "paperphoto"}));
  EXPECT_EQ(request.param("paperphoto"), "http://pic/paper1.jpg");
  EXPECT_EQ(request.param("sign"), sign({kPid}));
  EXPECT_EQ(stateText(), kUnderReview);
  EXPECT_TRUE(server.requestsTo(kApplyRoute).empty());
}

TEST_F(PromotionTest, WhileAPhotoApplicationIsUnderWayTheButtonStartsNoOther) {
  auto slow = FakeReply::json({{"code", 0}, {"data", {{{"url", "http://pic/paper1.jpg"}}}}});
  // The upload is the slow one here, so the tap falls between the two requests. The attempt has to
  // count as under way from the pick until the second answer, not just during one request.
  slow.delay = 0.3;
  server.on(kUploadRoute, slow);
  server.on(kPaperPhotoRoute, FakeReply::json({{"code", 0}, {"msg", "提交成功"}}));
  openApplication(model());
  pickFromAlbum(picture(40, 40));
  ASSERT_TRUE(waitForRequests(kUploadRoute, 1));
  finishAnimations();
  // Confirms that the test has stopped at the right moment: the upload is sent and the application
  // has not followed yet.
  ASSERT_TRUE(server.requestsTo(kPaperPhotoRoute).empty());
  tapApply();
  EXPECT_TRUE(harness.sheets().empty()) << "no second pick while the first is sent";
  settle();
  EXPECT_EQ(server.requestsTo(kUploadRoute).size(), 1u);
  EXPECT_EQ(server.requestsTo(kPaperPhotoRoute).size(), 1u);
  EXPECT_EQ(stateText(), kUnderReview);
}

TEST_F(PromotionTest, AnUploadThatGivesNoAddressEndsTheAttemptQuietly) {
  const struct {
    const char* name;
    FakeReply reply;
  } cases[] = {
      {"refused", FakeReply::json({{"code", 1}, {"msg", "上传失败"}})},
      {"no data", FakeReply::json({{"code", 0}})},
      {"no address", FakeReply::json({{"code", 0}, {"data", {{{"name", "paper1.jpg"}}}}})},
      {"data a text", FakeReply::json({{"code", 0}, {"data", "http://pic/paper1.jpg"}})},
      {"failed", FakeReply::text("", "text/html", 500)},
  };
  openApplication(model());
  std::size_t uploads = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on(kUploadRoute, c.reply);
    pickFromAlbum(picture(40, 40));
    settle();
    // Each pass adds exactly one upload, which also shows that the failure before it has freed the
    // button.
    EXPECT_EQ(server.requestsTo(kUploadRoute).size(), ++uploads) << "the doctor may pick again";
    EXPECT_TRUE(server.requestsTo(kPaperPhotoRoute).empty());
    EXPECT_TRUE(harness.alerts().empty());
    EXPECT_TRUE(applyButton());
  }
}

TEST_F(PromotionTest, APhotoApplicationNotTakenIsSaidAndTheButtonStays) {
  // The upload succeeds in every case, so what fails is the application itself. That is told to
  // the doctor, while a failed upload is not.
  server.on(kUploadRoute, FakeReply::json({{"code", 0}, {"data", {{{"url", "http://pic/paper1.jpg"}}}}}));
  const struct {
    const char* name;
    FakeReply reply;
    const char* alert;
  } cases[] = {
      {"refused", FakeReply::json({{"code", 3}, {"msg", "证件不清晰"}}), "证件不清晰"},
      {"no code", FakeReply::json({{"msg", "提交成功"}}), "服务器返回数据异常，请稍后重试"},
      {"failed", FakeReply::text("", "text/html", 500), "网络连接异常"},
  };
  openApplication(model());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on(kPaperPhotoRoute, c.reply);
    // After a failure the picture has to be picked and uploaded again; the address received before
    // is not kept for another try.
    pickFromAlbum(picture(40, 40));
    settle();
    EXPECT_EQ(alertMessage(), c.alert);
    EXPECT_TRUE(applyButton());
    EXPECT_EQ(stateText(), "");
    dismissAlert();
  }
  EXPECT_EQ(server.requestsTo(kPaperPhotoRoute).size(), 3u);
}

}  // namespace
}  // namespace questions_test
