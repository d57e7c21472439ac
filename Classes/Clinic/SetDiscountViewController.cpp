/*
 * Builds the form on which a doctor offers free or discounted places, and sends it. The text
 * field, the picked offer and the two days are gathered separately and meet in RightDown, which
 * checks them in turn and makes the one server call. Each picker stays hidden until its row is
 * touched; fold then changes one of two spacings, from which viewDidLayoutSubviews stacks the
 * page. viewDidLoad must have built the views before a handler runs, since the handlers use them
 * unchecked.
 */
#include "Clinic/SetDiscountViewController.h"

#include <iterator>

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/SureReservationTableViewCell.h"
#include "Tool/CommonTool.h"
#include "Tool/NSDateFormatterCategory.h"
#include "Tool/NSStringExtension.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

namespace {

namespace discountTexts = ClinicTexts::Discount;

constexpr double kMargin = 15;
constexpr double kTop = 10;
constexpr double kCaptionWidth = 80;
constexpr double kFoldSeconds = 0.1;
// Taken from the text array itself, so row numbers, and with them selectedIndex_, stay valid
// indexes into kOffers.
constexpr int kOfferCount = static_cast<int>(std::size(discountTexts::kOffers));

// RightDown sends the text made here, so a change of format changes the request as well as the
// row.
std::string dayText(const base::Date& date) {
  return NSDateFormatterCategory::dateFormatterWithFormat("yyyy-MM-dd").stringFromDate(date);
}

}  // namespace

// Hands the right-hand label back through `value`, so that the caller's member can be written when
// a day is picked.
std::shared_ptr<ui::Button> SetDiscountViewController::dateRow(const char* title, std::shared_ptr<ui::Label>& value) {
  auto row = ui::Button::create();
  row->setBackgroundColor(ui::Color::whiteColor());
  // The caption is a label of its own inside the row: the row says it to a screen reader.
  row->setAccessibilityLabel(title);
  auto caption = ui::Label::create({kMargin, 0, kCaptionWidth, kRowHeight});
  caption->setText(title);
  caption->setFont(ui::Font::systemFont(15));
  const double width = ui::Screen::main().bounds().width();
  // The label takes what the caption and both margins leave: on a screen 320 wide it starts at 95
  // and is 210 wide, ending 15 before the edge.
  value = ui::Label::create({kMargin + kCaptionWidth, 0, width - 2 * kMargin - kCaptionWidth, kRowHeight});
  value->setFont(ui::Font::systemFont(15));
  value->setTextAlignment(ui::TextAlignment::Right);
  row->addSubview(caption);
  row->addSubview(value);
  return row;
}

void SetDiscountViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(discountTexts::kTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  view()->setBackgroundColor(ui::Color::white(0.95));
  auto self = selfAs<SetDiscountViewController>();
  auto save = ScreenButtons::barPictureButton(ClinicTexts::Times::kSaveImage);
  save->addTarget(self, &SetDiscountViewController::RightDown, ui::Control::TouchDown);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(save));

  textFiels_ = ui::TextField::create();
  textFiels_->setPlaceholder(discountTexts::kPlacesPlaceholder);
  textFiels_->setBackgroundColor(ui::Color::whiteColor());
  beginRow_ = dateRow(discountTexts::kBegin, beginLabel_);
  beginRow_->addTarget(self, &SetDiscountViewController::onclickBeginButton, ui::Control::TouchUpInside);
  endRow_ = dateRow(discountTexts::kEnd, endLabel_);
  endRow_->addTarget(self, &SetDiscountViewController::onclickEndButton, ui::Control::TouchUpInside);
  // Pointers to the members, so that the pickers made in the loop land in them. They start hidden
  // to match the initial spacings of kGap; fold relies on the two agreeing.
  for (auto* picker : {&beginDatePicker_, &endDatePicker_}) {
    *picker = ui::DatePicker::create();
    (*picker)->setDatePickerMode(ui::DatePicker::Mode::Date);
    (*picker)->setBackgroundColor(ui::Color::whiteColor());
    (*picker)->setHidden(true);
  }
  beginDatePicker_->addTarget(self, &SetDiscountViewController::onclickBeginDatePicker, ui::Control::ValueChanged);
  endDatePicker_->addTarget(self, &SetDiscountViewController::onclickEndDatePicker, ui::Control::ValueChanged);
  tableView_ = ui::TableView::create(view()->bounds());
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  // Later views lie over earlier ones, so the pickers go in last and the table does not cover them
  // while things move.
  for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
           textFiels_, beginRow_, endRow_, tableView_, beginDatePicker_, endDatePicker_})
    view()->addSubview(part);
}

void SetDiscountViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // A layout pass may come before viewDidLoad has built the views; beginRow_ stands for the whole
  // set.
  if (!beginRow_) return;
  const ui::Rect bounds = view()->bounds();
  const double width = bounds.width();
  textFiels_->setFrame({0, kTop, width, kRowHeight});
  // With both pickers folded the rows lie at 64 and 109 and the table at 154. Opening the first
  // picker makes endDatePickerViewTopLayout_ 163: the picker ends at 270, the end row moves to 271
  // and the table to 316.
  beginRow_->setFrame({0, textFiels_->frame().maxY() + kTop, width, kRowHeight});
  beginDatePicker_->setFrame({0, beginRow_->frame().maxY(), width, kPickerHeight});
  endRow_->setFrame({0, beginRow_->frame().maxY() + endDatePickerViewTopLayout_, width, kRowHeight});
  endDatePicker_->setFrame({0, endRow_->frame().maxY(), width, kPickerHeight});
  const double tableTop = endRow_->frame().maxY() + tableViewTopLayout_;
  // With both pickers open the table starts at 478, which can lie below the bottom of a low view;
  // its height is then zero, not negative.
  tableView_->setFrame({0, tableTop, width, std::max(0.0, bounds.height() - tableTop)});
}

// `spacing` refers to the member the layout reads for what follows this picker. It swings between
// 1 and 163, and stays right only because it changes together with the hidden state.
void SetDiscountViewController::fold(const std::shared_ptr<ui::DatePicker>& picker, double& spacing) {
  view()->endEditing(true);
  const bool opening = picker->isHidden();
  // The block captures locals by reference, so it has to run before fold returns. The layout is
  // forced inside it so that the new frames are set, and animated, as part of the block.
  ui::View::animate(kFoldSeconds, [&] {
    picker->setHidden(!opening);
    spacing += opening ? kPickerHeight : -kPickerHeight;
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
  });
}

void SetDiscountViewController::onclickBeginButton() { fold(beginDatePicker_, endDatePickerViewTopLayout_); }

void SetDiscountViewController::onclickEndButton() { fold(endDatePicker_, tableViewTopLayout_); }

// A day counts as chosen only once the picker's value changes: opening and folding it untouched
// leaves beginDate_ empty, and RightDown then refuses to send.
void SetDiscountViewController::onclickBeginDatePicker() {
  beginDate_ = beginDatePicker_->date();
  beginLabel_->setText(dayText(*beginDate_));
}

void SetDiscountViewController::onclickEndDatePicker() {
  endDate_ = endDatePicker_->date();
  endLabel_->setText(dayText(*endDate_));
}

int SetDiscountViewController::numberOfRowsInSection(ui::TableView&, int) { return kOfferCount; }

std::shared_ptr<ui::TableViewCell> SetDiscountViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<SureReservationTableViewCell>(
      table.dequeueReusableCell(SureReservationTableViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<SureReservationTableViewCell>();
  cell->contentLabel()->setText(discountTexts::kOffers[path.row]);
  // Set on each call, because a reused cell still carries the mark of its former row. While
  // selectedIndex_ is -1 no row matches and no mark shows.
  cell->selectedImageView()->setHidden(path.row != selectedIndex_);
  return cell;
}

std::optional<double> SetDiscountViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

void SetDiscountViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  selectedIndex_ = path.row;
  // Redraws all visible rows, which also takes the mark off the row chosen before.
  table.reloadData();
}

void SetDiscountViewController::RightDown() {
  if (sending_) return;
  const std::string places = NSStringExtension::trim(textFiels_->text());
  if (CommonTool::isBlankString(places)) {
    ScreenMessage::showMessage(discountTexts::kNoPlaces);
    return;
  }
  // Without an offer or a day the server would be sent "-1" or an empty day.
  if (selectedIndex_ < 0 || !beginDate_ || !endDate_) {
    ScreenMessage::showMessage(discountTexts::kIncomplete);
    return;
  }
  if (*beginDate_ > *endDate_) {
    ScreenMessage::showMessage(discountTexts::kEndBeforeBegin);
    return;
  }
  sending_ = true;
  // The day texts are filled by now, since each label is written together with the date checked
  // above.
  const ClinicApi::FamilyOffer offer{selectedIndex_, places, endLabel_->text(), beginLabel_->text()};
  ClinicApi::openFreeOrDiscount(offer, [weak = weakSelf<SetDiscountViewController>()](
                                           const ApiAnswer<base::Value>& answer) {
    auto page = weak.lock();
    if (!page) return;
    // Cleared before the answer is judged, so that a refused or failed offer can be corrected and
    // sent again.
    page->sending_ = false;
    if (ScreenMessage::showNotAcceptedQuietly(answer)) return;
    ScreenMessage::showMessage(discountTexts::kDone);
    if (auto navigation = page->navigationController()) navigation->popViewControllerAnimated(true);
  });
}
