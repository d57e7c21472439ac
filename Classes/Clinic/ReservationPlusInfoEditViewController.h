#pragma once
// An appointment-slot order's details with the doctor's two decisions on it: a waiting order
// is refused ("2") or agreed to ("1"), any other one confirmed as visited ("3") or as a
// no-show ("4"). A decision the server accepts closes the page and has the order lists load
// their first page again; while one is on its way both buttons are inactive, so agree and
// refuse cannot both go out. A decision is a kept send (OrderDecisions.h): one whose answer never
// came is told unknown, looked up where the order stands, and asked about before another goes.

#include <memory>
#include <string>

#include "Clinic/ReservationOrderPage.h"

namespace ui {
class Button;
}

class ReservationPlusInfoEditViewController : public ReservationOrderPage {
 public:
  static constexpr double kButtonHeight = 50;

  std::shared_ptr<ui::Button> leftButton() const { return leftButton_; }
  std::shared_ptr<ui::Button> rightButton() const { return rightButton_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void onclickLeftButton();
  void onclickRightButton();

  void didFailLoadWithError(ui::WebView& webView, const net::Error& error) override;

 protected:
  double bottomHeight() const override { return kButtonHeight; }

 private:
  bool waiting() const;
  void decide(const std::string& code);
  // Tells, as the page opens, of a decision on the order whose fate nobody can tell.
  void offerKept();
  void viewWillDisappear(bool animated) override;
  void setButtonsEnabled(bool enabled);

  std::shared_ptr<ui::Button> leftButton_;
  std::shared_ptr<ui::Button> rightButton_;
};
