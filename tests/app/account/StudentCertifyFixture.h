#pragma once
// The student screens on a navigation stack in a key window, for a signed-in student whose
// card store, avatar cache and profile each test fills; a fake API server answers the
// picture uploads, the submission and the avatar download; the camera and the album hold
// the pictures each test chooses, and the clock is the test's.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Account/CertifyViewController.h"
#include "Account/DoctorInfo.h"
#include "Account/PersonalInfo.h"
#include "Account/PhotoStu.h"
#include "Account/PhotoZBar.h"
#include "Account/StudentCertifyViewController.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/BasicViewController.h"
#include "Tool/ZVNavigationController.h"
#include "base/RunLoop.h"
#include "media/AuthorizationStatus.h"
#include "media/Camera.h"
#include "media/PhotoLibrary.h"
#include "net/HttpClient.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

namespace student_test {

inline constexpr const char* kPid = "30021";
inline constexpr const char* kUploadRoute = "club/doctorApp.interface.php?command=imgload";
inline constexpr const char* kSubmitRoute = "club/doctorApp.interface.php?command=yixue_rz";
inline constexpr const char* kProfilePhoto = "http://img/profile.jpg";

inline std::shared_ptr<const ui::Image> picture(int width, int height, std::uint8_t shade) {
  return ui::Image::withPixels(width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, shade));
}

inline base::Bytes jpegBytes(const std::shared_ptr<const ui::Image>& image) {
  const std::string jpeg = image->jpegData(0.5);
  return base::Bytes(jpeg.begin(), jpeg.end());
}

inline std::vector<std::string> urls(const std::string& prefix, int count) {
  std::vector<std::string> list;
  for (int i = 0; i < count; ++i) list.push_back("http://img/" + prefix + std::to_string(i) + ".jpg");
  return list;
}

// A reply of the upload script with `count` addresses ("http://img/<prefix>N.jpg").
inline base::Value urlsReply(int count, const std::string& prefix = "new", int code = 0) {
  base::Value data = base::Value::array();
  for (const auto& url : urls(prefix, count)) data.push_back({{"url", url}});
  return {{"code", code}, {"data", data}};
}

class StudentCertifyFixture : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness harness;
  std::shared_ptr<ui::NavigationController> navigation;
  std::shared_ptr<StudentCertifyViewController> form;
  std::vector<bool> resumed;

  StudentCertifyFixture() {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}, {"ClubHostURL", server.baseURL() + "club/"}});
    // A student not yet certified.
    DoctorInfo().saveDoctorInfoWithDict({{"pid", kPid}, {"isdoctor", 12}, {"approveid", "2"}, {"realname", "赵同学"}});
    PersonalInfo().savePersonalInfoWithDict({{"photo", kProfilePhoto}, {"realname", "赵同学"}});
    media::Camera::setAvailable(true);
    media::Camera::setAuthorizationStatus(media::AuthorizationStatus::Authorized);
    auto album = media::PhotoLibrary::shared();
    album->setAvailable(true);
    album->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  }
  ~StudentCertifyFixture() override { net::HttpClient::shared().cancelAll(); }

  // The card store with `count` pictures and the addresses "http://img/cardN.jpg".
  static void storeCards(int count, int addresses = -1) {
    PhotoStu stu;
    for (int i = 0; i < count; ++i) stu.arrImageStu.push_back(jpegBytes(picture(20, 20, std::uint8_t(40 + 30 * i))));
    stu.arrUrlStu = urls("card", addresses < 0 ? count : addresses);
    ASSERT_TRUE(stu.savePhotoStu(stu));
  }
  static void cacheAvatar(const std::shared_ptr<const ui::Image>& image) {
    PhotoZBar zbar;
    zbar.iconData = jpegBytes(image);
    ASSERT_TRUE(zbar.savePhotoZbar(zbar));
  }

  void hostStack() {
    navigation = ZVNavigationController::create(std::make_shared<BasicViewController>());
    harness.host(navigation);
    base::RunLoop::main().runPending();
  }
  void push(const std::shared_ptr<ui::ViewController>& screen) {
    if (!navigation) hostStack();
    navigation->pushViewController(screen, false);
    // Stored pictures arrive decoded; the overlay stands until they have.
    EXPECT_TRUE(harness.waitForPictures());
    harness.advance(1);
  }
  std::shared_ptr<ui::ViewController> top() const { return navigation->topViewController(); }

  void open(std::shared_ptr<const ui::Image> icon = nullptr, const std::string& hospitalFlag = "") {
    form = AllocDeallocViewController::create<StudentCertifyViewController>();
    form->setIcon(std::move(icon));
    if (!hospitalFlag.empty()) form->setHospitalFlag(hospitalFlag);
    form->setResumeBlock([this](bool success) { resumed.push_back(success); });
    push(form);
  }

  // The row of card pictures: where its add button ("upLoad") or its first thumbnail
  // (tag 1000) stands.
  std::shared_ptr<ui::View> cardRow() const {
    auto member = harness.findPicture("upLoad");
    if (!member) member = harness.findTag(1000);
    return member ? member->superview() : nullptr;
  }
  // The thumbnails of the row, in row order.
  std::vector<std::shared_ptr<ui::ImageView>> thumbnails() const {
    std::vector<std::shared_ptr<ui::ImageView>> found;
    if (auto row = cardRow())
      for (const auto& view : row->subviews())
        if (auto thumbnail = std::dynamic_pointer_cast<ui::ImageView>(view)) found.push_back(thumbnail);
    return found;
  }
  std::vector<std::shared_ptr<ui::Button>> addButtons() const {
    std::vector<std::shared_ptr<ui::Button>> found;
    if (auto row = cardRow())
      for (const auto& view : row->subviews())
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) found.push_back(button);
    return found;
  }
  // The row's add button, if one stands.
  std::shared_ptr<ui::Button> addButton() const {
    auto buttons = addButtons();
    return buttons.empty() ? nullptr : buttons.front();
  }
  // The avatar: the picture under the button that is called "头像".
  std::shared_ptr<ui::ImageView> avatar() const {
    auto button = harness.find("头像");
    if (!button || !button->superview()) return nullptr;
    for (const auto& view : button->superview()->subviews())
      if (auto image = std::dynamic_pointer_cast<ui::ImageView>(view); image && image->frame() == button->frame())
        return image;
    return nullptr;
  }

  // The text of the message overlay showing on the window, "" with none.
  std::string hudText() const {
    auto window = harness.window();
    if (!window) return {};
    for (const auto& view : window->subviews())
      if (auto hud = std::dynamic_pointer_cast<ui::ProgressHUD>(view))
        if (hud->isShown() && !hud->labelText().empty()) return hud->labelText();
    return {};
  }
  bool loadingShown() const {
    for (const auto& hud : ui::ProgressHUD::allHUDsForView(form->view()))
      if (hud->isShown()) return true;
    return false;
  }

  bool waitFor(const std::string& route, std::size_t count) {
    return harness.runUntil([&] { return server.requestsTo(route).size() >= count; });
  }
  bool settle(const std::function<bool()>& condition) { return harness.runUntil(condition); }
  // Every request has been answered and its answer handled.
  bool allAnswered() {
    const bool done = settle([] {
      return net::HttpClient::shared().runningCount() == 0 && ApiSessionManager::uploadsBeingEncoded() == 0;
    });
    base::RunLoop::main().runPending();
    return done;
  }
};

}  // namespace student_test
