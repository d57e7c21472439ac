/*
 * Drives a search bar and its search display controller through a test app: taps and typed text go
 * in, and the tests read back the controller's state, the texts on screen and the callbacks heard.
 * One screen serves both its own table and the results table, telling them apart by address.
 * Typing hands it a search string, it refills its matches, and the results table then reads them.
 * A second fixture opens another screen from a result and follows the results there and back. The
 * clock is moved by hand, so steps that take time need an advance.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/AppHarness.h"
#include "support/BlankTexts.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/SearchBar.h"
#include "ui/SearchBarDelegate.h"
#include "ui/SearchDisplayController.h"
#include "ui/SearchDisplayDelegate.h"
#include "ui/SearchResultsTableView.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

// A contacts screen: a table of names under a search bar; the search display controller
// shows the names that contain the search text.
struct Contacts : ui::ViewController,
                  ui::TableViewDataSource,
                  ui::TableViewDelegate,
                  ui::SearchBarDelegate,
                  ui::SearchDisplayDelegate {
  std::vector<std::string> names{"张伟", "王伟", "李娜", "刘洋"};
  // Rebuilt for every search string. The row numbers in the results table index this list, not the
  // full one.
  std::vector<std::string> results;
  std::shared_ptr<ui::TableView> table;
  std::shared_ptr<ui::SearchBar> bar;
  std::shared_ptr<ui::SearchDisplayController> search;
  // Callbacks in the order they came, as short words, so that a test can compare the whole
  // sequence and catch a missing, doubled or misplaced one.
  std::vector<std::string> heard;
  std::vector<ui::IndexPath> picked;
  std::function<void(const std::string&)> opens;  // what a row of the results opens

  // Fills the bar, table and search members, which are null until the view has loaded. The frames
  // stack: the bar spans 64 to 108 and the table goes from 108 to 667.
  void viewDidLoad() override {
    // Needs the screen to be owned by a shared pointer already, which is why the fixtures build it
    // with make_shared.
    auto self = std::dynamic_pointer_cast<Contacts>(shared_from_this());
    bar = ui::SearchBar::create({0, 64, 375, 44});
    bar->setPlaceholder("搜索");
    bar->setDelegate(self);
    view()->addSubview(bar);
    table = ui::TableView::create({0, 108, 375, 559});
    table->setDataSource(self);
    table->setDelegate(self);
    view()->addSubview(table);
    search = ui::SearchDisplayController::create(bar, self);
    search->setSearchResultsDataSource(self);
    search->setSearchResultsDelegate(self);
    search->setDelegate(self);
  }
  // Any table other than the screen's own is taken for the results table, so the same row code
  // serves both.
  const std::vector<std::string>& list(ui::TableView& t) { return &t == table.get() ? names : results; }
  int numberOfRowsInSection(ui::TableView& t, int) override { return static_cast<int>(list(t).size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& p) override {
    auto cell = ui::TableViewCell::create();
    cell->textLabel()->setText(list(t)[p.row]);
    return cell;
  }
  // Taps on the screen's own table leave no trace here, so whatever is picked or opened must have
  // come through the results table.
  void didSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& p) override {
    if (&t == table.get()) return;
    picked.push_back(p);
    if (opens) opens(results[p.row]);
  }
  void textDidChange(ui::SearchBar&, const std::string& text) override { heard.push_back("text:" + text); }
  void searchBarCancelButtonClicked(ui::SearchBar&) override { heard.push_back("cancel"); }
  void searchBarSearchButtonClicked(ui::SearchBar&) override { heard.push_back("search"); }
  void searchDisplayControllerWillBeginSearch(ui::SearchDisplayController&) override { heard.push_back("begin"); }
  void searchDisplayControllerDidEndSearch(ui::SearchDisplayController&) override { heard.push_back("end"); }
  // Refills the matches before the results table reloads, which the returned true asks for. With
  // "伟" the four names leave 张伟 and 王伟, in their original order; an empty text would match every
  // name.
  bool shouldReloadTableForSearchString(ui::SearchDisplayController&, const std::string& text) override {
    results.clear();
    for (const auto& name : names)
      if (name.find(text) != std::string::npos) results.push_back(name);
    return true;
  }
};

struct SearchTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::shared_ptr<Contacts> screen = std::make_shared<Contacts>();
  // Hosting must come first: the tests reach for the bar at once, and it is made only when the
  // view loads.
  void SetUp() override { app.host(screen); }
};

TEST_F(SearchTest, TypingShowsMatchingResultsOverTheScreenAndNoResultsWhenNoneMatch) {
  ASSERT_TRUE(app.tap(screen->bar->searchField()));
  EXPECT_TRUE(screen->search->isActive());
  EXPECT_TRUE(screen->bar->showsCancelButton());
  EXPECT_FALSE(screen->search->isShowingResults()) << "no text yet: the screen is only dimmed";

  ASSERT_TRUE(app.type("伟"));
  ASSERT_TRUE(screen->search->isShowingResults());
  auto results = std::static_pointer_cast<ui::SearchResultsTableView>(screen->search->searchResultsTableView());
  // The same rectangle as the screen's own table, so the results cover the list and leave the bar
  // free.
  EXPECT_EQ(results->frame(), (ui::Rect{0, 108, 375, 559}));
  EXPECT_EQ(results->numberOfRowsInSection(0), 2);
  EXPECT_TRUE(app.shows("王伟"));
  EXPECT_FALSE(app.shows("无结果"));

  // Typing adds to what is there: the text becomes "伟x", which no name contains, and the last
  // callback below carries both characters.
  ASSERT_TRUE(app.type("x"));
  EXPECT_EQ(results->numberOfRowsInSection(0), 0);
  ASSERT_TRUE(app.shows("无结果"));
  EXPECT_EQ(results->noResultsLabel()->superview(), results) << "a direct subview of the results table";
  EXPECT_NE(app.dump().find("SearchResultsTableView (0,108,375,559)"), std::string::npos) << app.dump();
  EXPECT_EQ(screen->heard, (std::vector<std::string>{"begin", "text:伟", "text:伟x"}));
}

TEST_F(SearchTest, ARowOfTheResultsGoesToTheResultsDelegate) {
  ASSERT_TRUE(screen->bar->becomeFirstResponder());
  ASSERT_TRUE(app.type("李"));
  ASSERT_TRUE(app.tap("李娜"));
  // 李娜 is the third name of the full list but the only match, so the path counts within the
  // results: row 0, not row 2.
  EXPECT_EQ(screen->picked, (std::vector<ui::IndexPath>{{0, 0}}));
}

TEST_F(SearchTest, CancelEndsTheSearchClearsTheTextAndTakesTheResultsAway) {
  ASSERT_TRUE(screen->bar->becomeFirstResponder());
  // The line break at the end stands for the search key: it reaches the delegate as "search" and
  // adds nothing to the text.
  ASSERT_TRUE(app.type("张\n"));
  EXPECT_EQ(screen->heard.back(), "search");
  ASSERT_TRUE(app.tap("取消"));
  EXPECT_FALSE(screen->search->isActive());
  EXPECT_FALSE(screen->search->isShowingResults());
  EXPECT_EQ(screen->bar->text(), "");
  EXPECT_FALSE(screen->bar->showsCancelButton());
  EXPECT_FALSE(screen->bar->isFirstResponder());
  // No "text:" entry stands between "cancel" and "end": clearing the text on cancel is not
  // reported as typing.
  EXPECT_EQ(screen->heard, (std::vector<std::string>{"begin", "text:张", "search", "cancel", "end"}));
  EXPECT_TRUE(app.shows("张伟")) << "the screen's own table is back";
}

TEST_F(SearchTest, APaddedTextSearchesAsItsWordsAndABlankOneAsAnEmptyOne) {
  ASSERT_TRUE(screen->bar->becomeFirstResponder());
  auto field = screen->bar->searchField();
  for (const std::string& padded : testing_support::paddedTexts("伟")) {
    SCOPED_TRACE(padded);
    ASSERT_TRUE(field->replaceText(padded));
    EXPECT_EQ(screen->bar->text(), padded) << "the bar shows what was typed";
    // The bar keeps two readings: the text as typed and the query without its padding. Delegate
    // and results go by the second; a search for the padded form would find no name.
    EXPECT_EQ(screen->bar->query(), "伟");
    EXPECT_EQ(screen->heard.back(), "text:伟") << "the delegate hears the words";
    ASSERT_TRUE(screen->search->isShowingResults());
    EXPECT_EQ(screen->results, (std::vector<std::string>{"张伟", "王伟"}));
  }
  // Starts from the results the loop above left on screen, so the first blank text has to take
  // them away. Spaces, the ideographic space and the zero-width space count as blank, alone or
  // mixed.
  for (const std::string& blank : testing_support::blankTexts({" ", "\u3000", "\u200B", "  \u3000\u200B"})) {
    SCOPED_TRACE(blank);
    ASSERT_TRUE(field->replaceText(blank));
    EXPECT_EQ(screen->heard.back(), "text:");
    EXPECT_FALSE(screen->search->isShowingResults()) << "the screen below shows, as for an empty text";
    EXPECT_TRUE(app.shows("李娜"));
    EXPECT_FALSE(app.shows("无结果"));
  }
}

TEST_F(SearchTest, ATapOnTheDimmedScreenEndsTheSearch) {
  ASSERT_TRUE(screen->bar->becomeFirstResponder());
  auto window = app.window();
  // The point (100, 400) lies below the bar, which ends at 108, and inside the area the dimming
  // covers.
  ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Began, {100, 400}));
  ASSERT_TRUE(window->sendTouch(ui::Touch::Phase::Ended, {100, 400}));
  app.advance(0.5);
  EXPECT_FALSE(screen->search->isActive());
}

// A search display controller of a kind of its own, which lists the results itself.
struct OwnResults : ui::SearchDisplayController, ui::TableViewDataSource {
  using ui::SearchDisplayController::SearchDisplayController;
  // Attaching and naming the data source wait until make_shared has returned, because a weak
  // pointer to the controller can be had only once a shared one owns it. Being its own data source
  // through a weak pointer does not keep it alive, so the caller must hold the result.
  static std::shared_ptr<OwnResults> create(std::shared_ptr<ui::SearchBar> bar,
                                            const std::shared_ptr<ui::ViewController>& contents) {
    auto controller = std::make_shared<OwnResults>(std::move(bar), contents);
    controller->attachToSearchBar();
    controller->setSearchResultsDataSource(std::weak_ptr<ui::TableViewDataSource>(controller));
    return controller;
  }
  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
    auto cell = ui::TableViewCell::create();
    cell->textLabel()->setText("自己的结果");
    return cell;
  }
};

TEST_F(SearchTest, ASearchDisplayControllerOfItsOwnKindHearsTheBarOnceAttached) {
  // The screen already attached a controller to this bar when its view loaded, so this is the
  // second one on the same bar.
  auto own = OwnResults::create(screen->bar, screen);
  ASSERT_TRUE(screen->bar->becomeFirstResponder());
  ASSERT_TRUE(app.type("张"));
  EXPECT_TRUE(own->isActive());
  EXPECT_TRUE(app.shows("自己的结果"));
  EXPECT_FALSE(screen->search->isActive()) << "the bar reports to the controller attached last";
}

// A result opens a screen of the person's own: a button and a text field over it all.
struct Person : ui::ViewController {
  // Must be set before the view loads, as the button's title is built from it then.
  std::string name;
  int pressed = 0;
  void viewDidLoad() override {
    auto button = ui::Button::create(ui::Button::Type::Custom, {20, 200, 120, 44});
    button->setTitle("发消息给" + name);
    button->addAction([this](ui::Control&) { ++pressed; }, ui::Control::TouchUpInside);
    view()->addSubview(button);
    view()->addSubview(ui::TextField::create({20, 300, 300, 40}));
  }
};

struct SearchThenOpenTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::shared_ptr<Contacts> screen = std::make_shared<Contacts>();
  // Built from the screen, so it has to be declared after it: members are initialized in order of
  // declaration.
  std::shared_ptr<ui::NavigationController> stack = ui::NavigationController::create(screen);
  std::shared_ptr<Person> opened;
  // Leaves each test on the person's screen, reached by searching for "伟" and tapping 王伟. A failed
  // assertion here keeps the test body from running.
  void SetUp() override {
    screen->opens = [this](const std::string& name) {
      // Each opened result gets a new screen, so after a second tap this member names the latest
      // one.
      opened = std::make_shared<Person>();
      opened->name = name;
      stack->pushViewController(opened, false);
    };
    app.host(stack);
    ASSERT_TRUE(app.tap(screen->bar->searchField())) << app.lastError();
    ASSERT_TRUE(app.type("伟"));
    ASSERT_TRUE(app.tap("王伟")) << app.lastError();
    app.advance(1);
    ASSERT_TRUE(opened);
    ASSERT_EQ(app.topViewController(), opened);
  }
};

TEST_F(SearchThenOpenTest, TheScreenAResultOpensIsWhollyTouchable) {
  auto results = screen->search->searchResultsTableView();
  // The table still exists, held by the search controller, but belongs to no window and so cannot
  // catch touches.
  EXPECT_FALSE(results->window()) << "the results left with the searching screen";
  EXPECT_EQ(app.dump().find("SearchResultsTableView"), std::string::npos) << app.dump();
  ASSERT_TRUE(app.tap("发消息给王伟")) << app.lastError();
  EXPECT_EQ(opened->pressed, 1);
  ASSERT_TRUE(app.tap(app.textField(0))) << app.lastError();
  EXPECT_TRUE(app.textField(0)->isFirstResponder());
}

TEST_F(SearchThenOpenTest, BackShowsTheResultsAsTheyWereAndCancelTakesThemAway) {
  ASSERT_TRUE(app.back()) << app.lastError();
  app.advance(1);
  ASSERT_EQ(app.topViewController(), screen);
  EXPECT_TRUE(screen->search->isActive());
  EXPECT_TRUE(screen->search->isShowingResults());
  EXPECT_EQ(screen->bar->text(), "伟");
  EXPECT_EQ(screen->search->searchResultsTableView()->superview(), screen->view());
  // 张伟 stands in both lists, but only the results table opens anything, so the new name below
  // proves that the results took the tap.
  ASSERT_TRUE(app.tap("张伟")) << "the results take touches again: " << app.lastError();
  app.advance(1);
  EXPECT_EQ(opened->name, "张伟");
  ASSERT_TRUE(app.back());
  app.advance(1);

  ASSERT_TRUE(app.tap("取消")) << app.lastError();
  EXPECT_FALSE(screen->search->isActive());
  EXPECT_FALSE(screen->search->isShowingResults());
  EXPECT_EQ(app.dump().find("SearchResultsTableView"), std::string::npos) << app.dump();
  // 李娜 does not match "伟", so this row can be found only in the screen's own table.
  ASSERT_TRUE(app.tap("李娜")) << "the screen's own list is under the finger again: " << app.lastError();
}

}  // namespace
