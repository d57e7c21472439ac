#pragma once
// "中国医生的一天": the doctor's-day column of the community web site, signed with the
// doctor's identity and asked for afresh at every opening, with a menu that slides in from
// the right: a step back in the page's history and the column's three fixed sub pages.

#include <memory>

#include "Tool/BasicViewController.h"
#include "ui/WebViewDelegate.h"

namespace ui {
class Button;
class LayoutConstraint;
class View;
class WebView;
}  // namespace ui

class DoctorOneDayViewController : public BasicViewController, public ui::WebViewDelegate {
 public:
  static constexpr double kMenuWidth = 130;
  static constexpr double kMenuDuration = 0.3;
  static constexpr double kTimeout = 10;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  void webViewDidStartLoad(ui::WebView&) override;
  void webViewDidFinishLoad(ui::WebView&) override;
  void didFailLoadWithError(ui::WebView&, const net::Error&) override;

 private:
  // The bar button: opens a closed menu, closes an open one.
  void RightDown();
  // The overlay's tap.
  void closeMenu();
  void setMenuOpen(bool open);
  void onclickRightDrawerButton(ui::Button& sender);
  void goback();
  void layoutPage();

  std::shared_ptr<ui::WebView> webView_;
  std::shared_ptr<ui::LayoutConstraint> webViewLeading_;
  std::shared_ptr<ui::LayoutConstraint> webviewTrailing_;
  std::shared_ptr<ui::View> rightView_;
  std::shared_ptr<ui::View> overlay_;
};
