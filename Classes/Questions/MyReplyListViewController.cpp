/*
 * Shows the doctor's replies in four columns, each a page of a sideways scroll view with its own
 * list. A tap on the bar and a swipe both end in showColumn, which marks the column, records its
 * act and refreshes its list. One index ties bar button, page, list and kColumns entry together.
 * Apart from that, a menu request keeps the red count on the first column up to date.
 */
#include "Questions/MyReplyListViewController.h"

#include <array>

#include "Questions/QuestionAreaTableView.h"
#include "Questions/QuestionColumnBar.h"
#include "Questions/QuestionStack.h"
#include "Questions/QuestionsApi.h"
#include "Questions/QuestionsKeys.h"
#include "Questions/QuestionsTexts.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace {

namespace myReplyListTexts = QuestionsTexts::MyReplyList;
namespace questionsKeys = QuestionsKeys;

// A column's words on the bar and the act its list is created with.
struct Column {
  const char* title;
  const char* act;
};
// The order here sets the order of buttons, pages and lists. The rejected column has to stay
// first: the badge is placed on it, and indexName_ starts with its act.
constexpr std::array<Column, 4> kColumns{{{myReplyListTexts::kRejectedColumn, questionsKeys::kRejectedAct},
                                          {myReplyListTexts::kAdoptedColumn, questionsKeys::kAdoptedAct},
                                          {myReplyListTexts::kRepliedColumn, questionsKeys::kRepliedAct},
                                          {myReplyListTexts::kDeletedColumn, questionsKeys::kDeletedAct}}};
constexpr int kCount = static_cast<int>(kColumns.size());
// Pages leave this much of the screen's height to the bars above them.
constexpr double kPageInset = 110;
constexpr double kBadgeSide = 20;

}  // namespace

void MyReplyListViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  view()->setBackgroundColor(ui::Color::whiteColor());
  setTitle(myReplyListTexts::kTitle);
  // Agrees with the selection of column 0 below; showColumn keeps the two in step afterwards.
  indexName_ = questionsKeys::kRejectedAct;
  const double width = view()->bounds().width();
  auto self = selfAs<MyReplyListViewController>();

  columnView_ = ui::View::create({0, 0, width, QuestionColumnBar::kHeight});
  view()->addSubview(columnView_);
  for (int i = 0; i < kCount; ++i) {
    auto button = QuestionColumnBar::addColumn(*columnView_, i, kCount, kColumns[static_cast<std::size_t>(i)].title);
    button->addTarget(self, &MyReplyListViewController::onClickButton, ui::Control::TouchUpInside);
  }
  QuestionColumnBar::addBottomLine(*columnView_);
  QuestionColumnBar::select(*columnView_, kCount, 0);

  // Ends at the right edge of the first column: at a width of 320 a column is 80 wide and the
  // badge spans 60 to 80.
  editBadgeLabel_ = ui::Label::create({width / kCount - kBadgeSide, 0, kBadgeSide, kBadgeSide});
  editBadgeLabel_->setCornerRadius(kBadgeSide / 2);
  editBadgeLabel_->setClipsToBounds(true);
  editBadgeLabel_->setBackgroundColor(ui::Color::redColor());
  editBadgeLabel_->setTextColor(ui::Color::whiteColor());
  editBadgeLabel_->setTextAlignment(ui::TextAlignment::Center);
  editBadgeLabel_->setFont(ui::Font::systemFont(12));
  editBadgeLabel_->setHidden(true);
  columnView_->addSubview(editBadgeLabel_);
  // Asked after the label exists, because the answer writes to it. The label stays hidden until a
  // count other than 0 arrives.
  getColumnArrayData();

  const double height = ui::Screen::main().bounds().height() - kPageInset;
  myReplyScrollView_ = ui::ScrollView::create(
      {0, QuestionColumnBar::kHeight, width, view()->bounds().height() - QuestionColumnBar::kHeight});
  myReplyScrollView_->setPagingEnabled(true);
  myReplyScrollView_->setShowsHorizontalScrollIndicator(false);
  // Four pages side by side, page i starting at width * i. The height of 0 leaves nothing to
  // scroll vertically, which is left to the lists.
  myReplyScrollView_->setContentSize({width * kCount, 0});
  myReplyScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self));
  view()->addSubview(myReplyScrollView_);
  for (int i = 0; i < kCount; ++i) {
    auto list = QuestionAreaTableView::create({width * i, 0, width, height}, QuestionAreaTableView::Place::MyReplies,
                                              kColumns[static_cast<std::size_t>(i)].act);
    myReplyScrollView_->addSubview(list);
    lists_.push_back(list);
  }
  // The first list alone is loaded here; the others load when showColumn first reaches them.
  lists_.front()->getMyReplyData();
}

void MyReplyListViewController::viewDidAppear(bool animated) {
  BasicViewController::viewDidAppear(animated);
  // Counts again whenever the page comes back into view, as the number may have changed on a
  // screen opened from here.
  getColumnArrayData();
}

void MyReplyListViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // Layout may run before viewDidLoad has made the scroll view. The pages inside keep the size
  // they were created with.
  if (!myReplyScrollView_) return;
  const ui::Rect bounds = view()->bounds();
  myReplyScrollView_->setFrame(
      {0, QuestionColumnBar::kHeight, bounds.width(), bounds.height() - QuestionColumnBar::kHeight});
}

void MyReplyListViewController::getColumnArrayData() {
  std::weak_ptr<MyReplyListViewController> weak = weakSelf<MyReplyListViewController>();
  QuestionsApi::menu([weak](const ApiAnswer<QuestionsApi::Menu>& answer) {
    auto screen = weak.lock();
    // The count is a hint: a refusal or a failure leaves it as it was, unsaid.
    if (!screen || !answer.isAccepted()) return;
    const int backNum = answer.value().backNum;
    // A count of 0 hides the badge and leaves its old text, which is replaced before it shows
    // again.
    screen->editBadgeLabel_->setHidden(backNum == 0);
    if (backNum != 0) screen->editBadgeLabel_->setText(std::to_string(backNum));
  });
}

void MyReplyListViewController::comeBack() {
  // Has to come before leaving, while this screen is still on the stack and the home can be found
  // beneath it.
  QuestionStack::recountRejectedOnHomeBeneath(*this);
  BasicViewController::comeBack();
}

void MyReplyListViewController::onClickButton(ui::Button& button) {
  // The tag is a base plus the column's index; a tag outside the four columns is ignored.
  const int index = button.tag() - questionsKeys::kColumnButtonTag;
  if (index < 0 || index >= kCount) return;
  // Column 2 at a width of 320 scrolls to 640. The column is shown at once, without waiting for
  // the animation.
  myReplyScrollView_->setContentOffset({index * myReplyScrollView_->bounds().width(), 0}, true);
  showColumn(index);
}

void MyReplyListViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  // Acts on the paging view alone; another scroll view's stop says nothing about the column.
  if (&scrollView != myReplyScrollView_.get()) return;
  showColumn(QuestionColumnBar::pageIndex(scrollView, kCount));
}

// The index must lie within 0 and 3, as it is used unchecked. The list is refreshed at each call,
// so tapping the current column again reloads it.
void MyReplyListViewController::showColumn(int index) {
  QuestionColumnBar::select(*columnView_, kCount, index);
  indexName_ = kColumns[static_cast<std::size_t>(index)].act;
  lists_[static_cast<std::size_t>(index)]->tableHeaderBeginRefresh();
}
