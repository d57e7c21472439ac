#pragma once
// The bound phone's page ("绑定手机号"): shows the number bound to the account, offers to
// bind another one and to look for colleagues in the phone's address book.

#include <memory>

#include "Tool/BasicViewController.h"

namespace ui {
class Label;
class ScrollView;
class View;
}  // namespace ui

class BindSuccessViewController : public BasicViewController {
 public:
  void viewDidLoad() override;
  // The stored number, read again each time the page has appeared.
  void viewDidAppear(bool animated) override;

 private:
  void onclickChangePhoneBtn();
  void onclickPhoneAddressBtn();

  std::weak_ptr<ui::Label> phoneLabel_;
  std::weak_ptr<ui::ScrollView> scrollview_;
  std::shared_ptr<ui::View> contentView_;
};
