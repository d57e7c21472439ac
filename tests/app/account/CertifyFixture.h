#pragma once
// The certificates screen pushed on a navigation stack in a key window, for a signed-in
// doctor whose certificate store each test fills; a fake API server answers the picture
// uploads, the camera and the album hold the pictures each test chooses, and the clock is
// the test's.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Account/CertifyViewController.h"
#include "Account/DoctorInfo.h"
#include "Account/PhotoDoc.h"
#include "Tool/BasicViewController.h"
#include "Tool/ZVNavigationController.h"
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

namespace certify_test {

inline constexpr const char* kPid = "20017";
inline constexpr const char* kUploadRoute = "club/doctorApp.interface.php?command=imgload";

inline std::shared_ptr<const ui::Image> picture(int width, int height, std::uint8_t shade) {
  return ui::Image::withPixels(width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, shade));
}

// A reply of the upload script with `count` addresses ("http://img/<prefix>N.jpg").
inline base::Value urlsReply(int count, const std::string& prefix = "new", int code = 0) {
  base::Value data = base::Value::array();
  for (int i = 0; i < count; ++i) data.push_back({{"url", "http://img/" + prefix + std::to_string(i) + ".jpg"}});
  return {{"code", code}, {"data", data}};
}

inline std::vector<std::string> urls(const std::string& prefix, int count) {
  std::vector<std::string> list;
  for (int i = 0; i < count; ++i) list.push_back("http://img/" + prefix + std::to_string(i) + ".jpg");
  return list;
}

class CertifyFixture : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness harness;
  std::shared_ptr<ui::NavigationController> navigation;
  std::shared_ptr<CertifyViewController> screen;

  CertifyFixture() {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}, {"ClubHostURL", server.baseURL() + "club/"}});
    DoctorInfo().saveDoctorInfoWithDict({{"pid", kPid}, {"isdoctor", 1}});
    media::Camera::setAvailable(true);
    media::Camera::setAuthorizationStatus(media::AuthorizationStatus::Authorized);
    auto album = media::PhotoLibrary::shared();
    album->setAvailable(true);
    album->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  }
  ~CertifyFixture() override { net::HttpClient::shared().cancelAll(); }

  // The store with `licences` practising-certificate and `cards` identity-card pictures,
  // the addresses "http://img/licenceN.jpg" and "http://img/cardN.jpg".
  static void store(int licences, int cards) {
    PhotoDoc doc;
    auto add = [](std::vector<base::Bytes>& pictures, std::vector<std::string>& addresses, const std::string& prefix,
                  int count, std::uint8_t shade) {
      for (int i = 0; i < count; ++i) {
        const std::string jpeg = picture(20, 20, std::uint8_t(shade + 10 * i))->jpegData(0.1);
        pictures.emplace_back(jpeg.begin(), jpeg.end());
        addresses.push_back("http://img/" + prefix + std::to_string(i) + ".jpg");
      }
    };
    add(doc.arrImageOne, doc.arrUrlOne, "licence", licences, 40);
    add(doc.arrImageTwo, doc.arrUrlTwo, "card", cards, 140);
    ASSERT_TRUE(doc.savePhotoDoc(doc));
  }

  void open(const std::string& hospitalFlag = "", double settleSeconds = 1) {
    if (!navigation) {
      navigation = ZVNavigationController::create(std::make_shared<BasicViewController>());
      harness.host(navigation);
    }
    screen = AllocDeallocViewController::create<CertifyViewController>();
    if (!hospitalFlag.empty()) screen->setHospitalFlag(hospitalFlag);
    navigation->pushViewController(screen, false);
    // The stored pictures arrive decoded; the overlay stands until they have.
    EXPECT_TRUE(harness.waitForPictures());
    harness.advance(settleSeconds);
  }

  // A strip of pictures: where its add button (called "添加执业证书" or "添加身份证") or its
  // first tile (tag 1000 or 10000) stands; null when it shows neither.
  std::shared_ptr<ui::ScrollView> strip(const char* addLabel, int firstTag) const {
    auto member = harness.find(addLabel);
    if (!member) member = harness.findTag(firstTag);
    return member ? std::dynamic_pointer_cast<ui::ScrollView>(member->superview()) : nullptr;
  }
  std::shared_ptr<ui::ScrollView> licenceStrip() const { return strip("添加执业证书", 1000); }
  std::shared_ptr<ui::ScrollView> cardStrip() const { return strip("添加身份证", 10000); }

  // The picture tiles of a strip, in strip order.
  static std::vector<std::shared_ptr<ui::ImageView>> tiles(const std::shared_ptr<ui::ScrollView>& strip) {
    std::vector<std::shared_ptr<ui::ImageView>> found;
    if (!strip) return found;
    for (const auto& view : strip->subviews())
      if (auto tile = std::dynamic_pointer_cast<ui::ImageView>(view)) found.push_back(tile);
    return found;
  }
  static std::vector<int> tileTags(const std::shared_ptr<ui::ScrollView>& strip) {
    std::vector<int> tags;
    for (const auto& tile : tiles(strip)) tags.push_back(tile->tag());
    return tags;
  }
  static std::vector<std::shared_ptr<ui::Button>> addButtons(const std::shared_ptr<ui::ScrollView>& strip) {
    std::vector<std::shared_ptr<ui::Button>> found;
    if (!strip) return found;
    for (const auto& view : strip->subviews())
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) found.push_back(button);
    return found;
  }
  static std::shared_ptr<ui::Button> addButton(const std::shared_ptr<ui::ScrollView>& strip) {
    auto found = addButtons(strip);
    return found.size() == 1 ? found.front() : nullptr;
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

  bool waitForUploads(std::size_t count) {
    return harness.runUntil([&] { return server.requestsTo(kUploadRoute).size() >= count; });
  }
  bool settle(const std::function<bool()>& condition) { return harness.runUntil(condition); }

  // Lets the answer of the upload in flight land: the screen's overlay goes with it.
  bool uploadAnswered() {
    return harness.runUntil([&] { return !loadingShown(); });
  }
  bool loadingShown() const {
    for (const auto& hud : ui::ProgressHUD::allHUDsForView(screen->view()))
      if (hud->isShown()) return true;
    return false;
  }

  // The stored record as it is now.
  static PhotoDoc stored() { return PhotoDoc::photoDoc(); }
};

}  // namespace certify_test
