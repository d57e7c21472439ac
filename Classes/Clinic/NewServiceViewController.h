#pragma once
// The root screen of the services tab, "服务": the server's banners turning by themselves
// while the tab is on screen, the tiles of the doctor's own clinic services (hidden for
// students) and of the tools, and the circle's unread count. Every time it comes on screen
// it asks for the clinic's service state and the count; a clinic tile first passes a gate
// on the doctor's identity and the state of its service, which may answer with an alert.
// The alert it showed last stands as its pending alert, which the forced log-out removes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Clinic/ClinicServiceState.h"
#include "Clinic/TopImageModel.h"
#include "Tool/BasicViewController.h"
#include "Tool/RequestGeneration.h"
#include "ui/AlertViewDelegate.h"
#include "ui/ScrollViewDelegate.h"

namespace base {
class Timer;
}
namespace ui {
class AlertView;
class Button;
class GestureRecognizer;
class ImageView;
class Label;
class LayoutConstraint;
class PageControl;
class ScrollView;
class View;
}  // namespace ui
class ImageViewLoader;

class NewServiceViewController : public BasicViewController,
                                 public ui::ScrollViewDelegate,
                                 public ui::AlertViewDelegate {
 public:
  // Seconds between two steps of the carousel.
  static constexpr double kTimerInterval = 3.0;
  // The height of the doctors' own tiles, which the rest of the page moves up by for a student.
  static constexpr double kDoctorOwnHeight = 116;

  NewServiceViewController();
  ~NewServiceViewController() override;

  // The alert shown last by showMessage or by a gate.
  const std::shared_ptr<ui::AlertView>& alertView() const { return alert_; }
  void setAlertView(std::shared_ptr<ui::AlertView> alert) { alert_ = std::move(alert); }
  // Dismisses the pending alert, as if its first button were touched, without animation and
  // without acting on it.
  void removeAlertView();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // The action of every tile; the tile's tag tells which.
  void onclickItemButton(ui::Button& button);
  // The gate alerts' buttons.
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  // Title "提示", the text, "确定"; held as the pending alert.
  void showMessage(const std::string& text);

  // The banner pager's drags: the carousel rests while a finger holds it, and a drag that
  // ends on a copy of the first or last banner lands on the banner itself.
  void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

  // One step of the carousel.
  void next();

 private:
  void buildPage();
  void buildTiles();
  void placeViews();
  // The banner request, once per life of the screen.
  void initView();
  // The pages of imageArray, with a copy of the last banner before the first and of the first after the last.
  void initTopScrollview();
  void addNSTimer();
  void removeNSTimer();
  void gotoPictureInfo(ui::GestureRecognizer& tap);

  void getServiceState();
  void getDoctorCircleNumber();
  void showCircleCount(std::int64_t count);

  // A clinic tile (1000 to 1004) for the identity code of the certification.
  void passGate(int tag, int identity);
  void testState(int tag, int identity);
  void showCertificationAlert(int tile, int alertTag);
  void showApplicationAlert(int tile, int alertTag);
  void showGateAlert(int alertTag, const char* title, const char* message, const char* cancel, const char* go);
  void push(const std::shared_ptr<ui::ViewController>& screen);

  std::vector<TopImageModel> imageArray_;
  std::shared_ptr<ui::AlertView> alert_;
  ClinicServiceState state_;
  // Until the first state request has ended; only that request shows the overlay.
  bool isLoading_ = true;
  bool overlayShown_ = false;
  // Only the answer to the latest state request is applied.
  RequestGeneration stateRequests_;
  // A state reply was stored; the latest state request failed.
  bool stateStored_ = false;
  bool stateFailed_ = false;
  std::shared_ptr<base::Timer> timer_;

  std::shared_ptr<ui::ScrollView> scrollview_;
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::ImageView> background_;
  std::shared_ptr<ui::ScrollView> topScrollview_;
  std::shared_ptr<ui::PageControl> pageControl_;
  std::shared_ptr<ui::PageControl> dotPageControl_;
  std::vector<std::unique_ptr<ImageViewLoader>> bannerPictures_;
  std::shared_ptr<ui::View> doctorOwnView_;
  std::shared_ptr<ui::View> doctorTimeView_;
  std::shared_ptr<ui::LayoutConstraint> doctorTimeViewTopLayout_;
  std::shared_ptr<ui::Label> doctorCircleLabel_;
  std::weak_ptr<ui::View> questionAreaView_;
};
