/*
 * Shows a fixed two-by-two menu in which the section picks the identity, real-name or anonymous,
 * and the row picks own posts or notices. viewDidLoad makes the controller the table's data source
 * and delegate, so the rest runs from table callbacks. Titles, row lines and taps all go by the
 * same section and row numbers, so these places have to change together. A tap passes the network
 * and navigation checks first; then the target screen is created, configured and pushed, in that
 * order.
 */
#include "Circle/MySelffViewController.h"

#include "Account/DoctorInfo.h"
#include "Circle/CircleFeedParts.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleMeasure.h"
#include "Circle/CircleTexts.h"
#include "Circle/DoctorGroupViewController.h"
#include "Circle/NotificationViewController.h"
#include "services/Analytics.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace circleKeys = CircleKeys;
namespace circleTexts = CircleTexts;

namespace {
// The values are table indexes, compared directly with path.section. Only kRealName is tested for,
// so whatever is not section 0 counts as anonymous.
enum Section { kRealName = 0, kAnonymous = 1 };
enum Row { kOwnPosts = 0, kEarlierNotices = 1 };
constexpr double kRowHeight = 44;
constexpr double kHeaderHeight = 34;
constexpr double kHeaderViewHeight = 22;
constexpr double kHeaderInset = 16;
constexpr double kFontSize = 16;
constexpr const char* kRowIdentifier = "cell";
constexpr const char* kRowColour = "#666666";
// The line types of the rows: a top line, then top, bottom and an indented top line.
constexpr int kTopLine = 0;
constexpr int kTopAndBottomLines = 2;
constexpr int kIndentedTopLine = 1;
const ui::Color kBackground = ui::Color::rgba(0.94, 0.94, 0.96, 1);

// The second choice is the fallback at both levels: section 1, row 1 gives kMyGossipNotices, and
// so would a row 2 added to that section. A new entry therefore needs its own case here.
const char* entryTitle(int section, int row) {
  if (section == kRealName) return row == kOwnPosts ? circleTexts::kMyRealNamePosts : circleTexts::kMyRealNameNotices;
  return row == kOwnPosts ? circleTexts::kMyAnonymousPosts : circleTexts::kMyGossipNotices;
}
}  // namespace

void MySelffViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  myTableView_ = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
  myTableView_->setBackgroundColor(kBackground);
  // The controller owns the table, so the table gets weak references back; strong ones would form
  // a cycle and keep both alive.
  auto self = selfAs<MySelffViewController>();
  myTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  myTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(myTableView_);
}

void MySelffViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The null test covers a layout pass before viewDidLoad has made the table. The frame is set
  // again because the bounds at load time need not be the final ones.
  if (myTableView_) myTableView_->setFrame(view()->bounds());
}

std::optional<std::string> MySelffViewController::titleForHeaderInSection(ui::TableView&, int section) {
  return section == kRealName ? circleTexts::kRealNameSegment : circleTexts::kGossipHeader;
}

std::optional<double> MySelffViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> MySelffViewController::heightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }

std::shared_ptr<ui::View> MySelffViewController::viewForHeaderInSection(ui::TableView& table, int section) {
  // cellLineTool_ draws the lines of the rows, so the table's own separators are turned off to
  // avoid double lines.
  table.setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  const double width = table.frame().width();
  auto header = ui::View::create({0, 0, width, kHeaderViewHeight});
  header->setBackgroundColor(kBackground);
  auto title = ui::Label::create({kHeaderInset, 0, width, kHeaderHeight});
  title->setBackgroundColor(ui::Color::clearColor());
  title->setFont(ui::Font::systemFont(kFontSize));
  title->setText(titleForHeaderInSection(table, section).value_or(""));
  title->setTextColor(CircleMeasure::colour(circleKeys::kAccentColour));
  header->addSubview(title);
  return header;
}

std::shared_ptr<ui::TableViewCell> MySelffViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& path) {
  // The line tool replaces the lines a reused row had.
  auto cell = table.dequeueReusableCell(kRowIdentifier);
  // The new cell carries the identifier that the lookup uses, so it can be found again later.
  // Everything below is set on reused cells too, since they still hold the content of their former
  // row.
  if (!cell) cell = ui::TableViewCell::create(ui::TableViewCell::Style::Subtitle, kRowIdentifier);
  cell->textLabel()->setText(entryTitle(path.section, path.row));
  cell->textLabel()->setFont(ui::Font::systemFont(kFontSize));
  cell->textLabel()->setTextColor(CircleMeasure::colour(kRowColour));
  cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
  // Row 0 gets line type 0 and row 1 gets types 2 and 1, so only the last row of a section closes
  // it with a bottom line.
  if (path.row == kOwnPosts) {
    cellLineTool_.addCellLine(*cell, kTopLine);
  } else {
    cellLineTool_.addCellLines(*cell, {kTopAndBottomLines, kIndentedTopLine});
  }
  return cell;
}

void MySelffViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  // Done before the checks, so the highlight goes away even when the tap opens nothing.
  table.deselectRowAtIndexPath(path, true);
  if (!CircleFeed::isReachable()) return CircleFeed::showNoNetwork();
  auto navigation = navigationController();
  if (!navigation) return;
  if (path.row == kOwnPosts) {
    // Read at the tap, not when the menu loads, so the id and name are those of the account at
    // that moment. Both sections pass the same pair; only the flags below tell them apart.
    const DoctorInfo doctor = DoctorInfo::doctorInfo();
    auto posts = AllocDeallocViewController::create<DoctorGroupViewController>(doctor.pid, doctor.realname);
    // The flags go in before the push, so they are in place when the pushed screen comes up.
    if (path.section == kRealName) {
      posts->setIsSelf(true);
      posts->setIsSelfOne(true);
    } else {
      posts->setIsFalseNameSelf(true);
      posts->setIsFalseSelfOne(true);
    }
    services::Analytics::shared()->event(circleKeys::kOwnPostsEvent);
    return navigation->pushViewController(posts, true);
  }
  // Only the notices row gets here, because the own-posts case has returned. Section 0 passes
  // kRealNameNotices and section 1 kAnonymousNotices.
  auto notices = AllocDeallocViewController::create<NotificationViewController>();
  notices->setNumber(path.section == kRealName ? circleKeys::kRealNameNotices : circleKeys::kAnonymousNotices);
  notices->setNotificationUnread(true);
  navigation->pushViewController(notices, true);
}
