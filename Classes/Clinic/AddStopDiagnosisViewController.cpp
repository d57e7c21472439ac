/*
 * Takes in the two days and the reason of a notice, sends them and keeps them in KeptSends until
 * their fate is settled. The row buttons go through fold, which changes a spacing that
 * viewDidLayoutSubviews turns into frames; the pickers write beginDate_ and endDate_ together with
 * their labels. onclickSubmitButton checks these values and hands them to KeptSends::sendRequest
 * with lookup, which can find the notice in the server's list. offerKept goes the other way and
 * fills an untouched form from what was kept. sendKey ties the keeping, the offering and the
 * dropping to the same entry.
 */
#include "Clinic/AddStopDiagnosisViewController.h"

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/ReservationPlusApplyForViewController.h"
#include "Account/DoctorInfo.h"
#include "Tool/BasicFunctions.h"
#include "Tool/KeptSends.h"
#include "Tool/ListLookup.h"
#include "Tool/NSDateFormatterCategory.h"
#include "Tool/NSStringZV.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/ScreenMessage.h"
#include "base/CheckedNumber.h"
#include "base/Text.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace {

namespace stopDiagnosisTexts = ClinicTexts::StopDiagnosis;

constexpr double kMargin = 15;
constexpr double kTop = 10;
constexpr double kReasonHeight = 100;
constexpr double kSubmitGap = 20;
constexpr double kArrowWidth = 12;
constexpr double kArrowHeight = 7;
constexpr double kFoldSeconds = 0.1;

// A day not chosen gives an empty text, which the submit check relies on to find a missing day.
// The same format is used for sending and for comparing with the server's notices, so changing it
// affects both.
std::string dayText(const std::optional<base::Date>& date) {
  if (!date) return "";
  return NSDateFormatterCategory::dateFormatterWithFormat("yyyy-MM-dd").stringFromDate(*date);
}

// The form's view: a touch outside the controls ends editing.
class FormContentView : public ui::View {
 public:
  using ui::View::View;
  std::function<void()> touched;
  void touchesBegan(const ui::Touch&) override {
    if (touched) touched();
  }
};

// Used for the order check and for the kept fields; dayIn reads the number back into a date.
double seconds(const std::optional<base::Date>& date) { return date ? date->timeIntervalSince1970() : 0; }

// A day a kept notice holds under `name`, as its seconds since 1970.
std::optional<base::Date> dayIn(const base::Value& fields, const char* name) {
  const auto seconds = base::checkedNumber<double>(base::member(fields, name), base::NumberReading::Whole);
  // A field that gives no number leaves the day unset, so offerKept passes over that row.
  if (!seconds) return std::nullopt;
  return base::Date(*seconds);
}

}  // namespace

// Builds one row as a button with its parts as subviews, and hands the value label and the arrow
// back through the reference parameters, since the picker handlers and fold change them later.
std::shared_ptr<ui::Button> AddStopDiagnosisViewController::dateRow(const char* title,
                                                                    std::shared_ptr<ui::Label>& value,
                                                                    std::shared_ptr<ui::ImageView>& arrow) {
  auto row = ui::Button::create();
  row->setAccessibilityLabel(title);
  row->setBackgroundColor(ui::Color::whiteColor());
  auto caption = ui::Label::create({kMargin, 0, 80, kRowHeight});
  caption->setText(title);
  caption->setFont(ui::Font::systemFont(15));
  const double width = ui::Screen::main().bounds().width();
  // The value ends 10 points before the arrow: on a screen 320 wide it starts at 95 and is 320 -
  // 30 - 80 - 12 - 10 = 188 wide, so it ends at 283, and the arrow starts at 293.
  value = ui::Label::create({kMargin + 80, 0, width - 2 * kMargin - 80 - kArrowWidth - 10, kRowHeight});
  value->setFont(ui::Font::systemFont(15));
  value->setTextAlignment(ui::TextAlignment::Right);
  arrow = ui::ImageView::create(ui::Image::named(stopDiagnosisTexts::kArrowDown));
  arrow->setFrame({width - kMargin - kArrowWidth, (kRowHeight - kArrowHeight) / 2, kArrowWidth, kArrowHeight});
  row->addSubview(caption);
  row->addSubview(value);
  row->addSubview(arrow);
  return row;
}

std::shared_ptr<ui::DatePicker> AddStopDiagnosisViewController::dayPicker() {
  auto picker = ui::DatePicker::create();
  picker->setDatePickerMode(ui::DatePicker::Mode::Date);
  picker->setBackgroundColor(ui::Color::whiteColor());
  // Shut at first, matching the down arrow of dateRow and the starting spacings; fold takes the
  // hidden flag as the state of the row.
  picker->setHidden(true);
  return picker;
}

void AddStopDiagnosisViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(stopDiagnosisTexts::kFormTitle);
  // The form starts under the navigation bar.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<AddStopDiagnosisViewController>();
  const ui::Rect screen = ui::Screen::main().bounds();
  scrollview_ = ui::ScrollView::create(screen);
  scrollview_->setContentSize({screen.width(), kContentHeight});
  scrollview_->setBounces(false);
  view()->addSubview(scrollview_);
  auto content = std::make_shared<FormContentView>(screen);
  // The form owns this view and the view owns the block, so a strong pointer here would keep both
  // alive for good.
  content->touched = [weak = weakSelf<AddStopDiagnosisViewController>()] {
    if (auto form = weak.lock()) form->closeKeyBoard();
  };
  contentView_ = content;
  scrollview_->addSubview(contentView_);
  auto background = ui::ImageView::create(ui::Image::named(stopDiagnosisTexts::kBackground));
  background->setFrame(contentView_->frame());
  contentView_->addSubview(background);

  beginRow_ = dateRow(stopDiagnosisTexts::kBegin, beginLabel_, beginStateImageView_);
  beginRow_->addTarget(self, &AddStopDiagnosisViewController::onclickBeginTimeButton, ui::Control::TouchUpInside);
  endRow_ = dateRow(stopDiagnosisTexts::kEnd, endLabel_, endStateImageView_);
  endRow_->addTarget(self, &AddStopDiagnosisViewController::onclickEndTimeButton, ui::Control::TouchUpInside);
  beginDatePicker_ = dayPicker();
  beginDatePicker_->addTarget(self, &AddStopDiagnosisViewController::onclickBeginDatePicker, ui::Control::ValueChanged);
  endDataPicker_ = dayPicker();
  endDataPicker_->addTarget(self, &AddStopDiagnosisViewController::onclickEndDatePicker, ui::Control::ValueChanged);
  reasonTextView_ = PlaceholderTextView::create();
  reasonTextView_->setPlaceholder(stopDiagnosisTexts::kReasonPlaceholder);
  reasonTextView_->setFont(ui::Font::systemFont(15));
  // His own deleting of the text drops what was kept of it; what the screen sets there does not.
  KeptSends::watchEdits(reasonTextView_, [weak = weakSelf<AddStopDiagnosisViewController>()] {
    auto screen = weak.lock();
    return screen ? screen->sendKey() : std::string();
  });
  submitButton_ = ui::Button::create();
  submitButton_->setTitle(std::string(stopDiagnosisTexts::kSubmit));
  submitButton_->setTitleColor(ui::Color::whiteColor());
  submitButton_->setBackgroundImage(ui::Image::named(ClinicTexts::Apply::kButtonImage));
  submitButton_->addTarget(self, &AddStopDiagnosisViewController::onclickSubmitButton, ui::Control::TouchUpInside);
  // The pickers come last and so lie in front of the rows and the reason while fold moves those.
  for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
           beginRow_, endRow_, reasonTextView_, submitButton_, beginDatePicker_, endDataPicker_})
    contentView_->addSubview(part);
  // Comes after all controls are made, because the block given to the offer writes to the text
  // view, pickers and labels.
  offerKept();
}

// Asks for a kept notice and fills the form from it. The answer may come after the form has closed
// or been used, so the block checks both before it writes anything.
void AddStopDiagnosisViewController::offerKept() {
  auto weak = weakSelf<AddStopDiagnosisViewController>();
  KeptSends::offer(sendKey(), lookup(), [weak](std::optional<KeptSends::Offer> offer) {
    auto form = weak.lock();
    // Never over what he filled in meanwhile.
    if (!form || !offer || !form->reasonTextView_->text().empty() || form->beginDate_ || form->endDate_) return;
    form->reasonTextView_->setText(offer->text);
    // The hint is taken away so that it does not stand together with the restored text.
    form->reasonTextView_->setPlaceholder("");
    if (auto begin = dayIn(offer->fields, "begin")) {
      form->beginDate_ = begin;
      // Date, picker and label are set together: the date is what gets sent, the label what is
      // read, and the picker then opens on the kept day.
      form->beginDatePicker_->setDate(*begin);
      form->beginLabel_->setText(dayText(form->beginDate_));
    }
    if (auto end = dayIn(offer->fields, "end")) {
      form->endDate_ = end;
      form->endDataPicker_->setDate(*end);
      form->endLabel_->setText(dayText(form->endDate_));
    }
    if (offer->mayBeSent) form->showMessage(stopDiagnosisTexts::kMayBeSent);
  });
}

// The doctor's pid is part of the key, so a notice kept for one doctor is not offered to another
// who logs in on the device.
std::string AddStopDiagnosisViewController::sendKey() {
  return KeptSends::keyOf("clinic.stop", DoctorInfo::doctorInfo().pid);
}

// Tells KeptSends how to find a kept notice on the server: how to fetch the list, how to turn a
// notice into a text that identifies it, and how to tell that a notice is the one sent. The
// identifying text is made of both days and the reason, hence Ids::Content.
KeptSends::Lookup AddStopDiagnosisViewController::lookup() {
  using Notice = StopDiagnosisListModel;
  return KeptSends::listLookup<Notice>(
      [](auto done) {
        ClinicApi::stopList([done](const ApiAnswer<ClinicApi::StopNotices>& answer) {
          // A failed request or a reply without a list gives nullopt rather than an empty list,
          // which would read as proof that the notice is not there.
          if (!answer.isAccepted() || !answer.value().listed) return done(std::nullopt);
          const auto& notices = answer.value().notices;
          // A page short of full lists them all.
          done(KeptSends::Listed<Notice>{notices, notices.size() < static_cast<std::size_t>(ClinicApi::kStopPageSize)});
        });
      },
      [](const Notice& notice) { return notice.startdate + "\n" + notice.enddate + "\n" + notice.reason; },
      [](const Notice& notice, const KeptSends::Send& send) {
        // The kept seconds are turned into day texts first, because the server's notices carry
        // days as text. Blanks around the reason are ignored on both sides, so a trimmed copy
        // still matches.
        return notice.startdate == dayText(dayIn(send.fields, "begin")) &&
               notice.enddate == dayText(dayIn(send.fields, "end")) &&
               base::text::trimmingBlank(notice.reason) == base::text::trimmingBlank(send.text);
      },
      KeptSends::Ids::Content);
}

void AddStopDiagnosisViewController::viewWillDisappear(bool animated) {
  BasicViewController::viewWillDisappear(animated);
  // While a submission is on its way the kept entry must stay, whatever the text view holds. The
  // pointer is null if the form's view never loaded.
  if (reasonTextView_ && !submitting_) KeptSends::leftEmpty(sendKey(), reasonTextView_->text());
}

void AddStopDiagnosisViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // A layout pass before viewDidLoad has made the controls has nothing to place.
  if (!beginRow_) return;
  const double width = ui::Screen::main().bounds().width();
  // Each frame builds on the one above, so the order matters. With both pickers shut the first row
  // spans 10 to 54, the last-day row 55 to 99 and the reason 109 to 209. With both open the
  // last-day row starts at 54 + 163 = 217 and the reason at 261 + 172 = 433.
  beginRow_->setFrame({0, kTop, width, kRowHeight});
  beginDatePicker_->setFrame({0, beginRow_->frame().maxY(), width, kPickerHeight});
  endRow_->setFrame({0, beginRow_->frame().maxY() + endTimeViewTopLayout_, width, kRowHeight});
  endDataPicker_->setFrame({0, endRow_->frame().maxY(), width, kPickerHeight});
  reasonTextView_->setFrame(
      {kMargin, endRow_->frame().maxY() + reasonViewTopLayout_, width - 2 * kMargin, kReasonHeight});
  submitButton_->setFrame(ReservationPlusApplyForViewController::applyButtonFrame(width).offsetBy(
      0, reasonTextView_->frame().maxY() + kSubmitGap - 17));
}

// Turns one picker over and moves what lies below it. The spacing is the form's own field, passed
// by reference: the last-day row's goes from 1 to 163 on opening and back to 1 on closing. Adding
// and subtracting the same height keeps it right only as long as the hidden flag is changed
// nowhere else.
void AddStopDiagnosisViewController::fold(const std::shared_ptr<ui::DatePicker>& picker,
                                          const std::shared_ptr<ui::ImageView>& arrow, double& spacing) {
  // Read before the block, which changes the flag itself.
  const bool opening = picker->isHidden();
  // The block captures this function's locals by reference, so it must run before fold returns.
  ui::View::animate(kFoldSeconds, [&] {
    arrow->setImage(ui::Image::named(opening ? stopDiagnosisTexts::kArrowUp : stopDiagnosisTexts::kArrowDown));
    picker->setHidden(!opening);
    spacing += opening ? kPickerHeight : -kPickerHeight;
    view()->setNeedsLayout();
    // Forces the new frames to be set inside the block; left to the next layout pass, the move
    // would not be animated.
    view()->layoutIfNeeded();
  });
}

void AddStopDiagnosisViewController::onclickBeginTimeButton() {
  fold(beginDatePicker_, beginStateImageView_, endTimeViewTopLayout_);
}

void AddStopDiagnosisViewController::onclickEndTimeButton() {
  fold(endDataPicker_, endStateImageView_, reasonViewTopLayout_);
}

void AddStopDiagnosisViewController::onclickBeginDatePicker() {
  // The date is set only when the picker's value changes, so opening and shutting a picker chooses
  // nothing, even though it shows a day.
  beginDate_ = beginDatePicker_->date();
  beginLabel_->setText(dayText(beginDate_));
}

void AddStopDiagnosisViewController::onclickEndDatePicker() {
  endDate_ = endDataPicker_->date();
  endLabel_->setText(dayText(endDate_));
}

void AddStopDiagnosisViewController::closeKeyBoard() { contentView_->endEditing(true); }

void AddStopDiagnosisViewController::showMessage(const std::string& text) { ScreenMessage::showMessage(text); }

void AddStopDiagnosisViewController::onclickSubmitButton() {
  if (submitting_) return;
  // Runs before the check for missing fields, which decides the message. With only the last day
  // chosen the comparison passes and the form is reported incomplete; with only the first day
  // chosen, 0 is less than its seconds and the order message appears.
  if (seconds(endDate_) < seconds(beginDate_)) {
    showMessage(stopDiagnosisTexts::kEndBeforeBegin);
    return;
  }
  const std::string starttime = dayText(beginDate_);
  const std::string endtime = dayText(endDate_);
  const std::string reason = reasonTextView_->text();
  if (NSStringZV::empty(starttime) || NSStringZV::empty(endtime) || NSStringZV::empty(reason)) {
    showPromptAlert(stopDiagnosisTexts::kIncomplete);
    return;
  }
  // Set before the request is handed over, so that a callback that comes at once can still clear
  // it.
  submitting_ = true;
  auto weak = weakSelf<AddStopDiagnosisViewController>();
  static constexpr KeptSends::Words kWords{
      stopDiagnosisTexts::kNotKeptFull, stopDiagnosisTexts::kNotKeptLasting, stopDiagnosisTexts::kNotKeptNotNow,
      stopDiagnosisTexts::kFateUnknown, stopDiagnosisTexts::kAskAgain,       stopDiagnosisTexts::kCancel,
      stopDiagnosisTexts::kSubmit};
  // The names "begin" and "end" must match those read in offerKept and lookup.
  base::Value fields{{"begin", seconds(beginDate_)}, {"end", seconds(endDate_)}};
  // The texts are captured as copies, so edits made while the request waits do not change what is
  // sent.
  KeptSends::sendRequest<base::Value>(
      sendKey(), reason, std::move(fields), kWords,
      [starttime, endtime, reason](ApiDone<base::Value> done) {
        ClinicApi::addStop(starttime, endtime, reason, std::move(done));
      },
      [weak](const ApiAnswer<base::Value>& answer) {
        auto form = weak.lock();
        if (!form) return;
        // Cleared before the outcomes are told apart, so that a form that stays open can submit
        // again.
        form->submitting_ = false;
        // No answer was told that its fate is unknown.
        if (sendFateOf(answer) == SendFate::Unknown) return;
        // A refusal leaves the form open with its contents, under the server's message.
        if (answer.isRefused()) return form->showMessage(answer.text());
        if (auto navigation = form->navigationController()) navigation->popViewControllerAnimated(true);
      },
      [weak] {
        // This way out must clear the flag as well, or the check at the top would ignore every
        // later touch.
        if (auto form = weak.lock()) form->submitting_ = false;
      },
      lookup());
}
