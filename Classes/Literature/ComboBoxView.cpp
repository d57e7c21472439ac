/*
 * Runs a drop-down whose list lives in the host's view, so the list is placed in the host's
 * coordinates and grows from height 0. defaultSettings() builds the button, the list and the year
 * wheels; until then a tap does nothing. Taps, chosen rows and the year bar's buttons all lead to
 * tapAction(), which stores the title in the shared user default, opens or closes the list and
 * reloads it so that its marks follow that default. open() and close() change isOpen_ only in
 * their completions. Wheel turns just record what was picked; confirming checks and reports the
 * years.
 */
#include "Literature/ComboBoxView.h"

#include <numbers>
#include <utility>

#include "Literature/LiteratureTexts.h"
#include "Tool/HudHelper.h"
#include "Tool/NSDateFormatterCategory.h"
#include "Tool/UIColorExtension.h"
#include "base/Date.h"
#include "base/DateFormatter.h"
#include "base/Dispatch.h"
#include "base/Text.h"
#include "base/UserDefaults.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PickerView.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace {

namespace literatureTexts = LiteratureTexts;

constexpr const char* kAccent = "#0dc3ce";
constexpr const char* kRowLine = "#e8e8e8";
constexpr double kFontSize = 11;
constexpr double kTitleLeft = 2;
// The title ends where the arrow begins: in a box 80 wide the label runs from 2 to 2 + (80 - 17) =
// 65, and the arrow from 80 - 15 = 65 to 75. Change these widths together.
constexpr double kTitleRightRoom = 17;
constexpr double kArrowSide = 10;
constexpr double kArrowFromRight = 15;
constexpr double kBorderWidth = 0.5;
constexpr double kCornerRadius = 6;
constexpr double kLineInset = 10;
constexpr double kYearButtonWidth = 50;
constexpr int kBubbleRows = 9;
constexpr double kBubbleExtra = 13;
constexpr int kSortRows = 3;
constexpr int kPlainRows = 4;
constexpr int kFirstChoiceRow = 1;  // marked in a sort box until the first choice
constexpr const char* kBubbleBackground = "pull.png";

// A text that yields no colour falls back to black.
ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::blackColor()); }
ui::Color boxBorderColor() { return ui::Color::rgb255(219, 217, 216); }
double screenWidth() { return ui::Screen::main().bounds().width(); }
double screenHeight() { return ui::Screen::main().bounds().height(); }

}  // namespace

std::shared_ptr<ComboBoxView> ComboBoxView::create(ui::Rect frame) { return std::make_shared<ComboBoxView>(frame); }

ComboBoxView::ComboBoxView(ui::Rect frame) : ui::View(frame) {}

int ComboBoxView::currentYear() {
  return base::intValue(NSDateFormatterCategory::sharedDateFormatterWithFormat("yyyy").stringFromDate(base::Date::now()));
}

// The host view, tag, style flags and titles are read here, so they must be set before. The list's
// position is also taken from the frame once, here: a box moved later leaves its list at the old
// place.
void ComboBoxView::defaultSettings(int border) {
  auto host = supView.lock();
  const ui::Rect box = frame();
  if (!blackView_) {
    blackView_ = ui::View::create(
        {0, box.maxY(), screenWidth(), screenHeight() - box.y() + box.height()});
    blackView_->setBackgroundColor(ui::Color::blackColor());
    blackView_->setAlpha(0.7);
    blackView_->setHidden(true);
    if (host) host->addSubview(blackView_);
  } else {
    blackView_->setHidden(false);
  }

  auto self = selfAs<ComboBoxView>();
  button_ = ui::Button::create(ui::Button::Type::Custom, bounds());
  button_->setClipsToBounds(true);
  if (border == 0) {
    button_->setBorderWidth(kBorderWidth);
    button_->setBorderColor(boxBorderColor());
  }
  button_->addTarget(self, &ComboBoxView::tapAction, ui::Control::TouchUpInside);
  addSubview(button_);
  titleLabel_ = ui::Label::create({kTitleLeft, 0, box.width() - kTitleRightRoom, box.height()});
  titleLabel_->setFont(ui::Font::systemFont(kFontSize));
  titleLabel_->setBackgroundColor(ui::Color::clearColor());
  titleLabel_->setTextAlignment(ui::TextAlignment::Center);
  titleLabel_->setTextColor(hex(kAccent));
  button_->addSubview(titleLabel_);
  arrow_ = ui::ImageView::create(
      {box.width() - kArrowFromRight, (box.height() - kArrowSide) / 2, kArrowSide, kArrowSide});
  arrow_->setImage(ui::Image::named(arrowImgName));
  button_->addSubview(arrow_);

  isOpen_ = false;

  listTable_ = ui::TableView::create();
  if (isFir) {
    listTable_->setFrame({box.x(), box.maxY() + kBubbleGap, box.width(), 0});
    listTable_->setCornerRadius(kCornerRadius);
    listTable_->setBackgroundColor(ui::Color::clearColor());
    imageview_ = ui::ImageView::create(ui::Image::named(kBubbleBackground));
    listTable_->setBackgroundView(imageview_);
  } else {
    listTable_->setFrame({0, box.maxY(), screenWidth(), 0});
    listTable_->setBorderWidth(kBorderWidth);
  }
  listTable_->setBorderColor(boxBorderColor());
  listTable_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  listTable_->setScrollEnabled(false);
  // The year bar and the wheels keep their heights of 30 and 112 while the list shrinks to 0, so
  // without clipping they would stay visible through the animation.
  listTable_->setClipsToBounds(true);
  listTable_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  listTable_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));

  if (isThird && defaultIndex == 0)
    setTitle(literatureTexts::kRelevance);
  else
    reloadData();

  dataArr_.clear();
  dataArrOne_.clear();
  dataArrTow_.clear();
  const int year = currentYear();
  date_ = std::to_string(year);
  if (year >= kFirstYear) {
    // Both ends are included: in 2024 the first and last wheels hold 2024 - 1998 + 1 = 27 years
    // each, with the same entries. The middle wheel has one fixed word.
    for (int y = kFirstYear; y <= year; ++y) {
      dataArr_.push_back(base::text::format(literatureTexts::kYearFormat, y));
      dataArrTow_.push_back(dataArr_.back());
    }
    dataArrOne_.push_back(literatureTexts::kYearTo);
  }
  // Needs date_ from above. The picker comes last because its first selection needs filled wheels,
  // and the tag must be set by now for it to be built at all.
  initString();
  if (tag() == kYearTag) buildYearPicker();
}

void ComboBoxView::buildYearPicker() {
  auto self = selfAs<ComboBoxView>();
  pickerview_ = ui::PickerView::create({0, kYearBarHeight, screenWidth(), kYearPickerHeight});
  pickerview_->setBackgroundColor(ui::Color::whiteColor());
  pickerview_->setShowsSelectionIndicator(true);
  pickerview_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(self));
  pickerview_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(self));
  // The wheels start on the range initString() has just set: row 0 is 1998, and in 2024 the last
  // wheel stands on row 2024 - 1998 = 26. If the two differed, confirming untouched wheels would
  // report years they do not show.
  pickerview_->selectRow(0, 0, false);
  pickerview_->selectRow(currentYear() - kFirstYear, 2, false);
  listTable_->addSubview(pickerview_);

  BGview_ = ui::View::create({0, 0, screenWidth(), kYearBarHeight});
  BGview_->setBackgroundColor(ui::Color::whiteColor());
  auto addButton = [&](const char* title, int buttonTag, double x) {
    auto button = ui::Button::create(ui::Button::Type::Custom, {x, 0, kYearButtonWidth, kYearBarHeight});
    button->setTitle(std::string(title));
    button->setTitleColor(hex(kAccent));
    button->setTag(buttonTag);
    button->addTarget(self, &ComboBoxView::btnClickAction, ui::Control::TouchUpInside);
    BGview_->addSubview(button);
  };
  addButton(literatureTexts::kCancel, kCancelTag, 0);
  addButton(literatureTexts::kConfirm, kConfirmTag, screenWidth() - kYearButtonWidth);
  listTable_->addSubview(BGview_);
}

std::string ComboBoxView::title() const { return titleLabel_ ? titleLabel_->text() : std::string(); }

void ComboBoxView::setTitle(const std::string& title) {
  // Before defaultSettings() the call does nothing. The button is made before the label, so this
  // check covers both.
  if (!titleLabel_) return;
  titleLabel_->setText(title);
  // The title is the box's name for a screen reader as well.
  button_->setAccessibilityLabel(title);
}

void ComboBoxView::storeTitle() const {
  auto& defaults = base::UserDefaults::standard();
  defaults.setObject(base::Value(title()), kTitleKey);
  defaults.synchronize();
}

ui::Rect ComboBoxView::belowBox() const {
  const ui::Rect box = frame();
  return {0, box.maxY(), screenWidth(), screenHeight() - box.y() + box.height()};
}

// A positive tableHeight wins over the styles; otherwise each row is as high as the box. With a
// box 30 high the bubble gets 30 * 9 + 13 = 283, the sort box 90 and the plain one 120.
double ComboBoxView::openHeight() const {
  if (tableHeight > 0) return tableHeight;
  const double row = frame().height();
  if (isFir) return row * kBubbleRows + kBubbleExtra;
  if (isThird) return row * kSortRows;
  return row * kPlainRows;
}

// Adds half a turn to the present one, so opening and closing must each call it exactly once for
// the arrow to end upright again.
void ComboBoxView::turnArrow() {
  if (arrow_) arrow_->setTransform(arrow_->transform().rotated(std::numbers::pi));
}

// The title is stored before the reload because the cells compare themselves with the stored one.
// The other boxes are closed quietly, which stores nothing, so the shared default keeps this box's
// title.
void ComboBoxView::tapAction() {
  if (!listTable_) return;
  storeTitle();
  if (isOpen_)
    close(true);
  else
    open();
  closeOtherCombox();
  listTable_->reloadData();
}

void ComboBoxView::close(bool tellHost) {
  // The box may be gone before the animation ends, so the completion holds it weakly and then does
  // nothing.
  auto weak = weakSelf<ComboBoxView>();
  ui::View::animate(
      kAnimationSeconds,
      [this] {
        // Only the height goes to 0: open() reads the position and width back from this frame.
        ui::Rect list = listTable_->frame();
        listTable_->setFrame({list.x(), list.y(), list.width(), 0});
      },
      [weak](bool) {
        auto box = weak.lock();
        if (!box) return;
        box->listTable_->removeFromSuperview();
        box->isOpen_ = false;
        box->turnArrow();
      });
  if (tellHost && viewHidden) viewHidden(true, belowBox());
}

void ComboBoxView::closeQuietly() {
  if (listTable_) close(false);
}

void ComboBoxView::open() {
  auto host = supView.lock();
  ui::Rect list = listTable_->frame();
  double height = openHeight();
  // A list that would pass the bottom of the screen is cut: at y 400 on a screen 568 high, a
  // height of 283 becomes 168.
  if (list.y() + height > screenHeight()) height = screenHeight() - list.y();
  const ui::Rect opened{list.x(), list.y(), list.width(), height};
  auto weak = weakSelf<ComboBoxView>();
  ui::View::animate(
      kAnimationSeconds,
      [this, host, opened] {
        if (!titlesList.empty()) listTable_->setContentOffset({0, 0});
        if (host) {
          host->addSubview(listTable_);
          host->bringSubviewToFront(listTable_);
        }
        listTable_->setFrame(opened);
      },
      [weak](bool) {
        auto box = weak.lock();
        if (!box) return;
        box->isOpen_ = true;
        box->turnArrow();
      });
  // The host gets the frame after the cut, the one the list really opens to.
  if (viewHidden) viewHidden(false, opened);
}

// On a closed box this still makes its title the shared one and closes the other boxes.
void ComboBoxView::hiddenAction() {
  if (!listTable_) return;
  storeTitle();
  if (isOpen_) close(true);
  closeOtherCombox();
  listTable_->reloadData();
}

void ComboBoxView::closeOtherCombox() {
  auto host = supView.lock();
  if (!host) return;
  // Only direct subviews of the host are looked at; a box nested deeper is not found.
  for (const auto& view : host->subviews()) {
    auto box = std::dynamic_pointer_cast<ComboBoxView>(view);
    if (box && box.get() != this && box->isOpen()) box->closeQuietly();
  }
}

void ComboBoxView::reloadData() {
  if (!listTable_) return;
  listTable_->reloadData();
  // An index below 0 or past the end keeps the present title.
  if (defaultIndex >= 0 && static_cast<std::size_t>(defaultIndex) < titlesList.size())
    setTitle(titlesList[static_cast<std::size_t>(defaultIndex)]);
}

void ComboBoxView::deSelectedRow() {
  if (!listTable_) return;
  if (auto path = listTable_->indexPathForSelectedRow()) listTable_->deselectRowAtIndexPath(*path, true);
}

void ComboBoxView::initString() {
  result1_ = std::to_string(kFirstYear);
  result2_.clear();
  result3_ = date_;
}

// ---- The list ----

int ComboBoxView::numberOfRowsInSection(ui::TableView&, int) {
  // The year box's bar and wheels stand where its one row would be, and take its touches.
  if (pickerview_) return 0;
  return static_cast<int>(titlesList.size());
}

std::optional<double> ComboBoxView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return frame().height();
}

std::shared_ptr<ui::TableViewCell> ComboBoxView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                     const ui::IndexPath& path) {
  auto cell = tableView.dequeueReusableCell(kCellIdentifier);
  const double rowHeight = frame().height();
  const double lineWidth = isFir ? frame().width() : screenWidth();
  // The label and line are laid out once, when a cell is made; text, alignment and colour are set
  // on each pass, since a reused cell still carries those of its former row.
  if (!cell) {
    cell = ui::TableViewCell::create(ui::TableViewCell::Style::Default, kCellIdentifier);
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(ui::Color::clearColor());
    auto label = ui::Label::create({0, isFir ? kBubbleGap : 0, lineWidth, rowHeight});
    label->setTag(kRowLabelTag);
    label->setFont(ui::Font::systemFont(kFontSize));
    label->setBackgroundColor(ui::Color::clearColor());
    cell->contentView()->addSubview(label);
    auto line = ui::View::create({kLineInset, rowHeight - kBorderWidth, lineWidth - 2 * kLineInset, kBorderWidth});
    line->setBackgroundColor(hex(kRowLine));
    cell->contentView()->addSubview(line);
  }
  auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kRowLabelTag));
  const auto row = static_cast<std::size_t>(path.row);
  const std::string& rowTitle = row < titlesList.size() ? titlesList[row] : std::string();
  if (label) {
    if (isFir) {
      label->setTextAlignment(ui::TextAlignment::Center);
      label->setText(rowTitle);
    } else {
      label->setTextAlignment(ui::TextAlignment::Left);
      label->setText("    " + rowTitle);
    }
    // A screen reader says the choice without the indent.
    label->setAccessibilityLabel(rowTitle);
    bool marked = rowTitle == base::UserDefaults::standard().stringForKey(kTitleKey).value_or("");
    // Until a choice has been reported, the sort box ignores the shared title and marks row 1, the
    // second one.
    if (isThird && !isSelect_) marked = path.row == kFirstChoiceRow;
    label->setTextColor(marked ? hex(kAccent) : ui::Color::darkGrayColor());
  }
  return cell;
}

void ComboBoxView::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  if (path.row < 0 || row >= titlesList.size()) return;
  setTitle(titlesList[row]);
  // The flag turns true only when the opening animation ends, so a row tapped earlier would make
  // tapAction() open the list again; setting it here forces the close. The new title is already in
  // place, because tapAction() stores it.
  isOpen_ = true;
  tapAction();
  if (auto host = delegate.lock()) {
    // The flag below is set after this call, so a host that asks isSelect() during the first
    // report still gets false.
    host->selectAtIndex(path.row, *this);
    isSelect_ = true;
  }
  auto weak = weakSelf<ComboBoxView>();
  base::dispatch::after(kDeselectSeconds, [weak] {
    if (auto box = weak.lock()) box->deSelectedRow();
  });
}

// ---- The year range ----

void ComboBoxView::btnClickAction(ui::Button& button) {
  // The bar is part of the list, so the toggle closes it here. The title stays and no years are
  // reported.
  if (button.tag() == kCancelTag) {
    tapAction();
    return;
  }
  if (button.tag() != kConfirmTag || tag() != kYearTag) return;
  const char* refusal = nullptr;
  if (result3_.empty() || result1_.empty())
    refusal = literatureTexts::kChooseYears;
  else if (base::intValue(result3_) < base::intValue(result1_))
    refusal = literatureTexts::kYearsReversed;
  if (refusal) {
    HudHelper::showError(refusal);
    base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
    return;
  }
  // The title is set before tapAction(), which stores it, so the shared default holds the new
  // range.
  setTitle(base::text::format(literatureTexts::kYearRangeFormat, result1_.c_str(), result3_.c_str()));
  if (blockStr) blockStr(result1_, result3_);
  tapAction();
}

// Other component numbers give null, which both callers check before use.
std::vector<std::string>* ComboBoxView::wheel(int component) {
  switch (component) {
    case 0: return &dataArr_;
    case 1: return &dataArrOne_;
    case 2: return &dataArrTow_;
    default: return nullptr;
  }
}

int ComboBoxView::numberOfComponentsInPickerView(ui::PickerView&) { return 3; }

int ComboBoxView::numberOfRowsInComponent(ui::PickerView&, int component) {
  const auto* entries = wheel(component);
  return entries ? static_cast<int>(entries->size()) : 0;
}

std::optional<std::string> ComboBoxView::titleForRow(ui::PickerView&, int row, int component) {
  const auto* entries = wheel(component);
  if (!entries || row < 0 || static_cast<std::size_t>(row) >= entries->size()) return std::nullopt;
  return (*entries)[static_cast<std::size_t>(row)];
}

void ComboBoxView::didSelectRow(ui::PickerView& picker, int row, int component) {
  const std::string entry = titleForRow(picker, row, component).value_or("");
  // The entry must begin with its four-digit year; what the format puts after it is dropped. A row
  // outside the wheel gives an empty year, which the confirm button then refuses.
  const std::string year = base::text::utf16Substr(entry, 0, 4);
  if (component == 0)
    result1_ = year;
  else if (component == 2)
    result3_ = year;
  else if (component == 1)
    result2_ = entry;
}
