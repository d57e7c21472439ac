/*
 * Stacks form rows from top to bottom with one running position, nextY_. Each function that adds a
 * row places it there and moves the position past it, so the order of calls is the order on the
 * screen. The side button is the exception: it goes back to the row before and moves nothing.
 */
#include "Account/AccountFormView.h"

#include "Account/AccountTexts.h"
#include "Account/SmsCodeSender.h"
#include "Tool/UIColorExtension.h"
#include "ui/Button.h"
#include "ui/Screen.h"
#include "ui/TextField.h"

namespace {

constexpr double kRowHeight = 44;
constexpr double kRowGap = 12;
constexpr double kCodeButtonWidth = 120;

// The space left between a shortened field and the button beside it, taken out of the button's
// width.
constexpr double kSideGap = 10;

ui::Color accent() {
  // Falls back to grey when the colour text cannot be read.
  return UIColorExtension::colorWithHexString(AccountFormView::kAccentColor).value_or(ui::Color::grayColor());
}

}  // namespace

std::shared_ptr<AccountFormView> AccountFormView::create() { return std::make_shared<AccountFormView>(); }

// The frame is set at construction because the functions below measure their rows from bounds() at
// once.
AccountFormView::AccountFormView() : ui::View(ui::Screen::main().bounds()) {
  setBackgroundColor(ui::Color::whiteColor());
}

void AccountFormView::touchesBegan(const ui::Touch&) { endEditing(true); }

std::shared_ptr<ui::TextField> AccountFormView::addField(const std::string& placeholder, bool secure,
                                                         double rightGap) {
  // On a view 320 wide a plain field is 280 wide; with a right gap of 120 it is 160 and ends at
  // 180.
  const double width = bounds().size.width - 2 * kMargin - rightGap;
  auto field = ui::TextField::create({kMargin, nextY_, width, kRowHeight});
  field->setPlaceholder(placeholder);
  field->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
  field->setClearButtonMode(ui::TextField::ViewMode::WhileEditing);
  field->setSecureTextEntry(secure);
  addSubview(field);
  nextY_ += kRowHeight + kRowGap;
  return field;
}

std::shared_ptr<ui::Button> AccountFormView::addButton(const std::string& title) {
  // Sits one extra gap lower than a field: with nextY_ at 84 its top is 96, and the next row
  // starts at 152.
  auto button = ui::Button::create(ui::Button::Type::Custom,
                                   {kMargin, nextY_ + kRowGap, bounds().size.width - 2 * kMargin, kRowHeight});
  button->setTitle(title, ui::Control::Normal);
  button->setTitleColor(ui::Color::whiteColor(), ui::Control::Normal);
  button->setBackgroundColor(accent());
  button->setCornerRadius(4);
  addSubview(button);
  nextY_ += kRowHeight + 2 * kRowGap;
  return button;
}

std::shared_ptr<ui::Button> AccountFormView::addLink(const std::string& title) {
  const double width = 120;
  auto button = ui::Button::create(ui::Button::Type::Custom, {(bounds().size.width - width) / 2, nextY_, width, 30});
  button->setTitle(title, ui::Control::Normal);
  button->setTitleColor(accent(), ui::Control::Normal);
  addSubview(button);
  nextY_ += 30 + kRowGap;
  return button;
}

AccountFormView::CodeRows AccountFormView::addCodeRows() {
  CodeRows rows;
  rows.phone = addField("请输入手机号", false);
  rows.phone->setKeyboardType(ui::KeyboardType::NumberPad);
  rows.code = addField("请输入验证码", false, kCodeButtonWidth);
  rows.code->setKeyboardType(ui::KeyboardType::NumberPad);
  // Must directly follow the code field, whose row it finds from nextY_.
  rows.codeButton = addSideButton(AccountTexts::SmsCodeSender::kTitle, kCodeButtonWidth);
  return rows;
}

std::shared_ptr<ui::Button> AccountFormView::addSideButton(const std::string& title, double width) {
  // Undoes the last step: a field at 140 left nextY_ at 196, and 196 - 44 - 12 is 140 again. This
  // does not hold after addLink, whose row is only 30 high.
  const double rowY = nextY_ - kRowHeight - kRowGap;
  auto button = ui::Button::create(ui::Button::Type::Custom,
                                   {bounds().size.width - kMargin - width + kSideGap, rowY, width - kSideGap, kRowHeight});
  button->setTitle(title, ui::Control::Normal);
  button->setTitleColor(ui::Color::whiteColor(), ui::Control::Normal);
  button->setBackgroundColor(accent());
  button->setCornerRadius(4);
  addSubview(button);
  return button;
}
