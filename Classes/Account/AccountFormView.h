#pragma once
// The root view of the account form screens (registration, recovery, change, binding):
// a touch that reaches the background ends editing. Also lays out the forms' fields and
// buttons alike, one row under the other.

#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {
class Button;
class TextField;
}  // namespace ui

class AccountFormView : public ui::View {
 public:
  static constexpr const char* kAccentColor = "#0dc3ce";
  static constexpr double kMargin = 20;

  // The first rows of the SMS-code forms, both fields for digits.
  struct CodeRows {
    std::shared_ptr<ui::TextField> phone;
    std::shared_ptr<ui::TextField> code;
    std::shared_ptr<ui::Button> codeButton;  // "获取验证码" beside the code field
  };

  static std::shared_ptr<AccountFormView> create();
  AccountFormView();

  void touchesBegan(const ui::Touch& touch) override;

  // The next row's top edge; rows start below the navigation bar.
  double nextRowY() const { return nextY_; }
  // A bordered field across the row, or the row's width less `rightGap`.
  std::shared_ptr<ui::TextField> addField(const std::string& placeholder, bool secure, double rightGap = 0);
  // A filled accent-coloured button across the row.
  std::shared_ptr<ui::Button> addButton(const std::string& title);
  // A plain accent-coloured link centred on its own row.
  std::shared_ptr<ui::Button> addLink(const std::string& title);
  // A small button at the right of the row just added (the SMS-code button beside its field).
  std::shared_ptr<ui::Button> addSideButton(const std::string& title, double width);
  // The phone row, then the SMS-code row with its button.
  CodeRows addCodeRows();

 private:
  double nextY_ = 84;
};
