/*
 * Runs the question area's home screen from one menu request. viewDidLoad builds the empty bar,
 * the scroll view and the closed drawer, then asks for the menu; its answer fills in the columns,
 * their badges and their pages, all indexed alike through columnArray_ and pages_. Tapping a
 * column or swiping to its page goes through selectColumn, which keeps indexName_ in step with the
 * bar. Later menu requests and notifications change only the counts. The drawer's state lives in
 * two offsets, which placeViews turns into frames.
 */
#include "Questions/QuestionAreaViewController.h"

#include <algorithm>
#include <cmath>

#include "Account/DoctorInfo.h"
#include "Questions/BadgeView.h"
#include "Questions/FindViewController.h"
#include "Questions/MyReplyListViewController.h"
#include "Questions/PhoneReplyView.h"
#include "Questions/QuestionAreaExpertsReplyViewController.h"
#include "Questions/QuestionAreaSecondViewController.h"
#include "Questions/QuestionAreaTableView.h"
#include "Questions/QuestionColumnBar.h"
#include "Questions/QuestionSelectDepartmentViewController.h"
#include "Questions/QuestionsKeys.h"
#include "Questions/QuestionsTexts.h"
#include "Tool/ColumnLimit.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "base/NotificationCenter.h"
#include "services/Analytics.h"
#include "ui/BadgeBarButtonItem.h"
#include "ui/Button.h"
#include "ui/Device.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TapGestureRecognizer.h"

namespace {

namespace homeTexts = QuestionsTexts::Home;
namespace questionsKeys = QuestionsKeys;

constexpr double kBadgeFontLarge = 14;
// Pages leave this much of the screen's height to the bars above them.
constexpr double kPageInset = 110;
constexpr double kEntryHeight = 32;
constexpr double kExpertSettingsTop = 64;
constexpr double kDrawerAnimation = 0.3;
constexpr double kExpertAnimation = 0.1;
constexpr int kExpert = 2;

// The drawer depends on this in two places: experts get another replies screen, and their
// department entry is hidden.
bool isExpert() { return base::intValue(DoctorInfo::doctorInfo().isjob) == kExpert; }

// The tag is what tells the entries apart later, since onclickRightDrawerButton serves them all.
std::shared_ptr<ui::Button> drawerEntry(const char* title, int tag, double top) {
  auto entry =
      ui::Button::create(ui::Button::Type::Custom, {0, top, QuestionAreaViewController::kDrawerWidth, kEntryHeight});
  entry->setTitle(std::string(title));
  entry->setTitleColor(ui::Color::whiteColor());
  entry->titleLabel()->setFont(ui::Font::systemFont(15));
  entry->setTag(tag);
  return entry;
}

}  // namespace

QuestionAreaViewController::~QuestionAreaViewController() {
  // The address has to match the one registered in viewDidLoad, which came from a pointer to this
  // same class. With several base classes, a pointer to one of the bases could hold a different
  // address.
  base::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

void QuestionAreaViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  view()->setBackgroundColor(ui::Color::whiteColor());
  // Callbacks that may outlive the screen hold it weakly and lock it when they run, so a late
  // notification or answer finds nothing to act on and does not keep the screen alive.
  std::weak_ptr<QuestionAreaViewController> weak = weakSelf<QuestionAreaViewController>();
  auto& center = base::NotificationCenter::defaultCenter();
  center.addObserver(std::weak_ptr<void>(weak), questionsKeys::kReloadBadgeView,
                     [weak](const base::Notification& notification) {
                       if (auto home = weak.lock()) home->reloadBadgeView(notification);
                     });
  center.addObserver(std::weak_ptr<void>(weak), questionsKeys::kSetBadegeView, [weak](const base::Notification&) {
    if (auto home = weak.lock()) home->setBadgeView();
  });
  setTitle(homeTexts::kTitle);

  auto right = ScreenButtons::barPictureButton(homeTexts::kRightImage);
  right->addTarget(selfAs<QuestionAreaViewController>(), &QuestionAreaViewController::toggleDrawer,
                   ui::Control::TouchDown);
  rightItem_ = ui::BadgeBarButtonItem::create(right);
  navigationItem()->setRightBarButtonItem(rightItem_);

  const double width = view()->bounds().width();
  // placeViews checks only columnView_ before it uses the scroll view, the drawer and the settings
  // entry, so all of these have to be created together, before the next layout pass.
  columnView_ = ui::View::create({0, 0, width, kBarHeight});
  view()->addSubview(columnView_);
  questionScrollView_ = ui::ScrollView::create({0, kBarHeight, width, view()->bounds().height() - kBarHeight});
  questionScrollView_->setPagingEnabled(true);
  questionScrollView_->setShowsHorizontalScrollIndicator(false);
  questionScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(selfAs<QuestionAreaViewController>()));
  view()->addSubview(questionScrollView_);
  // Has to come before requestMenu: the menu's answer writes into myReplyNumberLabel_, which is
  // made here, and into rightItem_, made above.
  buildDrawer();
  requestMenu();
}

void QuestionAreaViewController::buildDrawer() {
  const double width = view()->bounds().width();
  rightdDrawerView_ = ui::View::create({width, 0, kDrawerWidth, view()->bounds().height()});
  rightdDrawerView_->setBackgroundColor(ui::Color::rgba(0.2, 0.2, 0.2));
  auto myReply = drawerEntry(homeTexts::kMyReplyEntry, questionsKeys::kMyReplyEntryTag, 0);
  myReplyNumberLabel_ = ui::Label::create({kDrawerWidth - 28, (kEntryHeight - 20) / 2, 20, 20});
  myReplyNumberLabel_->setBackgroundColor(ui::Color::redColor());
  myReplyNumberLabel_->setTextColor(ui::Color::whiteColor());
  myReplyNumberLabel_->setTextAlignment(ui::TextAlignment::Center);
  myReplyNumberLabel_->setHidden(true);
  myReply->addSubview(myReplyNumberLabel_);
  auto discovery = drawerEntry(homeTexts::kDiscoveryEntry, questionsKeys::kDiscoveryEntryTag, kEntryHeight);
  // The department entry sits in its own container so that viewDidAppear can hide the whole row
  // for experts. Inside it the button's top is 0, while the container stands at 2 * 32 = 64.
  changeDepartmentView_ = ui::View::create({0, 2 * kEntryHeight, kDrawerWidth, kEntryHeight});
  auto department = drawerEntry(homeTexts::kDepartmentEntry, questionsKeys::kDepartmentEntryTag, 0);
  changeDepartmentView_->addSubview(department);
  // The fourth row, at 3 * 32 = 96. The value is kept in a member because placeViews writes it
  // back into the settings entry's frame on every layout.
  setViewTopConstrant_ = 3 * kEntryHeight;
  auto settings = drawerEntry(homeTexts::kSettingsEntry, questionsKeys::kSettingsEntryTag, setViewTopConstrant_);
  settingsEntry_ = settings;
  for (const auto& entry : {myReply, discovery, department, settings}) {
    entry->addTarget(selfAs<QuestionAreaViewController>(), &QuestionAreaViewController::onclickRightDrawerButton,
                     ui::Control::TouchUpInside);
  }
  rightdDrawerView_->addSubview(myReply);
  rightdDrawerView_->addSubview(discovery);
  rightdDrawerView_->addSubview(changeDepartmentView_);
  rightdDrawerView_->addSubview(settings);
  view()->addSubview(rightdDrawerView_);
  // Puts the drawer into its closed state at once, hidden beyond the right edge.
  placeViews();
}

void QuestionAreaViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  placeViews();
}

// The single place where the offsets become frames. Code that opens, closes or rearranges the
// drawer changes the members and then calls this; a frame set elsewhere would be overwritten at
// the next layout.
void QuestionAreaViewController::placeViews() {
  // A layout pass may arrive before viewDidLoad has made the views.
  if (!columnView_) return;
  const ui::Rect bounds = view()->bounds();
  const double width = bounds.width();
  columnView_->setFrame({columnViewLeading_, 0, width, kBarHeight});
  questionScrollView_->setFrame({columnViewLeading_, kBarHeight, width, bounds.height() - kBarHeight});
  // On a view 320 wide, the closed offset of -130 gives x = 320 - 130 + 130 = 320, just outside;
  // the open offset of 0 gives x = 190.
  rightdDrawerView_->setFrame({width - kDrawerWidth - rightViewTrailing_, 0, kDrawerWidth, bounds.height()});
  // Out of sight beyond the right edge while closed.
  rightdDrawerView_->setHidden(!isDrawerOpen());
  ui::Rect settings = settingsEntry_->frame();
  settings.origin.y = setViewTopConstrant_;
  settingsEntry_->setFrame(settings);
}

void QuestionAreaViewController::requestMenu() {
  std::weak_ptr<QuestionAreaViewController> weak = weakSelf<QuestionAreaViewController>();
  QuestionsApi::menu([weak](const ApiAnswer<QuestionsApi::Menu>& answer) {
    auto home = weak.lock();
    if (!home) return;
    if (!ScreenMessage::showNotAcceptedQuietly(answer)) home->menuLoaded(answer.value());
  });
}

// Meant to run once per screen: the bar's buttons and pages_ are only added to, never cleared.
// Later refreshes therefore take numbers from the menu without coming back here.
void QuestionAreaViewController::menuLoaded(const QuestionsApi::Menu& menu) {
  first_ = menu.first;
  applyBackNum(menu.backNum);
  columnArray_ = menu.menu;
  ColumnLimit::keepShown(columnArray_, "question area");
  // Counted after keepShown has had the array, so that the bar, the pages and the start index all
  // agree with the columns held from here on.
  const int n = static_cast<int>(columnArray_.size());
  // An empty menu has no column to show.
  if (n == 0) return;
  // With four columns, kQuestionsToMe gives 2 and kFollowUps gives 3. With a single column,
  // kQuestionsToMe gives -1, which the next line replaces by first_ clamped to 0. The push type
  // has to be set before the menu's answer arrives, as it is read only here.
  int start = pushType_ == kQuestionsToMe ? n - 2 : pushType_ == kFollowUps ? n - 1 : first_;
  if (start < 0 || start >= n) start = std::clamp(first_, 0, n - 1);
  indexName_ = columnArray_[static_cast<std::size_t>(start)].columnAct;
  buildColumnBar();
  buildPages(start);
  selectColumn(start);
}

void QuestionAreaViewController::buildColumnBar() {
  const int n = static_cast<int>(columnArray_.size());
  // The division relies on menuLoaded having returned early for an empty menu.
  const double step = columnView_->bounds().width() / n;
  const bool off = questionsKeys::isQuestionAreaOff();
  const bool largeFont = ui::Device::current().systemVersionNumber() >= 9;
  for (int i = 0; i < n; ++i) {
    const auto& column = columnArray_[static_cast<std::size_t>(i)];
    auto button = QuestionColumnBar::addColumn(*columnView_, i, n, column.columnName);
    button->addTarget(selfAs<QuestionAreaViewController>(), &QuestionAreaViewController::onClickButton,
                      ui::Control::TouchUpInside);

    int tag = 0;
    // Columns are recognised by their displayed name here, whereas setBadgeView and
    // reloadBadgeView go by column code. Both ways lead to the same two badge tags.
    if (column.columnName == homeTexts::kAskToMeColumn) tag = questionsKeys::kAskToMeBadgeTag;
    if (column.columnName == homeTexts::kFollowUpColumn) tag = questionsKeys::kFollowUpBadgeTag;
    if (tag == 0) continue;
    // Aligned to the column's right edge: with a bar 320 wide and four columns, the third column's
    // badge ends at 3 * 80 = 240.
    auto badge = BadgeView::create({(i + 1) * step - BadgeView::kSide, 0, BadgeView::kSide, BadgeView::kSide});
    badge->setTag(tag);
    badge->loadDate(column.num);
    if (largeFont && column.num >= 10) badge->badgeLabel()->setFont(ui::Font::systemFont(kBadgeFontLarge));
    // The badge is added even when hidden, so that showBadge can find it by tag once there is a
    // count.
    badge->setHidden(off || column.num < 1);
    columnView_->addSubview(badge);
  }
  QuestionColumnBar::addBottomLine(*columnView_);
}

void QuestionAreaViewController::buildPages(int start) {
  const double width = view()->bounds().width();
  const double height = ui::Screen::main().bounds().height() - kPageInset;
  const int n = static_cast<int>(columnArray_.size());
  // A content height of 0 leaves only the horizontal direction to scroll in.
  questionScrollView_->setContentSize({width * n, 0});
  questionScrollView_->setContentOffset({start * width, 0}, false);
  for (int i = 0; i < n; ++i) {
    // Pages keep this frame; placeViews later resizes only the scroll view around them.
    const ui::Rect frame{width * i, 0, width, height};
    std::shared_ptr<ui::View> page;
    // The phone page appears only in a menu of exactly four columns, in second place. With any
    // other number of columns, every page is a list.
    if (n == 4 && i == 1) {
      page = PhoneReplyView::create(frame);
    } else {
      auto list = QuestionAreaTableView::create(frame, QuestionAreaTableView::Place::Home,
                                                columnArray_[static_cast<std::size_t>(i)].columnAct);
      // Only the starting list loads now. The others are refreshed when their column is tapped or
      // swiped to.
      if (i == start) list->getHomeColumnAllData();
      page = list;
    }
    questionScrollView_->addSubview(page);
    // Every column adds a page, phone or list, so that an index into columnArray_ is valid for
    // pages_ too.
    pages_.push_back(page);
  }
}

// Marks the column and records its code without moving the pages; a caller that needs the page
// moved does so itself. The index must lie within columnArray_.
void QuestionAreaViewController::selectColumn(int index) {
  QuestionColumnBar::select(*columnView_, static_cast<int>(columnArray_.size()), index);
  indexName_ = columnArray_[static_cast<std::size_t>(index)].columnAct;
}

void QuestionAreaViewController::onClickButton(ui::Button& button) {
  const int index = button.tag() - questionsKeys::kColumnButtonTag;
  if (index < 0 || index >= static_cast<int>(columnArray_.size())) return;
  selectColumn(index);
  questionScrollView_->setContentOffset({index * view()->bounds().width(), 0}, true);
  // The phone page is not a QuestionAreaTableView, so the cast gives null and no refresh is
  // started for it.
  if (auto list = std::dynamic_pointer_cast<QuestionAreaTableView>(pages_[static_cast<std::size_t>(index)]))
    list->tableHeaderBeginRefresh();
}

void QuestionAreaViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  // Ignores other scroll views that report here, and swipes made before the menu has brought any
  // columns.
  if (&scrollView != questionScrollView_.get() || columnArray_.empty()) return;
  const int index = QuestionColumnBar::pageIndex(scrollView, static_cast<int>(columnArray_.size()));
  selectColumn(index);
  if (auto list = std::dynamic_pointer_cast<QuestionAreaTableView>(pages_[static_cast<std::size_t>(index)]))
    list->tableHeaderBeginRefresh();
}

void QuestionAreaViewController::applyBackNum(int backNum) {
  // Half of the label's side of 20, which makes it a circle.
  myReplyNumberLabel_->setCornerRadius(10);
  myReplyNumberLabel_->setClipsToBounds(true);
  rightItem_->setBadgeBGColor(ui::Color::redColor());
  if (backNum <= 0) {
    myReplyNumberLabel_->setHidden(true);
    rightItem_->setBadgeValue("");
    return;
  }
  myReplyNumberLabel_->setHidden(false);
  double font = 13;
  if (backNum >= 10 && backNum <= 98) font = 10;
  if (backNum == 9 || backNum >= 99) font = 8;
  myReplyNumberLabel_->setFont(ui::Font::systemFont(font));
  // 99 is still written out; from 100 on the text is "99+".
  myReplyNumberLabel_->setText(backNum < 100 ? std::to_string(backNum) : "99+");
  // The bar button gets this fixed value whatever the count is; the number itself stands only in
  // the drawer.
  rightItem_->setBadgeValue("0");
}

// Takes only backNum from a fresh menu, leaving the columns, the pages and the selection as they
// are. An answer that is not accepted leaves the old count standing.
void QuestionAreaViewController::reloadMyReplyBadge() {
  std::weak_ptr<QuestionAreaViewController> weak = weakSelf<QuestionAreaViewController>();
  QuestionsApi::menu([weak](const ApiAnswer<QuestionsApi::Menu>& answer) {
    auto home = weak.lock();
    if (!home) return;
    if (!ScreenMessage::showNotAcceptedQuietly(answer)) home->applyBackNum(answer.value().backNum);
  });
}

void QuestionAreaViewController::setBadgeView() {
  std::weak_ptr<QuestionAreaViewController> weak = weakSelf<QuestionAreaViewController>();
  QuestionsApi::menu([weak](const ApiAnswer<QuestionsApi::Menu>& answer) {
    auto home = weak.lock();
    if (!home) return;
    if (ScreenMessage::showNotAcceptedQuietly(answer)) return;
    // Both start at 0, so a column absent from the menu has its badge hidden rather than left with
    // an old count.
    int askToMe = 0;
    int followUps = 0;
    for (const auto& column : answer.value().menu) {
      if (column.columnAct == questionsKeys::kAskToMeAct) askToMe = column.num;
      if (column.columnAct == questionsKeys::kFollowUpAct) followUps = column.num;
    }
    if (questionsKeys::isQuestionAreaOff()) askToMe = followUps = 0;
    home->showBadge(questionsKeys::kAskToMeBadgeTag, askToMe);
    home->showBadge(questionsKeys::kFollowUpBadgeTag, followUps);
  });
}

void QuestionAreaViewController::showBadge(int tag, int count) {
  auto badge = std::dynamic_pointer_cast<BadgeView>(columnView_->viewWithTag(tag));
  // No badge exists before the menu has built the bar, or when the menu lacks that column; the
  // count is then dropped.
  if (!badge) return;
  badge->setHidden(count < 1);
  if (count >= 1) badge->loadDate(count);
}

// The "columnName" entry is compared with column codes, not with displayed names. Any other value
// changes nothing.
void QuestionAreaViewController::reloadBadgeView(const base::Notification& notification) {
  const std::string column = base::stringMember(notification.userInfo, "columnName");
  const int number = base::intValue(base::member(notification.userInfo, "number"));
  if (column == questionsKeys::kFollowUpAct)
    showBadge(questionsKeys::kFollowUpBadgeTag, number);
  else if (column == questionsKeys::kAskToMeAct)
    showBadge(questionsKeys::kAskToMeBadgeTag, number);
}

void QuestionAreaViewController::viewDidAppear(bool animated) {
  BasicViewController::viewDidAppear(animated);
  if (questionsKeys::isQuestionAreaOff())
    for (const auto& view : columnView_->subviews())
      if (auto badge = std::dynamic_pointer_cast<BadgeView>(view)) badge->setHidden(true);
  // The drawer is built with all four entries, then adapted here. Settings moves from 96 up to 64,
  // into the hidden department row. Repeating this on each appearance sets the same values again.
  if (isExpert()) {
    ui::View::animate(kExpertAnimation, [this] {
      setViewTopConstrant_ = kExpertSettingsTop;
      changeDepartmentView_->setHidden(true);
      placeViews();
    });
  }
}

void QuestionAreaViewController::toggleDrawer() {
  if (isDrawerOpen())
    ui::View::animate(kDrawerAnimation, [this] { closeMenu(); });
  else
    openDrawer();
}

void QuestionAreaViewController::openDrawer() {
  ui::View::animate(kDrawerAnimation, [this] {
    rightViewTrailing_ = 0;
    columnViewLeading_ = -kDrawerWidth;
    placeViews();
  });
  const double width = view()->bounds().width();
  // A clear view over what the drawer leaves free, 190 of a width of 320. It lies above the bar
  // and the pages, so a tap there closes the drawer instead of reaching them.
  fullView_ = ui::View::create({0, 0, width - kDrawerWidth, ui::Screen::main().bounds().height()});
  fullView_->setBackgroundColor(ui::Color::clearColor());
  auto tap = ui::TapGestureRecognizer::create();
  std::weak_ptr<QuestionAreaViewController> weak = weakSelf<QuestionAreaViewController>();
  tap->addAction([weak](ui::GestureRecognizer&) {
    // The block refers to the local home by reference, which relies on animate calling it before
    // returning.
    if (auto home = weak.lock()) ui::View::animate(kDrawerAnimation, [&home] { home->closeMenu(); });
  });
  fullView_->addGestureRecognizer(tap);
  view()->addSubview(fullView_);
}

// Does not animate by itself: toggleDrawer and the tap wrap it in an animation, while a drawer
// entry calls it directly before the next screen is pushed. It also works when there is no
// fullView_.
void QuestionAreaViewController::closeMenu() {
  rightViewTrailing_ = -kDrawerWidth;
  columnViewLeading_ = 0;
  placeViews();
  if (fullView_) fullView_->removeFromSuperview();
  fullView_.reset();
}

void QuestionAreaViewController::onclickRightDrawerButton(ui::Button& button) {
  if (isDrawerOpen()) closeMenu();
  std::shared_ptr<ui::ViewController> next;
  switch (button.tag()) {
    case questionsKeys::kMyReplyEntryTag:
      services::Analytics::shared()->event(homeTexts::kMyReplyEvent);
      if (isExpert())
        next = AllocDeallocViewController::create<QuestionAreaExpertsReplyViewController>();
      else
        next = AllocDeallocViewController::create<MyReplyListViewController>();
      break;
    case questionsKeys::kDiscoveryEntryTag:
      services::Analytics::shared()->event(homeTexts::kDiscoveryEvent);
      next = AllocDeallocViewController::create<FindViewController>();
      break;
    case questionsKeys::kDepartmentEntryTag:
      next = AllocDeallocViewController::create<QuestionSelectDepartmentViewController>();
      break;
    // The settings entry arrives here, as would any tag without a case of its own.
    default:
      next = AllocDeallocViewController::create<QuestionAreaSecondViewController>();
      break;
  }
  if (auto navigation = navigationController()) navigation->pushViewController(next, true);
}
