/*
 * Lets the user pick two hours with two pickers and returns them as one text. Both pickers are
 * served by this one object, which tells them apart by address and writes each choice into the
 * matching label. The labels are the working state: an incoming time is split into them, picks
 * overwrite them, and saving reads them back. A subclass can replace the hours offered, the way
 * the time is shown and the save step.
 */
#include "Clinic/SelectTimeViewController.h"

#include "Clinic/ClinicTexts.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "base/Text.h"
#include "base/Value.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/PickerView.h"

namespace {

namespace timesTexts = ClinicTexts::Times;

constexpr const char* kSeparator = "--";
constexpr double kRowHeight = 44;
constexpr double kMargin = 15;
constexpr double kTitleWidth = 100;
constexpr double kButtonHeight = 40;

// Indexed by period, so the order must stay morning, afternoon, evening. Neighbouring periods
// share their boundary hour: 12 ends the first and begins the second.
const std::vector<std::string> kHours[] = {
    {"8时", "9时", "10时", "11时", "12时"},
    {"12时", "13时", "14时", "15时", "16时", "17时", "18时"},
    {"18时", "19时", "20时", "21时", "22时"},
};

std::shared_ptr<ui::Label> rowLabel(const ui::Rect& frame, const std::string& text) {
  auto label = ui::Label::create(frame);
  label->setFont(ui::Font::systemFont(15));
  label->setText(text);
  return label;
}

}  // namespace

std::vector<std::string> SelectTimeViewController::hours(std::int32_t type) {
  // Guards the array index, since the type is set by the caller without a check.
  if (type < 0 || type > 2) return {};
  return kHours[type];
}

int SelectTimeViewController::hourOf(const std::string& text) {
  // Counts UTF-16 units, not bytes: "8时" has 2, so one digit is read, and "10时" has 3, so two are.
  const std::size_t digits = base::text::utf16Length(text) == 2 ? 1 : 2;
  return base::intValue(base::text::utf16Substr(text, 0, digits));
}

void SelectTimeViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  view()->setBackgroundColor(ui::Color::whiteColor());
  setTitle(timesTexts::kPickerTitle);
  auto self = selfAs<SelectTimeViewController>();
  auto save = ScreenButtons::barPictureButton(timesTexts::kSaveImage);
  save->addTarget(self, &SelectTimeViewController::RightDown, ui::Control::TouchDown);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(save));
  // The hours are fetched before buildRows hands the pickers their data source, and the labels
  // must exist before showTime fills them.
  firstArray_ = periodHours();
  secondArray_ = periodHours();
  buildRows();
  showTime();
}

void SelectTimeViewController::showTime() {
  const auto separator = time_.find(kSeparator);
  // A time without the separator leaves both labels empty, so saving asks for a time until both
  // hours are picked.
  if (!time_.empty() && separator != std::string::npos) {
    firstTimeLabel_->setText(time_.substr(0, separator));
    // The 2 is the length of kSeparator and must change with it: "8时--10时" gives "8时" and "10时".
    endTimeLabel_->setText(time_.substr(separator + 2));
  }
}

void SelectTimeViewController::buildRows() {
  const double width = view()->bounds().width();
  const double valueLeft = kMargin + kTitleWidth;
  view()->addSubview(rowLabel({kMargin, 0, kTitleWidth, kRowHeight}, timesTexts::kBegin));
  firstTimeLabel_ = rowLabel({valueLeft, 0, width - valueLeft - kMargin, kRowHeight}, "");
  view()->addSubview(firstTimeLabel_);
  view()->addSubview(rowLabel({kMargin, kRowHeight, kTitleWidth, kRowHeight}, timesTexts::kEnd));
  endTimeLabel_ = rowLabel({valueLeft, kRowHeight, width - valueLeft - kMargin, kRowHeight}, "");
  view()->addSubview(endTimeLabel_);
  auto button = ui::Button::create(ui::Button::Type::Custom,
                                   {kMargin, 2 * kRowHeight + 10, width - 2 * kMargin, kButtonHeight});
  button->setTitle(timesTexts::kSetRange);
  button->setBackgroundColor(ui::Color::rgb255(13, 196, 205));
  button->setTitleColor(ui::Color::whiteColor());
  button->addTarget(selfAs<SelectTimeViewController>(), &SelectTimeViewController::onclickEndTimeButton,
                    ui::Control::TouchUpInside);
  view()->addSubview(button);

  auto self = selfAs<SelectTimeViewController>();
  beginPickerView_ = ui::PickerView::create();
  endPickerView_ = ui::PickerView::create();
  // The pickers start without a frame; placeViews gives them one at the end of this method.
  for (const auto& picker : {beginPickerView_, endPickerView_}) {
    picker->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(self));
    picker->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(self));
    // They come up with "设置时段".
    picker->setHidden(true);
    view()->addSubview(picker);
  }
  placeViews();
}

void SelectTimeViewController::placeViews() {
  const ui::Rect bounds = view()->bounds();
  const double half = bounds.width() / 2;
  // The pickers sit side by side at the bottom edge, each half the width.
  const double top = bounds.height() - ui::PickerView::kHeight;
  beginPickerView_->setFrame({0, top, half, ui::PickerView::kHeight});
  endPickerView_->setFrame({half, top, half, ui::PickerView::kHeight});
}

void SelectTimeViewController::onclickEndTimeButton() {
  // The begin picker alone decides for both, which keeps them in step. It is read before the
  // animation, so the block works with a fixed answer.
  const bool show = beginPickerView_->isHidden();
  std::weak_ptr<SelectTimeViewController> weak = weakSelf<SelectTimeViewController>();
  ui::View::animate(kAnimation, [weak, show] {
    auto screen = weak.lock();
    if (!screen) return;
    screen->placeViews();
    screen->beginPickerView_->setHidden(!show);
    screen->endPickerView_->setHidden(!show);
  });
}

void SelectTimeViewController::RightDown() {
  const std::string begin = firstTimeLabel_->text();
  const std::string end = endTimeLabel_->text();
  // The labels fill only from an incoming time or a picked row, so opening the pickers without
  // choosing still ends here.
  if (begin.empty() || end.empty()) {
    ScreenMessage::showMessage(timesTexts::kNoTime);
    return;
  }
  // Compared as numbers, because as text "8时" would sort after "10时". Equal hours are refused too:
  // 12 to 12 is no range.
  if (hourOf(begin) >= hourOf(end)) {
    ScreenMessage::showMessage(timesTexts::kBeginNotBeforeEnd);
    return;
  }
  // The caller gets the text before the page closes; time_ keeps the value it came with.
  if (backStr_) backStr_(begin + kSeparator + end);
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

int SelectTimeViewController::numberOfComponentsInPickerView(ui::PickerView&) { return 1; }

int SelectTimeViewController::numberOfRowsInComponent(ui::PickerView& picker, int) {
  // Any picker other than the begin one is taken for the end picker, here and in the two methods
  // below.
  return static_cast<int>((&picker == beginPickerView_.get() ? firstArray_ : secondArray_).size());
}

std::optional<std::string> SelectTimeViewController::titleForRow(ui::PickerView& picker, int row, int) {
  const auto& hours = &picker == beginPickerView_.get() ? firstArray_ : secondArray_;
  // A row outside the list has no title, and didSelectRow relies on that to ignore it.
  if (row < 0 || row >= static_cast<int>(hours.size())) return std::nullopt;
  return hours[static_cast<std::size_t>(row)];
}

void SelectTimeViewController::didSelectRow(ui::PickerView& picker, int row, int component) {
  const auto title = titleForRow(picker, row, component);
  if (!title) return;
  (&picker == beginPickerView_.get() ? firstTimeLabel_ : endTimeLabel_)->setText(*title);
}

void SelectTimeViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // Layout can come before viewDidLoad. The two pickers are created together, so checking one is
  // enough.
  if (beginPickerView_) placeViews();
}
