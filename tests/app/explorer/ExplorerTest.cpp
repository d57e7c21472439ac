// The explorer on small screens of its own: what it taps and leaves alone, how it leaves
// what it entered, and the faults it finds, each with the walk that led there.

#include "explorer/Explorer.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "Console.h"
#include "WalkTest.h"
#include "base/Date.h"
#include "base/DateFormatter.h"
#include "base/Dispatch.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "base/Text.h"
#include "base/Value.h"
#include "explorer/NetworkTexts.h"
#include "explorer/ScreenFaults.h"
#include "media/Camera.h"
#include "media/CodeScanner.h"
#include "media/CodeScannerDelegate.h"
#include "net/Error.h"
#include "net/FormEncoding.h"
#include "net/HttpClient.h"
#include "net/Response.h"
#include "services/Feedback.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "support/ThrownTasks.h"
#include "ui/ActionSheet.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/AlertView.h"
#include "ui/AlertViewDelegate.h"
#include "ui/Automation.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Image.h"
#include "ui/InspectorLine.h"
#include "ui/Label.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/PickerView.h"
#include "ui/PickerViewDataSource.h"
#include "ui/PickerViewDelegate.h"
#include "ui/ProgressHUD.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TextField.h"
#include "ui/TextFieldDelegate.h"
#include "ui/TextView.h"
#include "ui/TextViewDelegate.h"
#include "ui/ViewController.h"
#include "ui/WebView.h"
#include "ui/WebViewDelegate.h"
#include "ui/Window.h"

namespace {

// Screens of their own kinds: the explorer knows a screen by its class.
struct HomeScreen : ui::ViewController {};
struct DetailScreen : ui::ViewController {};
struct SheetScreen : ui::ViewController {};
struct TrapScreen : ui::ViewController {};
struct ListScreen : ui::ViewController {};
struct FormScreen : ui::ViewController {};
struct PatientScreen : ui::ViewController {};
struct RecordsScreen : ui::ViewController {};

// A camera screen that reads one code, shows it on a screen of its own and reads no more.
class ScannerScreen : public ui::ViewController {
 public:
  std::vector<std::string> read;
  std::map<std::string, std::string> resultShows;  // by code, what the screen of the code read shows
  void viewDidLoad() override {
    scanner_ = media::CodeScanner::create();
    scanner_->setDelegate(delegate_);
    scanner_->setTypes({media::Symbology::QRCode});
    scanner_->startRunning();
  }
  void viewWillDisappear(bool) override { scanner_->stopRunning(); }
  void scannerDidOutputCodes(media::CodeScanner& scanner, const std::vector<media::Symbol>& codes) {
    scanner.stopRunning();
    read.push_back(codes.front().text);
    auto result = std::make_shared<DetailScreen>();
    result->setTitle(codes.front().text);
    if (auto shows = resultShows.find(codes.front().text); shows != resultShows.end()) {
      auto shown = ui::Label::create({0, 200, 375, 44});
      shown->setText(shows->second);
      result->view()->addSubview(shown);
    }
    navigationController()->pushViewController(result, false);
  }

 private:
  std::shared_ptr<media::CodeScanner> scanner_;
  // The scanner holds its delegate weakly: the screen answers through a handle it owns.
  struct Forward : media::CodeScannerDelegate {
    ScannerScreen* screen;
    explicit Forward(ScannerScreen* s) : screen(s) {}
    void scannerDidOutputCodes(media::CodeScanner& scanner, const std::vector<media::Symbol>& codes) override {
      screen->scannerDidOutputCodes(scanner, codes);
    }
  };
  std::shared_ptr<Forward> delegate_ = std::make_shared<Forward>(this);
};

// Rows that a swipe offers to delete, and that a tap picks.
class EditableRows : public explorer_test::TextRows, public ui::TableViewDelegate {
 public:
  std::vector<std::string> deleted, picked;
  std::function<void(const std::string&)> onPick;
  bool editable = true;
  bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return editable; }
  void commitEditingStyle(ui::TableView& table, ui::TableViewCell::EditingStyle, const ui::IndexPath& path) override {
    deleted.push_back(rows[static_cast<std::size_t>(path.row)]);
    rows.erase(rows.begin() + path.row);
    table.reloadData();
  }
  void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
    picked.push_back(rows[static_cast<std::size_t>(path.row)]);
    if (onPick) onPick(rows[static_cast<std::size_t>(path.row)]);
  }
};

// A table of `rows` on the screen, which are its data source and delegate.
std::shared_ptr<ui::TableView> showRows(ui::ViewController& screen, const std::shared_ptr<EditableRows>& rows,
                                        ui::Rect frame) {
  auto table = ui::TableView::create(frame);
  table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(rows));
  table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(rows));
  screen.view()->addSubview(table);
  return table;
}

// A field whose touch opens a screen of its own (a search bar that leads to the search).
struct FieldOpener : ui::TextFieldDelegate {
  std::function<void()> open;
  bool textFieldShouldBeginEditing(ui::TextField&) override {
    open();
    return false;
  }
};

// Answers an action sheet through a function.
struct SheetAnswers : ui::ActionSheetDelegate {
  std::function<void(const std::string&)> onButton;
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override { onButton(sheet.buttonTitleAtIndex(index)); }
};

// The service the forms' sends reach, while a test runs: it takes what it is sent at "taken" and
// refuses it in words at "refused".
testing_support::FakeApiServer* service = nullptr;
constexpr const char* kServiceRefusal = "旧密码错误";

// What a form's send does when it goes out: a request leaves the application, carrying `body`,
// and the service takes it (or, with `taken` false, refuses it).
void goOut(bool taken = true, const net::form::Pairs& body = {}) {
  net::Request request;
  request.url = service->url(taken ? "taken" : "refused");
  if (!body.empty()) request.body = net::form::encode(body);
  request.timeout = 5;
  net::HttpClient::shared().start(std::move(request), {});
}

// The secure inputs of a change of password on `form`: the old one, the new one, the new one again.
std::vector<std::weak_ptr<ui::TextField>> passwordFields(ui::ViewController& form) {
  std::vector<std::weak_ptr<ui::TextField>> fields;
  for (const char* placeholder : {"请输入旧密码", "请输入6~16位字母、数字新密码", "请再次输入新密码"}) {
    auto field = ui::TextField::create({20, 100 + 50.0 * static_cast<double>(fields.size()), 300, 40});
    field->setPlaceholder(placeholder);
    field->setSecureTextEntry(true);
    form.view()->addSubview(field);
    fields.push_back(field);
  }
  return fields;
}

// A message over the view that goes by itself, as a refusal or a result is shown.
void showBriefly(const std::shared_ptr<ui::View>& view, const std::string& text) {
  auto hud = ui::ProgressHUD::showHUDAddedTo(view, false);
  hud->setMode(ui::ProgressHUD::Mode::Text);
  hud->setLabelText(text);
  hud->setRemoveFromSuperViewOnHide(true);
  hud->hide(false, 1.0);
}

class ExplorerTest : public explorer_test::WalkTest {
 protected:
  testing_support::FakeApiServer server;
  ExplorerTest() {
    server.on("taken", testing_support::FakeReply::json({{"code", 0}, {"msg", "成功"}}));
    server.on("refused", testing_support::FakeReply::json({{"code", 1}, {"msg", kServiceRefusal}}));
    service = &server;
  }
  ~ExplorerTest() override {
    net::HttpClient::shared().cancelAll();
    service = nullptr;
  }
  template <typename Screen>
  static std::shared_ptr<Screen> make(const std::string& title) {
    auto screen = std::make_shared<Screen>();
    screen->setTitle(title);
    screen->view()->setBackgroundColor(ui::Color::whiteColor());
    return screen;
  }
  // A button under the last one added to the screen.
  static std::shared_ptr<ui::Button> add(const std::shared_ptr<ui::ViewController>& screen, const std::string& title,
                                         std::function<void()> action) {
    const double top = 80 + 50 * static_cast<double>(screen->view()->subviews().size());
    auto button = ui::Button::create(ui::Button::Type::Custom, {20, top, 200, 40});
    button->setTitle(title);
    button->addAction([action = std::move(action)](ui::Control&) { action(); }, ui::Control::TouchUpInside);
    screen->view()->addSubview(button);
    return button;
  }
  std::shared_ptr<ui::NavigationController> host(const std::shared_ptr<ui::ViewController>& root) {
    auto navigation = ui::NavigationController::create(root);
    app.host(navigation);
    return navigation;
  }
  std::unique_ptr<Explorer> explore(Explorer::Options options = {}) {
    auto explorer = std::make_unique<Explorer>(console, std::move(options));
    explorer->exploreTop();
    return explorer;
  }
  static std::vector<std::string> whats(const Explorer& explorer) {
    std::vector<std::string> out;
    for (const auto& found : explorer.faults()) out.push_back(found.what);
    return out;
  }
  // The walk sent `form` alone, or, with `why`, sent nothing and lists `form`'s one reason.
  static void expectSentOrWhy(const Explorer& explorer, const std::string& form, const std::string& why) {
    if (why.empty()) {
      EXPECT_TRUE(explorer.unsentForms().empty()) << ::testing::PrintToString(explorer.unsentForms());
      EXPECT_EQ(explorer.sentForms(), std::vector<std::string>{form});
      return;
    }
    EXPECT_EQ(explorer.sentForms(), std::vector<std::string>{});
    ASSERT_EQ(explorer.unsentForms().size(), 1u);
    EXPECT_EQ(explorer.unsentForms().begin()->first, form);
    EXPECT_EQ(explorer.whyUnsent(explorer.unsentForms().begin()->first), why);
  }
};

TEST_F(ExplorerTest, TapsEachControlOnceAndLeavesEachScreenByItsOwnWay) {
  auto home = make<HomeScreen>("首页");
  auto navigation = host(home);
  int liked = 0, closed = 0;
  add(home, "详情", [&] {
    auto detail = make<DetailScreen>("详情页");
    add(detail, "点赞", [&] { ++liked; });
    navigation->pushViewController(detail, false);
  });
  add(home, "弹出", [&] {
    auto sheet = make<SheetScreen>("弹出页");
    add(sheet, "关闭", [&, weak = std::weak_ptr<SheetScreen>(sheet)] {
      ++closed;
      if (auto self = weak.lock()) self->dismissViewControllerAnimated(false);
    });
    home->presentViewController(sheet, false);
  });

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_EQ(explorer->kinds(), (std::set<std::string>{"HomeScreen", "DetailScreen", "SheetScreen"}));
  EXPECT_EQ(liked, 1);
  // The presented screen's only way out is its own button: tapped to leave, once.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(ui::automation::topViewController(), home);
  EXPECT_EQ(explorer->cutShort(), "");
}

TEST_F(ExplorerTest, AScreenThatCannotBeLeftEndsTheWalkWithTheWayToIt) {
  auto home = make<HomeScreen>("首页");
  host(home);
  int before = 0, after = 0;
  add(home, "先看", [&] { ++before; });
  add(home, "打开", [&] {
    auto trap = make<TrapScreen>("无路可退");
    auto label = ui::Label::create({20, 100, 200, 40});
    label->setText("这里没有按钮");
    trap->view()->addSubview(label);
    home->presentViewController(trap, false);
  });
  add(home, "再看", [&] { ++after; });

  const auto explorer = explore();
  ASSERT_EQ(explorer->faults().size(), 1u);
  EXPECT_EQ(explorer->faults()[0].what, "a screen that cannot be left: TrapScreen");
  EXPECT_EQ(explorer->faults()[0].walk, std::vector<std::string>{"tap 打开"});
  EXPECT_EQ(explorer->cutShort(), "a screen could not be left");
  // In reading order: the button above first, nothing once the walk is stuck.
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 0);
}

TEST_F(ExplorerTest, EachButtonOfAnAlertHasItsTurn) {
  auto home = make<HomeScreen>("首页");
  host(home);
  std::vector<int> pressed;
  add(home, "删除", [&] {
    auto alert = ui::AlertView::create("", "确定删除吗？", {}, "取消", {"删除"});
    alert->setClickedButtonBlock([&](int index) { pressed.push_back(index); });
    alert->show();
  });

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  // The first answer, then the alert raised again for the second.
  EXPECT_EQ(pressed, (std::vector<int>{0, 1}));
  // The button and the alert's two buttons; raising the alert again is no new tap.
  EXPECT_EQ(explorer->tapped(), 3);
}

// A form whose two picture groups each raise the same sheet of picture sources: the sheet of
// the second group is answered with each of its buttons too, so both groups are filled and
// "下一步" leads on.
TEST_F(ExplorerTest, TheSameSheetRaisedByAnotherButtonIsAnsweredAnew) {
  auto form = make<FormScreen>("专业认证");
  auto navigation = host(form);
  std::set<std::string> filled;
  auto answers = std::make_shared<SheetAnswers>();
  std::string group;
  answers->onButton = [&](const std::string& button) {
    if (button == "相册") filled.insert(group);
  };
  for (const std::string title : {"添加执业证书", "添加身份证"})
    add(form, title, [&, title] {
      group = title;
      ui::ActionSheet::create("", answers, "取消", "", {"拍照", "相册"})->showInView(form->view());
    });
  add(form, "下一步", [&] {
    if (filled.size() == 2) navigation->pushViewController(make<DetailScreen>("填写资料"), false);
  });

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_EQ(filled, (std::set<std::string>{"添加执业证书", "添加身份证"}));
  EXPECT_TRUE(explorer->kinds().count("DetailScreen"));
}

// A control above a picker's rows is tapped first and refused with a brief message: once the
// rows have been chosen it is tapped again and leads on. A button whose message came on a screen
// that changed nothing since ("收藏" on the saved page) is tapped once.
TEST_F(ExplorerTest, AControlRefusedForWantOfAChoiceIsTappedAgainAfterTheChoice) {
  auto picker = make<ListScreen>("科室");
  auto navigation = host(picker);
  auto rows = std::make_shared<EditableRows>();
  rows->editable = false;
  rows->rows = {"内科", "外科"};
  auto table = ui::TableView::create({0, 200, 375, 400});
  std::string chosen;
  int opens = 0, favourites = 0;
  rows->onPick = [&](const std::string& row) {
    chosen = row;
    for (auto& text : rows->rows) text = text.substr(0, text.find('*')) + (text == row ? "*" : "");
    table->reloadData();
  };
  table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(rows));
  table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(rows));
  // Not a save button, so nothing holds it back until the rows are chosen.
  add(picker, "擅长疾病", [&] {
    ++opens;
    if (chosen.empty()) return showBriefly(picker->view(), "请选择科室");
    auto saved = make<DetailScreen>(chosen);
    add(saved, "收藏", [&, view = saved->view()] {
      ++favourites;
      showBriefly(view, "收藏成功");
    });
    navigation->pushViewController(saved, false);
  });
  picker->view()->addSubview(table);

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_EQ(opens, 2);
  EXPECT_TRUE(explorer->kinds().count("DetailScreen"));
  EXPECT_EQ(favourites, 1);
}

TEST_F(ExplorerTest, WhatEndsTheWalkOrSendsAMessageOutIsLeftAlone) {
  auto home = make<HomeScreen>("首页");
  host(home);
  std::vector<std::string> tapped;
  for (const char* title : {"退出登录", "微信中邀请", "QQ邀请", "邀请", "刷新"})
    add(home, title, [&tapped, title] { tapped.emplace_back(title); });

  auto request = make<DetailScreen>("验证消息");
  add(request, "发送", [&tapped] { tapped.emplace_back("验证消息 发送"); });
  auto greeting = ui::TextField::create({20, 300, 300, 40});
  request->view()->addSubview(greeting);
  add(home, "加好友", [&] { home->navigationController()->pushViewController(request, false); });
  // A number typed on the invitation by phone would be sent a text message.
  auto invite = make<FormScreen>("手机号码添加患者");
  auto phone = ui::TextField::create({20, 300, 300, 40});
  invite->view()->addSubview(phone);
  add(invite, "发送", [&tapped, phone] { tapped.emplace_back("邀请 " + phone->text()); });
  add(home, "手机号码添加患者", [&] { home->navigationController()->pushViewController(invite, false); });

  const auto explorer = explore();
  EXPECT_EQ(tapped, (std::vector<std::string>{"刷新", "邀请 "}));
  EXPECT_EQ(greeting->text(), "") << "nothing typed into a friend request";
}

TEST_F(ExplorerTest, AWarningIsAFaultOfTheTapThatBroughtIt) {
  auto home = make<HomeScreen>("首页");
  auto navigation = host(home);
  add(home, "详情", [&] {
    auto detail = make<DetailScreen>("详情页");
    add(detail, "换图", [] { base::logWarning() << "image: no picture named \"missing\" in the bundle"; });
    navigation->pushViewController(detail, false);
  });

  const auto explorer = explore();
  ASSERT_EQ(explorer->faults().size(), 1u);
  EXPECT_EQ(explorer->faults()[0].what, "warning: image: no picture named \"missing\" in the bundle");
  EXPECT_EQ(explorer->faults()[0].walk, (std::vector<std::string>{"tap 详情", "tap 换图"}));
  EXPECT_EQ(explorer->cutShort(), "") << "a warning does not end the walk";
}

// A list of 20 rows whose footer appends a page: a row the page brings again is listed twice;
// two rows alike in the first reply are that reply's own (one contact with two numbers).
TEST_F(ExplorerTest, ARowThatALaterPageBringsAgainIsAFault) {
  struct Case {
    const char* name;
    std::vector<std::string> page;
    std::vector<std::string> faults;
  };
  const std::vector<Case> cases = {
      {"a page of new rows", {"第21行", "第22行"}, {}},
      {"a page repeating a row", {"第20行", "第21行"},
       {"a list shows the same row twice on ListScreen: \"第20行\" (rows 19 and 20)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = make<ListScreen>("列表");
    host(screen);
    auto rows = std::make_shared<explorer_test::TextRows>();
    for (int i = 1; i <= 20; ++i) rows->rows.push_back("第" + std::to_string(i) + "行");
    rows->rows[3] = rows->rows[2];  // alike in the first reply
    auto table = ui::TableView::create(screen->view()->bounds());
    table->setDataSource(rows);
    std::weak_ptr<ui::TableView> weak = table;
    auto page = c.page;
    table->setRefreshFooter(ui::RefreshFooter::create([weak, rows, page]() mutable {
      auto list = weak.lock();
      if (!list) return;
      rows->rows.insert(rows->rows.end(), page.begin(), page.end());
      page.clear();
      list->reloadData();
      list->refreshFooter()->endRefreshingWithNoMoreData();
    }));
    screen->view()->addSubview(table);

    const auto explorer = explore();
    EXPECT_EQ(whats(*explorer), c.faults);
    EXPECT_EQ(rows->rows.size(), 20u + c.page.size()) << "the walk reached the end of the list";
  }
}

// A bar button that lays a panel over the screen: the panel's buttons first, then the same
// bar button puts it away, and the screen's own button, lower down, after.
TEST_F(ExplorerTest, APanelBroughtUpByATapIsWalkedAndPutAway) {
  auto home = make<HomeScreen>("首页");
  host(home);
  auto panel = ui::View::create(home->view()->bounds());
  panel->setBackgroundColor(ui::Color::whiteColor());
  panel->setHidden(true);
  std::vector<std::string> tapped;
  add(home, "底下", [&] { tapped.emplace_back("底下"); });
  home->view()->addSubview(panel);
  for (const char* title : {"甲项", "乙项"}) {
    auto item = ui::Button::create(ui::Button::Type::Custom, {20, 80 + 50.0 * panel->subviews().size(), 200, 40});
    item->setTitle(title);
    item->addAction([&tapped, title](ui::Control&) { tapped.emplace_back(title); }, ui::Control::TouchUpInside);
    panel->addSubview(item);
  }
  auto menu = ui::BarButtonItem::create("菜单");
  menu->addAction([weak = std::weak_ptr<ui::View>(panel)](ui::BarButtonItem&) {
    if (auto shown = weak.lock()) shown->setHidden(!shown->isHidden());
  });
  home->navigationItem()->setRightBarButtonItem(menu);

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_EQ(tapped, (std::vector<std::string>{"甲项", "乙项", "底下"}));
  EXPECT_TRUE(panel->isHidden()) << "the panel was put away";
}

// Two panels, each brought up by a bar button (the rightmost second) over the screen's own
// button, each with a button that lays a picture over the whole window, which a tap on the
// picture puts away (a chat's picture browser). Each time the picture goes before the panel's
// next button, though the second time its picture was tapped before; then the panel goes,
// and the screen is left by its back button.
TEST_F(ExplorerTest, APictureThatAPanelsButtonShowsIsPutAwayBeforeThePanel) {
  auto home = make<HomeScreen>("首页");
  auto navigation = host(home);
  std::vector<std::string> tapped;
  std::vector<std::shared_ptr<ui::View>> panels;
  auto showPicture = [&] {
    auto picture = ui::View::create(app.window()->bounds());
    picture->setBackgroundColor(ui::Color::blackColor());
    auto photo = ui::Button::create(ui::Button::Type::Custom, {0, 146, 375, 375});
    photo->setTitle("大图");
    photo->addAction(
        [&tapped, weak = std::weak_ptr<ui::View>(picture)](ui::Control&) {
          tapped.emplace_back("大图");
          if (auto shown = weak.lock()) shown->removeFromSuperview();
        },
        ui::Control::TouchUpInside);
    picture->addSubview(photo);
    app.window()->addSubview(picture);
  };
  add(home, "详情", [&] {
    auto detail = make<DetailScreen>("详情页");
    add(detail, "底下", [&] { tapped.emplace_back("底下"); });
    std::vector<std::shared_ptr<ui::BarButtonItem>> toggles;
    for (const auto& [toggle, items] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"更多", {"再看图", "乙项"}}, {"菜单", {"看图", "甲项"}}}) {
      auto panel = ui::View::create(detail->view()->bounds());
      panel->setBackgroundColor(ui::Color::whiteColor());
      panel->setHidden(true);
      for (const auto& title : items) {
        auto item = ui::Button::create(ui::Button::Type::Custom, {20, 80 + 50.0 * panel->subviews().size(), 200, 40});
        item->setTitle(title);
        item->addAction(
            [&tapped, &showPicture, title](ui::Control&) {
              tapped.push_back(title);
              if (title.ends_with("看图")) showPicture();
            },
            ui::Control::TouchUpInside);
        panel->addSubview(item);
      }
      detail->view()->addSubview(panel);
      panels.push_back(panel);
      toggles.push_back(ui::BarButtonItem::create(toggle));
      // A panel comes up over whatever else stands.
      toggles.back()->addAction([weak = std::weak_ptr<ui::View>(panel)](ui::BarButtonItem&) {
        auto shown = weak.lock();
        if (!shown) return;
        shown->setHidden(!shown->isHidden());
        shown->superview()->bringSubviewToFront(shown);
      });
    }
    detail->navigationItem()->setRightBarButtonItems(toggles);
    navigation->pushViewController(detail, false);
  });

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_EQ(tapped, (std::vector<std::string>{"看图", "大图", "甲项", "再看图", "大图", "乙项", "底下"}));
  for (const auto& panel : panels) EXPECT_TRUE(panel->isHidden()) << "each panel was put away";
  EXPECT_EQ(ui::automation::topViewController(), home);
}

// A picture browser is a screen of its own that lays its view over the whole window, a child
// of the window's root (a tab shell) rather than pushed: opened, it counts as entered, walked
// as a panel and put away by a tap on its picture. A panel of the screen's own views is no
// screen.
TEST_F(ExplorerTest, APictureLaidOverTheWindowByAScreenOfItsOwnCountsAsEntered) {
  auto home = make<HomeScreen>("首页");
  auto tabs = ui::TabBarController::create();
  tabs->setViewControllers({ui::NavigationController::create(home)});
  app.host(tabs);
  std::vector<std::string> tapped;
  auto panel = ui::View::create(home->view()->bounds());
  panel->setBackgroundColor(ui::Color::whiteColor());
  panel->setHidden(true);
  auto item = ui::Button::create(ui::Button::Type::Custom, {20, 80, 200, 40});
  item->setTitle("甲项");
  item->addAction([&](ui::Control&) { tapped.emplace_back("甲项"); }, ui::Control::TouchUpInside);
  panel->addSubview(item);
  auto menu = ui::BarButtonItem::create("菜单");
  menu->addAction([weak = std::weak_ptr<ui::View>(panel)](ui::BarButtonItem&) {
    if (auto shown = weak.lock()) shown->setHidden(!shown->isHidden());
  });
  home->navigationItem()->setRightBarButtonItem(menu);
  add(home, "看图", [&] {
    auto browser = std::make_shared<DetailScreen>();
    auto photo = ui::Button::create(ui::Button::Type::Custom, {0, 146, 375, 375});
    photo->setTitle("大图");
    photo->addAction(
        [&tapped, weak = std::weak_ptr<DetailScreen>(browser)](ui::Control&) {
          tapped.emplace_back("大图");
          if (auto shown = weak.lock()) {
            shown->view()->removeFromSuperview();
            shown->removeFromParentViewController();
          }
        },
        ui::Control::TouchUpInside);
    browser->view()->setFrame(app.window()->bounds());
    browser->view()->addSubview(photo);
    app.window()->addSubview(browser->view());
    tabs->addChildViewController(browser);
  });
  home->view()->addSubview(panel);

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_EQ(tapped, (std::vector<std::string>{"甲项", "大图"}));
  EXPECT_EQ(explorer->kinds(), (std::set<std::string>{"HomeScreen", "DetailScreen"}));
  EXPECT_EQ(explorer->screens(), 2);
  EXPECT_EQ(tabs->childViewControllers().size(), 1u) << "the picture was put away";
}

// A page whose links name records (an employer on a job's page): each link is followed as a
// row is, where the page's screen takes it, until links have led three times where others
// had.
TEST_F(ExplorerTest, ThePagesLinksAreFollowedAsRows) {
  struct Page : ui::WebViewDelegate {
    std::shared_ptr<ui::NavigationController> navigation;
    std::vector<std::string> followed;
    bool shouldStartLoadWithRequest(ui::WebView&, const ui::WebRequest& request, NavigationType type) override {
      if (type != NavigationType::LinkClicked) return true;
      followed.push_back(request.url);
      navigation->pushViewController(make<DetailScreen>(request.url), false);
      return false;
    }
  };
  auto home = make<HomeScreen>("首页");
  auto page = std::make_shared<Page>();
  page->navigation = host(home);
  auto web = ui::WebView::create(home->view()->bounds());
  web->setDelegate(page);
  home->view()->addSubview(web);
  std::string html = "<p>招聘单位：";
  for (int i = 1; i <= 5; ++i)
    html += "<a href=\"http://127.0.0.1/company-" + std::to_string(i) + ".html\">单位" + std::to_string(i) + "</a>";
  web->loadHTMLString(html + "</p>", "http://127.0.0.1/job.html");
  ASSERT_TRUE(app.runUntil([&] { return !web->isLoading() && web->links().size() == 5; }));

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_EQ(page->followed, (std::vector<std::string>{"http://127.0.0.1/company-1.html", "http://127.0.0.1/company-2.html",
                                                      "http://127.0.0.1/company-3.html", "http://127.0.0.1/company-4.html"}));
  EXPECT_EQ(explorer->kinds(), (std::set<std::string>{"HomeScreen", "DetailScreen"}));
  EXPECT_EQ(ui::automation::topViewController(), home);
}

// A picker whose save, by its title or its picture, takes the choice back and closes it: its
// rows are chosen first, the one with a list of its own walked there, and the save comes
// last, as a user chooses before saving.
TEST_F(ExplorerTest, APickersRowsAreChosenBeforeItsSave) {
  const std::vector<std::pair<std::string, std::function<std::shared_ptr<ui::BarButtonItem>()>>> saves = {
      {"by its title", [] { return ui::BarButtonItem::create("保存"); }},
      {"by its picture", [] { return ui::BarButtonItem::create(ui::Image::named("save_btn")); }},
  };
  for (const auto& [how, makeSave] : saves) {
    SCOPED_TRACE(how);
    // A lambda captures a variable, never a structured binding (clang 14 reads no such capture).
    const auto& save = makeSave;
    auto home = make<HomeScreen>("高级搜索");
    auto navigation = host(home);
    auto rows = std::make_shared<EditableRows>();
    rows->rows = {"医生", "护士", "药师"};
    rows->onPick = [&](const std::string& row) {
      if (row == "医生") navigation->pushViewController(make<DetailScreen>("医生"), false);
    };
    int saved = 0;
    add(home, "职位类别", [&] {
      auto picker = make<ListScreen>("职位类别");
      showRows(*picker, rows, {0, 64, 375, 400});
      auto item = save();
      item->addAction([&](ui::BarButtonItem&) {
        ++saved;
        navigation->popViewControllerAnimated(false);
      });
      picker->navigationItem()->setRightBarButtonItem(item);
      navigation->pushViewController(picker, false);
    });

    const auto explorer = explore();
    EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
    EXPECT_EQ(rows->picked, (std::vector<std::string>{"医生", "护士", "药师"}));
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(explorer->kinds(), (std::set<std::string>{"HomeScreen", "ListScreen", "DetailScreen"}));
  }
}

// A form with a phone field: sent first as it stands (the refusal), then with a phone number,
// since the placeholder asks for one. A form is its screen and the way it was reached: the
// same screen opened by another control is a form of its own, typed into too (the drug search
// on the news search's screen); opened by another row of the same kind, it is the same form.
TEST_F(ExplorerTest, TypesIntoEachFormOnceAndSendsItEmptyFirst) {
  auto home = make<HomeScreen>("首页");
  auto navigation = host(home);
  std::vector<std::string> saved;
  auto open = [&] {
    auto form = make<FormScreen>("资料");
    auto phone = ui::TextField::create({20, 300, 300, 40});
    phone->setPlaceholder("请输入手机号");
    form->view()->addSubview(phone);
    std::weak_ptr<ui::TextField> weak = phone;
    add(form, "保存", [&saved, weak] {
      if (auto field = weak.lock()) saved.push_back(field->text());
    });
    navigation->pushViewController(form, false);
  };
  add(home, "新建", open);
  add(home, "再建", open);
  auto rows = std::make_shared<EditableRows>();
  rows->editable = false;
  rows->rows = {"张三", "李四"};
  rows->onPick = [&](const std::string&) { open(); };
  showRows(*home, rows, {0, 300, 375, 200});

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  // By each button, then by the first row; the second row's form is the first row's, not typed
  // into (and its save, which led nowhere new on two records, is left).
  EXPECT_EQ(saved, (std::vector<std::string>{"", "13800000001", "", "13800000001", "", "13800000001"}));
  EXPECT_EQ(rows->picked, (std::vector<std::string>{"张三", "李四"}));
}

// A form of a text to write and a phone number, sent as it stands, with blanks, with blanks that
// show nothing (an ideographic space and zero-width characters), with blanks drawn from all that
// shows nothing by the walk's seed, with 5,000 characters and with its samples; the blanks and the long text go where words go, the phone keeps its
// sample. A form that its save closes is opened again for each fill still due; the form
// another button opens is sent so again.
TEST_F(ExplorerTest, EachFormIsSentEmptyBlankUnseenDrawnLongAndWithItsSample) {
  struct Case {
    const char* name;
    bool multiline;     // a text view, where the return key types a line break after the spaces
    bool saveCloses;
    std::string blank;  // what the form holds when its blanks are sent
    int opened;         // how often the form was opened
  };
  const std::vector<Case> cases = {
      {"a line that stays", false, false, "  ", 2},
      {"a text view that closes", true, true, "  \n", 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto home = make<HomeScreen>("首页");
    auto navigation = host(home);
    std::vector<std::pair<std::string, std::string>> saved;
    int opened = 0;
    auto open = [&] {
      ++opened;
      auto form = make<FormScreen>("资料");
      std::function<std::string()> text;
      if (c.multiline) {
        auto words = ui::TextView::create({20, 250, 300, 40});
        form->view()->addSubview(words);
        text = [weak = std::weak_ptr<ui::TextView>(words)] { return weak.lock()->text(); };
      } else {
        auto words = ui::TextField::create({20, 250, 300, 40});
        words->setPlaceholder("请输入病情描述");
        form->view()->addSubview(words);
        text = [weak = std::weak_ptr<ui::TextField>(words)] { return weak.lock()->text(); };
      }
      auto phone = ui::TextField::create({20, 300, 300, 40});
      phone->setPlaceholder("请输入手机号");
      form->view()->addSubview(phone);
      add(form, "保存", [&, text, weak = std::weak_ptr<ui::TextField>(phone)] {
        saved.emplace_back(text(), weak.lock()->text());
        if (c.saveCloses) navigation->popViewControllerAnimated(false);
      });
      navigation->pushViewController(form, false);
    };
    add(home, "新建", open);
    add(home, "再建", open);

    const auto explorer = explore();
    EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
    // Each button's form, six sends each.
    ASSERT_EQ(saved.size(), 12u);
    for (const auto& [first, button] : {std::pair<std::size_t, const char*>{0u, "新建"}, {6u, "再建"}}) {
      EXPECT_EQ(saved[first], (std::pair<std::string, std::string>{"", ""}));
      EXPECT_EQ(saved[first + 1], (std::pair<std::string, std::string>{c.blank, "13800000001"}));
      EXPECT_EQ(saved[first + 2], (std::pair<std::string, std::string>{"\u3000\u200B\uFEFF", "13800000001"}));
      const std::string drawn = Explorer::drawnBlank(0, std::string("FormScreen|HomeScreen|") + button, 0, c.multiline);
      EXPECT_EQ(saved[first + 3], (std::pair<std::string, std::string>{drawn, "13800000001"}));
      EXPECT_EQ(base::text::utf16Length(saved[first + 4].first), 5000u);
      EXPECT_EQ(saved[first + 4].first.find_first_of(" \n0123456789abcdefghijklmnopqrstuvwxyz"), std::string::npos)
          << "Chinese, as a doctor writes";
      EXPECT_EQ(saved[first + 4].second, "13800000001");
      EXPECT_EQ(saved[first + 5], (std::pair<std::string, std::string>{"糖尿病", "13800000001"}));
    }
    EXPECT_EQ(opened, c.opened);
  }
}

// What tells of a network failure in the application's own words, on a screen walked with the
// network up: each text, in a list's placeholder, an alert and a brief message, is a fault of
// the tap that showed it.
TEST_F(ExplorerTest, EachNetworkFailureTextShownWithTheNetworkUpIsAFault) {
  enum class Where { Placeholder, Alert, Brief };
  const std::vector<std::pair<Where, std::string>> ways = {
      {Where::Placeholder, "Label"}, {Where::Alert, "ALERT"}, {Where::Brief, "HINT"}};
  ASSERT_GE(exploration::kNetworkTexts.size(), 20u);
  for (const std::string_view known : {"网络连接异常", "网络出错，请重新加载! (C-1009)", "网络连接失败",
                                       "您暂处于无网状态，请开启WIFI/4G/3G网络", "网络不给力，图片下载失败",
                                       "对不起，网络原因，上传失败！", "网络异常，请检查网络连接"})
    EXPECT_NE(std::find(exploration::kNetworkTexts.begin(), exploration::kNetworkTexts.end(), known),
              exploration::kNetworkTexts.end())
        << known;
  for (const std::string_view text : exploration::kNetworkTexts) {
    for (const auto& [where, named] : ways) {
      SCOPED_TRACE(std::string(text) + " as " + named);
      auto home = make<HomeScreen>("首页");
      host(home);
      add(home, "刷新", [&, where = where, text = std::string(text)] {
        switch (where) {
          case Where::Placeholder: {
            auto placeholder = ui::Label::create({0, 400, 375, 44});
            placeholder->setText(text);
            home->view()->addSubview(placeholder);
            break;
          }
          case Where::Alert: ui::AlertView::create("提示", text, {}, "确定", {})->show(); break;
          case Where::Brief: showBriefly(home->view(), text); break;
        }
      });

      const auto explorer = explore();
      ASSERT_EQ(explorer->faults().size(), 1u);
      EXPECT_EQ(explorer->faults()[0].what, "a network failure with the network up: " +
                                                ui::InspectorLine::quote(std::string(text)) + " (" + named +
                                                ") on HomeScreen");
      EXPECT_EQ(explorer->faults()[0].walk, std::vector<std::string>{"tap 刷新"});
    }
  }
}

// Once the world works again (a bend of the replies ended), what the screens standing then show
// came bent: a record such a list opens may be refused for it (its id bent, a row a bent answer
// to its deletion left in place), and that refusal told is due. A screen met after the walk went
// elsewhere came straight, and its failure is a fault.
TEST_F(ExplorerTest, ARefusalOfARecordThatCameWhileRepliesWereBentIsDue) {
  struct Case {
    const char* what;
    const char* endsAfter;  // the command after which the failing on purpose ends
    bool fault;
  };
  const std::vector<Case> cases = {
      {"ended on the list", "tap 列表", false},
      {"ended before the list stood", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto home = make<HomeScreen>("首页");
    auto navigation = host(home);
    add(home, "列表", [&] {
      auto list = make<ListScreen>("列表");
      add(list, "打开", [&] {
        auto detail = make<DetailScreen>("详情");
        auto refused = ui::Label::create({0, 400, 375, 44});
        refused->setText("网络出错，请重新加载! (C-1009)");
        detail->view()->addSubview(refused);
        navigation->pushViewController(detail, false);
      });
      navigation->pushViewController(list, false);
    });
    Explorer::Options options;
    Explorer* walking = nullptr;
    const std::string endsAfter = c.endsAfter;
    options.afterCommand = [&](const std::string& command, const std::vector<std::string>&,
                               const std::vector<std::string>&) {
      if (command == endsAfter) walking->setFailingOnPurpose(false);
    };
    auto explorer = std::make_unique<Explorer>(console, options);
    walking = explorer.get();
    if (!endsAfter.empty()) explorer->setFailingOnPurpose(true);
    explorer->exploreTop();
    const auto told = whats(*explorer);
    if (c.fault)
      EXPECT_EQ(told, std::vector<std::string>{
                          "a network failure with the network up: \"网络出错，请重新加载! (C-1009)\" (Label) on DetailScreen"});
    else
      EXPECT_EQ(told, std::vector<std::string>{});
  }
}

// A note whose text stores what was typed and lists it: a note of blanks stored as a row is a
// fault, and so is one of blanks that show nothing (an ideographic space and zero-width
// characters, or those drawn from all that shows nothing), which a save that trims only white
// space lets through; a save that refuses every text that shows nothing lists nothing blank.
TEST_F(ExplorerTest, ABlankTextStoredAsARowIsAFault) {
  enum class Refuses { Nothing, WhiteSpace, AllThatShowsNothing };
  // Whether the save refuses the text.
  auto refused = [](std::string text, Refuses refuses) {
    if (refuses == Refuses::AllThatShowsNothing) return exploration::showsNothing(text);
    if (refuses == Refuses::Nothing) return text.empty();
    for (const std::string blank : {" ", "\n", "\u3000"})
      for (auto at = text.find(blank); at != std::string::npos; at = text.find(blank)) text.erase(at, blank.size());
    return text.empty();
  };
  const std::string stored = "a row shows a text of blanks alone: TableViewCell ";
  const std::string drawn =
      stored + ui::InspectorLine::quote(Explorer::drawnBlank(0, "FormScreen|ListScreen|新增", 0, true)) + " on ListScreen";
  const std::vector<std::pair<Refuses, std::vector<std::string>>> cases = {
      {Refuses::Nothing,
       {stored + "\"  \\n\" on ListScreen", stored + "\"\u3000\u200B\uFEFF\" on ListScreen", drawn}},
      {Refuses::WhiteSpace, {stored + "\"\u3000\u200B\uFEFF\" on ListScreen", drawn}},
      {Refuses::AllThatShowsNothing, {}},
  };
  for (const auto& [refusing, faults] : cases) {
    const Refuses refuses = refusing;
    SCOPED_TRACE(static_cast<int>(refuses));
    auto notes = make<ListScreen>("快捷回复");
    auto navigation = host(notes);
    auto rows = std::make_shared<EditableRows>();
    rows->editable = false;
    rows->rows = {"请按时复查"};
    auto table = showRows(*notes, rows, {0, 64, 375, 300});
    add(notes, "新增", [&] {
      auto form = make<FormScreen>("新增回复");
      auto words = ui::TextView::create({20, 250, 300, 80});
      form->view()->addSubview(words);
      add(form, "保存", [&, refuses = refuses, weak = std::weak_ptr<ui::TextView>(words)] {
        const std::string text = weak.lock()->text();
        if (refused(text, refuses)) return;
        rows->rows.push_back(text);
        table->reloadData();
        navigation->popViewControllerAnimated(false);
      });
      navigation->pushViewController(form, false);
    });

    const auto explorer = explore();
    ASSERT_EQ(whats(*explorer), faults);
    // What was typed is part of the way: the walk replays it.
    if (refuses == Refuses::Nothing) {
      EXPECT_EQ(explorer->faults()[0].walk, (std::vector<std::string>{"tap 新增", "field 0 \"  \"", "return", "tap 保存"}));
    } else if (refuses == Refuses::WhiteSpace) {
      EXPECT_EQ(explorer->faults()[0].walk,
                (std::vector<std::string>{"tap 新增", "field 0 \"\u3000\u200B\uFEFF\"", "tap 保存"}));
    }
  }
}

// A field that opens a screen of its own when touched (a search bar) is tapped, not typed
// into; a search that goes by its return key is first sent with nothing typed, then with blanks,
// blanks that show nothing, blanks drawn, and a long text, then with a word padded with white
// space, then with the word.
TEST_F(ExplorerTest, AFieldThatOpensAScreenIsTouchedAndASearchGoesByItsReturnKey) {
  auto home = make<HomeScreen>("首页");
  auto navigation = host(home);
  struct Search : ui::TextFieldDelegate {
    std::vector<std::string> searched;
    bool textFieldShouldReturn(ui::TextField& field) override {
      searched.push_back(field.text());
      goOut();
      return false;
    }
  };
  auto search = std::make_shared<Search>();
  auto opener = std::make_shared<FieldOpener>();
  opener->open = [&] {
    auto form = make<FormScreen>("搜索");
    auto field = ui::TextField::create({20, 100, 300, 40});
    field->setReturnKeyType(ui::ReturnKeyType::Search);
    field->setDelegate(search);
    form->view()->addSubview(field);
    navigation->pushViewController(form, false);
  };
  auto bar = ui::TextField::create({20, 100, 300, 40});
  bar->setPlaceholder("搜索文献");
  bar->setDelegate(opener);
  home->view()->addSubview(bar);

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_TRUE(explorer->kinds().count("FormScreen"));
  EXPECT_EQ(bar->text(), "") << "nothing typed into a field that opens a screen";
  EXPECT_TRUE(explorer->unsentForms().empty()) << "a field that opens a screen is no form left unsent";
  // Nothing, blanks (the return key sends, so no line break goes in), 5,000 characters, a word.
  ASSERT_EQ(search->searched.size(), 7u);
  EXPECT_EQ(search->searched[0], "");
  EXPECT_EQ(search->searched[1], "  ");
  EXPECT_EQ(search->searched[2], "\u3000\u200B\uFEFF");
  EXPECT_EQ(search->searched[3], Explorer::drawnBlank(0, "FormScreen|HomeScreen|field ", 0, false));
  EXPECT_EQ(base::text::utf16Length(search->searched[4]), 5000u);
  EXPECT_EQ(search->searched[5], "  糖尿病\u3000\u3000");
  EXPECT_EQ(search->searched[6], "糖尿病");
}

// Two patients of one list: the records button shows a refusal on the first, and leads to
// the records on the second; it is tried on both.
TEST_F(ExplorerTest, AControlIsTriedAgainOnAnotherRecordWhereItLeadsElsewhere) {
  auto home = make<ListScreen>("患者");
  auto navigation = host(home);
  auto rows = std::make_shared<EditableRows>();
  rows->rows = {"甲", "乙"};
  rows->editable = false;
  int refused = 0;
  rows->onPick = [&](const std::string& name) {
    auto patient = make<PatientScreen>(name);
    add(patient, "TA的记录", [&, name] {
      if (name == "甲") {
        ++refused;
        return;
      }
      navigation->pushViewController(make<RecordsScreen>("记录"), false);
    });
    navigation->pushViewController(patient, false);
  };
  showRows(*home, rows, {0, 64, 375, 600});

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_EQ(rows->picked, (std::vector<std::string>{"甲", "乙"}));
  EXPECT_EQ(refused, 1);
  EXPECT_TRUE(explorer->kinds().count("RecordsScreen"));
}


// A report sheet whose reasons each send the report and close the patient: the sheet cannot
// be raised again there, so each further reason waits for the next patient, and the last
// ("其他理由", a form of its own) is reached on the third.
TEST_F(ExplorerTest, ASheetWhoseAnswersCloseTheScreenHasItsNextAnswerOnTheNextRecord) {
  auto home = make<ListScreen>("患者");
  auto navigation = host(home);
  auto rows = std::make_shared<EditableRows>();
  rows->rows = {"甲", "乙", "丙", "丁", "戊"};
  rows->editable = false;
  struct Reasons : ui::ActionSheetDelegate {
    std::function<void(const std::string&)> onReason;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override {
      if (index != sheet.cancelButtonIndex()) onReason(sheet.buttonTitleAtIndex(index));
    }
  };
  auto reasons = std::make_shared<Reasons>();
  std::vector<std::string> reported;
  reasons->onReason = [&](const std::string& reason) {
    if (reason == "其他理由") return navigation->pushViewController(make<FormScreen>("举报理由"), false);
    reported.push_back(reason);
    navigation->popViewControllerAnimated(false);
  };
  rows->onPick = [&](const std::string& name) {
    auto patient = make<PatientScreen>(name);
    add(patient, "举报", [&, weak = std::weak_ptr<PatientScreen>(patient)] {
      auto sheet = ui::ActionSheet::create("", reasons, "取消", "", {"广告内容", "重复提问", "其他理由"});
      if (auto shown = weak.lock()) sheet->showInView(shown->view());
    });
    navigation->pushViewController(patient, false);
  };
  showRows(*home, rows, {0, 64, 375, 600});

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_EQ(reported, (std::vector<std::string>{"广告内容", "重复提问"}));
  EXPECT_TRUE(explorer->kinds().count("FormScreen"));
}

// Questions in a list, each with a report that, taken whatever it says, takes the question away:
// the list loses its row and both pages close back to it.
struct ReportedQuestions {
  std::shared_ptr<ui::NavigationController> navigation;
  std::shared_ptr<EditableRows> rows = std::make_shared<EditableRows>();
  std::shared_ptr<ui::TableView> table;
  std::vector<std::string> reports;
  ReportedQuestions(const std::shared_ptr<ui::NavigationController>& nav, ui::ViewController& list, ui::Rect frame)
      : navigation(nav) {
    rows->rows = {"头痛", "发热", "咳嗽", "失眠", "胸闷", "腹泻", "乏力", "耳鸣", "心悸", "眩晕"};
    rows->editable = false;
    table = showRows(list, rows, frame);
  }
  // Opens the report of the question `name`: a text view and its send "提交".
  void report(const std::string& name) {
    auto form = std::make_shared<FormScreen>();
    form->setTitle("举报");
    form->view()->setBackgroundColor(ui::Color::whiteColor());
    auto reason = ui::TextView::create({20, 250, 300, 80});
    form->view()->addSubview(reason);
    auto send = ui::Button::create(ui::Button::Type::Custom, {20, 350, 200, 40});
    send->setTitle("提交");
    send->addAction([this, name, weak = std::weak_ptr<ui::TextView>(reason)](ui::Control&) {
      reports.push_back(weak.lock()->text());
      goOut();
      std::erase(rows->rows, name);
      table->reloadData();
      navigation->popToRootViewControllerAnimated(false);
    }, ui::Control::TouchUpInside);
    form->view()->addSubview(send);
    navigation->pushViewController(form, false);
  }
};

// A question's report that, once sent, takes the question away with it: each fill closes the
// report and the question, so the report is come back to through the next question of the list,
// a record of a kind tried often enough already, until every fill has gone.
TEST_F(ExplorerTest, AFormThatTakesItsRecordAwayIsComeBackToThroughAnotherRecord) {
  auto home = make<ListScreen>("问题");
  ReportedQuestions questions(host(home), *home, {0, 64, 375, 600});
  auto& reports = questions.reports;
  questions.rows->onPick = [&](const std::string& name) {
    auto question = make<DetailScreen>(name);
    add(question, "举报", [&, name] { questions.report(name); });
    questions.navigation->pushViewController(question, false);
  };

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  // Each fill of its own once: as it stands, the three blanks, the long text and the sample.
  ASSERT_EQ(reports.size(), 6u) << ::testing::PrintToString(reports).substr(0, 300);
  EXPECT_EQ(reports.front(), "");
  EXPECT_EQ(reports.back(), "糖尿病");
  EXPECT_EQ(explorer->sentForms(), std::vector<std::string>{"FormScreen|DetailScreen|举报"});
  EXPECT_TRUE(explorer->unsentForms().empty()) << ::testing::PrintToString(explorer->unsentForms());
}

// A log-in that a remembered pair fills signs in as it stands, and nothing leads to it again: the
// control that opened it now opens what it guarded. Its other fills are told as never tried for
// that reason.
TEST_F(ExplorerTest, AFormWhoseFirstFillSignedInTellsWhyTheRestWereNeverTried) {
  auto home = make<HomeScreen>("服务");
  auto navigation = host(home);
  add(home, "问题广场", [&] {
    if (!DoctorInfo::doctorInfo().pid.empty())
      return navigation->pushViewController(make<ListScreen>("问题广场"), false);
    auto form = make<FormScreen>("登录");
    auto phone = ui::TextField::create({20, 300, 335, 40});
    phone->setText("13800000001");
    form->view()->addSubview(phone);
    add(form, "登录", [&] {
      goOut();
      DoctorInfo doctor;
      doctor.pid = "20001";
      doctor.saveUserInfo(doctor);
      navigation->popViewControllerAnimated(false);
    });
    navigation->pushViewController(form, false);
  });

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  const std::string form = "FormScreen|HomeScreen|问题广场";
  ASSERT_EQ(explorer->unsentForms().count(form), 1u) << ::testing::PrintToString(explorer->unsentForms());
  EXPECT_TRUE(explorer->takenInPart(form));
  EXPECT_EQ(explorer->whyUnsent(form),
            "blanks, pasted blanks, drawn blanks, 5,000 characters, padded, its sample: never tried: a fill before it "
            "signed in, and nothing leads to the form once signed in");
}

// A question reached once by a way that does not come again (a notice's) is reported, and the
// report takes the question away: the rows of the list that led to questions before, tried
// often enough already, lead to another question whose report gets the fills still due.
TEST_F(ExplorerTest, AFormLeftWhereItsWayInIsGoneIsComeBackToByWhatLedToItsScreen) {
  auto home = make<ListScreen>("问题");
  auto navigation = host(home);
  ReportedQuestions questions(navigation, *home, {0, 64, 375, 440});
  auto& rows = questions.rows;
  auto& reports = questions.reports;
  bool grabbed = false;
  // A question; once the doctor grabbed one, each offers its report.
  auto question = [&](const std::string& name) {
    auto shown = make<DetailScreen>(name);
    if (grabbed) add(shown, "举报", [&, name] { questions.report(name); });
    return shown;
  };
  // Below the list, once four questions were read, a new question that comes once (as a notice
  // brings it): grabbed, it offers its report.
  auto fresh = ui::Button::create(ui::Button::Type::Custom, {20, 560, 200, 40});
  fresh->setHidden(true);
  int read = 0;
  rows->onPick = [&](const std::string& name) {
    if (++read == 4) fresh->setHidden(false);
    navigation->pushViewController(question(name), false);
  };
  fresh->setTitle("新提问");
  fresh->addAction([&, weak = std::weak_ptr<ui::Button>(fresh)](ui::Control&) {
    weak.lock()->removeFromSuperview();
    auto shown = question("新提问");
    add(shown, "抢答", [&] {
      grabbed = true;
      navigation->popViewControllerAnimated(false);
      navigation->pushViewController(question("新提问"), false);
    });
    navigation->pushViewController(shown, false);
  }, ui::Control::TouchUpInside);
  home->view()->addSubview(fresh);

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  ASSERT_EQ(reports.size(), 6u) << ::testing::PrintToString(reports).substr(0, 300);
  EXPECT_EQ(reports.back(), "糖尿病");
  EXPECT_EQ(explorer->sentForms(), std::vector<std::string>{"FormScreen|DetailScreen|举报"});
}

// A form met on the way out of a screen whose walk has ended (its back button asks for a rating
// first) is the form of that screen, the one under it, not of the screen the walk stands on.
TEST_F(ExplorerTest, AFormMetOnTheWayOutOfAScreenIsNamedByThatScreen) {
  auto home = make<HomeScreen>("资讯");
  auto navigation = host(home);
  add(home, "文章", [&] {
    auto article = make<DetailScreen>("文章");
    auto back = ui::Button::create(ui::Button::Type::Custom, {0, 0, 44, 44});
    back->setTitle("返回");
    back->addAction([&, rated = std::make_shared<bool>(false)](ui::Control&) {
      if (std::exchange(*rated, true)) {
        navigation->popViewControllerAnimated(false);
        return;
      }
      auto form = make<FormScreen>("评价");
      auto field = ui::TextField::create({20, 300, 335, 40});
      form->view()->addSubview(field);
      add(form, "提交", [&] {
        goOut();
        navigation->popViewControllerAnimated(false);
      });
      navigation->pushViewController(form, false);
    }, ui::Control::TouchUpInside);
    article->navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::createWithCustomView(back));
    navigation->pushViewController(article, false);
  });

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  std::vector<std::string> reached = explorer->sentForms();
  for (const auto& [form, walk] : explorer->unsentForms()) reached.push_back(form);
  ASSERT_EQ(reached.size(), 1u) << ::testing::PrintToString(reached);
  EXPECT_EQ(reached.front().substr(0, reached.front().rfind('|')), "FormScreen|DetailScreen");
}

// A search page that hands its term back to the list below and closes, keeping each term it
// was sent in its history, a button that hands that term back too: opened again for the fills
// still due, it gets them before its controls, which would close it again.
TEST_F(ExplorerTest, AFormOpenedAgainForItsFillsStillDueGetsThemBeforeItsControls) {
  auto home = make<HomeScreen>("文献");
  auto navigation = host(home);
  std::vector<std::string> history, searched;
  add(home, "修改检索条件", [&] {
    auto form = make<FormScreen>("医学文献");
    for (const auto& term : history)
      add(form, term.substr(0, 9), [&, term] {
        searched.push_back(term);
        navigation->popViewControllerAnimated(false);
      });
    auto field = ui::TextField::create({20, 500, 335, 40});
    form->view()->addSubview(field);
    add(form, "搜索", [&, input = std::weak_ptr<ui::TextField>(field), view = std::weak_ptr<ui::View>(form->view())] {
      const std::string typed = input.lock()->text();
      if (exploration::showsNothing(typed)) return showBriefly(view.lock(), "请输入检索词");
      history.push_back(typed);
      searched.push_back(typed);
      navigation->popViewControllerAnimated(false);
      goOut(true);
    });
    navigation->pushViewController(form, false);
  });

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_NE(std::find(searched.begin(), searched.end(), "糖尿病"), searched.end()) << "the sample was searched";
  EXPECT_EQ(explorer->sentForms(), std::vector<std::string>{"FormScreen|HomeScreen|修改检索条件"});
}

// A colleague's request to be friends, the one row of its list: its accept button answers it
// and takes the row away, so the row is opened first, to read the request.
TEST_F(ExplorerTest, ARecordIsOpenedBeforeTheControlsOfItsRow) {
  auto home = make<ListScreen>("新朋友");
  auto navigation = host(home);
  struct Requests : EditableRows {
    std::function<void()> onAccept;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
      auto cell = table.dequeueReusableCell("request");
      if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCell::Style::Default, "request");
        auto accept = ui::Button::create(ui::Button::Type::Custom, {300, 5, 60, 30});
        accept->setTitle("接受");
        accept->addAction([this](ui::Control&) { onAccept(); }, ui::Control::TouchUpInside);
        cell->contentView()->addSubview(accept);
      }
      cell->textLabel()->setText(rows[static_cast<std::size_t>(path.row)]);
      return cell;
    }
  };
  auto rows = std::make_shared<Requests>();
  rows->rows = {"张伟"};
  rows->editable = false;
  auto table = ui::TableView::create({0, 64, 375, 600});
  rows->onAccept = [&] {
    rows->rows.clear();
    table->reloadData();
  };
  rows->onPick = [&](const std::string& name) { navigation->pushViewController(make<DetailScreen>(name), false); };
  table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(rows));
  table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(rows));
  home->view()->addSubview(table);

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_EQ(rows->picked, std::vector<std::string>{"张伟"});
  EXPECT_TRUE(explorer->kinds().count("DetailScreen"));
  EXPECT_EQ(rows->rows, std::vector<std::string>{}) << "then accepted";
}

// A list is pulled once; a row that offers a delete to a swipe is swiped and its delete
// answered, once for its kind of row; what answers a long press is held.
TEST_F(ExplorerTest, PullsTheListSwipesARowOfEachKindAndHoldsWhatAnswers) {
  auto home = make<ListScreen>("列表");
  host(home);
  auto rows = std::make_shared<EditableRows>();
  rows->rows = {"第1行", "第2行", "第3行"};
  auto table = ui::TableView::create({0, 200, 375, 400});
  table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(rows));
  table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(rows));
  int pulls = 0;
  std::weak_ptr<ui::TableView> weak = table;
  table->setRefreshHeader(ui::RefreshHeader::create([&pulls, weak] {
    ++pulls;
    if (auto list = weak.lock()) list->refreshHeader()->endRefreshing();
  }));
  home->view()->addSubview(table);
  int held = 0;
  auto bubble = ui::Label::create({20, 80, 200, 40});
  bubble->setText("按住我");
  bubble->setUserInteractionEnabled(true);
  auto press = ui::LongPressGestureRecognizer::create();
  press->addAction([&held](ui::GestureRecognizer& recognizer) {
    if (recognizer.state() == ui::GestureRecognizer::State::Began) ++held;
  });
  bubble->addGestureRecognizer(press);
  home->view()->addSubview(bubble);

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_EQ(pulls, 1);
  EXPECT_EQ(rows->deleted.size(), 1u) << "one swipe for the one kind of row, its delete answered";
  EXPECT_EQ(held, 1);
}

// Two segments whose buttons share a bar: the screen opens on the first, whose content the
// second's button takes away; the first's button, tapped already, brings it back.
TEST_F(ExplorerTest, WhatTheNextSegmentTookAwayIsBroughtBackByTheButtonBesideIt) {
  auto home = make<HomeScreen>("分段");
  host(home);
  auto bar = ui::View::create({0, 64, 375, 40});
  home->view()->addSubview(bar);
  std::vector<std::string> tapped;
  auto first = add(home, "甲的内容", [&] { tapped.emplace_back("甲的内容"); });
  auto second = add(home, "乙的内容", [&] { tapped.emplace_back("乙的内容"); });
  second->setHidden(true);
  const std::pair<const char*, bool> segments[] = {{"甲段", true}, {"乙段", false}};
  double left = 0;
  for (const auto& [title, showsFirst] : segments) {
    auto button = ui::Button::create(ui::Button::Type::Custom, {left, 0, 100, 40});
    left += 100;
    button->setTitle(title);
    button->addAction([first, second, showsFirst = showsFirst](ui::Control&) {
      first->setHidden(!showsFirst);
      second->setHidden(showsFirst);
    }, ui::Control::TouchUpInside);
    bar->addSubview(button);
  }

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_EQ(tapped, (std::vector<std::string>{"乙的内容", "甲的内容"}));
}

// A bar of the screen's own ("更多") shows a panel below it whose items each open a screen
// and close the panel behind them (a chat's more panel): the bar's button brings the panel
// back for each item in turn.
TEST_F(ExplorerTest, APanelThatClosesBehindEachItemIsBroughtBackForEach) {
  auto home = make<HomeScreen>("聊天");
  auto navigation = host(home);
  auto bar = ui::View::create({0, 400, 375, 40});
  home->view()->addSubview(bar);
  auto panel = ui::View::create({0, 440, 375, 200});
  panel->setHidden(true);
  home->view()->addSubview(panel);
  std::vector<std::string> opened;
  for (const char* title : {"图片", "快捷回复", "加号"}) {
    auto item = ui::Button::create(ui::Button::Type::Custom, {100.0 * panel->subviews().size(), 0, 100, 100});
    item->setTitle(title);
    item->addAction([&, title, weak = std::weak_ptr<ui::View>(panel)](ui::Control&) {
      opened.emplace_back(title);
      if (auto shown = weak.lock()) shown->setHidden(true);
      navigation->pushViewController(make<DetailScreen>(title), false);
    }, ui::Control::TouchUpInside);
    panel->addSubview(item);
  }
  auto more = ui::Button::create(ui::Button::Type::Custom, {300, 0, 75, 40});
  more->setTitle("更多");
  more->addAction([weak = std::weak_ptr<ui::View>(panel)](ui::Control&) {
    if (auto shown = weak.lock()) shown->setHidden(!shown->isHidden());
  }, ui::Control::TouchUpInside);
  bar->addSubview(more);

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_EQ(opened, (std::vector<std::string>{"图片", "快捷回复", "加号"}));
}

// A grid whose button above it in the bar closes the grid at once, a title the explorer does
// not know for a save: the grid is opened again for what it holds, and that button is not
// tapped a second time.
TEST_F(ExplorerTest, AScreenClosedByItsSaveBeforeTheRestWasTriedIsOpenedAgain) {
  auto home = make<HomeScreen>("申请");
  auto navigation = host(home);
  int opened = 0, saved = 0;
  add(home, "服务时间", [&] {
    ++opened;
    auto grid = make<FormScreen>("服务时间");
    add(grid, "星期一上午", [&] { navigation->pushViewController(make<DetailScreen>("选择时间"), false); });
    auto save = ui::BarButtonItem::create("选好了");
    save->addAction([&](ui::BarButtonItem&) {
      ++saved;
      navigation->popViewControllerAnimated(false);
    });
    grid->navigationItem()->setRightBarButtonItem(save);
    navigation->pushViewController(grid, false);
  });

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_TRUE(explorer->kinds().count("DetailScreen"));
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(ui::automation::topViewController(), home);
}

}  // namespace

namespace {

// A running code scanner is shown a code of text and an address, each read as from the camera
// and walked where it leads, the scanner opened again for the second; a scanner of the same
// kind opened by another control is shown nothing.
TEST_F(ExplorerTest, HoldsACodeOfTextAndAnAddressUpToEachKindOfScannerOnce) {
  media::Camera::setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  auto home = make<HomeScreen>("首页");
  auto navigation = host(home);
  std::vector<std::shared_ptr<ScannerScreen>> scanners;
  for (const char* label : {"扫一扫", "再扫"})
    add(home, label, [&] {
      scanners.push_back(make<ScannerScreen>("扫描"));
      navigation->pushViewController(scanners.back(), false);
    });

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  ASSERT_EQ(scanners.size(), 3u);
  EXPECT_EQ(scanners[0]->read, std::vector<std::string>{"您好，医生"});
  EXPECT_EQ(scanners[1]->read, std::vector<std::string>{"http://127.0.0.1/"});
  EXPECT_EQ(scanners[2]->read, std::vector<std::string>{});
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_TRUE(explorer->kinds().count("DetailScreen"));
  EXPECT_FALSE(media::CodeScanner::anyRunning());
}

// A scanner opened from a drawer's button: the drawer closes as the scanner opens, so the way
// in is gone once the first code has been read; the remaining codes wait for another way in,
// no failed tap told as a fault.
TEST_F(ExplorerTest, AScannerWhoseDrawerHasClosedIsNotOpenedAgainByItsButtonAlone) {
  media::Camera::setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  auto home = make<HomeScreen>("消息");
  auto navigation = host(home);
  auto drawer = ui::View::create({200, 100, 175, 200});
  drawer->setBackgroundColor(ui::Color::whiteColor());
  drawer->setHidden(true);
  home->view()->addSubview(drawer);
  std::vector<std::shared_ptr<ScannerScreen>> scanners;
  auto scan = ui::Button::create(ui::Button::Type::Custom, {0, 0, 175, 44});
  scan->setTitle("扫一扫");
  scan->addAction(
      [&](ui::Control&) {
        drawer->setHidden(true);
        scanners.push_back(make<ScannerScreen>("扫描"));
        navigation->pushViewController(scanners.back(), false);
      },
      ui::Control::TouchUpInside);
  drawer->addSubview(scan);
  add(home, "添加", [&] { drawer->setHidden(!drawer->isHidden()); });

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  ASSERT_FALSE(scanners.empty());
  EXPECT_EQ(scanners[0]->read, std::vector<std::string>{"您好，医生"});
  EXPECT_FALSE(media::CodeScanner::anyRunning());
}

// The address held up to a scanner names no page that answers: the page it opens says so in
// the words of a network failure, its due answer; the same words after the code of text are a
// fault.
TEST_F(ExplorerTest, OnlyThePageOfTheAddressHeldUpMayFailToLoad) {
  media::Camera::setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  auto home = make<HomeScreen>("首页");
  auto navigation = host(home);
  add(home, "扫一扫", [&] {
    auto scanner = make<ScannerScreen>("扫描");
    scanner->resultShows = {{"您好，医生", "网络出错，请重新加载! (C-1009)"}, {"http://127.0.0.1/", "网络连接异常"}};
    navigation->pushViewController(scanner, false);
  });

  const auto explorer = explore();
  ASSERT_EQ(whats(*explorer), std::vector<std::string>{"a network failure with the network up: "
                                                       "\"网络出错，请重新加载! (C-1009)\" (Label) on DetailScreen"});
  EXPECT_EQ(explorer->faults()[0].walk, (std::vector<std::string>{"tap 扫一扫", "scan 您好，医生"}));
}

// The first screen, which the way in pages through, counts as entered.
TEST_F(ExplorerTest, TheFirstScreenOfTheWayInCountsAsEntered) {
  host(make<HomeScreen>("引导"));
  Explorer explorer(console, Explorer::Options{});
  explorer.run();
  EXPECT_TRUE(explorer.kinds().count("HomeScreen"));
}

// Rows of a form that refuse in place (a field locked for a certified doctor) tell nothing of
// where the others lead: the row after them, which opens a screen of its own, is still tapped.
TEST_F(ExplorerTest, RowsThatStayOnTheScreenCountNoRepeat) {
  auto home = make<ListScreen>("资料");
  auto navigation = host(home);
  auto rows = std::make_shared<EditableRows>();
  rows->editable = false;
  rows->rows = {"姓名", "职称", "医院", "个人简介"};
  rows->onPick = [&](const std::string& row) {
    if (row == "个人简介") navigation->pushViewController(make<DetailScreen>(row), false);
  };
  showRows(*home, rows, {0, 64, 375, 600});

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_EQ(rows->picked, rows->rows);
  EXPECT_TRUE(explorer->kinds().count("DetailScreen"));
}

// A short list with no further pages is a menu: each row is tapped, though the first rows all
// lead to screens of one kind and only the last elsewhere. A long list is sampled.
TEST_F(ExplorerTest, EachRowOfAMenuIsTappedWhereALongListIsSampled) {
  for (const int count : {5, 12}) {
    auto home = make<ListScreen>("收藏");
    auto navigation = host(home);
    auto rows = std::make_shared<EditableRows>();
    rows->editable = false;
    for (int row = 1; row <= count; ++row) rows->rows.push_back("第" + std::to_string(row) + "项");
    rows->onPick = [&, last = rows->rows.back()](const std::string& row) {
      if (row == last)
        navigation->pushViewController(make<SheetScreen>(row), false);
      else
        navigation->pushViewController(make<DetailScreen>(row), false);
    };
    showRows(*home, rows, {0, 64, 375, 600});

    const auto explorer = explore();
    EXPECT_EQ(whats(*explorer), std::vector<std::string>{}) << count;
    if (count == 5) {
      EXPECT_EQ(rows->picked, rows->rows);
      EXPECT_TRUE(explorer->kinds().count("SheetScreen"));
    } else {
      EXPECT_EQ(rows->picked.size(), 4u) << "a row that led somewhere new, then three that did not";
    }
  }
}

// A form's row shows what was chosen on the page it opened: tapped again, it is the same row
// once more, not another sample of its kind, so the rows below it are still reached.
TEST_F(ExplorerTest, ARowShowingWhatWasChosenIsNoFurtherSampleOfItsKind) {
  auto form = make<FormScreen>("个人信息");
  auto navigation = host(form);
  auto rows = std::make_shared<EditableRows>();
  rows->editable = false;
  for (const char* title : {"执业类型", "职称", "医院", "科室", "个人简介", "擅长疾病", "荣誉", "学历", "专业", "个人风采"})
    rows->rows.push_back(title);
  auto table = ui::TableView::create({0, 64, 375, 600});
  rows->onPick = [&](const std::string& row) {
    if (row == "医院") return navigation->pushViewController(make<SheetScreen>(row), false);
    // The first two open a picker whose choice the row then shows.
    for (auto& text : rows->rows)
      if (text == row && text.find(' ') == std::string::npos) text += " 已选";
    table->reloadData();
    navigation->pushViewController(make<DetailScreen>(row), false);
  };
  table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(rows));
  table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(rows));
  form->view()->addSubview(table);

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_TRUE(explorer->kinds().count("SheetScreen")) << "picked: " << rows->picked.size();
}

// Each step is written as one line of the walk: a text a console line cannot name (it breaks
// across lines, or has white space at its ends) is never what a tap is called by.
TEST_F(ExplorerTest, EveryStepOfTheWalkIsOneLineTheConsoleReads) {
  auto home = make<HomeScreen>("首页");
  host(home);
  int named = 0, unnamed = 0;
  add(home, "详情", [&] { ++named; });
  add(home, "1. 第一条\n2. 第二条", [&] { ++unnamed; });
  add(home, " 留白 ", [&] { ++unnamed; });

  const auto history = sandbox.home() / "walk.history";
  Explorer::Options options;
  options.historyFile = history.string();
  Explorer explorer(console, options);
  explorer.exploreTop();

  EXPECT_EQ(whats(explorer), std::vector<std::string>{});
  EXPECT_EQ(named, 1);
  EXPECT_EQ(unnamed, 0);
  std::ifstream file(history);
  std::string line;
  int lines = 0;
  while (std::getline(file, line)) {
    ++lines;
    EXPECT_TRUE(line.rfind("tap ", 0) == 0 || line.rfind("scroll", 0) == 0 || line.rfind("pull", 0) == 0 ||
                line.rfind("back", 0) == 0)
        << line;
  }
  EXPECT_GT(lines, 0);
}

// A task that throws out to the run loop is a fault of the command that set it off, however the
// loop goes on.
TEST_F(ExplorerTest, ATaskThatThrowsOutToTheRunLoopIsAFault) {
  auto home = make<HomeScreen>("首页");
  auto navigation = host(home);
  add(home, "详情", [&] {
    auto detail = make<DetailScreen>("详情页");
    add(detail, "刷新", [] { base::RunLoop::main().post([] { throw std::runtime_error("no such row"); }); });
    navigation->pushViewController(detail, false);
  });

  const auto explorer = explore();
  EXPECT_EQ(testing_support::takeThrownTasks().count, 1u);
  ASSERT_EQ(whats(*explorer), std::vector<std::string>{"a task threw out to the run loop: no such row"});
  EXPECT_EQ(explorer->faults()[0].walk, (std::vector<std::string>{"tap 详情", "tap 刷新"}));
}

// A comment box whose two send buttons, under the writer's name and under none, are enabled
// once text stands in it, whatever their words: each fill goes by the first, the sample by each.
// A text view with no send control of its own is reached and never sent, and said so; the
// return key only breaks its line.
struct CommentScreen : ui::ViewController {};

// Enables its buttons while text stands in the text view, as a comment box does.
struct Enabler : ui::TextViewDelegate {
  std::vector<std::weak_ptr<ui::Button>> buttons;
  void textViewDidChange(ui::TextView& view) override {
    for (const auto& button : buttons)
      if (auto shown = button.lock()) shown->setEnabled(!view.text().empty());
  }
};

TEST_F(ExplorerTest, AFormIsSentByTheControlItEnablesOnceTextStandsInIt) {
  auto home = make<HomeScreen>("首页");
  auto navigation = host(home);
  std::vector<std::pair<std::string, std::string>> sent;  // the button, the text
  auto enabler = std::make_shared<Enabler>();
  add(home, "评论", [&] {
    auto screen = make<CommentScreen>("文章");
    auto box = ui::TextView::create({20, 400, 250, 40});
    box->setDelegate(enabler);
    screen->view()->addSubview(box);
    enabler->buttons.clear();
    for (const char* word : {"实名发表", "匿名发表"}) {
      auto button = add(screen, word, [&, word, weak = std::weak_ptr<ui::TextView>(box)] {
        auto shown = weak.lock();
        sent.emplace_back(word, shown->text());
        goOut();
        shown->setText("");
        for (const auto& each : enabler->buttons) each.lock()->setEnabled(false);
      });
      button->setEnabled(false);
      enabler->buttons.push_back(button);
    }
    navigation->pushViewController(screen, false);
  });
  add(home, "写信", [&] {
    auto screen = make<FormScreen>("信");
    screen->view()->addSubview(ui::TextView::create({20, 400, 250, 40}));
    navigation->pushViewController(screen, false);
  });

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  ASSERT_EQ(sent.size(), 6u);
  EXPECT_EQ(sent[0], (std::pair<std::string, std::string>{"实名发表", "  \n"}));
  EXPECT_EQ(sent[1], (std::pair<std::string, std::string>{"实名发表", "\u3000\u200B\uFEFF"}));
  EXPECT_EQ(sent[2].first, "实名发表");
  EXPECT_TRUE(exploration::showsNothing(sent[2].second)) << "drawn blanks";
  EXPECT_NE(sent[2].second, "") << "drawn blanks";
  EXPECT_EQ(sent[3].first, "实名发表");
  EXPECT_EQ(base::text::utf16Length(sent[3].second), 5000u);
  EXPECT_EQ(sent[4], (std::pair<std::string, std::string>{"实名发表", "糖尿病"}));
  EXPECT_EQ(sent[5], (std::pair<std::string, std::string>{"匿名发表", "糖尿病"}));
  std::vector<std::string> unsent;
  for (const auto& [form, walk] : explorer->unsentForms()) unsent.push_back(form);
  EXPECT_EQ(unsent, std::vector<std::string>{"FormScreen|HomeScreen|写信"});
  EXPECT_EQ(explorer->unsentForms().begin()->second, std::vector<std::string>{"tap 写信"});
  const base::Value report = base::parseJson(explorer->report());
  EXPECT_EQ(report["unsent"][0]["form"], "FormScreen|HomeScreen|写信");
}

// A comment box that "写评论" lays over the screen, its send buttons beside its text view and
// enabled all along: the box is a form of its own, each fill sent by the first button, the
// sample by each; a send puts the box away, and "写评论" raises it again for the next fill.
TEST_F(ExplorerTest, ACommentBoxThatAButtonRaisesIsSentByTheButtonsBesideItsInput) {
  auto screen = make<CommentScreen>("资讯评论");
  host(screen);
  std::vector<std::pair<std::string, std::string>> sent;  // the button, the text
  auto box = ui::View::create({0, 300, 375, 200});
  box->setBackgroundColor(ui::Color::whiteColor());
  box->setHidden(true);
  auto frame = ui::View::create({10, 8, 355, 80});
  auto words = ui::TextView::create({0, 5, 355, 70});
  frame->addSubview(words);
  box->addSubview(frame);
  for (const char* word : {"实名发表", "匿名发表"}) {
    auto button = ui::Button::create(ui::Button::Type::Custom, {word == std::string("实名发表") ? 200.0 : 290.0, 100, 70, 26});
    button->setTitle(word);
    button->addAction([&, word](ui::Control&) {
      if (words->text().empty()) return;
      sent.emplace_back(word, words->text());
      goOut();
      words->setText("");
      box->setHidden(true);
    }, ui::Control::TouchUpInside);
    box->addSubview(button);
  }
  screen->view()->addSubview(box);
  add(screen, "写评论", [&] {
    box->setHidden(false);
    screen->view()->bringSubviewToFront(box);
  });

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  ASSERT_EQ(sent.size(), 6u);
  EXPECT_EQ(sent[0], (std::pair<std::string, std::string>{"实名发表", "  \n"}));
  EXPECT_EQ(sent[1], (std::pair<std::string, std::string>{"实名发表", "\u3000\u200B\uFEFF"}));
  EXPECT_EQ(sent[2].first, "实名发表");
  EXPECT_TRUE(exploration::showsNothing(sent[2].second)) << "drawn blanks";
  EXPECT_NE(sent[2].second, "") << "drawn blanks";
  EXPECT_EQ(sent[3].first, "实名发表");
  EXPECT_EQ(sent[4], (std::pair<std::string, std::string>{"实名发表", "糖尿病"}));
  EXPECT_EQ(sent[5], (std::pair<std::string, std::string>{"匿名发表", "糖尿病"}));
  EXPECT_TRUE(explorer->unsentForms().empty());
}

// A search whose results stand under it: searched with its sample padded by white space, it
// must find what the bare sample finds; a search that matches the query as typed finds less, a
// fault of the padded search's walk.
TEST_F(ExplorerTest, APaddedSearchThatFindsLessThanTheBareOneIsAFault) {
  for (const bool trims : {true, false}) {
    SCOPED_TRACE(trims ? "trims" : "as typed");
    auto home = make<HomeScreen>("首页");
    auto navigation = host(home);
    struct Search : ui::TextFieldDelegate {
      bool trims = false;
      std::shared_ptr<explorer_test::TextRows> found = std::make_shared<explorer_test::TextRows>();
      std::weak_ptr<ui::TableView> table;
      bool textFieldShouldReturn(ui::TextField& field) override {
        std::string query = field.text();
        for (const std::string blank : {" ", "\u3000"})
          for (auto at = query.find(blank); trims && at != std::string::npos; at = query.find(blank))
            query.erase(at, blank.size());
        found->rows.clear();
        for (const char* title : {"糖尿病饮食", "糖尿病用药", "高血压"})
          if (!query.empty() && std::string(title).find(query) != std::string::npos) found->rows.push_back(title);
        table.lock()->reloadData();
        return false;
      }
    };
    auto search = std::make_shared<Search>();
    search->trims = trims;
    add(home, "搜索", [&] {
      auto screen = make<FormScreen>("搜索");
      auto field = ui::TextField::create({20, 70, 300, 40});
      field->setReturnKeyType(ui::ReturnKeyType::Search);
      field->setDelegate(search);
      screen->view()->addSubview(field);
      auto table = ui::TableView::create({0, 120, 375, 300});
      table->setDataSource(search->found);
      search->table = table;
      screen->view()->addSubview(table);
      navigation->pushViewController(screen, false);
    });

    const auto explorer = explore();
    if (trims) {
      EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
      continue;
    }
    ASSERT_EQ(whats(*explorer), std::vector<std::string>{"a search padded with white space finds less than the bare "
                                                         "one on FormScreen: 0 rows, 2 without the padding"});
    EXPECT_EQ(explorer->faults()[0].walk,
              (std::vector<std::string>{"tap 搜索", "field 0 \"  糖尿病\u3000\u3000\"", "return"}));
  }
}

// A search whose results come in place with a control laid over its input (a way back to the
// search conditions, which puts the results away): the records the send brought are opened
// before that control takes them away.
TEST_F(ExplorerTest, TheRecordsASendBroughtAreOpenedBeforeTheControlsThatCameWithThem) {
  auto home = make<FormScreen>("文献检索");
  auto navigation = host(home);
  auto results = std::make_shared<EditableRows>();
  results->editable = false;
  auto table = showRows(*home, results, {0, 120, 375, 500});
  results->onPick = [&](const std::string& title) { navigation->pushViewController(make<DetailScreen>(title), false); };
  struct Search : ui::TextFieldDelegate {
    std::function<void(const std::string&)> found;
    bool textFieldShouldReturn(ui::TextField& field) override {
      found(field.text());
      return false;
    }
  };
  auto search = std::make_shared<Search>();
  std::shared_ptr<ui::Button> change;
  search->found = [&](const std::string& query) {
    results->rows.clear();
    if (query.find("糖尿病") != std::string::npos) results->rows.push_back("糖尿病饮食");
    table->reloadData();
    if (results->rows.empty() || change) return;
    change = ui::Button::create(ui::Button::Type::Custom, {0, 70, 375, 40});
    change->setTitle("修改检索条件");
    change->addAction(
        [&](ui::Control&) {
          results->rows.clear();
          table->reloadData();
        },
        ui::Control::TouchUpInside);
    home->view()->addSubview(change);
  };
  auto field = ui::TextField::create({20, 70, 300, 40});
  field->setReturnKeyType(ui::ReturnKeyType::Search);
  field->setDelegate(search);
  home->view()->addSubview(field);

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_EQ(results->picked, std::vector<std::string>{"糖尿病饮食"});
  EXPECT_TRUE(explorer->kinds().count("DetailScreen"));
}

// After a send under no name (a control that says so, or a form reached by one), a new row that
// shows the doctor's name or a run of his id's digits gives him away; a row that was there
// before, or an anonymous name of its own, does not.
TEST_F(ExplorerTest, ARowThatGivesAwayTheWriterOfAnAnonymousSendIsAFault) {
  DoctorInfo doctor;
  doctor.realname = "陈明";
  doctor.pid = "10088";
  ASSERT_TRUE(doctor.saveUserInfo(doctor));
  struct Case {
    const char* opener;  // the button that opens the form
    const char* send;    // the form's send
    std::string shown;   // what the row of a sent text shows
    std::vector<std::string> faults;
  };
  const std::string gives = "an anonymous send from FormScreen shows ";
  const std::vector<Case> cases = {
      {"发表", "匿名发表", "匿名医生088：糖尿病", {gives + "the digits 088 of its writer: \"匿名医生088：糖尿病\""}},
      {"发表匿名动态", "发布", "陈明：糖尿病", {gives + "the name 陈明 of its writer: \"陈明：糖尿病\""}},
      {"发表", "匿名发表", "匿名医生7：糖尿病", {}},
      {"发表", "发布", "陈明：糖尿病", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.opener) + " " + c.send + " " + c.shown);
    auto posts = make<ListScreen>("动态");
    auto navigation = host(posts);
    auto rows = std::make_shared<EditableRows>();
    rows->editable = false;
    rows->rows = {"陈明：早上好"};
    auto table = showRows(*posts, rows, {0, 64, 375, 300});
    auto enabler = std::make_shared<Enabler>();
    add(posts, c.opener, [&] {
      auto form = make<FormScreen>("写动态");
      auto words = ui::TextView::create({20, 250, 300, 40});
      words->setDelegate(enabler);
      form->view()->addSubview(words);
      auto send = add(form, c.send, [&, weak = std::weak_ptr<ui::TextView>(words)] {
        if (weak.lock()->text() != "糖尿病") return;
        rows->rows.insert(rows->rows.begin(), c.shown);
        table->reloadData();
        navigation->popViewControllerAnimated(false);
      });
      send->setEnabled(false);
      enabler->buttons = {send};
      navigation->pushViewController(form, false);
    });

    const auto explorer = explore();
    EXPECT_EQ(whats(*explorer), c.faults);
    if (!c.faults.empty()) {
      EXPECT_EQ(explorer->faults()[0].walk,
                (std::vector<std::string>{std::string("tap ") + c.opener, "field 0 糖尿病", std::string("tap ") + c.send}));
    }
  }
}

// A comment sent under the writer's name may show only once the list is brought again, by the
// anonymous send of the same text after it: his named row is his named send's, and only a row
// beyond those he sent under his name gives the anonymous one away.
TEST_F(ExplorerTest, ANamedRowShownLateIsTheNamedSendsNotTheAnonymousOnes) {
  DoctorInfo doctor;
  doctor.realname = "陈明";
  doctor.pid = "10088";
  ASSERT_TRUE(doctor.saveUserInfo(doctor));
  struct Case {
    std::string anonymous;  // the row the anonymous send brings
    std::string fault;  // the fault among those told, if any
  };
  const std::vector<Case> cases = {
      {"匿名医生7：糖尿病", ""},
      {"陈明（匿名）：糖尿病", "an anonymous send from CommentScreen shows the name 陈明 of its writer: \"陈明（匿名）：糖尿病\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.anonymous);
    auto home = make<ListScreen>("文章");
    auto navigation = host(home);
    auto rows = std::make_shared<EditableRows>();
    rows->editable = false;
    rows->rows = {"赵示例：早上好"};
    std::vector<std::string> waiting;  // sent, not listed until the list is brought again
    auto enabler = std::make_shared<Enabler>();
    add(home, "评论", [&] {
      auto screen = make<CommentScreen>("评论");
      auto box = ui::TextView::create({20, 400, 250, 40});
      box->setDelegate(enabler);
      screen->view()->addSubview(box);
      auto table = showRows(*screen, rows, {0, 64, 375, 300});
      enabler->buttons.clear();
      for (const std::string word : {"实名发表", "匿名发表"}) {
        auto button = add(screen, word, [&, word, table, weak = std::weak_ptr<ui::TextView>(box)] {
          auto shown = weak.lock();
          if (shown->text() != "糖尿病") return;
          shown->setText("");
          for (const auto& each : enabler->buttons) each.lock()->setEnabled(false);
          if (word == "实名发表") return waiting.push_back("陈明：糖尿病");
          waiting.push_back(c.anonymous);
          rows->rows.insert(rows->rows.begin(), waiting.begin(), waiting.end());
          waiting.clear();
          table->reloadData();
        });
        button->setEnabled(false);
        enabler->buttons.push_back(button);
      }
      navigation->pushViewController(screen, false);
    });

    const auto explorer = explore();
    const auto told = whats(*explorer);
    if (c.fault.empty()) EXPECT_EQ(told, std::vector<std::string>{});
    else EXPECT_NE(std::find(told.begin(), told.end(), c.fault), told.end()) << ::testing::PrintToString(told);
  }
}

}  // namespace

// A form is sent once one of its fills went out by its own send (something left the
// application) and each of the others went out or was refused in words. One that a sheet's
// answer opens and whose send puts it away at once, whatever it holds (a share that goes out
// with its note empty), is opened again by that answer for each fill; where the sheet never
// comes again, only its empty fill went out: it is a form reached and not sent. One whose send
// refuses what shows nothing and whose cancel puts it away is sent with each fill before the
// cancel is tried. One that refuses every fill in words, or whose send does nothing at all for
// a fill, sent nothing: it is reached and not sent.
TEST_F(ExplorerTest, AFormIsSentOnlyWhenAFillWentOutAndEachOtherWentOutOrWasRefused) {
  enum class Send { Out, Nothing };
  struct Case {
    const char* name;
    bool sendCloses;
    bool sheetOnce;     // the question is asked once only
    bool refusesAll;    // every fill refused in words
    Send sampleSend;    // what the sample's send does when not refused
    std::size_t sends;  // how often the send was tapped
    bool unsent;
  };
  const std::vector<Case> cases = {
      {"the send closes the form, and the sheet comes once", true, true, false, Send::Out, 1, true},
      {"the send closes the form, which the sheet's answer opens again", true, false, false, Send::Out, 6, false},
      {"the send refuses a reason that shows nothing", false, false, false, Send::Out, 6, false},
      {"the send refuses every reason in words", false, false, true, Send::Out, 6, true},
      {"the send of the sample does nothing at all", false, false, false, Send::Nothing, 6, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto home = make<HomeScreen>("问题");
    auto navigation = host(home);
    std::vector<std::string> sent;
    auto answers = std::make_shared<SheetAnswers>();
    answers->onButton = [&](const std::string& button) {
      if (button != "其他理由") return;
      auto form = make<FormScreen>("举报");
      auto reason = ui::TextView::create({20, 250, 300, 80});
      form->view()->addSubview(reason);
      add(form, "提交", [&, weak = std::weak_ptr<ui::TextView>(reason), view = std::weak_ptr<ui::View>(form->view())] {
        const std::string text = weak.lock()->text();
        sent.push_back(text);
        if (c.refusesAll ||
            (!c.sendCloses && (exploration::showsNothing(text) || base::text::utf16Length(text) > 200)))
          return showBriefly(view.lock(), "请填写举报理由");
        if (text == "糖尿病" && c.sampleSend == Send::Nothing) return;
        goOut();
        if (c.sendCloses) navigation->popViewControllerAnimated(false);
      });
      add(form, "取消", [&] { navigation->popViewControllerAnimated(false); });
      navigation->pushViewController(form, false);
    };
    int asked = 0;
    add(home, "举报", [&] {
      if (c.sheetOnce && asked++ > 0) return;
      ui::ActionSheet::create("", answers, "取消", "", {"其他理由"})->showInView(home->view());
    });

    const auto explorer = explore();
    EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
    ASSERT_EQ(sent.size(), c.sends) << ::testing::PrintToString(sent).substr(0, 300);
    EXPECT_EQ(sent.front(), "");
    EXPECT_EQ(sent.back(), c.sheetOnce ? "" : "糖尿病");
    std::vector<std::string> unsent;
    for (const auto& [form, walk] : explorer->unsentForms()) unsent.push_back(form);
    EXPECT_EQ(unsent, c.unsent ? std::vector<std::string>{"FormScreen|HomeScreen|举报"} : std::vector<std::string>{});
  }
}

// A form counts as sent only when the service took what it sent: a request its reply refuses
// ("旧密码错误") is no send, and the form is listed unsent with the service's words. A send that
// reads first (the doctor's own posts, to know a post of his again) and then posts what was typed
// is judged by the post, the request that carries it, not by the read.
TEST_F(ExplorerTest, AFormIsSentOnlyWhenTheServiceTookIt) {
  struct Case {
    const char* name;
    bool readsFirst;  // the send reads the doctor's own posts before it posts what was typed
    bool taken;
    std::string why;  // "" when sent
  };
  const std::string refused =
      "nothing was taken; as it stands, blanks, pasted blanks, drawn blanks: refused in words: \"请输入内容\"; "
      "5,000 characters, its sample: refused by the service in words: \"旧密码错误\"";
  const std::vector<Case> cases = {
      {"taken", false, true, ""},
      {"refused by the service", false, false, refused},
      {"its read taken first, then the post", true, true, ""},
      {"its read taken first, the post refused", true, false, refused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto home = make<HomeScreen>("首页");
    auto navigation = host(home);
    int asked = 0;
    add(home, "写", [&] {
      auto form = make<FormScreen>("写");
      auto field = ui::TextField::create({20, 100, 300, 40});
      form->view()->addSubview(field);
      add(form, "保存", [&, weak = std::weak_ptr<ui::TextField>(field), view = std::weak_ptr<ui::View>(form->view())] {
        const std::string typed = weak.lock()->text();
        if (exploration::showsNothing(typed)) return showBriefly(view.lock(), "请输入内容");
        ++asked;
        if (!c.readsFirst) return goOut(c.taken);
        net::Request read;
        read.url = service->url("taken");
        read.timeout = 5;
        net::HttpClient::Callbacks then;
        then.completion = [&c, typed](const net::Response&, const std::optional<net::Error>&) {
          net::Request post;
          post.method = "POST";
          post.url = service->url(c.taken ? "taken" : "refused");
          post.body = net::form::encode(net::form::Pairs{{"content", typed}});
          post.timeout = 5;
          net::HttpClient::shared().start(std::move(post), {});
        };
        net::HttpClient::shared().start(std::move(read), std::move(then));
      });
      navigation->pushViewController(form, false);
    });

    const auto explorer = explore();
    EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
    EXPECT_GE(asked, 1);
    expectSentOrWhy(*explorer, "FormScreen|HomeScreen|写", c.why);
  }
}

// A form with a send of its own ("绑定") is judged by it, never by a helper beside one of its
// fields: the code a button beside the phone asks for is taken, the binding refused, and the form
// is not sent.
TEST_F(ExplorerTest, AFormIsJudgedByItsOwnSendNotByAHelperBesideAField) {
  auto home = make<HomeScreen>("账号");
  auto navigation = host(home);
  int bindings = 0;
  add(home, "更换手机号", [&] {
    auto form = make<FormScreen>("绑定手机号");
    auto phoneRow = ui::View::create({0, 80, 375, 44});
    auto phone = ui::TextField::create({20, 2, 220, 40});
    phone->setPlaceholder("请输入手机号");
    phoneRow->addSubview(phone);
    auto code = ui::Button::create(ui::Button::Type::Custom, {250, 2, 110, 40});
    code->setTitle("获取验证码");
    code->addAction([](ui::Control&) { goOut(true); }, ui::Control::TouchUpInside);
    phoneRow->addSubview(code);
    form->view()->addSubview(phoneRow);
    auto codeRow = ui::View::create({0, 130, 375, 44});
    auto codeField = ui::TextField::create({20, 2, 220, 40});
    codeField->setPlaceholder("请输入验证码");
    codeRow->addSubview(codeField);
    form->view()->addSubview(codeRow);
    auto bind = ui::Button::create(ui::Button::Type::Custom, {20, 200, 335, 40});
    bind->setTitle("绑定");
    bind->addAction([&, input = std::weak_ptr<ui::TextField>(phone), view = std::weak_ptr<ui::View>(form->view())](
                        ui::Control&) {
      if (exploration::showsNothing(input.lock()->text())) return showBriefly(view.lock(), "请输入手机号");
      ++bindings;
      goOut(false);
    }, ui::Control::TouchUpInside);
    form->view()->addSubview(bind);
    navigation->pushViewController(form, false);
  });

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_EQ(bindings, 1) << "the sample went by the form's own send";
  expectSentOrWhy(*explorer, "FormScreen|HomeScreen|更换手机号",
                  "nothing was taken; as it stands: refused in words: \"请输入手机号\"; its sample: refused by the "
                  "service in words: \"旧密码错误\"");
}

// A screen below a page that hands it a term: with `searches`, it asks the service for what the
// term finds each time it comes back, as a list reloads with its search conditions.
struct ConditionsScreen : ui::ViewController {
  bool searches = false;
  std::string term;
  void viewWillAppear(bool animated) override {
    ui::ViewController::viewWillAppear(animated);
    if (!searches || term.empty()) return;
    net::Request request;
    request.url = service->url("taken") + "?" + net::form::encode(net::form::Pairs{{"title", term}});
    request.timeout = 5;
    net::HttpClient::shared().start(std::move(request), {});
  }
};

// A page that hands what was typed back to the screen below and closes sends nothing itself:
// the text is taken there, not refused. Where that screen then asks the service with it (a
// search it makes as it comes back), that request carries the form's purpose, and the form is
// sent once the service takes it.
TEST_F(ExplorerTest, ATextHandedBackToTheScreenBelowIsTakenThereNotRefused) {
  struct Case {
    const char* name;
    bool searches;  // the screen below searches with the text as it comes back
    bool shows;     // the screen below shows the text
    bool applies;   // the screen below sends the text with its own application
    std::string why;  // "" when sent
  };
  const std::vector<Case> cases = {
      {"kept by the screen below for its own form", false, true, false,
       "nothing was taken; as it stands, blanks, pasted blanks, drawn blanks: refused in words: \"请输入内容\"; "
       "5,000 characters, its sample: its send closing it with nothing sent, the text handed back to "
       "ConditionsScreen"},
      {"searched by the screen below as it comes back", true, true, false, ""},
      {"kept out of sight and sent with the screen's own application", false, false, true, ""},
      {"kept out of sight and never sent", false, false, false,
       "nothing was taken; as it stands, blanks, pasted blanks, drawn blanks: refused in words: \"请输入内容\"; "
       "5,000 characters, its sample: refused, its send closing it with nothing sent"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto home = make<ConditionsScreen>("文献");
    home->searches = c.searches;
    auto navigation = host(home);
    auto value = ui::Label::create({20, 400, 335, 40});
    home->view()->addSubview(value);
    // Tapped first, before the condition is set: refused in an alert, and tapped again once the
    // condition came back from its page.
    if (c.applies)
      add(home, "申请开通", [&, weak = std::weak_ptr<ConditionsScreen>(home)] {
        const std::string term = weak.lock()->term;
        if (term.empty()) return ui::AlertView::create("提示", "请完善您的设置！", {}, "确定", {})->show();
        goOut(true, {{"range", term}});
      });
    add(home, "检索条件", [&, weak = std::weak_ptr<ConditionsScreen>(home), label = std::weak_ptr<ui::Label>(value)] {
      auto form = make<FormScreen>("检索条件");
      auto field = ui::TextField::create({20, 300, 335, 40});
      form->view()->addSubview(field);
      add(form, "保存", [&, weak, label, input = std::weak_ptr<ui::TextField>(field),
                         view = std::weak_ptr<ui::View>(form->view())] {
        const std::string typed = input.lock()->text();
        if (exploration::showsNothing(typed)) return showBriefly(view.lock(), "请输入内容");
        if (c.shows) label.lock()->setText(typed);
        weak.lock()->term = typed;
        navigation->popViewControllerAnimated(false);
      });
      navigation->pushViewController(form, false);
    });

    const auto explorer = explore();
    EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
    expectSentOrWhy(*explorer, "FormScreen|ConditionsScreen|检索条件", c.why);
  }
}

// A screen that reloads what it shows each time it appears, as the circle's do; the service
// takes each reload.
struct ReloadingScreen : ui::ViewController {
  int reloads = 0;
  void viewWillAppear(bool animated) override {
    ui::ViewController::viewWillAppear(animated);
    ++reloads;
    goOut(true);
  }
};

// A form's send is judged by the requests its own action made, however late they start (a
// moment after the tap, from the answer of another), never by what the screens do meanwhile: a
// log-in laid over a screen that reloads as the log-in closes, refused, is no log-in taken, and a
// control beside the inputs that only closes the form sent nothing.
TEST_F(ExplorerTest, ASendIsJudgedByTheRequestsItsOwnActionMade) {
  enum class Action { Refused, TakenLater, Closes };
  struct Case {
    const char* name;
    Action action;
    std::string why;  // "" when sent
  };
  const std::vector<Case> cases = {
      {"refused, the screen under it reloading as it closes", Action::Refused,
       "nothing was taken; as it stands, blanks, pasted blanks, drawn blanks: refused in words: \"请输入手机号\"; "
       "5,000 characters, its sample: refused by the service in words: \"旧密码错误\""},
      {"taken a moment after the tap", Action::TakenLater, ""},
      {"closing the form with nothing sent", Action::Closes,
       "nothing was taken; as it stands, blanks, pasted blanks, drawn blanks: refused in words: \"请输入手机号\"; "
       "5,000 characters, its sample: refused, its send closing it with nothing sent"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto under = make<ReloadingScreen>("医圈");
    host(under);
    add(under, "点赞", [&, weak = std::weak_ptr<ReloadingScreen>(under)] {
      auto form = make<FormScreen>("登录");
      auto field = ui::TextField::create({20, 300, 300, 40});
      form->view()->addSubview(field);
      add(form, "登录", [&, weak, input = std::weak_ptr<ui::TextField>(field), view = std::weak_ptr<ui::View>(form->view())] {
        if (exploration::showsNothing(input.lock()->text())) return showBriefly(view.lock(), "请输入手机号");
        switch (c.action) {
          // The screen under it reloads first, as it comes back; the log-in goes once it has.
          case Action::Refused: return weak.lock()->dismissViewControllerAnimated(true, [] { goOut(false); });
          case Action::TakenLater:
            base::dispatch::after(0.3, [] { goOut(true); });
            return;
          case Action::Closes: return weak.lock()->dismissViewControllerAnimated(true);
        }
      });
      add(form, "关闭", [weak] { weak.lock()->dismissViewControllerAnimated(true); });
      weak.lock()->presentViewController(form, true);
    });

    const auto explorer = explore();
    EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
    EXPECT_GE(under->reloads, 2) << "the screen under the form reloaded as it came back";
    expectSentOrWhy(*explorer, "FormScreen|ReloadingScreen|点赞", c.why);
  }
}

// A form that asks for the account's own password, by its placeholder ("请输入旧密码") or by the
// words of the panel it stands in ("输入账号密码"), is filled with the password the walk logged in
// with; once the service took a change of it, with the new one.
TEST_F(ExplorerTest, AFormAskingForTheAccountsOwnPasswordGetsThePasswordTheWalkKnows) {
  std::string password = "demo1234";
  std::vector<std::string> olds, exchanges;
  auto home = make<HomeScreen>("账号与安全");
  auto navigation = host(home);
  add(home, "修改密码", [&] {
    auto form = make<FormScreen>("修改密码");
    const auto fields = passwordFields(*form);
    add(form, "确定", [&, fields, view = std::weak_ptr<ui::View>(form->view())] {
      const std::string old = fields[0].lock()->text(), fresh = fields[1].lock()->text();
      if (old.empty() || fresh.empty()) return showBriefly(view.lock(), "请输入旧密码");
      if (old == fresh) return showBriefly(view.lock(), "新旧密码不能相同");
      const bool taken = old == password;
      olds.push_back(taken ? "the password" : old);
      if (taken) password = fresh;
      goOut(taken);
    });
    navigation->pushViewController(form, false);
  });
  // The exchange's panel: a title over a box holding an input without a placeholder.
  add(home, "兑换积分", [&] {
    auto form = make<FormScreen>("兑换");
    auto panel = ui::View::create({0, 200, 375, 200});
    auto title = ui::Label::create({80, 10, 200, 22});
    title->setText("输入账号密码");
    panel->addSubview(title);
    auto box = ui::View::create({16, 60, 343, 50});
    auto field = ui::TextField::create({10, 10, 300, 27});
    field->setSecureTextEntry(true);
    box->addSubview(field);
    panel->addSubview(box);
    form->view()->addSubview(panel);
    add(form, "提交", [&, weak = std::weak_ptr<ui::TextField>(field), view = std::weak_ptr<ui::View>(form->view())] {
      const std::string typed = weak.lock()->text();
      if (typed.empty()) return showBriefly(view.lock(), "请输入密码");
      exchanges.push_back(typed == password ? "the password" : typed);
      goOut(typed == password);
    });
    navigation->pushViewController(form, false);
  });

  Explorer::Options options;
  options.user = "13800000000";
  options.password = "demo1234";
  const auto explorer = explore(options);
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_TRUE(explorer->unsentForms().empty()) << ::testing::PrintToString(explorer->unsentForms());
  // Each typed the account's password as it stood then; the change was taken.
  EXPECT_EQ(olds, std::vector<std::string>{"the password"});
  EXPECT_NE(password, "demo1234");
  ASSERT_FALSE(exchanges.empty());
  EXPECT_EQ(exchanges, std::vector<std::string>(exchanges.size(), "the password"));
}

// A card a row lays over the window (a share's note to a colleague) is a form: its fills go
// out, each typed into the note before its "发送", the card raised again by the row for each;
// only the first goes with the note as it stands, empty.
TEST_F(ExplorerTest, ACardsNoteIsFilledBeforeEachSendButTheFirst) {
  auto list = make<ListScreen>("选择好友");
  auto navigation = host(list);
  // Two kinds of row: the second holds a button of its own, so it is tried too once the first
  // has raised the card for each fill.
  struct TwoKinds : EditableRows {
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
      auto cell = EditableRows::cellForRowAtIndexPath(table, path);
      if (path.row == 1 && cell->contentView()->subviews().size() < 2) {
        auto follow = ui::Button::create(ui::Button::Type::Custom, {300, 5, 60, 30});
        follow->setTitle("关注");
        cell->contentView()->addSubview(follow);
      }
      return cell;
    }
  };
  auto rows = std::make_shared<TwoKinds>();
  rows->rows = {"张三", "李四"};
  rows->editable = false;
  std::vector<std::string> notes;
  // One card, shown by a pick, put away by its buttons.
  auto card = ui::View::create({0, 0, 375, 667});
  card->setBackgroundColor(ui::Color::white(0, 0.4));
  card->setHidden(true);
  auto note = ui::TextView::create({40, 250, 295, 80});
  card->addSubview(note);
  auto send = ui::Button::create(ui::Button::Type::Custom, {200, 350, 100, 40});
  send->setTitle("发送");
  send->addAction([&](ui::Control&) {
    notes.push_back(note->text());
    goOut();
    card->setHidden(true);
  }, ui::Control::TouchUpInside);
  auto cancel = ui::Button::create(ui::Button::Type::Custom, {60, 350, 100, 40});
  cancel->setTitle("取消");
  cancel->addAction([&](ui::Control&) { card->setHidden(true); }, ui::Control::TouchUpInside);
  card->addSubview(send);
  card->addSubview(cancel);
  navigation->view()->addSubview(card);
  rows->onPick = [&](const std::string&) {
    note->setText("");
    card->setHidden(false);
    navigation->view()->bringSubviewToFront(card);
  };
  showRows(*list, rows, {0, 64, 375, 300});

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  ASSERT_EQ(notes.size(), 6u) << ::testing::PrintToString(notes).substr(0, 300);
  EXPECT_EQ(notes.front(), "") << "the empty fill, first";
  EXPECT_EQ(std::count(notes.begin(), notes.end(), std::string()), 1) << ::testing::PrintToString(notes).substr(0, 300);
  EXPECT_EQ(notes[1], "  \n");
  EXPECT_EQ(base::text::utf16Length(notes[4]), 5000u);
  EXPECT_EQ(notes.back(), "糖尿病");
  EXPECT_TRUE(explorer->unsentForms().empty());
}

// A share to a colleague: the share sheet's "名片夹" opens the chooser, whose search is a form
// of its own; a colleague's row lays the card over the window, and the card's "发送" shares and
// leaves the chooser whatever the note holds. The card's note is a form of its own: each of its
// fills is typed before a "发送" (only the first goes with the note empty, as every form's first
// does), the sheet's button and the row pressed again while fills are due, and none of them goes
// into the search.
TEST_F(ExplorerTest, AShareCardsNoteIsItsOwnFormFilledBeforeEachSendThoughTheSendLeavesTheChooser) {
  auto home = make<HomeScreen>("资讯");
  auto navigation = host(home);
  std::vector<std::string> notes, searches;
  std::vector<std::string> shares;
  // The card: laid over the window by a row, taken away with the chooser by its send.
  auto card = ui::View::create({0, 0, 375, 667});
  card->setBackgroundColor(ui::Color::white(0, 0.4));
  card->setHidden(true);
  auto content = ui::View::create({40, 200, 295, 200});
  content->setBackgroundColor(ui::Color::whiteColor());
  card->addSubview(content);
  auto note = ui::TextView::create({10, 10, 275, 80});
  content->addSubview(note);
  auto send = ui::Button::create(ui::Button::Type::Custom, {160, 140, 100, 40});
  send->setTitle("发送");
  auto cancel = ui::Button::create(ui::Button::Type::Custom, {30, 140, 100, 40});
  cancel->setTitle("取消");
  content->addSubview(send);
  content->addSubview(cancel);
  send->addAction([&](ui::Control&) {
    notes.push_back(note->text());
    goOut();
    card->setHidden(true);
    navigation->popViewControllerAnimated(false);
  }, ui::Control::TouchUpInside);
  cancel->addAction([&](ui::Control&) { card->setHidden(true); }, ui::Control::TouchUpInside);
  navigation->view()->addSubview(card);
  // The chooser: a search line above the colleagues.
  struct Search : ui::TextFieldDelegate {
    std::vector<std::string>* searched = nullptr;
    bool textFieldShouldReturn(ui::TextField& field) override {
      searched->push_back(field.text());
      goOut();
      return false;
    }
  };
  auto searchDelegate = std::make_shared<Search>();
  searchDelegate->searched = &searches;
  std::vector<std::shared_ptr<EditableRows>> kept;  // each chooser's rows, held as its screen would
  auto openChooser = [&] {
    auto chooser = make<ListScreen>("选择联系人");
    auto search = ui::TextField::create({10, 70, 355, 30});
    search->setPlaceholder("搜索");
    search->setReturnKeyType(ui::ReturnKeyType::Search);
    search->setDelegate(searchDelegate);
    chooser->view()->addSubview(search);
    auto rows = std::make_shared<EditableRows>();
    rows->rows = {"王芳", "李明"};
    rows->editable = false;
    rows->onPick = [&](const std::string& colleague) {
      shares.push_back(colleague);
      note->setText("");
      card->setHidden(false);
      navigation->view()->bringSubviewToFront(card);
    };
    showRows(*chooser, rows, {0, 110, 375, 300});
    kept.push_back(rows);
    navigation->pushViewController(chooser, false);
  };
  // The share sheet over the screen, gone once one of its buttons is pressed.
  auto sheet = ui::View::create(home->view()->bounds());
  sheet->setBackgroundColor(ui::Color::whiteColor());
  sheet->setHidden(true);
  home->view()->addSubview(sheet);
  for (const char* title : {"名片夹", "收藏"}) {
    auto item = ui::Button::create(ui::Button::Type::Custom, {20, 80 + 50.0 * sheet->subviews().size(), 200, 40});
    item->setTitle(title);
    item->addAction([&, title, weak = std::weak_ptr<ui::View>(sheet)](ui::Control&) {
      weak.lock()->setHidden(true);
      if (std::string(title) == "名片夹") openChooser();
    }, ui::Control::TouchUpInside);
    sheet->addSubview(item);
  }
  auto share = ui::BarButtonItem::create("分享");
  share->addAction([weak = std::weak_ptr<ui::View>(sheet)](ui::BarButtonItem&) {
    if (auto shown = weak.lock()) shown->setHidden(!shown->isHidden());
  });
  home->navigationItem()->setRightBarButtonItem(share);

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  const std::string all = ::testing::PrintToString(notes).substr(0, 300);
  ASSERT_GE(notes.size(), 6u) << all;
  EXPECT_EQ(notes.front(), "") << "the empty fill, first";
  EXPECT_EQ(std::count(notes.begin(), notes.end(), std::string()), 1) << all;
  EXPECT_EQ(notes[1], "  \n");
  EXPECT_EQ(base::text::utf16Length(notes[4]), 5000u);
  EXPECT_EQ(notes[5], "糖尿病");
  EXPECT_EQ(notes.size(), 6u) << all;
  EXPECT_EQ(shares, std::vector<std::string>(notes.size(), "王芳")) << "the row raised the card for each";
  EXPECT_TRUE(searches.empty()) << "none of the card's fills went into the search";
  EXPECT_TRUE(explorer->unsentForms().empty());
}

// A form's send tapped outside its fills goes with what a user writes, never bare: a reply box
// raised by "回复" on a second post, whose form the first post's box has done, is walked as a
// panel of controls, and its "发送" gets the sample typed first. On a screen where nothing is
// typed (a number invited by text message), its send still goes as it stands.
TEST_F(ExplorerTest, ASendTappedOutsideItsFormsFillsGetsTheSampleFirst) {
  struct Case {
    const char* name;
    const char* title;
    std::size_t sends;
    std::size_t empty;
  };
  const std::vector<Case> cases = {
      {"a reply box on a second post", "帖子", 7, 1},
      {"where nothing is typed", "手机号码添加患者", 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto home = make<HomeScreen>("帖子");
    auto navigation = host(home);
    std::vector<std::string> replies;
    auto rows = std::make_shared<EditableRows>();
    rows->rows = {"第一帖", "第二帖"};
    rows->editable = false;
    std::vector<std::shared_ptr<ui::View>> boxes;
    rows->onPick = [&](const std::string& post) {
      auto detail = make<DetailScreen>(std::string(c.title) + post);
      if (std::string(c.title) != "帖子") detail->setTitle(c.title);
      auto box = ui::View::create({0, 0, 375, 667});
      box->setBackgroundColor(ui::Color::white(0, 0.4));
      box->setHidden(true);
      auto strip = ui::View::create({0, 500, 375, 60});
      strip->setBackgroundColor(ui::Color::whiteColor());
      box->addSubview(strip);
      auto field = ui::TextField::create({10, 10, 260, 40});
      strip->addSubview(field);
      auto send = ui::Button::create(ui::Button::Type::Custom, {280, 10, 80, 40});
      send->setTitle("发送");
      send->addAction([&replies, weakField = std::weak_ptr<ui::TextField>(field),
                       weakBox = std::weak_ptr<ui::View>(box)](ui::Control&) {
        replies.push_back(weakField.lock()->text());
        goOut();
        weakField.lock()->setText("");
        weakBox.lock()->setHidden(true);
      }, ui::Control::TouchUpInside);
      strip->addSubview(send);
      add(detail, "回复", [weakBox = std::weak_ptr<ui::View>(box)] { weakBox.lock()->setHidden(false); });
      detail->view()->addSubview(box);
      boxes.push_back(box);
      navigation->pushViewController(detail, false);
    };
    showRows(*home, rows, {0, 64, 375, 300});

    const auto explorer = explore();
    EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
    const std::string all = ::testing::PrintToString(replies).substr(0, 300);
    EXPECT_EQ(replies.size(), c.sends) << all;
    EXPECT_EQ(static_cast<std::size_t>(std::count(replies.begin(), replies.end(), std::string())), c.empty) << all;
    if (c.empty == 1) {
      EXPECT_EQ(replies.back(), "糖尿病") << all;
    }
  }
}

// A log-in laid over a post that a visitor touches holds the password remembered from a reset;
// its "登录", tapped on a second post once the form's fills are done, goes with the form's own
// sample typed into each of its inputs, the remembered password typed over: it logs nobody in.
TEST_F(ExplorerTest, ASendTappedOutsideItsFormsFillsTypesOverWhatAnEarlierWalkLeft) {
  auto home = make<HomeScreen>("帖子");
  auto navigation = host(home);
  std::vector<std::pair<std::string, std::string>> tries;
  bool loggedIn = false;
  auto rows = std::make_shared<EditableRows>();
  rows->rows = {"第一帖", "第二帖"};
  rows->editable = false;
  rows->onPick = [&](const std::string& post) {
    auto detail = make<DetailScreen>(post + "详情");
    auto panel = ui::View::create({0, 0, 375, 667});
    panel->setBackgroundColor(ui::Color::whiteColor());
    panel->setHidden(true);
    auto form = ui::View::create({0, 200, 375, 200});
    panel->addSubview(form);
    auto phone = ui::TextField::create({10, 10, 355, 40});
    phone->setPlaceholder("请输入手机号");
    auto password = ui::TextField::create({10, 60, 355, 40});
    password->setSecureTextEntry(true);
    form->addSubview(phone);
    form->addSubview(password);
    auto login = ui::Button::create(ui::Button::Type::Custom, {10, 120, 160, 40});
    login->setTitle("登录");
    login->addAction([&, weakPhone = std::weak_ptr<ui::TextField>(phone),
                      weakPassword = std::weak_ptr<ui::TextField>(password)](ui::Control&) {
      tries.emplace_back(weakPhone.lock()->text(), weakPassword.lock()->text());
      goOut();
      if (tries.back().first == "13800000001" && tries.back().second == "demo1234") loggedIn = true;
    }, ui::Control::TouchUpInside);
    form->addSubview(login);
    auto close = ui::Button::create(ui::Button::Type::Custom, {200, 120, 160, 40});
    close->setTitle("关闭");
    close->addAction([weakPanel = std::weak_ptr<ui::View>(panel)](ui::Control&) { weakPanel.lock()->setHidden(true); },
                     ui::Control::TouchUpInside);
    form->addSubview(close);
    add(detail, "评论", [weakPanel = std::weak_ptr<ui::View>(panel), weakPhone = std::weak_ptr<ui::TextField>(phone),
                       weakPassword = std::weak_ptr<ui::TextField>(password)] {
      weakPhone.lock()->setText("");
      weakPassword.lock()->setText("demo1234");
      weakPanel.lock()->setHidden(false);
    });
    detail->view()->addSubview(panel);
    navigation->pushViewController(detail, false);
  };
  showRows(*home, rows, {0, 64, 375, 300});

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_GE(tries.size(), 3u) << "the empty fill and the sample on the first post, the sample on the second";
  EXPECT_EQ(tries.back().first, "13800000001");
  EXPECT_NE(tries.back().second, "demo1234");
  EXPECT_FALSE(loggedIn) << ::testing::PrintToString(tries);
}

// The page of a service open already shows its fields disabled, with nothing to send: no form,
// neither typed into nor reached unsent.
TEST_F(ExplorerTest, AScreenWhoseInputsTakeNoTextIsNoForm) {
  auto home = make<HomeScreen>("服务");
  auto navigation = host(home);
  std::vector<std::shared_ptr<ui::TextField>> fields;
  add(home, "电话服务", [&] {
    auto page = make<FormScreen>("电话服务");
    for (int i = 0; i < 3; ++i) {
      auto field = ui::TextField::create({20, 250 + 50.0 * i, 300, 40});
      field->setText("30");
      field->setEnabled(false);
      page->view()->addSubview(field);
      fields.push_back(field);
    }
    navigation->pushViewController(page, false);
  });

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_TRUE(explorer->kinds().count("FormScreen"));
  EXPECT_TRUE(explorer->unsentForms().empty());
  for (const auto& field : fields) EXPECT_EQ(field->text(), "30");
}

// The blanks drawn for a form are characters that show nothing, of every kind: white space,
// the default-ignorable code points and the characters drawn as an empty glyph, as Unicode's
// properties tell them rather than a list; the same seed draws the same, another seed others,
// and a single line is given no line break.
TEST_F(ExplorerTest, TheBlanksDrawnComeFromAllThatShowsNothingBySeed) {
  // The Hangul fillers are default-ignorable; only the braille blank stands beside the properties
  // and what is no graphic character (general category C, Zl, Zp).
  auto inClass = [](UChar32 point) {
    const auto category = u_charType(point);
    const bool graphic = category != U_CONTROL_CHAR && category != U_FORMAT_CHAR && category != U_PRIVATE_USE_CHAR &&
                         category != U_UNASSIGNED && category != U_SURROGATE && category != U_LINE_SEPARATOR &&
                         category != U_PARAGRAPH_SEPARATOR;
    return u_hasBinaryProperty(point, UCHAR_WHITE_SPACE) || u_hasBinaryProperty(point, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
           point == 0x2800 || !graphic;
  };
  auto points = [](const std::string& text) {
    std::vector<UChar32> out;
    for (int32_t at = 0; at < static_cast<int32_t>(text.size());) {
      UChar32 point = 0;
      U8_NEXT(text.data(), at, static_cast<int32_t>(text.size()), point);
      out.push_back(point);
    }
    return out;
  };
  const std::set<UChar32> listedBefore = {' ', '\n', 0x3000, 0x200B, 0x200C, 0x200D, 0x2060, 0xFEFF};
  std::set<std::string> drawn;
  std::set<UChar32> met;
  for (std::uint64_t seed = 0; seed < 200; ++seed)
    for (const bool multiline : {false, true}) {
      const std::string blank = Explorer::drawnBlank(seed, "FormScreen|HomeScreen|新建", 0, multiline);
      EXPECT_EQ(blank, Explorer::drawnBlank(seed, "FormScreen|HomeScreen|新建", 0, multiline));
      EXPECT_TRUE(exploration::showsNothing(blank));
      const auto each = points(blank);
      EXPECT_EQ(each.size(), 3u);
      for (const UChar32 point : each) {
        EXPECT_TRUE(inClass(point)) << std::hex << point;
        const auto lineBreak = u_getIntPropertyValue(point, UCHAR_LINE_BREAK);
        const bool breaks = lineBreak == U_LB_MANDATORY_BREAK || lineBreak == U_LB_LINE_FEED ||
                            lineBreak == U_LB_CARRIAGE_RETURN || lineBreak == U_LB_NEXT_LINE;
        EXPECT_FALSE(breaks && !multiline) << std::hex << point;
        met.insert(point);
      }
      drawn.insert(blank);
    }
  EXPECT_GT(drawn.size(), 190u) << "each seed draws its own";
  for (const UChar32 filler : {0x3164, 0x2800, 0x115F, 0x1160, 0xFFA0, 0x00AD, 0x200E, 0x200F})
    EXPECT_TRUE(met.count(filler)) << std::hex << filler;
  // Of each kind of what is no graphic character outside the properties, some are drawn.
  for (const auto category : {U_CONTROL_CHAR, U_FORMAT_CHAR, U_PRIVATE_USE_CHAR, U_UNASSIGNED})
    EXPECT_TRUE(std::any_of(met.begin(), met.end(), [&](UChar32 point) {
      return u_charType(point) == category && !u_hasBinaryProperty(point, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) &&
             !u_hasBinaryProperty(point, UCHAR_WHITE_SPACE);
    })) << category;
  EXPECT_FALSE(met.count(0)) << "no NUL";
  EXPECT_GT(std::count_if(met.begin(), met.end(), [&](UChar32 point) { return !listedBefore.count(point); }), 50);
}

// What the rows are read by: a text shows nothing when each of its characters is white space,
// default-ignorable or drawn as an empty glyph; one character that shows is enough.
TEST_F(ExplorerTest, ARowShowsNothingByUnicodesPropertiesNotAList) {
  for (const std::string blank : {"\u3164\u3164\u3164", "\u200E\u200F", "\u00AD\u00AD", "\u2800\u2800\u2800",
                                  "\u115F\u1160\uFFA0", "\u034F\u180E", "\uFE0F", "\U000E0020\U000E007F", " \t\n",
                                  "\u3000\u200B\uFEFF", "\u2028\u0085", "\u0001\u001F\u007F", "\u0080\u009F",
                                  "\uFFF9\uFFFA\uFFFB", "\U00013430\U00013438", "\uE000", "\u0378"})
    EXPECT_TRUE(exploration::showsNothing(blank)) << ui::InspectorLine::quote(blank);
  for (const std::string shown : {"a", "\u3164a", "糖\u200B", "\u00B7", "\u2801", "\xE3\x85", "\u0001a", "\uFFFC"})
    EXPECT_FALSE(exploration::showsNothing(shown)) << ui::InspectorLine::quote(shown);
}

namespace {

// A form of one text view and a save button: the save refuses with `refusal` (a brief message)
// what `keeps` does not keep, and sends the rest; each text saved is kept in `saved`.
struct RuledForm {
  std::vector<std::string> saved;
  std::function<bool(const std::string&)> keeps;
  std::string refusal;

  void open(ui::NavigationController& navigation) {
    auto form = std::make_shared<FormScreen>();
    form->setTitle("资料");
    form->view()->setBackgroundColor(ui::Color::whiteColor());
    auto text = ui::TextView::create({20, 100, 300, 80});
    form->view()->addSubview(text);
    auto save = ui::Button::create(ui::Button::Type::Custom, {20, 300, 200, 40});
    save->setTitle("保存");
    save->addAction(
        [this, weak = std::weak_ptr<ui::TextView>(text), view = std::weak_ptr<ui::View>(form->view())](ui::Control&) {
          const std::string typed = weak.lock()->text();
          if (!keeps(typed)) return showBriefly(view.lock(), refusal);
          saved.push_back(typed);
          goOut();
        },
        ui::Control::TouchUpInside);
    form->view()->addSubview(save);
    navigation.pushViewController(form, false);
  }
};

bool allHan(const std::string& text) {
  bool han = !text.empty();
  for (std::int32_t at = 0; at < static_cast<std::int32_t>(text.size());) {
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), at, static_cast<std::int32_t>(text.size()), c);
    UErrorCode error = U_ZERO_ERROR;
    han = han && uscript_getScript(c, &error) == USCRIPT_HAN;
  }
  return han;
}

}  // namespace

// A refusal that states a rule (a length, the kinds of character it takes) is read as a user
// reads it: the sample goes again keeping it, and the form is sent. A rule the sample already
// keeps, or one that states nothing, sends nothing further.
TEST_F(ExplorerTest, ASampleGoesAgainKeepingTheRuleItsRefusalStates) {
  struct Case {
    const char* refusal;
    std::function<bool(const std::string&)> keeps;
    std::function<bool(const std::string&)> sample;  // what the sample that went out is
  };
  auto length = [](const std::string& text) { return base::text::utf16Length(text); };
  const std::vector<Case> cases = {
      {"请输入20~200个字", [&](const std::string& t) { return length(t) >= 20 && length(t) <= 200; },
       [&](const std::string& t) { return length(t) == 20 && allHan(t); }},
      {"请输入20-50个汉字！", [&](const std::string& t) { return length(t) >= 20 && length(t) <= 50 && allHan(t); },
       [&](const std::string& t) { return length(t) == 20; }},
      {"个人简介不能少于10字", [&](const std::string& t) { return length(t) >= 10 && length(t) < 5000; },
       [&](const std::string& t) { return length(t) == 10; }},
      {"请输入6~16位字母、数字", [&](const std::string& t) {
         return length(t) >= 6 && length(t) <= 16 &&
                std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isalnum(c); });
       },
       [&](const std::string& t) { return t == "Abc123"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal);
    auto home = make<HomeScreen>("我的");
    auto navigation = host(home);
    RuledForm form;
    form.refusal = c.refusal;
    form.keeps = c.keeps;
    add(home, "个人简介", [&] { form.open(*navigation); });

    const auto explorer = explore();
    EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
    EXPECT_TRUE(explorer->unsentForms().empty()) << ::testing::PrintToString(explorer->unsentForms());
    ASSERT_EQ(form.saved.size(), 1u) << ::testing::PrintToString(form.saved);
    EXPECT_TRUE(c.sample(form.saved.front())) << form.saved.front();
  }
}

// A sample the service cannot take for what it is goes as one it takes: a phone to bind that the
// refusal says an account holds (his own or another's) goes again as one nobody holds, and a
// count of places (名额, 人数) is a number from the first, never words.
TEST_F(ExplorerTest, APhoneRefusedAsHeldGoesAgainFreeAndACountOfPlacesIsANumber) {
  const struct {
    const char* placeholder;
    const char* send;
    const char* refusal;
    std::function<bool(const std::string&)> takes;
    const char* sample;
  } cases[] = {
      {"请输入手机号码", "绑定", "该手机号已被绑定",
       [](const std::string& t) { return t.size() == 11 && t != "13800000001"; }, "13912345670"},
      {"请输入手机号码", "绑定", "该手机号已是您绑定的手机号",
       [](const std::string& t) { return t.size() == 11 && t != "13800000001"; }, "13912345670"},
      {"请输入名额", "保存", "参数错误",
       [](const std::string& t) { return !t.empty() && std::all_of(t.begin(), t.end(), ::isdigit); }, "30"},
      {"接纳人数", "保存", "参数错误",
       [](const std::string& t) { return !t.empty() && std::all_of(t.begin(), t.end(), ::isdigit); }, "30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.placeholder) + " " + c.refusal);
    auto home = make<HomeScreen>("我的");
    auto navigation = host(home);
    std::vector<std::string> taken;
    add(home, "资料", [&] {
      auto form = make<FormScreen>("资料");
      auto field = ui::TextField::create({20, 100, 300, 40});
      field->setPlaceholder(c.placeholder);
      form->view()->addSubview(field);
      add(form, c.send, [&, weak = std::weak_ptr<ui::TextField>(field)] {
        const std::string typed = weak.lock()->text();
        if (typed.empty()) return ui::AlertView::create("提示", c.placeholder, {}, "确定", {})->show();
        if (!c.takes(typed)) return ui::AlertView::create("提示", c.refusal, {}, "确定", {})->show();
        taken.push_back(typed);
        goOut();
      });
      navigation->pushViewController(form, false);
    });

    const auto explorer = explore();
    EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
    EXPECT_TRUE(explorer->unsentForms().empty()) << ::testing::PrintToString(explorer->unsentForms());
    EXPECT_NE(std::find(taken.begin(), taken.end(), c.sample), taken.end()) << ::testing::PrintToString(taken);
  }
}

// A form whose secrets may not be the same, as its refusal says ("新旧密码不能相同"): each of its
// secure inputs gets a secret of its own, and the one that asks for the new password again
// repeats it.
TEST_F(ExplorerTest, SecretsThatMayNotBeTheSameGoAgainEachItsOwnTheConfirmationRepeating) {
  auto home = make<HomeScreen>("账号与安全");
  auto navigation = host(home);
  std::vector<std::vector<std::string>> sent;
  add(home, "修改密码", [&] {
    auto form = make<FormScreen>("修改密码");
    const auto fields = passwordFields(*form);
    add(form, "确定", [&, fields] {
      const std::string old = fields[0].lock()->text(), fresh = fields[1].lock()->text(),
                        again = fields[2].lock()->text();
      if (old.empty()) return ui::AlertView::create("提示", "请输入旧密码", {}, "确定", {})->show();
      if (old == fresh) return ui::AlertView::create("提示", "新旧密码不能相同", {}, "确定", {})->show();
      if (fresh != again) return ui::AlertView::create("提示", "两次输入的新密码不一致", {}, "确定", {})->show();
      sent.push_back({old, fresh, again});
      goOut();
    });
    navigation->pushViewController(form, false);
  });

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_TRUE(explorer->unsentForms().empty()) << ::testing::PrintToString(explorer->unsentForms());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0][0], sent[0][1]);
  EXPECT_EQ(sent[0][1], sent[0][2]);
}

// A form opened with what it saves standing in its input already (the name kept by an earlier
// walk) closes with nothing sent when saved unchanged: the sample goes again, another of its
// kind, as a user types a name that changes it.
TEST_F(ExplorerTest, ASampleThatStoodInItsInputAlreadyGoesAgainChanged) {
  auto home = make<HomeScreen>("个人信息");
  auto navigation = host(home);
  std::string name = "张伟";
  std::vector<std::string> sent;
  add(home, "名字", [&] {
    auto form = make<FormScreen>("修改姓名");
    auto field = ui::TextField::create({20, 100, 300, 40});
    field->setPlaceholder("请输入姓名");
    field->setText(name);
    form->view()->addSubview(field);
    add(form, "保存", [&, weak = std::weak_ptr<ui::TextField>(field), view = std::weak_ptr<ui::View>(form->view())] {
      const std::string typed = weak.lock()->text();
      if (exploration::showsNothing(typed)) return showBriefly(view.lock(), "姓名不能为空");
      if (base::text::utf16Length(typed) > 4) return showBriefly(view.lock(), "姓名需要输入2~4个汉字");
      if (typed != name) {
        name = typed;
        sent.push_back(typed);
        goOut();
      }
      navigation->popViewControllerAnimated(false);
    });
    navigation->pushViewController(form, false);
  });

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_TRUE(explorer->unsentForms().empty()) << ::testing::PrintToString(explorer->unsentForms());
  EXPECT_EQ(sent, std::vector<std::string>{"李娜"});
}

namespace {

// Rows of a picker view, each titled.
struct Wheel : ui::PickerViewDataSource, ui::PickerViewDelegate {
  std::vector<std::string> rows;
  std::vector<std::string> chosen;
  int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
  int numberOfRowsInComponent(ui::PickerView&, int) override { return static_cast<int>(rows.size()); }
  std::optional<std::string> titleForRow(ui::PickerView&, int row, int) override {
    return rows[static_cast<std::size_t>(row)];
  }
  void didSelectRow(ui::PickerView&, int row, int) override { chosen.push_back(rows[static_cast<std::size_t>(row)]); }
};

}  // namespace

// A form whose dates and period come from pickers: a user chooses in each before he sends it,
// the days one after the other from tomorrow (a range reads from top to bottom), the period
// the second row of its wheel; sent without a choice, it is refused.
TEST_F(ExplorerTest, EachPickerOfAFormGetsAChoiceBeforeItsSend) {
  auto home = make<HomeScreen>("停诊通知");
  auto navigation = host(home);
  std::vector<std::pair<std::string, std::string>> sent;  // the days chosen
  auto wheel = std::make_shared<Wheel>();
  wheel->rows = {"上午", "下午", "晚上"};
  std::optional<base::Date> begin, end;
  add(home, "发布停诊时间", [&] {
    begin.reset();
    end.reset();
    auto form = make<FormScreen>("停诊");
    auto reason = ui::TextView::create({20, 80, 300, 60});
    form->view()->addSubview(reason);
    std::vector<std::shared_ptr<ui::DatePicker>> pickers;
    for (auto* chosen : {&begin, &end}) {
      auto picker = ui::DatePicker::create({0, 150 + 120.0 * static_cast<double>(pickers.size()), 375, 110});
      picker->setDatePickerMode(ui::DatePicker::Mode::Date);
      picker->setTimeZone("Asia/Shanghai");
      picker->addAction([chosen, weak = std::weak_ptr<ui::DatePicker>(picker)](ui::Control&) {
        *chosen = weak.lock()->date();
      }, ui::Control::ValueChanged);
      form->view()->addSubview(picker);
      pickers.push_back(picker);
    }
    auto period = ui::PickerView::create({0, 400, 375, 110});
    period->setDataSource(wheel);
    period->setDelegate(wheel);
    form->view()->addSubview(period);
    auto submit = ui::Button::create(ui::Button::Type::Custom, {20, 560, 200, 40});
    submit->setTitle("提交");
    submit->addAction([&, weak = std::weak_ptr<ui::TextView>(reason)](ui::Control&) {
      if (!begin || !end || *end < *begin || wheel->chosen.empty() || exploration::showsNothing(weak.lock()->text()))
        return ui::AlertView::create("提示", "请完善信息", {}, "确定", {})->show();
      const base::DateFormatter day("yyyy-MM-dd", "zh_CN", "Asia/Shanghai");
      sent.emplace_back(day.stringFromDate(*begin), day.stringFromDate(*end));
      goOut();
    }, ui::Control::TouchUpInside);
    form->view()->addSubview(submit);
    navigation->pushViewController(form, false);
  });

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_TRUE(explorer->unsentForms().empty()) << ::testing::PrintToString(explorer->unsentForms());
  ASSERT_FALSE(sent.empty());
  const base::DateFormatter day("yyyy-MM-dd", "zh_CN", "Asia/Shanghai");
  const base::Date today = base::Date::now();
  EXPECT_EQ(sent.back(), (std::pair<std::string, std::string>{day.stringFromDate(today.addingTimeInterval(86400)),
                                                               day.stringFromDate(today.addingTimeInterval(2 * 86400))}));
  EXPECT_EQ(wheel->chosen.back(), "下午");
}

namespace {

// Records whose rows each hold a button showing the record's diagnosis; the button opens the
// diagnosis's edit, whose save keeps what was typed as the record's diagnosis.
class DiagnosisRows : public ui::TableViewDataSource {
 public:
  std::vector<std::string> diagnoses;
  std::function<void(std::size_t)> edit;
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(diagnoses.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto cell = table.dequeueReusableCell("record");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCell::Style::Default, "record");
    for (const auto& view : cell->contentView()->subviews()) view->removeFromSuperview();
    auto button = ui::Button::create(ui::Button::Type::Custom, {10, 2, 300, 40});
    const auto row = static_cast<std::size_t>(path.row);
    button->setTitle(base::text::truncatedToUtf16Length(diagnoses[row], 12));
    button->addAction([this, row](ui::Control&) { edit(row); }, ui::Control::TouchUpInside);
    cell->contentView()->addSubview(button);
    return cell;
  }
};

}  // namespace

// A form opened by a button of a row that shows the record's words (a diagnosis), which its own
// save changes: it is one form, told by where the button stands in its kind of row, not by what
// the button says, so that it is typed into once and its fills after the save that changed the
// words go by the button as it reads then.
TEST_F(ExplorerTest, AFormOpenedByARowsWordsIsNamedByWhereItsControlStands) {
  auto home = make<ListScreen>("诊疗记录");
  auto navigation = host(home);
  auto rows = std::make_shared<DiagnosisRows>();
  rows->diagnoses = {"原发性高血压2级", "糖尿病肾病"};
  auto table = ui::TableView::create({0, 64, 375, 400});
  table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(rows));
  home->view()->addSubview(table);
  std::vector<std::string> saved;
  int refused = 0;
  rows->edit = [&](std::size_t row) {
    auto form = make<FormScreen>("修改诊断");
    auto text = ui::TextView::create({20, 300, 300, 80});
    form->view()->addSubview(text);
    add(form, "保存", [&, row, weak = std::weak_ptr<ui::TextView>(text), view = std::weak_ptr<ui::View>(form->view())] {
      const std::string typed = weak.lock()->text();
      if (exploration::showsNothing(typed)) {
        ++refused;
        return showBriefly(view.lock(), "请填写患者的诊断结果");
      }
      saved.push_back(typed);
      goOut();
      rows->diagnoses[row] = typed;
      table->reloadData();
      navigation->popViewControllerAnimated(false);
    });
    navigation->pushViewController(form, false);
  };

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_TRUE(explorer->unsentForms().empty()) << ::testing::PrintToString(explorer->unsentForms());
  // Sent as it stands and with the three blanks once, whichever row's button opened it; then
  // the long text and the sample, each by the first row's button, whatever it said by then
  // (and the sample typed before each save tapped later on).
  EXPECT_EQ(refused, 4);
  ASSERT_GE(saved.size(), 2u);
  EXPECT_EQ(base::text::utf16Length(saved[0]), 5000u);
  EXPECT_EQ(saved[1], "糖尿病");
}

// A form whose input lies out of reach until a refused fingerprint brings it up (a password
// panel below the screen, raised once the exchange is confirmed): it is no form before then, and
// is typed into once its input stands within reach. A reply bar below a comment list, which only
// a row's reply raises, is no form of the list's own either: the bar is a form of its own.
TEST_F(ExplorerTest, AFormIsReachedWhenItsInputsComeWithinReach) {
  auto home = make<HomeScreen>("积分兑换");
  auto navigation = host(home);
  auto panel = ui::View::create({0, 667, 375, 200});
  panel->setBackgroundColor(ui::Color::whiteColor());
  auto password = ui::TextField::create({20, 20, 300, 40});
  password->setSecureTextEntry(true);
  panel->addSubview(password);
  std::vector<std::string> sent;
  auto submit = ui::Button::create(ui::Button::Type::Custom, {20, 100, 200, 40});
  submit->setTitle("提交");
  submit->addAction([&](ui::Control&) {
    if (password->text().empty()) return showBriefly(home->view(), "请输入密码");
    sent.push_back(password->text());
    goOut();
  }, ui::Control::TouchUpInside);
  panel->addSubview(submit);
  struct Confirm : ui::AlertViewDelegate {
    std::function<void()> confirmed;
    void clickedButtonAtIndex(ui::AlertView&, int index) override {
      if (index == 1) confirmed();
    }
  };
  auto confirm = std::make_shared<Confirm>();
  confirm->confirmed = [&] { panel->setFrame({0, 300, 375, 200}); };
  add(home, "确认", [&] { ui::AlertView::create("提示", "确定兑换积分？", confirm, "取消", {"确定"})->show(); });
  home->view()->addSubview(panel);
  // The comment list: its bar lies below the screen until a row's reply raises it.
  std::vector<std::string> replies;
  auto rows = std::make_shared<EditableRows>();
  rows->editable = false;
  rows->rows = {"张华：已转发给科室同事"};
  add(home, "评论", [&] {
    auto list = make<ListScreen>("评论");
    auto bar = ui::View::create({0, 667, 375, 44});
    bar->setBackgroundColor(ui::Color::whiteColor());
    auto field = ui::TextField::create({10, 7, 280, 30});
    bar->addSubview(field);
    auto send = ui::Button::create(ui::Button::Type::Custom, {300, 7, 60, 30});
    send->setTitle("发送");
    send->addAction([&, weak = std::weak_ptr<ui::TextField>(field), shown = std::weak_ptr<ui::View>(bar)](ui::Control&) {
      const std::string typed = weak.lock()->text();
      if (exploration::showsNothing(typed)) return showBriefly(shown.lock(), "评论不能为空");
      replies.push_back(typed);
      goOut();
      shown.lock()->setFrame({0, 667, 375, 44});
    }, ui::Control::TouchUpInside);
    bar->addSubview(send);
    rows->onPick = [weak = std::weak_ptr<ui::View>(bar)](const std::string&) { weak.lock()->setFrame({0, 500, 375, 44}); };
    showRows(*list, rows, {0, 64, 375, 300});
    list->view()->addSubview(bar);
    navigation->pushViewController(list, false);
  });

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_TRUE(explorer->unsentForms().empty()) << ::testing::PrintToString(explorer->unsentForms());
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().rfind("Abc", 0), 0u) << sent.back();
  ASSERT_FALSE(replies.empty());
  EXPECT_EQ(replies.back(), "糖尿病");
}

// A search whose results take its input's place for good (the screen offers no way back to it):
// the sends still due go once the screen that the field of the screen before opened is opened
// again by it, as a user comes back to search once more; each goes with the focus in the field,
// which the screen takes away as the text changes, and by its return key, never by the
// chooser beside the field.
TEST_F(ExplorerTest, ASearchWhoseResultsTakeItsInputsPlaceIsOpenedAgainForTheRest) {
  auto home = make<HomeScreen>("医学文献");
  auto navigation = host(home);
  struct Search : ui::TextFieldDelegate {
    std::vector<std::string> searched;
    std::function<void(ui::TextField&)> results;
    bool textFieldShouldReturn(ui::TextField& field) override {
      searched.push_back(field.text());
      if (exploration::showsNothing(field.text())) return false;
      goOut();
      results(field);
      return true;
    }
  };
  auto search = std::make_shared<Search>();
  int chosen = 0;
  search->results = [&](ui::TextField& field) {
    field.resignFirstResponder();
    field.superview()->setHidden(true);
    auto found = ui::Label::create({20, 100, 300, 40});
    found->setText("共找到3篇文献");
    field.superview()->superview()->addSubview(found);
  };
  auto opener = std::make_shared<FieldOpener>();
  opener->open = [&] {
    auto form = make<FormScreen>("文献检索");
    auto bar = ui::View::create({0, 64, 375, 44});
    auto field = ui::TextField::create({100, 0, 275, 44});
    field->setReturnKeyType(ui::ReturnKeyType::Search);
    field->setPlaceholder("请输入检索内容");
    field->setDelegate(search);
    bar->addSubview(field);
    auto choose = ui::Button::create(ui::Button::Type::Custom, {0, 0, 100, 44});
    choose->setTitle("全部字段");
    choose->addAction([&](ui::Control&) { ++chosen; }, ui::Control::TouchUpInside);
    bar->addSubview(choose);
    form->view()->addSubview(bar);
    // The keyboard goes as the text changes, as a screen that lays out its hints does.
    base::NotificationCenter::defaultCenter().addObserver(
        std::weak_ptr<void>(form), ui::TextField::kTextDidChangeNotification,
        [weak = std::weak_ptr<ui::TextField>(field)](const base::Notification&) {
          if (auto shown = weak.lock()) shown->resignFirstResponder();
        });
    navigation->pushViewController(form, false);
  };
  auto entry = ui::TextField::create({20, 100, 300, 40});
  entry->setPlaceholder("请输入检索内容");
  entry->setDelegate(opener);
  home->view()->addSubview(entry);

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_TRUE(explorer->unsentForms().empty()) << ::testing::PrintToString(explorer->unsentForms());
  ASSERT_EQ(search->searched.size(), 7u) << ::testing::PrintToString(search->searched).substr(0, 300);
  EXPECT_EQ(search->searched.front(), "");
  EXPECT_EQ(search->searched[5], "  糖尿病\u3000\u3000");
  EXPECT_EQ(search->searched[6], "糖尿病");
}

// A message to the makers goes out through the feedback service, which keeps it: the feedback
// form is sent by it.
TEST_F(ExplorerTest, AMessageTheFeedbackServiceKeepsWentOut) {
  auto home = make<HomeScreen>("设置");
  auto navigation = host(home);
  add(home, "帮助与反馈", [&] {
    auto form = make<FormScreen>("反馈");
    auto text = ui::TextView::create({20, 300, 300, 80});
    form->view()->addSubview(text);
    add(form, "发送", [&, weak = std::weak_ptr<ui::TextView>(text), view = std::weak_ptr<ui::View>(form->view())] {
      if (!services::Feedback::shared()->send(weak.lock()->text())) return showBriefly(view.lock(), "请输入反馈内容");
      navigation->popViewControllerAnimated(false);
    });
    navigation->pushViewController(form, false);
  });

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_TRUE(explorer->unsentForms().empty()) << ::testing::PrintToString(explorer->unsentForms());
  ASSERT_FALSE(services::Feedback::shared()->messages().empty());
  EXPECT_EQ(services::Feedback::shared()->messages().back().text, "糖尿病");
}

// A form reached and never sent is reported with why, fill by fill: the words its refusals
// said (kept over a later send of the same fill that heard none, as by a field's clear button,
// which is no send), a send that closed it with nothing sent (a text handed back to the screen
// below), a filter of what the screen lists.
TEST_F(ExplorerTest, AFormNeverSentIsReportedWithWhatBecameOfEachFill) {
  enum class Send { Refuse, HandBack, Filter };
  struct Case {
    const char* name;
    Send send;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"every fill refused in words", Send::Refuse,
       "nothing was taken; as it stands, blanks, pasted blanks, drawn blanks, 5,000 characters, its sample: "
       "refused in words: \"提示 请联系客服\""},
      {"the text handed back", Send::HandBack,
       "nothing was taken; as it stands, blanks, pasted blanks, drawn blanks: refused in words: \"请输入内容\"; "
       "5,000 characters, its sample: refused, its send closing it with nothing sent"},
      {"a filter", Send::Filter,
       "nothing was taken; as it stands: refused: nothing said and nothing sent; blanks, pasted blanks, drawn "
       "blanks, 5,000 characters, padded, its sample: refused: it filters what the screen lists, and nothing goes "
       "out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto home = make<HomeScreen>("首页");
    auto navigation = host(home);
    std::string handed;
    auto rows = std::make_shared<EditableRows>();
    add(home, "写", [&] {
      auto form = make<FormScreen>("写");
      auto field = ui::TextField::create({20, 100, 300, 40});
      field->setClearButtonMode(ui::TextField::ViewMode::Always);
      if (c.send == Send::Filter) field->setPlaceholder("搜索");
      form->view()->addSubview(field);
      if (c.send == Send::Filter) {
        rows->rows = {"张三", "李四"};
        rows->editable = false;
        showRows(*form, rows, {0, 300, 375, 200});
      }
      add(form, c.send == Send::Filter ? "搜索" : "保存",
          [&, weak = std::weak_ptr<ui::TextField>(field), view = std::weak_ptr<ui::View>(form->view())] {
            const std::string typed = weak.lock()->text();
            if (c.send == Send::Refuse)
              return ui::AlertView::create("提示", "请联系客服", {}, "确定", {})->show();
            if (c.send == Send::Filter) {
              rows->rows.clear();
              for (const char* row : {"张三", "李四"})
                if (std::string(row).find(typed) != std::string::npos) rows->rows.push_back(row);
              for (auto up = view.lock(); up; up = nullptr)
                for (const auto& child : up->subviews())
                  if (auto table = std::dynamic_pointer_cast<ui::TableView>(child)) table->reloadData();
              return;
            }
            if (exploration::showsNothing(typed)) return showBriefly(view.lock(), "请输入内容");
            handed = typed;
            navigation->popViewControllerAnimated(false);
          });
      navigation->pushViewController(form, false);
    });

    const auto explorer = explore();
    EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
    ASSERT_EQ(explorer->unsentForms().size(), 1u);
    const std::string form = explorer->unsentForms().begin()->first;
    EXPECT_EQ(explorer->whyUnsent(form), c.why);
    const base::Value report = base::parseJson(explorer->report());
    EXPECT_EQ(report["unsent"][0]["why"], c.why);
  }
}

namespace {

// Posts, each row with a button "评论" that raises the comment bar for it.
class PostRows : public ui::TableViewDataSource {
 public:
  std::vector<std::string> posts;
  std::function<void()> comment;
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(posts.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto cell = table.dequeueReusableCell("post");
    if (!cell) {
      cell = ui::TableViewCell::create(ui::TableViewCell::Style::Default, "post");
      auto button = ui::Button::create(ui::Button::Type::Custom, {250, 5, 100, 30});
      button->setAccessibilityLabel("评论");
      button->addAction([this](ui::Control&) { comment(); }, ui::Control::TouchUpInside);
      cell->contentView()->addSubview(button);
    }
    cell->textLabel()->setText(posts[static_cast<std::size_t>(path.row)]);
    return cell;
  }
};

}  // namespace

// A comment bar that a row's "评论" raises, with a send beside its input: each fill goes by the
// bar's own "评论", not by another word of sending elsewhere on the screen (the feed's "发表",
// which opens a post of its own) nor by a row's "评论", which would only raise the bar again.
TEST_F(ExplorerTest, APanelIsSentByTheButtonBesideItsInputBeforeOthersThatSend) {
  auto home = make<ListScreen>("医圈");
  host(home);
  int published = 0;
  auto publish = ui::BarButtonItem::create("发表");
  publish->addAction([&](ui::BarButtonItem&) { ++published; });
  home->navigationItem()->setRightBarButtonItem(publish);
  auto rows = std::make_shared<PostRows>();
  rows->posts = {"今天门诊遇到一例罕见的心电图改变", "推荐这篇共识，值得一读"};
  auto table = ui::TableView::create({0, 64, 375, 400});
  table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(rows));
  home->view()->addSubview(table);
  auto bar = ui::View::create({0, 667, 375, 44});
  bar->setBackgroundColor(ui::Color::whiteColor());
  auto text = ui::TextView::create({7, 5, 295, 33});
  bar->addSubview(text);
  std::vector<std::string> sent;
  int refused = 0;
  auto send = ui::Button::create(ui::Button::Type::Custom, {307, 5, 60, 33});
  send->setTitle("评论");
  send->addAction([&](ui::Control&) {
    if (exploration::showsNothing(text->text())) {
      ++refused;
      return showBriefly(home->view(), "评论内容不能为空");
    }
    sent.push_back(text->text());
    goOut();
    text->setText("");
    bar->setFrame({0, 667, 375, 44});
  }, ui::Control::TouchUpInside);
  bar->addSubview(send);
  home->view()->addSubview(bar);
  rows->comment = [&] { bar->setFrame({0, 560, 375, 44}); };

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_TRUE(explorer->unsentForms().empty()) << ::testing::PrintToString(explorer->unsentForms());
  EXPECT_EQ(refused, 4) << "as it stands and the three blanks, by the bar's own send";
  EXPECT_EQ(published, 1) << "tapped once, as a control of the feed";
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), "糖尿病");
}

namespace {

// Comments under their writers' names, each row with a button "回复" that raises the reply bar
// for that comment.
class CommentRows : public ui::TableViewDataSource {
 public:
  std::vector<std::pair<std::string, std::string>> comments;  // the writer, the words
  std::vector<int> replies;                                    // when given, each comment's count of replies
  std::function<void(const std::string& writer)> reply;
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(comments.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
    auto cell = ui::TableViewCell::create(ui::TableViewCell::Style::Subtitle, "comment");
    const auto& comment = comments[static_cast<std::size_t>(path.row)];
    auto button = ui::Button::create(ui::Button::Type::Custom, {290, 5, 60, 30});
    const auto count = static_cast<std::size_t>(path.row);
    button->setTitle(count < replies.size() ? "回复（" + std::to_string(replies[count]) + "）" : std::string("回复"));
    button->addAction([this, to = comment.first](ui::Control&) { reply(to); }, ui::Control::TouchUpInside);
    cell->contentView()->addSubview(button);
    cell->textLabel()->setText(comment.first);
    cell->detailTextLabel()->setText(comment.second);
    return cell;
  }
};

}  // namespace

// A doctor answers another's comment, never his own, which the service refuses: the reply bar a
// row's "回复" raises is sent on the first comment by somebody else, though the doctor's own
// stands above it (his latest, as a list shows what he just wrote first).
TEST_F(ExplorerTest, AReplyGoesOnAnothersCommentBeforeTheDoctorsOwn) {
  DoctorInfo doctor;
  doctor.pid = "10086";
  doctor.realname = "王示例";
  ASSERT_TRUE(doctor.saveUserInfo(doctor));
  auto home = make<ListScreen>("资讯评论");
  host(home);
  auto rows = std::make_shared<CommentRows>();
  rows->comments = {{"王示例", "刚写的评论"}, {"李明", "很有帮助"}, {"王芳", "学习了"}};
  auto table = ui::TableView::create({0, 64, 375, 400});
  table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(rows));
  home->view()->addSubview(table);
  auto bar = ui::View::create({0, 667, 375, 44});
  bar->setBackgroundColor(ui::Color::whiteColor());
  auto field = ui::TextField::create({7, 5, 295, 33});
  bar->addSubview(field);
  std::string to;
  std::vector<std::string> answered;
  auto send = ui::Button::create(ui::Button::Type::Custom, {307, 5, 60, 33});
  send->setTitle("发送");
  send->addAction([&](ui::Control&) {
    if (to == doctor.realname) return showBriefly(home->view(), "对不起，不能对自己评论！");
    if (exploration::showsNothing(field->text())) return showBriefly(home->view(), "对不起，评论不能为空");
    answered.push_back(to);
    goOut();
    field->setText("");
    bar->setFrame({0, 667, 375, 44});
  }, ui::Control::TouchUpInside);
  bar->addSubview(send);
  home->view()->addSubview(bar);
  rows->reply = [&](const std::string& writer) {
    to = writer;
    bar->setFrame({0, 560, 375, 44});
  };

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_TRUE(explorer->unsentForms().empty()) << ::testing::PrintToString(explorer->unsentForms());
  ASSERT_FALSE(answered.empty());
  EXPECT_EQ(answered.front(), "李明");
}

// The same list reached another way is another form of its reply bar: it goes on another's
// comment again, though that comment's "回复" was tried the first way, not on the doctor's own,
// the one "回复" left untried.
TEST_F(ExplorerTest, AReplyReachedAnotherWayGoesOnAnothersCommentAgain) {
  DoctorInfo doctor;
  doctor.pid = "10086";
  doctor.realname = "王示例";
  ASSERT_TRUE(doctor.saveUserInfo(doctor));
  auto home = make<HomeScreen>("资讯详情");
  auto navigation = host(home);
  std::vector<std::string> answered;
  std::vector<std::shared_ptr<CommentRows>> lists;  // a table holds its rows weakly
  auto comments = [&] {
    auto screen = make<ListScreen>("资讯评论");
    auto rows = std::make_shared<CommentRows>();
    rows->comments = {{"王示例", "刚写的评论"}, {"李明", "很有帮助"}};
    rows->replies = {0, 2};
    lists.push_back(rows);
    auto table = ui::TableView::create({0, 64, 375, 400});
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(rows));
    screen->view()->addSubview(table);
    // The list dimmed under the reply bar while it stands, as the keyboard's cover does.
    auto cover = ui::View::create({0, 0, 375, 560});
    cover->setHidden(true);
    screen->view()->addSubview(cover);
    auto bar = ui::View::create({0, 667, 375, 44});
    bar->setBackgroundColor(ui::Color::whiteColor());
    auto field = ui::TextField::create({7, 5, 295, 33});
    bar->addSubview(field);
    screen->view()->addSubview(bar);
    auto to = std::make_shared<std::string>();
    auto raise = [weakBar = std::weak_ptr<ui::View>(bar), weakCover = std::weak_ptr<ui::View>(cover)](bool up) {
      weakBar.lock()->setFrame({0, up ? 560.0 : 667.0, 375, 44});
      weakCover.lock()->setHidden(!up);
    };
    auto send = ui::Button::create(ui::Button::Type::Custom, {307, 5, 60, 33});
    send->setTitle("发送");
    send->addAction([&, to, raise, weakField = std::weak_ptr<ui::TextField>(field),
                     view = std::weak_ptr<ui::View>(screen->view())](ui::Control&) {
      if (*to == doctor.realname) return showBriefly(view.lock(), "对不起，不能对自己评论！");
      if (exploration::showsNothing(weakField.lock()->text())) return showBriefly(view.lock(), "对不起，评论不能为空");
      answered.push_back(*to);
      goOut();
      weakField.lock()->setText("");
      raise(false);
    }, ui::Control::TouchUpInside);
    bar->addSubview(send);
    rows->reply = [to, raise](const std::string& writer) {
      *to = writer;
      raise(true);
    };
    navigation->pushViewController(screen, false);
  };
  add(home, "评论", comments);
  add(home, "20", comments);

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  std::vector<std::string> unsent;
  for (const auto& [form, walk] : explorer->unsentForms()) unsent.push_back(form + ": " + explorer->whyUnsent(form));
  EXPECT_EQ(unsent, std::vector<std::string>{});
  EXPECT_GE(std::count(answered.begin(), answered.end(), "李明"), 2) << "on 李明's, each way";
  EXPECT_EQ(std::count(answered.begin(), answered.end(), "王示例"), 0);
}

// A row's "评论" raises a panel over the lower rows and counts itself in the row's words, as a
// feed shows a post's comments: the panel is put away by that "评论" as its row reads now,
// not by the words the row showed when the panel came.
TEST_F(ExplorerTest, APanelIsPutAwayByItsButtonAsItsRowReadsNow) {
  auto home = make<ListScreen>("我的实名动态");
  host(home);
  auto rows = std::make_shared<PostRows>();
  rows->posts = {"夜班第三天 (0)", "规培的日子 (0)", "科室晨会 (0)", "今天的门诊 (0)"};
  auto table = ui::TableView::create({0, 64, 375, 600});
  table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(rows));
  home->view()->addSubview(table);
  auto panel = ui::View::create({0, 200, 375, 467});
  panel->setBackgroundColor(ui::Color::whiteColor());
  panel->setHidden(true);
  int chosen = 0;
  auto item = ui::Button::create(ui::Button::Type::Custom, {20, 20, 200, 40});
  item->setTitle("甲项");
  item->addAction([&](ui::Control&) { ++chosen; }, ui::Control::TouchUpInside);
  panel->addSubview(item);
  home->view()->addSubview(panel);
  int raised = 0;
  rows->comment = [&] {
    panel->setHidden(!panel->isHidden());
    rows->posts[0] = "夜班第三天 (" + std::to_string(++raised) + ")";
    table->reloadData();
  };

  const auto explorer = explore();
  EXPECT_EQ(whats(*explorer), std::vector<std::string>{});
  EXPECT_GE(chosen, 1) << "the panel was walked";
  EXPECT_TRUE(panel->isHidden()) << "the panel was put away";
}
