#pragma once
// The welcome guide shown once for every application version, on the first start after an
// installation or an update: four swiped pages with their own small animations, a page
// control, and on the last page the button that leaves for the tab shell or the log-in screen.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Tool/BasicViewController.h"
#include "ui/ScrollViewDelegate.h"

namespace ui {
class Button;
class ImageView;
class PageControl;
class ScrollView;
class View;
}  // namespace ui

class GuideViewController : public BasicViewController, public ui::ScrollViewDelegate {
 public:
  void viewDidLoad() override;

  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

 private:
  static constexpr int kNumberOfPages = 4;

  // Puts the enter button on the last page's picture.
  void setEnterBtn(const std::shared_ptr<ui::ImageView>& pageView);
  // Replaces the window's root: the tab shell for a signed-in doctor, else the log-in screen.
  void enterAction();

  // Page 1: the sign swings for as long as the guide lives.
  void animationForward();
  void animationBack();
  // Page 2: the chat bubbles and the notice rise one after the other.
  void animationFirst();
  void animationSecond();
  void animationThird();
  // Page 3: the pictures drop in, then the personal card grows.
  void animationGuideThirdOne();
  void animationGuideThirdTwo();
  void animationPersonal();
  // Page 4: the book's two pages open.
  void animationGuideFour();
  // picture(1) to picture(6) of page 3.
  const std::shared_ptr<ui::ImageView>& picture(int number) const { return pictures_.at(number - 1); }
  void setupScrollView();
  void setupPageControl();
  void addPage(int number);
  std::shared_ptr<ui::ImageView> pictureView(int pageNumber, const std::string& name);
  void addFirstPagePictures(ui::View& page);
  void addSecondPagePictures(ui::View& page);
  void addThirdPagePictures(ui::View& page);
  void addFourthPagePictures(ui::View& page);
  // The start states the chains of pages 2, 3 and 4 run from.
  void resetSecondPage();
  void resetThirdPage();
  void resetFourthPage();
  void updatePageControl(const ui::ScrollView& scrollView);
  // The pages the scroll view shows, first and last (none when last comes before first).
  static std::pair<int, int> pagesInView(const ui::ScrollView& scrollView);
  static std::string backgroundName(int index);
  // Decodes the background and pictures of every page that shows at least in part; the
  // first page's are decoded at once, the others' only once a swipe brings them into view.
  void loadVisiblePages(const ui::ScrollView& scrollView);

  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::PageControl> pageControl_;
  std::shared_ptr<ui::View> FirstView_;
  std::shared_ptr<ui::ImageView> outImagess_;
  std::shared_ptr<ui::ImageView> imgShadow_;
  std::shared_ptr<ui::ImageView> imgChatYellow_;
  std::shared_ptr<ui::ImageView> imgChatCyan_;
  std::shared_ptr<ui::ImageView> imgNotificationMessage_;
  std::shared_ptr<ui::ImageView> imgDocCircle_;
  std::array<std::shared_ptr<ui::ImageView>, 6> pictures_;
  std::shared_ptr<ui::ImageView> imgPersonal_;
  std::shared_ptr<ui::ImageView> imgBook_;
  std::shared_ptr<ui::ImageView> imgLeft_;
  std::shared_ptr<ui::ImageView> imgRight_;
  std::array<std::shared_ptr<ui::ImageView>, kNumberOfPages> pages_;
  std::array<bool, kNumberOfPages> pageLoading_{};
  // A load of the pages in view waits for the end of this turn of the run loop.
  bool pagesToLoad_ = false;
  // The pictures of each page after the first, by name, decoded when the page shows.
  std::array<std::vector<std::pair<std::shared_ptr<ui::ImageView>, std::string>>, kNumberOfPages> pagePictures_;
};
