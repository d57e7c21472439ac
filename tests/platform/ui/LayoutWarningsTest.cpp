#include "ui/LayoutWarnings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Automation.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/PickerView.h"
#include "ui/PickerViewDataSource.h"
#include "ui/PickerViewDelegate.h"
#include "ui/RefreshFooter.h"
#include "ui/ScrollView.h"
#include "ui/TableViewCell.h"
#include "ui/ViewController.h"

namespace {

namespace automation = ui::automation;
using ui::Rect;

struct Hours : ui::PickerViewDataSource, ui::PickerViewDelegate {
  int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
  int numberOfRowsInComponent(ui::PickerView&, int) override { return 12; }
  std::optional<std::string> titleForRow(ui::PickerView&, int row, int) override { return std::to_string(row + 8); }
};

struct LayoutWarningsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();

  LayoutWarningsTest() { app.host(screen); }

  static std::shared_ptr<ui::Label> label(const std::string& text, Rect frame, ui::View& into) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    into.addSubview(label);
    return label;
  }
  static std::shared_ptr<ui::View> line(Rect frame, ui::View& into, ui::Color colour = ui::Color::grayColor()) {
    auto line = ui::View::create(frame);
    line->setBackgroundColor(colour);
    into.addSubview(line);
    return line;
  }
  // A row of the points list: a 17-point title, a date and an amount as tall as the row.
  std::shared_ptr<ui::TableViewCell> row(double y) {
    auto cell = ui::TableViewCell::create();
    cell->setFrame({0, y, 375, 70});
    screen->view()->addSubview(cell);
    cell->layoutIfNeeded();
    label("每日签到", {15, 14, 245, 20}, *cell->contentView());
    auto amount = label("+5", {260, 0, 100, 70}, *cell->contentView());
    amount->setTextAlignment(ui::TextAlignment::Right);
    return cell;
  }
  std::vector<std::string> crossings() {
    std::vector<std::string> out;
    for (auto& [line, text] : automation::linesThroughText())
      out.push_back(ui::toString(line->frame()) + " " + automation::displayedText(*text));
    return out;
  }
  std::vector<std::string> unseen() {
    std::vector<std::string> out;
    for (auto& view : automation::outOfSight()) out.push_back(automation::displayedText(*view));
    return out;
  }
};

TEST_F(LayoutWarningsTest, TheDrawnTextOfALabelFollowsItsAlignmentAndIsCentredOnItsHeight) {
  auto& view = *screen->view();
  auto right = label("+5", {260, 0, 100, 70}, view);
  right->setTextAlignment(ui::TextAlignment::Right);
  auto drawn = automation::drawnTextRect(*right);
  ASSERT_TRUE(drawn);
  EXPECT_DOUBLE_EQ(drawn->maxX(), 100);
  EXPECT_LT(drawn->width(), 40);
  EXPECT_DOUBLE_EQ(drawn->midY(), 35);
  EXPECT_LT(drawn->height(), 30);
  auto centred = label("350", {0, 40, 375, 44}, view);
  centred->setTextAlignment(ui::TextAlignment::Center);
  EXPECT_DOUBLE_EQ(automation::drawnTextRect(*centred)->midX(), 187.5);
  EXPECT_FALSE(automation::drawnTextRect(*label("", {0, 0, 100, 20}, view)));
}

TEST_F(LayoutWarningsTest, ALineThroughTheTextOfALabelOrButtonInItsRowIsAFault) {
  // The points header's fault: a line at 44 through "350" in 36 points, centred in a label
  // from 40 to 84.
  auto header = ui::TableViewCell::create();
  header->setFrame({0, 0, 375, 225});
  screen->view()->addSubview(header);
  header->layoutIfNeeded();
  auto total = label("350", {0, 40, 375, 44}, *header->contentView());
  total->setFont(ui::Font::systemFont(36));
  total->setTextAlignment(ui::TextAlignment::Center);
  line({0, 0, 475, 0.5}, *header->contentView());
  line({0, 44, 475, 0.5}, *header->contentView());
  line({0, 224.5, 475, 0.5}, *header->contentView());
  EXPECT_EQ(crossings(), (std::vector<std::string>{"(0,44,475,0.5) 350"}));

  // A row's lines at its top and along its bottom edge pass under texts as tall as the row.
  auto points = row(225);
  line({19, 0, 475, 0.5}, *points->contentView());
  line({0, 69.5, 475, 0.5}, *points->contentView());
  EXPECT_EQ(crossings().size(), 1u);

  struct Case {
    const char* what;
    Rect frame;
    ui::Color colour;
    bool hidden;
    bool fault;
  };
  const Case cases[] = {
      {"across the title", {0, 24, 475, 0.5}, ui::Color::grayColor(), false, true},
      {"down through the amount", {350, 0, 1, 70}, ui::Color::grayColor(), false, true},
      {"beside the title's text, within its label", {200, 24, 50, 0.5}, ui::Color::grayColor(), false, false},
      {"clear", {0, 24, 475, 0.5}, ui::Color::clearColor(), false, false},
      {"hidden", {0, 24, 475, 0.5}, ui::Color::grayColor(), true, false},
      {"two points high: no line", {0, 24, 475, 2}, ui::Color::grayColor(), false, false},
  };
  for (const auto& c : cases) {
    auto cell = row(300);
    auto through = line(c.frame, *cell->contentView(), c.colour);
    through->setHidden(c.hidden);
    EXPECT_EQ(crossings().size(), c.fault ? 2u : 1u) << c.what;
    cell->removeFromSuperview();
  }

  // Outside rows, a line is compared with the texts of the view holding it: here a button's
  // title, drawn where the button lays it out.
  auto bar = ui::View::create({0, 400, 375, 44});
  screen->view()->addSubview(bar);
  auto button = ui::Button::create(ui::Button::Type::Custom, {0, 0, 125, 44});
  button->setTitle("积分规则");
  bar->addSubview(button);
  line({0, 22, 375, 0.5}, *bar);
  EXPECT_EQ(crossings(), (std::vector<std::string>{"(0,22,375,0.5) 积分规则", "(0,44,475,0.5) 350"}));
}

// The news columns: a pager under the column bar with a line along the top of its content,
// the first column's list scrolled so that a row's title passes under the pager's top edge.
TEST_F(LayoutWarningsTest, AListsTextIsComparedWhereItIsSeenAndALineAlongTheListsEdgeIsOneItScrollsUnder) {
  auto pager = ui::ScrollView::create({0, 112, 375, 555});
  pager->setContentSize({3000, 555});
  screen->view()->addSubview(pager);
  auto list = ui::ScrollView::create({0, 0, 375, 555});
  list->setContentSize({375, 2000});
  pager->addSubview(list);
  label("心房颤动抗凝治疗常见误区", {118, 1268, 247, 46}, *list);

  struct Case {
    const char* what;
    Rect list;  // in the pager
    Rect line;  // in the pager
    bool fault;
  };
  const Case cases[] = {
      {"along the list's top edge", {0, 0, 375, 555}, {0, 0, 3000, 0.5}, false},
      {"across the list's middle, over the title", {0, 0, 375, 555}, {0, 2, 3000, 0.5}, true},
      {"along the list's top edge, the list lower", {0, 20, 375, 535}, {0, 20, 3000, 0.5}, false},
      {"above a lower list, over the part of the title scrolled off", {0, 20, 375, 535}, {0, 16, 3000, 0.5}, false},
      {"down the list's right edge, where the title is cut off", {0, 0, 300, 555}, {300, 0, 0.5, 555}, false},
      {"down through the title", {0, 0, 375, 555}, {200, 0, 0.5, 555}, true},
  };
  for (const auto& c : cases) {
    list->setFrame(c.list);
    list->setContentOffset({0, 1289});
    auto through = line(c.line, *pager);
    EXPECT_EQ(crossings().size(), c.fault ? 1u : 0u) << c.what;
    through->removeFromSuperview();
  }
}

// A tab button of the bottom bar: its picture above, its title label as wide as the button
// below it, the title centred in that label.
struct TabButton : ui::Button {
  TabButton() : ui::Button(Type::Custom, {75, 0, 75, 49}) {
    titleLabel()->setFont(ui::Font::systemFont(10));
    setTitle("资讯");
  }
  Rect titleRectForContentRect(const Rect& content) const override {
    return {0, content.height() * 0.6, content.width(), content.height() * 0.4};
  }
};

TEST_F(LayoutWarningsTest, AButtonsTitleIsDrawnWhereItsTitleLabelPlacesItNotAcrossTheWholeTitleRectangle) {
  // The bar's divider at the button's left edge runs down beside the centred title.
  auto tab = std::make_shared<TabButton>();
  screen->view()->addSubview(tab);
  line({0, 9, 1, 28}, *tab);
  auto drawn = automation::drawnTextRect(*tab);
  ASSERT_TRUE(drawn);
  EXPECT_DOUBLE_EQ(drawn->midX(), 37.5);
  EXPECT_LT(drawn->width(), 30);
  EXPECT_DOUBLE_EQ(drawn->midY(), 49 * 0.8);
  EXPECT_TRUE(crossings().empty());

  // Placed at the label's left edge, the same title meets the divider.
  tab->titleLabel()->setTextAlignment(ui::TextAlignment::Left);
  EXPECT_DOUBLE_EQ(automation::drawnTextRect(*tab)->minX(), 0);
  EXPECT_EQ(crossings(), (std::vector<std::string>{"(0,9,1,28) 资讯"}));
  tab->titleLabel()->setTextAlignment(ui::TextAlignment::Right);
  EXPECT_DOUBLE_EQ(automation::drawnTextRect(*tab)->maxX(), 75);
  EXPECT_TRUE(crossings().empty());

  // A plain button lays its label out as wide as the title, where its content alignment says.
  auto plain = ui::Button::create(ui::Button::Type::Custom, {0, 100, 200, 44});
  plain->setTitle("积分规则");
  plain->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Right);
  screen->view()->addSubview(plain);
  EXPECT_DOUBLE_EQ(automation::drawnTextRect(*plain)->maxX(), 200);
  EXPECT_GT(automation::drawnTextRect(*plain)->minX(), 100);
}

TEST_F(LayoutWarningsTest, ATextOrButtonNoOffsetCanBringIntoSightIsAFaultARowScrolledAwayIsNot) {
  // The examination tabs: three lists side by side in a pager showing the first.
  auto pager = ui::ScrollView::create({0, 64, 375, 603});
  pager->setContentSize({1125, 603});
  pager->setPagingEnabled(true);
  screen->view()->addSubview(pager);
  auto second = ui::ScrollView::create({375, 0, 375, 603});
  second->setContentSize({375, 603});
  pager->addSubview(second);
  // The placeholder centred on the window's centre taken into the second list: beyond it.
  auto placeholder = ui::View::create({-375, 50, 375, 400});
  second->addSubview(placeholder);
  label("网络出错，请重新加载! (C-1009)", {0, 100, 375, 44}, *placeholder);
  EXPECT_EQ(unseen(), (std::vector<std::string>{"网络出错，请重新加载! (C-1009)"}));
  // Centred in the list's own coordinates it lies within the list, on a page out of sight now.
  placeholder->setFrame({0, 50, 375, 400});
  EXPECT_TRUE(unseen().empty());

  // A long list scrolled to its end: the first rows lie above the visible area, within the
  // content; the load-more footer waits under the content.
  auto list = ui::ScrollView::create({0, 64, 375, 603});
  list->setContentSize({375, 2000});
  list->setRefreshFooter(ui::RefreshFooter::create([] {}));
  screen->view()->addSubview(list);
  list->setContentOffset({0, 1397});
  label("每日签到", {15, 14, 245, 20}, *list);
  EXPECT_TRUE(unseen().empty());
  label("beyond the content", {0, 2100, 375, 20}, *list);
  EXPECT_EQ(unseen(), (std::vector<std::string>{"beyond the content"}));
  list->removeFromSuperview();

  // A picker at the window's foot: the rows under its wheel come into sight as it spins.
  auto hours = std::make_shared<Hours>();
  auto picker = ui::PickerView::create({0, 551, 375, 116});
  picker->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(hours));
  picker->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(hours));
  screen->view()->addSubview(picker);
  EXPECT_TRUE(unseen().empty());
  picker->removeFromSuperview();

  // The screen's content slid 130 points left by an open drawer: its first tab lies beyond
  // the window until the drawer closes.
  auto content = ui::View::create({-130, 0, 375, 603});
  screen->view()->addSubview(content);
  auto first = ui::Button::create(ui::Button::Type::Custom, {0, 0, 92.75, 45});
  first->setTitle("全部问题");
  content->addSubview(first);
  EXPECT_TRUE(unseen().empty());
  first->setFrame({-100, 0, 92.75, 45});
  EXPECT_EQ(unseen(), (std::vector<std::string>{"全部问题"})) << "beyond the slid content itself";
  content->removeFromSuperview();

  // A password panel parked just below the window, to slide up over the screen: what it
  // holds waits there by intent. The same panel further down is lost.
  auto panel = ui::View::create({0, 667, 375, 210});
  screen->view()->addSubview(panel);
  label("输入账号密码", {87.5, 11.5, 200, 22}, *panel);
  auto submit = ui::Button::create(ui::Button::Type::Custom, {250, 132, 109, 44});
  submit->setTitle("提交");
  panel->addSubview(submit);
  EXPECT_TRUE(unseen().empty());
  panel->setFrame({375, 100, 375, 210});
  EXPECT_TRUE(unseen().empty()) << "parked at the right edge";
  panel->setFrame({0, 700, 375, 210});
  EXPECT_EQ(unseen(), (std::vector<std::string>{"提交", "输入账号密码"}));
  panel->removeFromSuperview();

  struct Case {
    const char* what;
    Rect frame;
    bool hidden;
    double alpha;
    bool fault;
  };
  const Case cases[] = {
      {"right of the window", {400, 100, 100, 20}, false, 1, true},
      {"above the window", {0, -30, 100, 20}, false, 1, true},
      {"partly in the window", {360, 100, 100, 20}, false, 1, false},
      {"a share bar waiting just below the window", {0, 667, 375, 44}, false, 1, false},
      {"just below the window, larger than it", {0, 667, 375, 700}, false, 1, true},
      {"hidden", {400, 100, 100, 20}, true, 1, false},
      {"transparent", {400, 100, 100, 20}, false, 0, false},
  };
  for (const auto& c : cases) {
    auto button = ui::Button::create(ui::Button::Type::Custom, c.frame);
    button->setTitle("删除");
    button->setHidden(c.hidden);
    button->setAlpha(c.alpha);
    screen->view()->addSubview(button);
    EXPECT_EQ(unseen().size(), c.fault ? 1u : 0u) << c.what;
    button->removeFromSuperview();
  }
}

}  // namespace
