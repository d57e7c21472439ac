// The drop-down box: its three styles and their lists, the title and the marked row, a
// choice and what the host hears, one box open at a time, the year-range picker on the
// calendar year, and the scroll view that closes every box.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LiteratureFixture.h"
#include "Literature/ComboBoxScrollView.h"
#include "Literature/ComboBoxView.h"
#include "Tool/UIColorExtension.h"
#include "base/UserDefaults.h"
#include "support/RegionScope.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/PickerView.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/Touch.h"
#include "ui/Window.h"

namespace literature_test {
namespace {

// Builds drop-down boxes in a hosted view and checks what they draw, what they report and when
// their lists leave the screen. makeBox() fills in a box's settings and wires its three outlets to
// recorders in the fixture: the delegate to chosen, viewHidden to overlay and blockStr to years.
// toggle() and choose() then move the clock past the animation, so that frames and superviews are
// final when they are read. The year box works through its picker and two buttons instead of rows.
// The last test hosts its boxes in a scroll view and closes them with a touch.
const std::vector<std::string> kSortTitles{"时间", "相关度", "被引次数"};
const std::vector<std::string> kTypeTitles{"全部论文", "期刊论文", "会议论文", "学位论文"};
// Nine titles, a number the expected bubble height depends on.
std::vector<std::string> fieldTitles() {
  return {"全部字段", "标题", "关键词", "作者", "刊名", "第一作者", "作者机构", "中图分类号", "CN"};
}

// The box has no style field: Bubble sets isFir, Sort sets isThird, and Plain leaves both false.
enum class Style { Bubble, Sort, Plain };

struct Chosen : ComboBoxViewDelegate {
  // One recorder serves every box a test makes, so each report keeps the box's tag to tell them
  // apart.
  std::vector<std::pair<int, int>> reports;  // index, box tag
  void selectAtIndex(int index, ComboBoxView& box) override { reports.emplace_back(index, box.tag()); }
};

class ComboBoxTest : public LiteratureTest {
 protected:
  std::shared_ptr<ui::ViewController> host = ui::ViewController::create();
  std::shared_ptr<Chosen> chosen = std::make_shared<Chosen>();
  // One entry for each viewHidden call: whether the overlay is to be hidden, and the area reported
  // with it.
  std::vector<std::pair<bool, ui::Rect>> overlay;
  std::vector<std::pair<std::string, std::string>> years;

  ComboBoxTest() {
    harness.host(host);
    base::RunLoop::main().runPending();
  }

  std::shared_ptr<ComboBoxView> makeBox(Style style, ui::Rect frame, std::vector<std::string> titles, int tag = 1000,
                                        int defaultIndex = 0) {
    auto box = ComboBoxView::create(frame);
    box->setTag(tag);
    box->titlesList = std::move(titles);
    box->defaultIndex = defaultIndex;
    box->arrowImgName = "down_dark0.png";
    box->delegate = chosen;
    // The open list is added to this view and not to the box, so it can reach beyond the box's
    // frame.
    box->supView = host->view();
    box->isFir = style == Style::Bubble;
    box->isThird = style == Style::Sort;
    box->viewHidden = [this](bool hidden, const ui::Rect& rect) { overlay.emplace_back(hidden, rect); };
    box->blockStr = [this](const std::string& start, const std::string& end) { years.emplace_back(start, end); };
    // Comes after the fields are filled in: the title, and the year box's results, can be read as
    // soon as this returns.
    box->defaultSettings(style == Style::Bubble ? 1 : 0);
    host->view()->addSubview(box);
    return box;
  }
  void toggle(const std::shared_ptr<ComboBoxView>& box) {
    // The same tap opens a closed box and closes an open one, so tests call this in pairs.
    box->tapAction();
    harness.advance(ComboBoxView::kAnimationSeconds);
  }
  // The text and colour of a row of the box's list, as drawn now.
  std::pair<std::string, ui::Color> row(const std::shared_ptr<ComboBoxView>& box, int index) {
    auto list = box->listTable();
    // Asks the data source for the cell directly, so a row can be read even while the list is
    // closed.
    auto cell = list->dataSource()->cellForRowAtIndexPath(*list, {0, index});
    auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(ComboBoxView::kRowLabelTag));
    return {label->text(), label->textColor()};
  }
  void choose(const std::shared_ptr<ComboBoxView>& box, int index) {
    auto list = box->listTable();
    // Reports the selection straight to the table's delegate, without a touch on the row.
    list->tableDelegate()->didSelectRowAtIndexPath(*list, {0, index});
    harness.advance(ComboBoxView::kAnimationSeconds);
  }
  static ui::Color accent() { return *UIColorExtension::colorWithHexString("#0dc3ce"); }
};

TEST_F(ComboBoxTest, EachStyleOpensItsListWhereAndAsHighAsItSays) {
  const double screenHeight = ui::Screen::main().bounds().height();
  const double width = ui::Screen::main().bounds().width();
  // A row counts 38, so three rows give 114 and four give 152. The bubble adds 13 to its nine
  // rows, 355 in all, and starts 8 under the box: 10 + 38 + 8 = 56. In the last case it would
  // start 104 above the screen's bottom, so it is cut to 104.
  const struct {
    const char* what;
    Style style;
    ui::Rect box;
    std::vector<std::string> titles;
    // 0 leaves the height to the number of rows; another value is used as it is, as the case with
    // 60 shows.
    double tableHeight;
    ui::Rect list;
  } cases[] = {
      {"bubble: 9 rows and 13 under the box, 8 below it", Style::Bubble, {20, 10, 100, 38}, fieldTitles(), 0,
       {20, 56, 100, 38 * 9 + 13}},
      {"sort: 3 rows across the screen", Style::Sort, {0, 10, 125, 38}, kSortTitles, 0, {0, 48, width, 38 * 3}},
      {"plain: 4 rows across the screen", Style::Plain, {0, 10, 125, 38}, kTypeTitles, 0, {0, 48, width, 38 * 4}},
      {"a given height wins", Style::Plain, {0, 10, 125, 38}, kTypeTitles, 60, {0, 48, width, 60}},
      {"cut at the screen's bottom", Style::Bubble, {0, screenHeight - 150, 100, 38}, fieldTitles(), 0,
       {0, screenHeight - 104, 100, 104}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto box = makeBox(c.style, c.box, c.titles);
    // Set after the box was made, yet it still counts, because the height is worked out when the
    // list opens.
    box->tableHeight = c.tableHeight;
    EXPECT_FALSE(box->isOpen());
    EXPECT_EQ(box->listTable()->superview(), nullptr) << "closed, the list is out of the host";
    // Drops whatever was reported during setup, so the counts below belong to the two toggles.
    overlay.clear();
    toggle(box);
    EXPECT_TRUE(box->isOpen());
    EXPECT_EQ(box->listTable()->superview(), host->view());
    EXPECT_EQ(box->listTable()->frame(), c.list);
    ASSERT_EQ(overlay.size(), 1u);
    EXPECT_FALSE(overlay[0].first);
    EXPECT_EQ(overlay[0].second, c.list);
    toggle(box);
    EXPECT_FALSE(box->isOpen());
    EXPECT_EQ(box->listTable()->superview(), nullptr);
    ASSERT_EQ(overlay.size(), 2u);
    EXPECT_TRUE(overlay[1].first);
    EXPECT_EQ(overlay[1].second, (ui::Rect{0, c.box.maxY(), width, screenHeight - c.box.y() + c.box.height()}));
    // Takes the box out of the host so that the next case starts with its own box alone.
    box->removeFromSuperview();
  }
}

TEST_F(ComboBoxTest, TheTitleFollowsTheStyleAndTheDefaultIndex) {
  // With the default index left at 0 the sort box shows its second title. An index of 2 is taken
  // as it stands, and the other styles show the title at their index.
  EXPECT_EQ(makeBox(Style::Sort, {0, 0, 125, 38}, kSortTitles)->title(), "相关度");
  EXPECT_EQ(makeBox(Style::Sort, {0, 0, 125, 38}, kSortTitles, 1002, 2)->title(), "被引次数");
  EXPECT_EQ(makeBox(Style::Plain, {0, 0, 125, 38}, kTypeTitles)->title(), "全部论文");
  EXPECT_EQ(makeBox(Style::Bubble, {0, 0, 100, 38}, fieldTitles(), 1200, 3)->title(), "作者");
}

TEST_F(ComboBoxTest, AChoiceBecomesTheTitleClosesTheListAndIsReportedOnce) {
  auto box = makeBox(Style::Plain, {0, 0, 125, 38}, kTypeTitles);
  toggle(box);
  EXPECT_FALSE(box->isSelect());
  choose(box, 1);
  EXPECT_EQ(box->title(), "期刊论文");
  EXPECT_FALSE(box->isOpen());
  EXPECT_TRUE(box->isSelect());
  EXPECT_EQ(chosen->reports, (std::vector<std::pair<int, int>>{{1, 1000}}));
  // The chosen title is also written to the user defaults, where it outlives the box.
  EXPECT_EQ(base::UserDefaults::standard().stringForKey("titleLabel"), "期刊论文");
  // The row's highlight is cleared a little after the choice, so it is checked once that delay has
  // passed.
  harness.advance(ComboBoxView::kDeselectSeconds);
  EXPECT_FALSE(box->listTable()->indexPathForSelectedRow().has_value());

  toggle(box);
  // The box does not compare the choice with its present title, so a host hears about a repeated
  // choice as well.
  choose(box, 1);
  EXPECT_EQ(chosen->reports.size(), 2u) << "the row already the title is reported again";
}

TEST_F(ComboBoxTest, TheListMarksTheStoredTitleAndTheSortBoxItsSecondRowUntilAChoice) {
  auto type = makeBox(Style::Plain, {0, 0, 125, 38}, kTypeTitles);
  toggle(type);
  // Rows outside the bubble style begin with four spaces, which the title itself does not have.
  EXPECT_EQ(row(type, 0), (std::pair<std::string, ui::Color>{"    全部论文", accent()}));
  EXPECT_EQ(row(type, 2), (std::pair<std::string, ui::Color>{"    会议论文", ui::Color::darkGrayColor()}));
  toggle(type);

  auto sort = makeBox(Style::Sort, {0, 50, 125, 38}, kSortTitles, 1002);
  toggle(sort);
  // Matches the title the sort box starts with, its second one. After a choice the marked row
  // follows the chosen title instead.
  EXPECT_EQ(row(sort, 1).second, accent()) << "before the first choice";
  EXPECT_EQ(row(sort, 0).second, ui::Color::darkGrayColor());
  choose(sort, 2);
  EXPECT_EQ(chosen->reports.back(), (std::pair<int, int>{2, 1002}));
  toggle(sort);
  EXPECT_EQ(row(sort, 2).second, accent()) << "the stored title once chosen";
  EXPECT_EQ(row(sort, 1).second, ui::Color::darkGrayColor());

  auto bubble = makeBox(Style::Bubble, {0, 100, 100, 38}, fieldTitles(), 1200);
  // Read without opening the box, since row() needs no visible list.
  EXPECT_EQ(row(bubble, 1).first, "标题") << "the bubble's rows are centred, without the indent";
}

TEST_F(ComboBoxTest, OpeningOneBoxClosesTheOtherQuietly) {
  auto first = makeBox(Style::Plain, {0, 0, 125, 38}, kTypeTitles, 1000);
  auto second = makeBox(Style::Sort, {250, 0, 125, 38}, kSortTitles, 1002);
  toggle(first);
  // Forgets the first box's opening, so the single entry below can come from the second box alone.
  overlay.clear();
  toggle(second);
  EXPECT_FALSE(first->isOpen());
  EXPECT_TRUE(second->isOpen());
  EXPECT_EQ(first->listTable()->superview(), nullptr);
  ASSERT_EQ(overlay.size(), 1u) << "the box closed by another tells its host nothing";
  EXPECT_FALSE(overlay[0].first);
}

TEST_F(ComboBoxTest, TheYearBoxOffersTheYearsFrom1998ToTheCurrentOne) {
  auto box = makeBox(Style::Plain, {125, 0, 125, 38}, {"时间"}, ComboBoxView::kYearTag);
  toggle(box);
  auto picker = harness.find<ui::PickerView>();
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->numberOfComponents(), 3);
  // Both ends count: 2025 - 1998 + 1 = 28 rows.
  EXPECT_EQ(picker->numberOfRowsInComponent(0), 2025 - 1998 + 1);
  EXPECT_EQ(picker->titleForRow(0, 0), "1998年");
  // The middle wheel holds the word between the two years, so the years are components 0 and 2.
  EXPECT_EQ(picker->titleForRow(0, 1), "至");
  EXPECT_EQ(picker->selectedRowInComponent(0), 0);
  // The wheels start at the widest range, the first on its first row and the last on its last row.
  EXPECT_EQ(picker->titleForRow(picker->selectedRowInComponent(2), 2), "2025年");
  // The results are bare years; the suffix shown on the wheels is not part of them.
  EXPECT_EQ(box->result1(), "1998");
  EXPECT_EQ(box->result3(), "2025");

  tap("确定");
  harness.advance(ComboBoxView::kAnimationSeconds);
  EXPECT_EQ(years, (std::vector<std::pair<std::string, std::string>>{{"1998", "2025"}}));
  // The host receives the plain years, while the title spells the range out with the suffix.
  EXPECT_EQ(box->title(), "1998年 - 2025年");
  EXPECT_FALSE(box->isOpen());
  EXPECT_EQ(row(box, 0).second, ui::Color::darkGrayColor()) << "the range is none of its titles";
}

TEST_F(ComboBoxTest, TheYearsAreCheckedAndTheListStaysOpenOnAMistake) {
  auto box = makeBox(Style::Plain, {125, 0, 125, 38}, {"时间"}, ComboBoxView::kYearTag);
  toggle(box);
  auto picker = harness.find<ui::PickerView>();
  // A year's row is its distance from 1998: 2012 is row 14 and 2010 is row 12. The start therefore
  // lies after the end.
  ASSERT_TRUE(picker->spinToRow(2012 - 1998, 0));
  ASSERT_TRUE(picker->spinToRow(2010 - 1998, 2));
  // Empties earlier messages so that the check below sees just the one about the years.
  messages();
  tap("确定");
  harness.advance(ComboBoxView::kMessageSeconds);
  EXPECT_EQ(messages(), std::vector<std::string>{"初始年份不能大于结束年份"});
  EXPECT_TRUE(box->isOpen());
  EXPECT_TRUE(years.empty());

  tap("取消");
  harness.advance(ComboBoxView::kAnimationSeconds);
  // Cancelling closes the list without a report, although the wheels still stand on the mistaken
  // range.
  EXPECT_EQ(box->title(), "时间") << "取消 keeps the title";
  EXPECT_FALSE(box->isOpen());

  toggle(box);
  // Only the first wheel is turned. The last still stands on 2010 from before the cancel, and
  // equal years are accepted.
  ASSERT_TRUE(picker->spinToRow(2010 - 1998, 0));
  tap("确定");
  harness.advance(ComboBoxView::kAnimationSeconds);
  EXPECT_EQ(years.back(), (std::pair<std::string, std::string>{"2010", "2010"})) << "the wheels kept their places";
  EXPECT_EQ(box->title(), "2010年 - 2010年");

  // A wheel that gives no entry leaves its year empty.
  toggle(box);
  // Row 99 lies beyond the 28 years. It is given to the box's handler directly, so the wheel
  // itself does not move.
  box->didSelectRow(*picker, 99, 0);
  tap("确定");
  harness.advance(ComboBoxView::kMessageSeconds);
  EXPECT_EQ(messages(), std::vector<std::string>{"请选择起止年份"});
  EXPECT_TRUE(box->isOpen());
}

TEST_F(ComboBoxTest, TheLastYearIsTheCalendarYearOnTheLastDayOfDecember) {
  // 2024-12-31 12:00 in Shanghai: its week already belongs to 2025.
  for (const char* locale : {"zh_CN", "en_US"}) {
    SCOPED_TRACE(locale);
    testing_support::RegionScope region("Asia/Shanghai", locale);
    // Replaces the time for this scope. Under week numbering this day falls in the first week of
    // 2025, so a week-based year would give 2025 where the calendar year is 2024.
    testing_support::ManualClockScope lastDay(1735617600.0);
    EXPECT_EQ(ComboBoxView::currentYear(), 2024);
    auto box = makeBox(Style::Plain, {125, 0, 125, 38}, {"时间"}, ComboBoxView::kYearTag);
    // Read before the box is opened: the last year is already set when the box is made.
    EXPECT_EQ(box->result3(), "2024");
    toggle(box);
    auto picker = harness.find<ui::PickerView>();
    EXPECT_EQ(picker->titleForRow(picker->numberOfRowsInComponent(2) - 1, 2), "2024年");
    toggle(box);
    // Without this, the picker search in the next pass could meet the box made under the other
    // locale.
    box->removeFromSuperview();
  }
}

TEST_F(ComboBoxTest, TheScrollViewClosesEveryOpenBoxItHolds) {
  auto scroll = ComboBoxScrollView::create(host->view()->bounds());
  host->view()->addSubview(scroll);
  std::vector<std::shared_ptr<ComboBoxView>> boxes;
  for (int i = 0; i < 2; ++i) {
    auto box = ComboBoxView::create({i * 125.0, 0, 125, 38});
    box->titlesList = kTypeTitles;
    // The boxes are built by hand because makeBox() would hang their lists in the host's view;
    // here they belong inside the scroll view.
    box->supView = scroll;
    box->viewHidden = [this](bool hidden, const ui::Rect& rect) { overlay.emplace_back(hidden, rect); };
    box->defaultSettings(0);
    scroll->addSubview(box);
    boxes.push_back(box);
  }
  // Two opened together: neither was open yet when the other began to open.
  boxes[0]->tapAction();
  // Both taps come before the clock moves. Had the first animation ended, opening the second box
  // would have closed the first.
  boxes[1]->tapAction();
  harness.advance(ComboBoxView::kAnimationSeconds);
  ASSERT_TRUE(boxes[0]->isOpen());
  ASSERT_TRUE(boxes[1]->isOpen());
  overlay.clear();
  // The boxes and their lists end at 38 + 4 * 38 = 190, so a point at 400 touches the scroll view
  // itself and neither a box nor a row.
  const ui::Point spot = scroll->convertPointTo({200, 400}, nullptr);
  ASSERT_TRUE(harness.window()->sendTouch(ui::Touch::Phase::Began, spot));
  ASSERT_TRUE(harness.window()->sendTouch(ui::Touch::Phase::Ended, spot));
  harness.advance(ComboBoxView::kAnimationSeconds);
  EXPECT_FALSE(boxes[0]->isOpen());
  EXPECT_FALSE(boxes[1]->isOpen());
  // As when one box closes another, viewHidden is not called, so a host cannot count on hearing of
  // each closing.
  EXPECT_TRUE(overlay.empty()) << "closed without telling the hosts";
}

}  // namespace
}  // namespace literature_test
