/*
 * Shows one question as a table of rows and lets the doctor answer it, correct its department,
 * report it or pass it on, or open the editor of his own reply. getQuestionInfo fetches the
 * detail, and applyDetail spreads it over the bars, the model, the action panel and the rows, so
 * rid_ and model_ are filled only once a detail has been accepted. Handlers store numbers in the
 * constraint objects and placeViews turns those into frames. Requests hold the screen weakly, and
 * sending_, reporting_ and skipping_ each hold back a second request of their kind. An accepted
 * answer or report posts kReload before the screen closes; a skip posts nothing.
 */
#include "Questions/QuestionAreaInfoViewController.h"

#include "Account/DoctorInfo.h"
#include "Questions/CustomReportViewController.h"
#include "Questions/QuestionActionPanel.h"
#include "Questions/QuestionAreaQuickReplyViewController.h"
#include "Questions/QuestionDetailRows.h"
#include "Questions/QuestionDetailTable.h"
#include "Questions/QuestionSelectDepartmentViewController.h"
#include "Questions/QuestionTextLayout.h"
#include "Questions/QuestionsKeys.h"
#include "Questions/QuestionsTexts.h"
#include "Questions/UpdateMyReplyViewController.h"
#include "Tool/CommonTool.h"
#include "Tool/KeptSends.h"
#include "Tool/ListLookup.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ScreenStack.h"
#include "Tool/ToolTexts.h"
#include "base/NotificationCenter.h"
#include "base/Text.h"
#include "ui/ActionSheet.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/GestureRecognizerDelegate.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Touch.h"

namespace {

namespace questionsDetailTexts = QuestionsTexts::Detail;

constexpr double kLowBar = 45;
constexpr double kHighBar = 90;
// Offsets of the panel's foot above the screen's bottom edge. At -100 or lower placeViews also
// hides the panel, so an offset meant to show it must be greater.
constexpr double kPanelHidden = -100;
constexpr double kPanelShown = 0;
// How far the bar is raised to stand on top of the open panel. onclickPlusButton compares the
// bar's offset with this very value to tell that the panel is open.
constexpr double kPanelOpen = QuestionActionPanel::kHeight;
// The answer text view grows with its text up to this height, then scrolls.
constexpr double kMaximumTextHeight = 60;
// The bar's height less the text's height: the low bar leaves 45 - 24 = 21 for the text, the high
// one 90 - 24 = 66.
constexpr double kBarMargins = 24;
constexpr double kAnimation = 0.3;
constexpr double kButtonSide = 35;
constexpr double kSendWidth = 50;
constexpr double kStripHeight = 40;
constexpr double kReportWidth = 44;

std::shared_ptr<ui::Button> barButton(const char* title, ui::Rect frame) {
  auto button = ui::Button::create(ui::Button::Type::Custom, frame);
  button->setTitle(std::string(title));
  button->setTitleColor(QuestionTextLayout::accent());
  button->titleLabel()->setFont(ui::Font::systemFont(15));
  button->setBorderWidth(1);
  button->setBorderColor(ui::Color::white(0.8));
  button->setCornerRadius(5);
  return button;
}

// The tap that closes the keyboard and the panel leaves controls and text inputs alone,
// so the bar's buttons and the answer box still take their touches.
struct KeyboardTapGate : ui::GestureRecognizerDelegate {
  bool shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override {
    // A touch lands on the innermost view, such as the title label inside a button, so the walk
    // goes up through the superviews until it meets a control or a text input, or runs out of
    // parents.
    for (auto view = touch.view.lock(); view; view = view->superview())
      if (dynamic_cast<ui::Control*>(view.get()) || view->textInput()) return false;
    return true;
  }
};

// An entry of a question's thread as the doctor's own view of it lists it, and whether it is his.
struct ThreadEntry {
  std::string id;
  std::string text;
  // For a follow-up, true when its reply_uid is the doctor's pid; for the reply entry, true
  // outright.
  bool his = false;
};

// The thread, newest first: the follow-ups from the last one back, then his reply. The service
// names no follow-up, so each is named by its place and time; his reply by its id and its words,
// so that a reply made or rewritten since is a new entry.
std::vector<ThreadEntry> threadOf(const QuestionDetail& detail, const std::string& pid) {
  // Two follow-ups with intime 100 and 200 and a reply give "zhuiwen 1 200", "zhuiwen 0 100" and
  // then the "reply ..." entry. The lookup takes these ids as the entries' identity, so a change
  // to their form changes which entries count as the same.
  std::vector<ThreadEntry> entries;
  // The index is unsigned, so it is tested before it is lowered: a size of 2 visits 1 and 0, and
  // an empty list visits nothing.
  for (std::size_t i = detail.zhuiwen.size(); i-- > 0;) {
    const QuestionDetail::FollowUp& followUp = detail.zhuiwen[i];
    entries.push_back({"zhuiwen " + std::to_string(i) + " " + std::to_string(followUp.intime), followUp.content,
                       !pid.empty() && followUp.reply_uid == pid});
  }
  const std::string reply = QuestionTextLayout::withoutBold(detail.reply.rep_content);
  // A blank reply is left out, so a question not yet answered has just its follow-ups here.
  if (!base::text::trimmingBlank(reply).empty()) entries.push_back({"reply " + detail.rid + "\n" + reply, reply, true});
  return entries;
}

}  // namespace

QuestionAreaInfoViewController::~QuestionAreaInfoViewController() {
  // The address must come from a pointer to this class, as the owner in observeWhileShown does:
  // with several base classes, a pointer to another base may hold a different address.
  base::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

void QuestionAreaInfoViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  view()->setBackgroundColor(ui::Color::white(0.95));
  // Comes before the observers and the request, because their handlers use the constraints and
  // views made here without checking them for null.
  buildBar();
  setTitle(questionsDetailTexts::kTitle);
  observeWhileShown();
  auto tap = ui::TapGestureRecognizer::create();
  // The views under the finger still get their touches, so a tap on the table both closes the
  // keyboard and reaches the row.
  tap->setCancelsTouchesInView(false);
  auto gate = std::make_shared<KeyboardTapGate>();
  tap->setDelegate(gate);
  tap->addTarget(selfAs<QuestionAreaInfoViewController>(), &QuestionAreaInfoViewController::keyBoardHidden);
  view()->addGestureRecognizer(tap);
  // The member keeps the gate alive for as long as the screen, whatever hold the recognizer has on
  // its delegate.
  keyboardTapGate_ = gate;
  getQuestionInfo();
}

// Builds every view once, whatever the question turns out to be; applyDetail later only shows,
// hides and fills them. Subviews added later lie over earlier ones, so the bar, the panel and the
// strips come after the table.
void QuestionAreaInfoViewController::buildBar() {
  auto root = view();
  const double width = root->bounds().width();
  rows_ = std::make_shared<QuestionDetailTable>();
  tableView_ = ui::TableView::create(root->bounds());
  tableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  tableView_->setBackgroundColor(ui::Color::clearColor());
  tableView_->setDataSource(rows_);
  tableView_->setDelegate(rows_);
  root->addSubview(tableView_);

  // These constraints serve as stored numbers that placeViews reads: the bar's offset from the
  // bottom, the panel's offset, the bar's height, an extra height added to the bar as the text
  // grows, and the text's height. Setting one moves nothing until placeViews runs.
  buttomViewLayout_ = ui::LayoutConstraint::create(root, 0);
  selectViewButtomLayout_ = ui::LayoutConstraint::create(root, kPanelHidden);
  toolViewHightConstrant_ = ui::LayoutConstraint::create(root, kLowBar);
  secondTextViewLayout_ = ui::LayoutConstraint::create(root, 0);
  firstHeightLayout_ = ui::LayoutConstraint::create(root, kLowBar - kBarMargins);

  toolView_ = ui::View::create({0, 0, width, kLowBar});
  toolView_->setBackgroundColor(ui::Color::white(0.97));
  plusButton_ = barButton(questionsDetailTexts::kPlusTitle, {5, 0, kButtonSide, kButtonSide});
  plusButton_->addTarget(selfAs<QuestionAreaInfoViewController>(), &QuestionAreaInfoViewController::onclickPlusButton,
                         ui::Control::TouchUpInside);
  toolView_->addSubview(plusButton_);
  analyzeTextView_ = PlaceholderTextView::create();
  analyzeTextView_->setTag(QuestionsKeys::kAnswerTextViewTag);
  analyzeTextView_->setFont(ui::Font::systemFont(14));
  analyzeTextView_->setBorderWidth(1);
  analyzeTextView_->setBorderColor(ui::Color::white(0.8));
  analyzeTextView_->setCornerRadius(5);
  analyzeTextView_->setPlaceholder(questionsDetailTexts::kPlaceholder);
  analyzeTextView_->setDelegate(std::weak_ptr<ui::TextViewDelegate>(selfAs<QuestionAreaInfoViewController>()));
  // His own deleting of the text drops what was kept of it; what the screen sets there does not.
  KeptSends::watchEdits(analyzeTextView_, [weak = weakSelf<QuestionAreaInfoViewController>()] {
    // The key is worked out at the time of the call, and the weak hold keeps the text view, which
    // the screen owns, from keeping the screen alive in turn. A screen already gone gives an empty
    // key.
    auto screen = weak.lock();
    return screen ? screen->sendKey() : std::string();
  });
  toolView_->addSubview(analyzeTextView_);
  sendButton_ = barButton(questionsDetailTexts::kSendTitle, {0, 0, kSendWidth, kButtonSide});
  sendButton_->addTarget(selfAs<QuestionAreaInfoViewController>(), &QuestionAreaInfoViewController::onclickSendButton,
                         ui::Control::TouchUpInside);
  toolView_->addSubview(sendButton_);
  // The doctor's own reply is not answered again: its edit or closed strip stands at the foot
  // instead, and neither the bar nor its "+" panel shows.
  toolView_->setHidden(fromType_ != kWaiting);
  root->addSubview(toolView_);

  selectView_ = QuestionActionPanel::create({0, 0, width, QuestionActionPanel::kHeight});
  root->addSubview(selectView_);

  editView_ = ui::View::create({0, 0, width, kStripHeight});
  editView_->setBackgroundColor(ui::Color::whiteColor());
  // Unlike the bar's buttons, this one keeps its first frame inside the strip: on a width of 320
  // it starts at (320 - 120) / 2 = 100 and is 40 - 8 = 32 high.
  auto edit = barButton(questionsDetailTexts::kEditTitle, {(width - 120) / 2, 4, 120, kStripHeight - 8});
  edit->addTarget(selfAs<QuestionAreaInfoViewController>(), &QuestionAreaInfoViewController::updateMyReply,
                  ui::Control::TouchUpInside);
  editView_->addSubview(edit);
  // Both strips start hidden, and applyDetail shows exactly one of them for an own reply. For a
  // waiting question both stay hidden.
  editView_->setHidden(true);
  root->addSubview(editView_);

  questionCloseView_ = ui::View::create({0, 0, width, kStripHeight});
  questionCloseView_->setBackgroundColor(ui::Color::whiteColor());
  auto closed = ui::Label::create({0, 0, width, kStripHeight});
  closed->setTextAlignment(ui::TextAlignment::Center);
  closed->setFont(ui::Font::systemFont(14));
  closed->setTextColor(ui::Color::grayColor());
  closed->setText(questionsDetailTexts::kClosedText);
  questionCloseView_->addSubview(closed);
  questionCloseView_->setHidden(true);
  root->addSubview(questionCloseView_);
  placeViews();
}

void QuestionAreaInfoViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  placeViews();
}

// Works out all frames from the bottom edge upwards: the bar, the panel, any strip, and last the
// table in what is left. Call it after any change to a constraint or to the hidden state of the
// bar or a strip.
void QuestionAreaInfoViewController::placeViews() {
  // A layout pass may come before buildBar has made the views.
  if (!toolView_) return;
  const ui::Rect bounds = view()->bounds();
  const double width = bounds.width();
  const double barHeight = toolViewHightConstrant_->constant();
  // On a height of 600 the low bar starts at 600 - 0 - 45 = 555, and at 339 over a keyboard of
  // 216. A hidden bar takes no room, so the strips then stand on the screen's edge.
  const double barTop =
      toolView_->isHidden() ? bounds.height() : bounds.height() - buttomViewLayout_->constant() - barHeight;
  toolView_->setFrame({0, barTop, width, barHeight});
  const double textHeight = firstHeightLayout_->constant();
  const double textTop = (barHeight - textHeight) / 2;
  // On a width of 320 the text runs from 45 to 255 and the send button starts at 262. The text is
  // centred in the bar's height while the buttons keep 5 points from its foot, so they stay low as
  // the bar grows.
  analyzeTextView_->setFrame({45, textTop, width - 110, textHeight});
  plusButton_->setFrame({5, barHeight - kButtonSide - 5, kButtonSide, kButtonSide});
  sendButton_->setFrame({width - kSendWidth - 8, barHeight - kButtonSide - 5, kSendWidth, kButtonSide});

  const double panelBottom = selectViewButtomLayout_->constant();
  selectView_->setFrame(
      {0, bounds.height() - QuestionActionPanel::kHeight - panelBottom, width, QuestionActionPanel::kHeight});
  // Below the screen's edge the panel is out of sight.
  selectView_->setHidden(panelBottom <= kPanelHidden || toolView_->isHidden());

  // With an own reply on a height of 600, the bar is hidden, the visible strip starts at 560 and
  // the table ends there.
  double top = barTop;
  for (const auto& strip : {editView_, questionCloseView_}) {
    if (strip->isHidden()) continue;
    top -= kStripHeight;
    strip->setFrame({0, top, width, kStripHeight});
  }
  // The bar and the keyboard together can be taller than a small screen, and the table's height
  // must not go below zero.
  tableView_->setFrame({0, 0, width, std::max(0.0, top)});
}

void QuestionAreaInfoViewController::animate(const std::function<void()>& changes) {
  ui::View::animate(kAnimation, [&] {
    // The constants must change before placeViews reads them, and both must happen inside the
    // block for the new frames to be animated. The block borrows the changes by reference, so it
    // has to run before this call returns.
    changes();
    placeViews();
  });
}

void QuestionAreaInfoViewController::observeWhileShown() {
  auto& center = base::NotificationCenter::defaultCenter();
  // Both viewDidLoad and viewWillAppear come here, so earlier registrations are dropped first.
  // Otherwise one touch on a panel item would be handled twice.
  center.removeObserver(static_cast<const void*>(this));
  std::weak_ptr<QuestionAreaInfoViewController> weak = weakSelf<QuestionAreaInfoViewController>();
  std::weak_ptr<void> owner = weak;
  center.addObserver(owner, ui::Keyboard::kWillShowNotification, [weak](const base::Notification& notification) {
    if (auto screen = weak.lock()) screen->keyboardWillShow(notification);
  });
  center.addObserver(owner, ui::Keyboard::kWillHideNotification, [weak](const base::Notification& notification) {
    if (auto screen = weak.lock()) screen->keyboardWillHide(notification);
  });
  center.addObserver(owner, QuestionsKeys::kAlertActionSheet, [weak](const base::Notification& notification) {
    if (auto screen = weak.lock()) screen->alertActionSheet(notification);
  });
}

void QuestionAreaInfoViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  // Takes up the notices again after a pushed screen has been closed, since viewDidDisappear gave
  // them up.
  observeWhileShown();
}

void QuestionAreaInfoViewController::viewDidDisappear(bool animated) {
  BasicViewController::viewDidDisappear(animated);
  // While another screen covers this one, the keyboard there must not move this bar, nor a panel
  // item touched there act on this question.
  base::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

void QuestionAreaInfoViewController::keyboardWillShow(const base::Notification& notification) {
  const double height = ui::Keyboard::frameEnd(notification.userInfo).height();
  animate([&] {
    // The keyboard and the panel take the same place at the foot, so the panel goes as the bar
    // rises to the keyboard's height.
    selectViewButtomLayout_->setConstant(kPanelHidden);
    buttomViewLayout_->setConstant(height);
  });
}

void QuestionAreaInfoViewController::keyboardWillHide(const base::Notification&) {
  animate([&] {
    view()->endEditing(true);
    selectViewButtomLayout_->setConstant(kPanelHidden);
    buttomViewLayout_->setConstant(0);
  });
}

// Resets the offsets itself instead of waiting for the keyboard's notice, because none comes when
// only the panel is open.
void QuestionAreaInfoViewController::keyBoardHidden() {
  view()->endEditing(true);
  selectViewButtomLayout_->setConstant(kPanelHidden);
  buttomViewLayout_->setConstant(0);
  placeViews();
}

void QuestionAreaInfoViewController::onclickPlusButton() {
  // The bar's offset doubles as the state: 0 means nothing is open, kPanelOpen means the panel is,
  // and any other value is taken as a keyboard's height.
  const double b = buttomViewLayout_->constant();
  if (b == 0) {
    animate([&] {
      buttomViewLayout_->setConstant(kPanelOpen);
      selectViewButtomLayout_->setConstant(kPanelShown);
    });
  } else if (b == kPanelOpen) {
    // The keyboard comes up for the answer, and its arrival closes the panel.
    animate([&] { analyzeTextView_->becomeFirstResponder(); });
  } else {
    animate([&] {
      // Editing ends before the offsets are set: should the keyboard's hide notice arrive during
      // this call, its handler puts both back to closed, and the lines after it must have the last
      // word.
      view()->endEditing(true);
      buttomViewLayout_->setConstant(kPanelOpen);
      selectViewButtomLayout_->setConstant(kPanelShown);
    });
  }
}

void QuestionAreaInfoViewController::textViewDidChange(ui::TextView& textView) {
  if (textView.tag() != QuestionsKeys::kAnswerTextViewTag) return;
  const double needed = textView.sizeThatFits({textView.bounds().width(), 0}).height;
  // Text needing 38 gives a bar of 38 + 0 + 24 = 62; text needing 100 is held at 60 and gives 84.
  // The first edit thus replaces the height that applyDetail chose.
  const double h = std::min(needed, kMaximumTextHeight);
  toolViewHightConstrant_->setConstant(h + secondTextViewLayout_->constant() + kBarMargins);
  firstHeightLayout_->setConstant(h);
  placeViews();
}

void QuestionAreaInfoViewController::getQuestionInfo() {
  if (questionId_.empty()) {
    // No question to ask for: the opener's row had none.
    ScreenMessage::showMessageIfAny(ToolTexts::ApiReply::kBadReplyText);
    return;
  }
  addLoading();
  std::weak_ptr<QuestionAreaInfoViewController> weak = weakSelf<QuestionAreaInfoViewController>();
  // The second argument asks for the doctor's own view of the question, the same view that lookup
  // always asks for.
  QuestionsApi::detail(questionId_, fromType_ != kWaiting, columnName_,
                       [weak](const ApiAnswer<QuestionDetail>& answer) {
                         auto screen = weak.lock();
                         if (!screen) return;
                         // Taken away before the outcome is looked at, so that each of the three
                         // ways out leaves the screen usable.
                         screen->removeLoading();
                         if (answer.isAccepted()) return screen->applyDetail(answer.value());
                         if (answer.isRefused()) return ScreenMessage::showMessageIfAny(answer.text());
                         ScreenMessage::showMessage(ToolTexts::ScreenMessage::kNetworkFailureText);
                       });
}

// Runs after every accepted load, the first and any reload, so each step sets its state afresh
// instead of adding to it. For a waiting question a reload also puts the bar back to its starting
// height.
void QuestionAreaInfoViewController::applyDetail(const QuestionDetail& detail) {
  rid_ = detail.rid;
  const bool ownReply = fromType_ != kWaiting;
  const std::string pid = DoctorInfo::doctorInfo().pid;
  if (ownReply) {
    // Only the value 1 opens the editor; any other value shows the closed strip.
    const bool editable = base::intValue(detail.question.isEdit) == 1;
    editView_->setHidden(!editable);
    questionCloseView_->setHidden(editable);
  } else {
    const bool low = base::intValue(detail.question.box_num) == 1;
    // A box_num of 1 gives a bar of 45 with 21 for the text, and anything else 90 with 66.
    toolViewHightConstrant_->setConstant(low ? kLowBar : kHighBar);
    firstHeightLayout_->setConstant(toolViewHightConstrant_->constant() - kBarMargins);
    if (low) analyzeTextView_->setPlaceholder(questionsDetailTexts::kLowBarPlaceholder);
    offerKept();
  }
  // Kept for later: updateMyReply hands on its suggest, and openDepartmentCorrection its subject.
  model_ = QuestionDetailRows::question(detail, ownReply);
  auto messages = QuestionDetailRows::messages(detail, ownReply, columnName_, pid);
  if (!ownReply) {
    selectView_->setItems(QuestionActionPanel::itemsFor(detail));
    auto reportButton = ui::Button::create(ui::Button::Type::Custom, {0, 0, kReportWidth, kButtonSide});
    reportButton->setTag(QuestionsKeys::kReportButtonTag);
    reportButton->setTitle(std::string(questionsDetailTexts::kReportItem));
    reportButton->setTitleColor(ui::Color::whiteColor());
    reportButton->titleLabel()->setFont(ui::Font::systemFont(15));
    reportButton->addTarget(selfAs<QuestionAreaInfoViewController>(),
                            &QuestionAreaInfoViewController::onclickBottomViewButton, ui::Control::TouchUpInside);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(reportButton));
  }
  // The rows must be in place before reloadData, since the table draws from rows_ as its data
  // source. placeViews comes in between because the strips may just have been shown or hidden.
  rows_->setRows(QuestionDetailRows::withTimeRows(messages), pid);
  placeViews();
  tableView_->reloadData();
}

std::string QuestionAreaInfoViewController::sendKey() const {
  // The key names the column and the question, and the doctor's pid goes with it, so a text kept
  // for one is not offered for another. Column "zhuiwen" and question "12" give
  // "questions.answer", "zhuiwen" and "12", parted by newlines.
  return KeptSends::keyOf("questions.answer\n" + columnName_ + "\n" + questionId_, DoctorInfo::doctorInfo().pid);
}

// The callbacks copy the question and column and do not touch the screen, so the lookup can still
// finish after the doctor has left.
KeptSends::Lookup QuestionAreaInfoViewController::lookup() const {
  return KeptSends::listLookup<ThreadEntry>(
      [questionId = questionId_, column = columnName_](auto done) {
        QuestionsApi::detail(questionId, true, column, [done](const ApiAnswer<QuestionDetail>& answer) {
          // No value says the thread could not be read, which differs from a thread read and found
          // empty.
          if (!answer.isAccepted()) return done(std::nullopt);
          done(KeptSends::Listed<ThreadEntry>{threadOf(answer.value(), DoctorInfo::doctorInfo().pid), true});
        });
      },
      [](const ThreadEntry& entry) { return entry.id; },
      [](const ThreadEntry& entry, const KeptSends::Send& send) {
        // The service may mark words bold; they are the same words.
        const auto words = [](const std::string& text) {
          return base::text::trimmingBlank(QuestionTextLayout::withoutBold(text));
        };
        // The same words from another doctor do not count as this answer having arrived. Blanks
        // around the text and bold marks are ignored on both sides.
        return entry.his && words(entry.text) == words(send.text);
      });
}

void QuestionAreaInfoViewController::offerKept() {
  // The bar is checked here and again when the offer arrives, because the doctor can type in
  // between.
  if (questionId_.empty() || !analyzeTextView_->text().empty()) return;
  std::weak_ptr<QuestionAreaInfoViewController> weak = weakSelf<QuestionAreaInfoViewController>();
  KeptSends::offer(sendKey(), lookup(), [weak](std::optional<KeptSends::Offer> offer) {
    auto screen = weak.lock();
    // Never over what he typed meanwhile.
    if (!screen || !offer || !screen->analyzeTextView_->text().empty()) return;
    screen->analyzeTextView_->setText(offer->text);
    if (offer->mayBeSent) ScreenMessage::showMessage(questionsDetailTexts::kMayBeAnswered);
  });
}

void QuestionAreaInfoViewController::viewWillDisappear(bool animated) {
  BasicViewController::viewWillDisappear(animated);
  // While a send is under way its kept text is left alone, whatever the bar holds as the screen
  // goes.
  if (!questionId_.empty() && !sending_ && analyzeTextView_)
    KeptSends::leftEmpty(sendKey(), analyzeTextView_->text());
}

void QuestionAreaInfoViewController::onclickSendButton() {
  // Holds back a second tap until answered or the last callback below has cleared the mark, so one
  // answer is not sent twice.
  if (sending_) return;
  addLoading();
  const std::string text = analyzeTextView_->text();
  // Blankness only decides whether to send; the text itself goes out as typed, outer blanks
  // included.
  if (CommonTool::isBlankString(text)) {
    ScreenMessage::showMessageIfAny(questionsDetailTexts::kBlankAnswer);
    removeLoading();
    return;
  }
  const bool followUp = columnName_ == QuestionsKeys::kFollowUpAct;
  // A follow-up answer names the doctor's reply, which only a loaded question gives.
  if (questionId_.empty() || (followUp && rid_.empty())) {
    ScreenMessage::showMessageIfAny(questionsDetailTexts::kNotLoaded);
    removeLoading();
    return;
  }
  sending_ = true;
  std::weak_ptr<QuestionAreaInfoViewController> weak = weakSelf<QuestionAreaInfoViewController>();
  static constexpr KeptSends::Words kWords{
      questionsDetailTexts::kNotKeptFull, questionsDetailTexts::kNotKeptLasting, questionsDetailTexts::kNotKeptNotNow,
      questionsDetailTexts::kAnswerFateUnknown, questionsDetailTexts::kAskAgain, questionsDetailTexts::kCancel,
      questionsDetailTexts::kSendAgain};
  KeptSends::sendRequest<std::monostate>(
      sendKey(), text, base::Value::object(), kWords,
      [followUp, questionId = questionId_, rid = rid_, column = columnName_, text](ApiDone<std::monostate> done) {
        // A follow-up answer is addressed by question and reply id, any other by question and
        // column. All are copies, so the request does not depend on the screen.
        if (followUp) return QuestionsApi::answerFollowUp(questionId, rid, text, std::move(done));
        QuestionsApi::answer(questionId, column, text, std::move(done));
      },
      [weak](const ApiAnswer<std::monostate>& answer) {
        if (auto screen = weak.lock()) return screen->answered(answer);
        // The doctor has left the question, but the lists still hold it as it was.
        if (answer.isAccepted()) base::NotificationCenter::defaultCenter().post(QuestionsKeys::kReload);
      },
      [weak] {
        auto screen = weak.lock();
        if (!screen) return;
        // Clears the same mark and loading sign as answered does, but neither reports nor closes
        // anything, so the doctor can send again from the bar.
        screen->sending_ = false;
        screen->removeLoading();
      },
      lookup());
}

void QuestionAreaInfoViewController::answered(const ApiAnswer<std::monostate>& answer) {
  // Cleared before the outcome is looked at, since every early return below leaves the doctor on
  // this screen with his text still in the bar.
  sending_ = false;
  removeLoading();
  // No answer was told that its fate is unknown.
  if (sendFateOf(answer) == SendFate::Unknown) return;
  if (ScreenMessage::showNotAcceptedQuietly(answer)) return;
  ScreenMessage::showMessageIfAny(questionsDetailTexts::kAnswered);
  base::NotificationCenter::defaultCenter().post(QuestionsKeys::kReload);
  ScreenStack::popIfOnTop(*this);
}

// Reached only from the edit strip, which applyDetail shows, so the reply id and the model come
// from a loaded detail.
void QuestionAreaInfoViewController::updateMyReply() {
  auto editor = AllocDeallocViewController::create<UpdateMyReplyViewController>();
  editor->setTag(columnName_);
  editor->setQuestionId(questionId_);
  editor->setRid(rid_);
  editor->setPlaceHolder(model_.suggest);
  if (auto navigation = navigationController()) navigation->pushViewController(editor, true);
}

void QuestionAreaInfoViewController::alertActionSheet(const base::Notification& notification) {
  const std::string name = base::stringMember(notification.userInfo, "data");
  if (name == questionsDetailTexts::kDepartmentItem) return openDepartmentCorrection();
  if (name == questionsDetailTexts::kQuickReplyItem) return openQuickReplies();
  if (name == questionsDetailTexts::kReportItem) return showReportSheet();
  // Every name but the three above passes the question on, so a new panel item needs its own line
  // before this one.
  skip();
}

void QuestionAreaInfoViewController::onclickBottomViewButton(ui::Button& button) {
  if (button.tag() == QuestionsKeys::kReportButtonTag) showReportSheet();
}

void QuestionAreaInfoViewController::openDepartmentCorrection() {
  auto correction = AllocDeallocViewController::create<QuestionSelectDepartmentViewController>();
  correction->setQuestionId(questionId_);
  correction->setSubject(model_.subject);
  correction->setSubject_pid(model_.subject_pid);
  if (auto navigation = navigationController()) navigation->pushViewController(correction, true);
}

void QuestionAreaInfoViewController::openQuickReplies() {
  auto quickReplies = AllocDeallocViewController::create<QuestionAreaQuickReplyViewController>();
  std::weak_ptr<QuestionAreaInfoViewController> weak = weakSelf<QuestionAreaInfoViewController>();
  // Set as the answer's whole text; the bar keeps its height until the doctor types.
  quickReplies->setBack([weak](const std::string& text) {
    if (auto screen = weak.lock()) screen->analyzeTextView_->setText(text);
  });
  if (auto navigation = navigationController()) navigation->pushViewController(quickReplies, true);
}

void QuestionAreaInfoViewController::showReportSheet() {
  std::vector<std::string> reasons(std::begin(questionsDetailTexts::kReasonButtons),
                                   std::end(questionsDetailTexts::kReasonButtons));
  // The free reason must stay last: clickedButtonAtIndex knows it by its place right after the
  // fixed ones.
  reasons.emplace_back(questionsDetailTexts::kOtherReason);
  auto sheet = ui::ActionSheet::create("", std::weak_ptr<ui::ActionSheetDelegate>(selfAs<QuestionAreaInfoViewController>()),
                                       questionsDetailTexts::kCancel, "", std::move(reasons));
  sheet->showInView(view());
}

void QuestionAreaInfoViewController::clickedButtonAtIndex(ui::ActionSheet& actionSheet, int buttonIndex) {
  if (buttonIndex == actionSheet.cancelButtonIndex()) return;
  // Counts from the first reason, wherever the sheet puts its cancel button. With four fixed
  // reasons and a first index of 1, button 3 is reason 2 and button 5 is reason 4, the free one.
  const int reason = buttonIndex - actionSheet.firstOtherButtonIndex();
  constexpr int kFixedReasons = static_cast<int>(std::size(questionsDetailTexts::kReasonsSent));
  // The place of the button picks the words sent, so kReasonButtons and kReasonsSent must keep the
  // same order and length.
  if (reason >= 0 && reason < kFixedReasons) return report(questionsDetailTexts::kReasonsSent[reason]);
  if (reason != kFixedReasons) return;
  auto custom = AllocDeallocViewController::create<CustomReportViewController>();
  custom->setQuestionId(questionId_);
  if (auto navigation = navigationController()) navigation->pushViewController(custom, true);
}

void QuestionAreaInfoViewController::report(const std::string& reason) {
  if (reporting_) return;
  if (questionId_.empty()) return ScreenMessage::showMessageIfAny(questionsDetailTexts::kNotLoaded);
  reporting_ = true;
  std::weak_ptr<QuestionAreaInfoViewController> weak = weakSelf<QuestionAreaInfoViewController>();
  QuestionsApi::report(questionId_, reason, [weak](const ApiAnswer<std::monostate>& answer) {
    if (auto screen = weak.lock()) return screen->reported(answer);
    // The doctor has left the question, but the lists still hold it.
    if (answer.isAccepted()) base::NotificationCenter::defaultCenter().post(QuestionsKeys::kReload);
  });
}

void QuestionAreaInfoViewController::reported(const ApiAnswer<std::monostate>& answer) {
  // A report not accepted leaves the screen open, and with the mark cleared the doctor can report
  // again.
  reporting_ = false;
  if (ScreenMessage::showNotAcceptedQuietly(answer)) return;
  ScreenMessage::showMessageIfAny(questionsDetailTexts::kReported);
  base::NotificationCenter::defaultCenter().post(QuestionsKeys::kReload);
  ScreenStack::popIfOnTop(*this);
}

void QuestionAreaInfoViewController::skip() {
  if (skipping_) return;
  const bool followUp = columnName_ == QuestionsKeys::kFollowUpAct;
  // Passing on a follow-up names the doctor's reply, which only a loaded question gives.
  if (questionId_.empty() || (followUp && rid_.empty()))
    return ScreenMessage::showMessageIfAny(questionsDetailTexts::kNotLoaded);
  skipping_ = true;
  std::weak_ptr<QuestionAreaInfoViewController> weak = weakSelf<QuestionAreaInfoViewController>();
  // Only a follow-up carries the reply id; for any other column the argument is absent, not an
  // empty string.
  QuestionsApi::skip(questionId_, columnName_, followUp ? std::optional<std::string>(rid_) : std::nullopt,
                     [weak](const ApiAnswer<std::monostate>& answer) {
                       if (auto screen = weak.lock()) screen->skipped(answer);
                     });
}

void QuestionAreaInfoViewController::skipped(const ApiAnswer<std::monostate>& answer) {
  skipping_ = false;
  // Tested ahead of the general check below, so that a failed request gets the network message.
  if (answer.isFailed()) {
    // Said at once, whatever alert stands.
    ScreenMessage::showMessage(ToolTexts::ScreenMessage::kNetworkFailureText);
    return;
  }
  if (ScreenMessage::showNotAcceptedQuietly(answer)) return;
  // The lists keep the question until they refresh for another reason.
  ScreenMessage::showMessageIfAny(questionsDetailTexts::kSkipped);
  ScreenStack::popIfOnTop(*this);
}
